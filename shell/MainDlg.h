// The firewall program's main window: a skinned modeless dialog, hidden most of the
// time and reached through the tray icon. It carries the toolbar, the three view tabs,
// the frame in which one of the three views shows, the link panel that "I Want..."
// opens or closes, and the title buttons; it owns the views and the two list windows,
// adds the tray icon when it is created and runs the program's three timers.
// Destroying it ends the program.
#pragma once

#include "AlertBlink.h"
#include "FirewallSwitches.h"
#include "TipsDlg.h"
#include "ZVSpywareSettings.h"
#include "../engine/PacketMonitor.h"
#include "../framework/Framework.h"
#include "../skin/MyBitmapButton.h"
#include "../skin/MyFileBitmap.h"
#include "../skin/SkinDialog.h"
#include "../skin/SkinRecords.h"

class CAclAppSub;
class CLogSub;
class CMonitorSub;
class CAclPopup;
class CAclWeb;

class CMainDlg : public CSkinDialog {
public:
    // The views inside the view frame, by their tab.
    enum View : BYTE { VIEW_NET_STATE = 0, VIEW_PROGRAM_FILTER = 1, VIEW_LOGS = 2, VIEW_NONE = 255 };

    static constexpr UINT_PTR SpywareTimerId = 9999;
    static constexpr UINT_PTR UpdaterTimerId = 9998;
    static constexpr UINT PeriodicTimerMs = 30 * 60 * 1000;
    static constexpr int ControlCount = 20;

    CMainDlg();
    ~CMainDlg() override;

    // False when the window was created but could not build itself; start-up then
    // destroys it and ends.
    bool IsBuilt() const { return m_built; }

    // The windows the monitor threads hand their work to; null for a view not there.
    MonitorTargets GetMonitorTargets() const;

    void ShowView(BYTE view);
    void ClosePopups();
    // Moves the window into the topmost band or out of it; the always-on-top flag stays.
    void SetTopmost(BOOL topmost);
    // CFirewallSwitches::ModeUnset: the current work mode.
    void UpdateTrayIcon(BYTE mode);
    void UpdateLockButton(BYTE mode);

    BYTE GetCurrentView() const { return m_currentView; }

    // The always-on-top flag, 0 or 1; the anti-spyware library holds its address.
    int m_topmost = 0;

protected:
    int OnCreate(LPCREATESTRUCTA cs) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCmdMsg(UINT id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    bool CreateViews();
    bool CreateListWindows();
    void ApplySkin();
    void LayoutControls();
    void SetButtonImages();
    void PlaceLinkPanel();
    void AddTopmostMenuItem();
    void StartPeriodicTimers();

    void OnIWant();
    void OnSkin();
    void OnNetLock();
    void OnStealth();
    void OnStopPopup();
    void OnOptions();
    void OnAbout();
    void OnShowTips();
    void ShowTips();
    void ShowStealthWarning();
    void OnTopmost();
    void OnHide();
    void OnMinimize();
    void OnOpen();
    void OnExit();
    void OnHelp(DWORD helpId);
    void OnBlockSite();
    void OnPopupExceptions();
    void StartAntiSpywareTask(int task);
    void StartUpdater();
    void OnTrayNotify(UINT id, UINT message);
    LRESULT OnAlertBlink(WPARAM wParam, LPARAM kind);

    CMyBitmapButton& Button(int id);
    CWnd* ViewWindow(BYTE view) const;
    // Toolbar switches are in state 0 while their feature is on.
    BOOL IsSwitchOn(int id) { return Button(id).GetToggleState() == 0; }

    CMyFileBitmap m_background;
    const MainDlgFace* m_face = nullptr;
    const MainDlgImages* m_images = nullptr;
    BYTE m_currentView = VIEW_NONE;
    CFirewallSwitches m_switches;
    CTipsDlg m_tips;
    CZVSpywareSettings m_spywareSettings;
    // The twenty image buttons, in the order of the skin layout table.
    CMyBitmapButton m_buttons[ControlCount];
    CStatic m_viewFrame;

    // The three views in the view frame and the two hidden list windows: each is made
    // and created in CreateViews, and stays null until it is built.
    CAclAppSub* m_programFilterView = nullptr;
    CAclWeb* m_bannedSites = nullptr;
    CAclPopup* m_popupExceptions = nullptr;
    CMonitorSub* m_netStateView = nullptr;
    CLogSub* m_logView = nullptr;

    CAlertBlink m_blink;
    bool m_built = false;
    bool m_firstPaintDone = false;
};
