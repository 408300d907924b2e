// The application information window: opened at the mouse pointer for a program of the
// program filter view (rule mode: the program's file information, its rule's rights and
// a Delete button) or of the net-state view (information mode: the file information
// only). The opening view closes it; the window frees itself when it is destroyed.
#pragma once

#include "HeapDialog.h"
#include "ProgramIcon.h"
#include "../engine/AclFormat.h"
#include "../skin/MyBitmapButton.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinRecords.h"

class CAppInfoDlg : public CHeapDialog {
public:
    enum Mode { RuleMode = 0, InformationMode = 1 };
    static constexpr UINT_PTR IDT_REPAINT = 8000;
    // A path longer than this takes two lines.
    static constexpr int PathLineLength = 30;

    // Opens the window for a copy of rule; view gets WM_RULE_DELETE from Delete.
    static CAppInfoDlg* OpenForRule(CWnd* view, const AppRuleRecord& rule);
    static CAppInfoDlg* OpenForProgram(CWnd* view, const CString& path);

    // Hides the window at once and destroys it once the message being handled now is
    // done: a view closes the window from inside the window's own Delete click.
    void Close();

    // The path as the window's two path lines show it.
    static void SplitPath(const CString& path, CString& line1, CString& line2);

protected:
    BOOL OnInitDialog() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnTimer(UINT_PTR id) override;
    void OnClose() override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    CAppInfoDlg(CWnd* view, Mode mode);
    static CAppInfoDlg* Open(CAppInfoDlg* dialog, CWnd* view);

    void PlaceAtPointer();
    void LayoutControls();
    void FillTexts();
    void SetButtonImages();
    void FillFileInformation();
    void OnDelete();

    const Mode m_mode;
    CString m_path;
    AppRuleRecord m_rule{};
    const MenuEditAppFace* m_face = nullptr;
    CMyFileBitmap m_background;
    CProgramIcon m_icon;
    CMyBitmapButton m_delete;
    CMyBitmapButton m_cancel;
    CSkinLabel m_frames[3]{CSkinLabel(0), CSkinLabel(0), CSkinLabel(0)};
    CSkinLabel m_labels[16]{CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0),
                            CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0),
                            CSkinLabel(0), CSkinLabel(0), CSkinLabel(0), CSkinLabel(0)};
};
