// The anti-spyware page of the options: the scan period and the days backups are kept,
// both held by the anti-spyware library.
#pragma once

#include "OptionPage.h"

class CSetSpywarePage : public COptionPage {
public:
    explicit CSetSpywarePage(const OptionStores& stores);

    BOOL OnInitDialog() override;
    // The library's values into the edits.
    void LoadConfig();
    void LoadState() override { LoadConfig(); }
    int IsModified() override;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT id, int code) override;
    void DoDataExchange(CDataExchange* dx) override;

    CEdit m_scan, m_backup;

protected:
    bool Store() override;

private:
    CSkinLabel m_scanLabel{0}, m_backupLabel{0};
    int m_scanDays = 0;
    int m_backupDays = 0;
    // Set while the page fills its edits, whose change notifications then mean nothing.
    bool m_loading = true;
};
