// The Firewall page of the options: logging and the log size, the alarm sound, the
// blocked-connection alert window and the stealth warning.
#pragma once

#include "OptionPage.h"

class CSetFirewallPage : public COptionPage {
public:
    // The log size choices, in megabytes.
    static constexpr int MinLogSize = 1;
    static constexpr int MaxLogSize = 10;

    explicit CSetFirewallPage(const OptionStores& stores);

    BOOL OnInitDialog() override;
    void LoadState() override;
    int IsModified() override;
    BOOL OnCmdMsg(UINT id, int code) override;

    // The size the combo shows for a stored size: one outside the choices shows the
    // nearest choice, so that Apply never stores a size the log file cannot keep.
    static int ShownLogSize(int stored);

    CMyBitmapButton m_log, m_sound, m_message, m_stealth;
    CComboBox m_logSize;

protected:
    bool Store() override;
    void OnCheckClicked(UINT id) override;

private:
    int SelectedLogSize() const { return m_logSize.GetCurSel() + 1; }

    CSkinLabel m_logLabel{0}, m_logUnitLabel{0}, m_soundLabel{0}, m_messageLabel{0}, m_stealthLabel{0};
};
