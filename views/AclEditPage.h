// What every page of the rule editor shares: it lives in the editor's frame, ends the
// editor rather than itself (IDOK after a valid OK, IDCANCEL on Cancel or Esc) and
// leaves dragging to the editor.
#pragma once

#include "../skin/SkinDialog.h"

class CAclAddDlg;

// What every page says when its one required text is empty.
extern const char kEditorTextRequired[];

class CAclEditPage : public CSkinDialog {
public:
    // Creates the page in the host's frame.
    BOOL CreateIn(CAclAddDlg* host, CWnd* frame);

protected:
    explicit CAclEditPage(UINT templateId);

    void DoDataExchange(CDataExchange*) override {}
    void OnCancel() override;
    // The page lies in a frame: no dragging.
    void OnLButtonDown(UINT flags, CPoint point) override { CDialog::OnLButtonDown(flags, point); }

    void EndHost(int result);
    CAclAddDlg* Host() const { return m_host; }

private:
    CAclAddDlg* m_host = nullptr;
};
