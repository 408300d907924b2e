// The firewall program's main window. For now it is the hidden modeless dialog that
// start-up creates, that opens the splash window, and whose destruction ends the
// program; its toolbar, views, tray icon and timers come with the main-window work,
// and until then the monitor threads post their messages to this window, which
// leaves them unanswered.
#pragma once

#include "../framework/Framework.h"
#include "../engine/PacketMonitor.h"

class CMainDlg : public CDialog {
public:
    CMainDlg();

    // The windows the monitor threads hand their work to.
    MonitorTargets GetMonitorTargets() const;

protected:
    int OnCreate(LPCREATESTRUCTA cs) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
};
