// What the two site list windows share, the banned-sites list and the pop-up exceptions
// list: a skinned top-level window with a grid of sites, Add, Delete, OK, close and help
// buttons, the two radio buttons that switch the list's filtering off or on and the
// combo box of the default answer. Each list says what its buttons change.
#pragma once

#include "ListHelpers.h"
#include "../framework/Controls.h"
#include "../grid/GridCtrl.h"
#include "../skin/MyBitmapButton.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinDialog.h"
#include "../skin/SkinRecords.h"

class CAclListDlg : public CSkinDialog {
public:
    // The selected row: 0 for the header, -1 before any click.
    int GetSelectedRow() const { return m_selectedRow; }
    CGridCtrl& Grid() { return m_grid; }

    // Lays the window out from its skin records again, after a change of skin.
    void Relayout();

    // An access right read from a file or from the combo box, kept to the defined range:
    // anything else is Ask.
    static BYTE ClampAccess(int value);

protected:
    CAclListDlg(UINT templateId, CWnd* parent, const char* title, DWORD helpId);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    // Enter on a button presses it.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Enter elsewhere and Esc hide the window as OK and close do.
    void OnOK() override { OnHide(); }
    void OnCancel() override { OnHide(); }

    // The skin records of the list's section, and what its buttons do.
    virtual const AclListFace& Face() const = 0;
    virtual const AclListImages& Images() const = 0;
    virtual void LoadSettings() = 0;
    virtual void OnAdd() = 0;
    virtual void OnDelete() = 0;
    virtual void OnHide();
    virtual void OnDontFilter() = 0;
    virtual void OnFilter() = 0;
    virtual void OnDefaultChanged() = 0;
    virtual void OnGridClick(int row);
    virtual void OnGridDblClick(int) {}

    // Shows the radios and the combo box for filtering off or on; stores nothing.
    void ShowFiltering(bool on);
    // The default answer as the combo box holds it, within the defined range.
    BYTE SelectedDefault() const;
    void ShowDefault(int access);
    // Empties the grid down to its header row of the list's columns.
    void ResetGrid(const GridColumnSet& columns);
    // Makes row the selected row and selects it whole.
    void SelectRow(int row);
    void ClearSelection();
    void AddReadOnly(int row, int col);
    // The index of the data row whose column-0 text is text (case-sensitive), or -1.
    int FindRowText(const char* text, int fromRow) const;

    int m_selectedRow = -1;
    CGridCtrl m_grid;
    CComboBox m_default;

private:
    const char* m_title;
    DWORD m_helpId;
    CMyFileBitmap m_background;
    CMyBitmapButton m_buttons[7];
    CSkinLabel m_labels[3]{CSkinLabel(0), CSkinLabel(0), CSkinLabel(0)};
};
