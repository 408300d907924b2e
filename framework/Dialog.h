// CDialog: a dialog from a template in the resource module, modeless (Create) or modal
// (DoModal, with its own loop). IDOK and IDCANCEL commands call OnOK and OnCancel.
#pragma once

#include "Platform.h"
#include "String.h"
#include "Wnd.h"

// One data exchange between a dialog's controls and its members. The first failing
// field stops the exchange: it has shown its message and holds the focus.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // The control with id, or null when there is none or the exchange already failed.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id) { return PrepareCtrl(id); }
    // Marks the exchange failed and gives the focus back to the last prepared control.
    void Fail();

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
    bool m_bFailed = false;

private:
    HWND m_lastControl = nullptr;
};

void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, CString& value);
// A text that is not an integer shows "Please enter an integer." and fails the exchange.
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Check(CDataExchange* dx, int id, int& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Modeless; the window is destroyed with the object or by DestroyWindow.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // The EndDialog result, or -1 when the dialog could not be made or WM_QUIT ended the
    // loop (the quit is posted again for the loop outside).
    virtual INT_PTR DoModal();
    // Modal: ends the loop, DoModal returns result. Modeless: hides the window (it is not
    // destroyed), leaving the owner's enabled state as it is.
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx);
    // save TRUE: controls to members. FALSE when a field failed.
    BOOL UpdateData(BOOL save = TRUE);

    void NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* control);
    // DM_GETDEFID's answer: DC_HASDEFID in the high word and the id in the low word.
    DWORD GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
    void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCmdMsg(UINT id, int code) override;

    UINT m_nIDHelp = 0;  // the help topic's dialog id: the template id
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    struct ModalState {
        bool running = true;
        int result = -1;
    };

    // The window the modal run disables: the top-level window above the parent or, without a
    // parent or when the parent's window has gone, the one a message box would belong to now
    // (the innermost modal dialog, or the main window's last active pop-up, such as a list
    // window the user is working in). An owner that an outer modal run keeps disabled gives
    // way to that run's dialog, where the user is.
    HWND ModalOwner() const;
    BOOL CreateFromTemplate(HWND owner);
    // Hiding an active window would activate another one, taking the focus from where the
    // user is typing.
    void HideWithoutActivating();
    static void RunModalLoop(HWND dialog, ModalState& state);

    ModalState* m_modal = nullptr;  // while DoModal runs
};
