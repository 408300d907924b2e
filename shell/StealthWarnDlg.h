// The warning shown before stealth is turned on: a plain modal dialog with the check box
// "Don't show me this message again.". Only closing it by its close box stores the choice.
#pragma once

#include "../framework/Dialog.h"

class CSkinData;

class CStealthWarnDlg : public CDialog {
public:
    explicit CStealthWarnDlg(CSkinData* skin, CWnd* parent = nullptr);

    // The check box starts as the opposite of the current show-warning setting.
    void SetShowWarning(int show) { m_dontShow = show ? 0 : 1; }
    int GetDontShow() const { return m_dontShow; }

    void DoDataExchange(CDataExchange* dx) override;
    void OnClose() override;

private:
    CSkinData* m_skin;
    int m_dontShow = 0;
};
