// The System page of the options: start with Windows, the welcome window, and the two
// automatic-update switches of "fileversion.ini".
#pragma once

#include "OptionPage.h"

class CSetSystemPage : public COptionPage {
public:
    explicit CSetSystemPage(const OptionStores& stores);

    BOOL OnInitDialog() override;
    void LoadState() override;
    int IsModified() override;

    CMyBitmapButton m_autoStart, m_welcome, m_update, m_updateSpyware;

protected:
    bool Store() override;

private:
    CSkinLabel m_autoStartLabel{0}, m_welcomeLabel{0}, m_updateLabel{0}, m_updateSpywareLabel{0};
};
