// The Pop-Up Stopper page of the options: the sound and the alert window for a stopped
// pop-up, two nibbles of one byte of the exception file's header.
#pragma once

#include "OptionPage.h"

struct PopupAclHeader;

class CSetPopupPage : public COptionPage {
public:
    explicit CSetPopupPage(const OptionStores& stores);

    BOOL OnInitDialog() override;
    void LoadState() override;
    int IsModified() override;

    CMyBitmapButton m_sound, m_message;

protected:
    bool Store() override;

private:
    // The alert-and-sound byte the two checks make.
    BYTE ChosenAlertByte() const;

    CSkinLabel m_soundLabel{0}, m_messageLabel{0};
};
