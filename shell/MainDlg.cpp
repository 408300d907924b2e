#include "MainDlg.h"

#include "AboutDlg.h"
#include "AutoThread.h"
#include "SetSub.h"
#include "StealthWarnDlg.h"
#include "TaskbarIcon.h"
#include "ZVSystem.h"
#include "../engine/OstrevaneApp.h"
#include "../engine/Utility.h"
#include "../engine/WindowMessages.h"
#include "../resources/TessarineRes.h"
#include "../skin/SplashWnd.h"
#include "../views/AclAddDlg.h"
#include "../views/AclAppSub.h"
#include "../views/LogSub.h"
#include "../views/MonitorSub.h"
#include "../views/AclPopup.h"
#include "../views/AclWeb.h"

#include <cstdlib>

namespace {

const char kWindowTitle[] = "Tessarine Personal Firewall";
const char kAlwaysOnTop[] = "Always on Top";
const char kUpdaterName[] = "UpDate.exe";
// Tests shorten the two 30-minute timers with this setting (milliseconds).
const char kTimerPeriodSetting[] = "TESSARINE_TIMER_PERIOD_MS";

const DWORD kMainStyle = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
const UINT kHelpCommand = 15;
// 0x20000 plus IDD_MAIN_DIALOG, which is 100 or 0x64. It does not follow the define, so both have
// to change together.
const DWORD kMainHelpId = 0x20064;
// Help ids of the views (0x20000 + their dialog ids), by view number.
const DWORD kViewHelpIds[] = {0x2006B, 0x2006D, 0x2006C};

// Where each image button sits and which strip draws it, from [MainDlg] of the two skin
// files. "I Want..." has two places, chosen by the link panel's state.
struct ControlSkin {
    // The rectangles are named by pointers to members, not by addresses, so one table serves
    // whatever values the loaded skin holds; m_face and m_images supply the objects.
    int id;
    RECT MainDlgFace::*rect;  // null: placed by the link panel
    RECT MainDlgImages::*strip;
    bool masked;
    bool twoState;
};

// Row i describes m_buttons[i], and Button() relies on that pairing. ControlCount has to equal the
// number of rows: a row too many does not compile, while a missing one leaves a zero row whose
// strip pointer SetButtonImages would follow.
const ControlSkin kControls[CMainDlg::ControlCount] = {
    {IDC_SKIN, &MainDlgFace::TitleButSkins, &MainDlgImages::Skin, false, false},
    {IDC_VIEW_HELP, &MainDlgFace::TitleButHelp, &MainDlgImages::TitleButHelp, true, false},
    {IDC_MINIMIZE, &MainDlgFace::TitleButMin, &MainDlgImages::Min, true, false},
    {IDC_TOPMOST, &MainDlgFace::TitleButTop, &MainDlgImages::Top, false, true},
    {IDC_HIDE_WINDOW, &MainDlgFace::TitleButClose, &MainDlgImages::Close, true, false},
    {IDC_NET_LOCK, &MainDlgFace::ToolButLock, &MainDlgImages::Lock, false, true},
    {IDC_STEALTH, &MainDlgFace::ToolButHideComputer, &MainDlgImages::HideComputer, false, true},
    {IDC_STOP_POPUP, &MainDlgFace::ToolButPopup, &MainDlgImages::Popup, false, true},
    {IDC_CLEAN_SPYWARE, &MainDlgFace::ToolButSpyware, &MainDlgImages::Spyware, false, false},
    {IDC_HELP_BUTTON, &MainDlgFace::ToolButHelp, &MainDlgImages::Help, false, false},
    {IDC_NET_STATE_TAB, &MainDlgFace::NavButMonitor, &MainDlgImages::Monitor, false, false},
    {IDC_PROGRAM_FILTER_TAB, &MainDlgFace::NavButAcl, &MainDlgImages::AclApp, false, false},
    {IDC_LOGS_TAB, &MainDlgFace::NavButLog, &MainDlgImages::Log, false, false},
    {IDC_OPTIONS, &MainDlgFace::ToolButOption, &MainDlgImages::Option, false, false},
    {IDC_BLOCK_SITE, &MainDlgFace::ToolButAclWeb, &MainDlgImages::AclWeb, false, false},
    {IDC_POPUP_EXCEPTIONS, &MainDlgFace::ToolButAclPopup, &MainDlgImages::AclPopup, false, false},
    {IDC_SPYWARE_EXCEPTIONS, &MainDlgFace::ToolButZVSetExcept, &MainDlgImages::ZV_SetExcept, false, false},
    {IDC_RESTORE_SPYWARES, &MainDlgFace::ToolButZVRestore, &MainDlgImages::ZV_Restore, false, false},
    {IDC_ABOUT, &MainDlgFace::TitleButAbout, &MainDlgImages::About, false, false},
    {IDC_I_WANT, nullptr, &MainDlgImages::Hide, false, true},
};

// The view tabs, by view number.
const int kViewTabs[] = {IDC_NET_STATE_TAB, IDC_PROGRAM_FILTER_TAB, IDC_LOGS_TAB};

// The link buttons that the panel hides while the views are expanded: "I Want..." and
// the repaint it causes take three each.
const int kLinksOfIWant[] = {IDC_OPTIONS, IDC_SPYWARE_EXCEPTIONS, IDC_RESTORE_SPYWARES, IDC_ABOUT};
// IDC_OPTIONS is in both lists, but the banned-site and pop-up links change only in OnPaint. They
// follow the panel because OnIWant invalidates the window; without that repaint they would keep
// their old state.
const int kLinksOfPaint[] = {IDC_OPTIONS, IDC_BLOCK_SITE, IDC_POPUP_EXCEPTIONS};

// Timer 9999 ticks since start-up: odd ticks clean, even ticks clear the backups.
DWORD g_spywareTimerTicks = 0;

// The length is 0 when the variable is unset, and at least the buffer size when the text does not
// fit in 15 characters; both give the default. So do "abc", "0" and "-5", while "60000" gives one
// minute.
UINT PeriodicTimerPeriod() {
    char text[16] = {};
    const DWORD length = GetEnvironmentVariableA(kTimerPeriodSetting, text, sizeof text);
    const long period = length > 0 && length < sizeof text ? std::strtol(text, nullptr, 10) : 0;
    return period > 0 ? static_cast<UINT>(period) : CMainDlg::PeriodicTimerMs;
}

// In WM_COMMAND a code of 0 means a menu choice or a button click, and 1 an accelerator key. Other
// codes are control notifications.
bool IsMenuCommand(int code) { return code == 0 || code == 1; }

// Copies the values theApp holds at the moment of the call, so it has to run after the filter
// library is loaded and the shared block is mapped. Only the pop-up memory is looked up afresh
// each time.
SwitchTargets ProgramSwitchTargets() {
    SwitchTargets targets;
    targets.qyIoControl = theApp.QyIoControl;
    targets.sharedState = theApp.m_sharedState;
    targets.rules = &theApp.m_aclFile;
    targets.popupFile = &theApp.m_aclPopupFile;
    targets.skin = &theApp.m_skinData;
    // The pop-up memory exists only once the pop-up monitor runs, after the main window.
    targets.popupMemory = [] {
        PopupMemory* memory = GetPopupMemory();
        return memory ? &memory->header : nullptr;
    };
    return targets;
}

}  // namespace

// The switches start with no targets at all; OnInitDialog gives them the real ones.
CMainDlg::CMainDlg()
    : CSkinDialog(IDD_MAIN_DIALOG, nullptr),
      m_switches(SwitchTargets{}),
      m_tips(&theApp.m_skinData),
      m_blink(TheTaskbarIcon()) {}

CMainDlg::~CMainDlg() {
    Trace("~CMainDlg()--Start", "MainDlg");
    CDialog* views[] = {m_programFilterView, m_popupExceptions, m_bannedSites, m_logView, m_netStateView};
    // Views that were never made are null, and deleting null does nothing, so this also works
    // after CreateViews has failed halfway. The net-state view is normally gone already, deleted
    // and nulled by OnDestroy.
    for (CDialog* view : views) delete view;
    Trace("~CMainDlg()--End", "MainDlg");
}

MonitorTargets CMainDlg::GetMonitorTargets() const {
    auto handle = [](const CWnd* view) { return view ? view->GetSafeHwnd() : nullptr; };
    return MonitorTargets{handle(m_programFilterView), handle(m_netStateView), handle(m_popupExceptions)};
}

CMyBitmapButton& CMainDlg::Button(int id) {
    for (int i = 0; i < ControlCount; ++i) {
        if (kControls[i].id == id) return m_buttons[i];
    }
    // An id without a row gives the first button, so a mistyped id acts on the skin button and
    // raises no error.
    return m_buttons[0];
}

CWnd* CMainDlg::ViewWindow(BYTE view) const {
    switch (view) {
    case VIEW_NET_STATE: return m_netStateView;
    case VIEW_PROGRAM_FILTER: return m_programFilterView;
    case VIEW_LOGS: return m_logView;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------- creation

int CMainDlg::OnCreate(LPCREATESTRUCTA cs) {
    // Returning -1 from WM_CREATE makes Windows give up the window, so the program gets no main
    // window without its tray icon.
    if (CSkinDialog::OnCreate(cs) == -1) return -1;
    CTaskbarIcon& tray = TheTaskbarIcon();
    // The alert blink sets the icon from a thread of its own, so the tray object gets the
    // program's lock before the icon is created.
    tray.SetLock(&theApp.m_criticalSection);
    if (!tray.Create(this, WM_TRAY_NOTIFY, kWindowTitle, nullptr, kTrayIconId)) return -1;
    if (!tray.SetDefaultItem(CTaskbarIcon::OpenItemPosition, TRUE)) return -1;
    CSplashWnd::Open(this);
    return 0;
}

BOOL CMainDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    CSkinData& skin = theApp.m_skinData;
    // Both point into theApp.m_skinData, and ApplySkin needs them. Loading another skin refills
    // that same object, so the pointers stay valid and are set only once.
    m_face = &skin.Face.MainDlg;
    m_images = &skin.Images.MainDlg;
    // Removes each style bit of the upper half that kMainStyle lacks, such as a caption or border.
    // The lower 16 bits hold the dialog's own styles and are left alone.
    ModifyStyle(~kMainStyle & 0xFFFF0000, kMainStyle);
    // The window drags itself by its top strip.
    m_dragParent = 0;
    m_dragStrip = 1;
    SetIcon(theApp.LoadIcon(IDI_TESSARINE), TRUE);
    SetWindowText(kWindowTitle);
    SetCaption(kWindowTitle);

    for (int i = 0; i < ControlCount; ++i) {
        // The button objects need their windows before ApplySkin moves them and gives them images.
        m_buttons[i].SubclassDlgItem(kControls[i].id, this);
        if (kControls[i].twoState) m_buttons[i].SetToggle();
    }
    ApplySkin();

    m_switches = CFirewallSwitches(ProgramSwitchTargets());
    // The callbacks come after the assignment above, which replaces the whole object and would
    // wipe them. They also have to be in place before StartWorkMode, or the tray would not show
    // the stored mode.
    m_switches.ShowModeIcon = [this](BYTE mode) { UpdateTrayIcon(mode); };
    m_switches.ShowStealthWarning = [this] { ShowStealthWarning(); };

    DWORD filtering = 0;
    theApp.m_aclPopupFile.GetFilterFlag(filtering);
    // State 1 is the off picture. Since filtering starts at 0, a flag that could not be read shows
    // as off.
    Button(IDC_STOP_POPUP).SetState(filtering == 0 ? 1 : 0);

    // The frame is the parent window of all three views, so it has to be tied to its control
    // before they are created.
    m_viewFrame.SubclassDlgItem(IDC_VIEW_FRAME, this);
    if (!CreateViews()) return FALSE;

    m_switches.SendRuleMemoryHandle();
    // This is the same toggle as a click, so it flips theApp.ViewsExpanded from its starting value
    // and lays out the panel: a start at 0 opens with the views expanded.
    OnIWant();
    ShowView(VIEW_NET_STATE);
    AddTopmostMenuItem();

    m_switches.StartWorkMode();
    // Reads the mode back instead of assuming the stored one. If the switch failed, the mode is
    // still unset and the button stays as it is.
    UpdateLockButton(m_switches.GetWorkMode());
    if (const DriverSharedState* shared = theApp.m_sharedState)
        Button(IDC_STEALTH).SetState(CFirewallSwitches::StealthButtonState(shared->hideComputer));

    CZVSystem library;
    // The library gets the address of m_topmost, not a copy, so the member's type and lifetime
    // matter beyond this class.
    library.SetMainStatus(&m_topmost);

    StartPeriodicTimers();
    m_tips.Create(this);
    m_built = true;
    return TRUE;
}

// The views and list windows, made before the monitor threads start; a view object
// that cannot be made fails the whole window.
bool CMainDlg::CreateViews() {
    // First, because the views below are handed the banned-sites list.
    if (!CreateListWindows()) return false;
    m_programFilterView = new CAclAppSub(&m_viewFrame, &theApp.m_aclFile);
    m_programFilterView->SetViewsExpanded(&theApp.ViewsExpanded);
    m_programFilterView->SetSiteList(m_bannedSites);
    if (!m_programFilterView->Create(&m_viewFrame)) return false;

    ViewContext context;
    context.skin = &theApp.m_skinData;
    context.rules = &theApp.m_aclFile;
    context.viewsExpanded = &theApp.ViewsExpanded;
    context.soundFolder = theApp.m_soundFolder;
    context.mainWindow = this;
    context.programFilterView = m_programFilterView;
    // Null until the banned-sites list is made before this point.
    context.bannedSites = m_bannedSites;
    context.setTrayIcon = [](UINT id) { return TheTaskbarIcon().SetIcon(id); };
    context.currentTrayIcon = [] { return TheTaskbarIcon().GetIconId(); };
    m_logView = new CLogSub(context);
    if (!m_logView->Create(&m_viewFrame)) return false;
    // The log view has to exist before the net-state view, which receives it through the same
    // context. The log view's own context was passed on before this and holds no log view.
    context.logView = m_logView;
    context.bannedSites = m_bannedSites;
    m_netStateView = new CMonitorSub(context);
    if (!m_netStateView->Create(&m_viewFrame)) return false;
    return true;
}

// The two list windows, created hidden; the pop-up exceptions list decides every pop-up
// request, so it exists before the pop-up monitor starts.
bool CMainDlg::CreateListWindows() {
    CAclAddDlg::SetOpenModalCount(&theApp.OpenModalCount);
    m_bannedSites = new CAclWeb(this, &theApp.m_aclFile);
    m_bannedSites->OnHidden = [this] { SetTopmost(m_topmost); };
    ViewContext context;
    context.skin = &theApp.m_skinData;
    context.rules = &theApp.m_aclFile;
    context.soundFolder = theApp.m_soundFolder;
    context.mainWindow = this;
    m_popupExceptions = new CAclPopup(context, &theApp.m_aclPopupFile);
    // The toolbar and the tray menu show the switch the list makes.
    m_popupExceptions->OnFilteringSwitched = [this](bool on) {
        Button(IDC_STOP_POPUP).SetState(CFirewallSwitches::PopupButtonState(on));
    };
    return m_bannedSites->Create() && m_popupExceptions->Create();
}

void CMainDlg::StartPeriodicTimers() {
    const UINT period = PeriodicTimerPeriod();
    SetTimer(SpywareTimerId, period);
    SetTimer(UpdaterTimerId, period);
}

void CMainDlg::OnDestroy() {
    Trace("~OnDestroy()--Start", "MainDlg");
    // The monitor is told the view's window through GetMonitorTargets, and the blink thread sets
    // timers on this window, so both have to end before anything is destroyed.
    if (IsMonitorRunning()) StopMonitor();
    m_blink.Stop();
    delete m_netStateView;
    // Nulled so that the destructor does not delete it again, and so that ClosePopups skips it.
    m_netStateView = nullptr;
    CSkinDialog::OnDestroy();
    Trace("~OnDestroy()--End", "MainDlg");
}

// ---------------------------------------------------------------------------- skin layout

void CMainDlg::ApplySkin() {
    CRect window(m_face->Dlg);
    MoveWindow(&window);
    CenterWindow();
    SetRoundRegion(m_face->Radius.x, m_face->Radius.y);
    m_background.LoadFile(m_face->Main_Dialog);
    LayoutControls();
    SetButtonImages();
    Invalidate(TRUE);
}

void CMainDlg::LayoutControls() {
    for (int i = 0; i < ControlCount; ++i) {
        // The null test is for "I Want...", whose place depends on the panel's state and is set by
        // PlaceLinkPanel.
        if (kControls[i].rect) m_buttons[i].MoveWindow(&(m_face->*kControls[i].rect));
    }
}

void CMainDlg::SetButtonImages() {
    CSkinData& skin = theApp.m_skinData;
    for (int i = 0; i < ControlCount; ++i) {
        const RECT& strip = m_images->*kControls[i].strip;
        m_buttons[i].SetImage(&skin.Buttons, strip);
        if (kControls[i].masked) m_buttons[i].SetMask(&skin.ButtonsMask, strip);
    }
}

// The view frame and "I Want..." where the panel's state puts them.
void CMainDlg::PlaceLinkPanel() {
    const bool expanded = theApp.ViewsExpanded != 0;
    m_viewFrame.MoveWindow(expanded ? &m_face->SubFram_Max : &m_face->SubFram_Min);
    Button(IDC_I_WANT).MoveWindow(expanded ? &m_face->ToolButHide_Bottom : &m_face->ToolButHide_Top);
}

void CMainDlg::OnIWant() {
    ClosePopups();
    const DWORD wasExpanded = theApp.ViewsExpanded;
    theApp.ViewsExpanded = wasExpanded ? 0 : 1;
    // The button shows the state before the click. From 0, ViewsExpanded becomes 1, the button
    // gets 0, the frame takes its large rectangle and the links are hidden. PlaceLinkPanel reads
    // the new value, so it has to come after the flip.
    Button(IDC_I_WANT).SetState(static_cast<int>(wasExpanded));
    PlaceLinkPanel();
    for (int id : kLinksOfIWant) Button(id).ShowWindow(theApp.ViewsExpanded ? SW_HIDE : SW_SHOW);
    // The net-state and program filter views size their lists by the panel's state.
    CWnd* listViews[] = {m_netStateView, m_programFilterView};
    for (CWnd* view : listViews) {
        if (view) view->Invalidate(TRUE);
    }
    CRect client;
    GetClientRect(&client);
    // The band from two pixels above the small frame's lower edge down to the window's bottom.
    // With that edge at 400 in a window 500 high, rows 398 to 499 are redrawn.
    CRect strip(client.left, m_face->SubFram_Min.bottom - 2, client.right, client.bottom);
    InvalidateRect(&strip, TRUE);
}

void CMainDlg::ShowView(BYTE view) {
    ClosePopups();
    // A click on the current tab still closes the information windows but changes nothing else.
    // The range test keeps the index into kViewTabs within its three entries.
    if (view == m_currentView || view > VIEW_LOGS) return;
    if (m_currentView != VIEW_NONE) Button(kViewTabs[m_currentView]).SetDisabled(0);
    // The tab of the view on show is disabled, which also marks it; the one left behind is enabled
    // first.
    Button(kViewTabs[view]).SetDisabled(1);
    m_currentView = view;
    for (BYTE other = VIEW_NET_STATE; other <= VIEW_LOGS; ++other) {
        if (CWnd* window = ViewWindow(other)) window->ShowWindow(other == view ? SW_SHOW : SW_HIDE);
    }
    SetFocus();
}

// The information windows that the net-state and program filter views may have open.
void CMainDlg::ClosePopups() {
    if (m_programFilterView) m_programFilterView->CloseInfoPopup();
    if (m_netStateView) m_netStateView->CloseInfoPopup();
}

void CMainDlg::OnSkin() {
    ClosePopups();
    // The tip index is the run's, not the skin's look: reading it back from the file
    // would lose the tip this start took, and show and store the last one again.
    CSkinData& skin = theApp.m_skinData;
    const int currentTip = skin.Face.TipsForDay.Current;
    skin.Load();
    skin.Face.TipsForDay.Current = currentTip;
    // Comes before the views' own ApplySkin calls, so that they lay themselves out in a frame that
    // already has its new size.
    ApplySkin();
    if (m_bannedSites) m_bannedSites->Relayout();
    if (m_popupExceptions) m_popupExceptions->Relayout();
    if (m_netStateView) m_netStateView->ApplySkin();
    if (m_programFilterView) m_programFilterView->ApplySkin();
    if (m_logView) m_logView->ApplySkin();
    CZVSystem library;
    library.InitFace();
    Invalidate(FALSE);
}

BOOL CMainDlg::OnEraseBkgnd(CDC* dc) {
    return EraseWithPicture(dc, m_background);
}

void CMainDlg::OnPaint() {
    // The tips show with the first showing of the window only.
    if (!m_firstPaintDone) {
        // Set before the tips open, so a paint that arrives while they are being shown does not
        // open them again.
        m_firstPaintDone = true;
        if (theApp.m_skinData.Face.TipsForDay.Show) ShowTips();
    }
    LayoutControls();
    PlaceLinkPanel();
    for (int id : kLinksOfPaint) Button(id).ShowWindow(theApp.ViewsExpanded ? SW_HIDE : SW_SHOW);
    CSkinDialog::OnPaint();
}

// ---------------------------------------------------------------------------- switches

void CMainDlg::UpdateTrayIcon(BYTE mode) {
    // ModeUnset as an argument means "whatever mode holds now". If no mode was ever set, the
    // result is still not net lock and the normal icon shows.
    if (mode == CFirewallSwitches::ModeUnset) mode = m_switches.GetWorkMode();
    TheTaskbarIcon().SetIcon(mode == CFirewallSwitches::ModeNetLock ? IDI_TRAY_NET_LOCK : IDI_TRAY_NORMAL);
}

void CMainDlg::UpdateLockButton(BYTE mode) {
    const int state = CFirewallSwitches::LockButtonState(mode);
    if (state != CFirewallSwitches::KeepButton) Button(IDC_NET_LOCK).SetState(state);
}

void CMainDlg::OnNetLock() {
    ClosePopups();
    m_switches.ToggleNetLock();
    UpdateLockButton(m_switches.GetWorkMode());
}

void CMainDlg::OnStealth() {
    // The picture follows the word that ToggleStealth returns. Without a shared block that is 0,
    // so the button goes to its off state.
    Button(IDC_STEALTH).SetState(CFirewallSwitches::StealthButtonState(m_switches.ToggleStealth()));
}

void CMainDlg::OnStopPopup() {
    ClosePopups();
    const int filterOn = m_switches.TogglePopupStopper();
    if (filterOn < 0) return;
    Button(IDC_STOP_POPUP).SetState(CFirewallSwitches::PopupButtonState(filterOn));
    if (m_popupExceptions) m_popupExceptions->ShowFilteringSwitch(filterOn != 0);
}

void CMainDlg::ShowStealthWarning() {
    CSkinData& skin = theApp.m_skinData;
    CStealthWarnDlg warning(&skin, this);
    warning.SetShowWarning(skin.Face.MainDlg.bShowWarnDialog);
    warning.DoModal();
}

// ---------------------------------------------------------------------------- commands

BOOL CMainDlg::OnCmdMsg(UINT id, int code) {
    if (!IsMenuCommand(code)) return CSkinDialog::OnCmdMsg(id, code);
    switch (id) {
    case IDC_NET_STATE_TAB: ShowView(VIEW_NET_STATE); return TRUE;
    case IDC_PROGRAM_FILTER_TAB: ShowView(VIEW_PROGRAM_FILTER); return TRUE;
    case IDC_LOGS_TAB: ShowView(VIEW_LOGS); return TRUE;
    case IDC_NET_LOCK:
    case ID_TRAY_NET_LOCK: OnNetLock(); return TRUE;
    case IDC_STEALTH:
    case ID_TRAY_HIDE_COMPUTER: OnStealth(); return TRUE;
    case IDC_STOP_POPUP:
    case ID_TRAY_STOP_POPUP: OnStopPopup(); return TRUE;
    case IDC_OPTIONS: OnOptions(); return TRUE;
    case IDC_ABOUT: OnAbout(); return TRUE;
    case ID_TRAY_SHOW_TIPS: OnShowTips(); return TRUE;
    case IDC_CLEAN_SPYWARE:
    case ID_TRAY_CLEAN_SPYWARES: StartAntiSpywareTask(TASK_MANUAL_CLEAR); return TRUE;
    case IDC_RESTORE_SPYWARES: StartAntiSpywareTask(TASK_RESTORE); return TRUE;
    case IDC_SPYWARE_EXCEPTIONS: StartAntiSpywareTask(TASK_SET_EXCEPTS); return TRUE;
    case IDC_HELP_BUTTON:
        ClosePopups();
        OnHelp(kMainHelpId);
        return TRUE;
    case IDC_VIEW_HELP:
        // Before a view is chosen m_currentView lies outside the table, hence the test.
        if (m_currentView <= VIEW_LOGS) OnHelp(kViewHelpIds[m_currentView]);
        return TRUE;
    case IDC_HIDE_WINDOW:
        ClosePopups();
        OnHide();
        return TRUE;
    case IDC_MINIMIZE: OnMinimize(); return TRUE;
    case IDC_TOPMOST:
    case ID_SYSTEM_TOPMOST: OnTopmost(); return TRUE;
    case IDC_SKIN: OnSkin(); return TRUE;
    case IDC_I_WANT: OnIWant(); return TRUE;
    case IDC_BLOCK_SITE: OnBlockSite(); return TRUE;
    case IDC_POPUP_EXCEPTIONS: OnPopupExceptions(); return TRUE;
    case ID_TRAY_OPEN: OnOpen(); return TRUE;
    case ID_APP_EXIT: OnExit(); return TRUE;
    default: return CSkinDialog::OnCmdMsg(id, code);
    }
}

// The views in the view frame are parts of this window: its keys are the window's
// wherever the focus is inside it, so that Tab goes on through a view's list and Esc
// hides the window rather than ending the view that has the focus. Enter on one of its
// image buttons presses that button.
BOOL CMainDlg::PreTranslateMessage(MSG* msg) {
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
    if (PressOnEnter(*msg, m_buttons)) return TRUE;
    return ::IsDialogMessageA(m_hWnd, msg);
}

// Enter hides the window like Esc does, but leaves the information windows open.
void CMainDlg::OnOK() { OnHide(); }

void CMainDlg::OnCancel() {
    ClosePopups();
    OnHide();
}

void CMainDlg::OnHide() { ShowWindow(SW_HIDE); }

void CMainDlg::OnMinimize() {
    ClosePopups();
    ShowWindow(SW_MINIMIZE);
}

void CMainDlg::OnOpen() {
    ClosePopups();
    ShowWindow(SW_SHOWNORMAL);
}

void CMainDlg::OnExit() {
    ClosePopups();
    // The icon goes first because DestroyWindow runs OnDestroy before it returns, and that waits
    // for the blink thread; until then the icon would still take clicks.
    TheTaskbarIcon().Hide();
    DestroyWindow();
}

// The options and About open with no parent, as modal windows of the whole program.
void CMainDlg::OnOptions() {
    ClosePopups();
    OptionStores stores;
    stores.rules = &theApp.m_aclFile;
    stores.popupFile = &theApp.m_aclPopupFile;
    stores.skin = &theApp.m_skinData;
    stores.spyware = &m_spywareSettings;
    // While this count is above 0, OnTrayNotify turns a right click on the tray icon into opening
    // the main window, so no tray command can start under an open dialog.
    stores.openModalCount = &theApp.OpenModalCount;
    CSetSub options(stores, nullptr);
    options.DoModal();
}

void CMainDlg::OnAbout() {
    ClosePopups();
    CAboutDlg about(&theApp.m_skinData, nullptr);
    about.DoModal();
}

void CMainDlg::OnShowTips() {
    ClosePopups();
    ShowTips();
}

void CMainDlg::ShowTips() {
    // The tips window is created at the end of OnInitDialog; without a window handle the request
    // is dropped.
    if (m_tips.m_hWnd) m_tips.ShowWindow(SW_SHOW);
}

void CMainDlg::OnHelp(DWORD helpId) { AfxGetApp()->WinHelp(helpId, kHelpCommand); }

void CMainDlg::OnTopmost() {
    m_topmost = m_topmost ? 0 : 1;
    SetTopmost(m_topmost);
    Button(IDC_TOPMOST).SetState(m_topmost);
}

void CMainDlg::SetTopmost(BOOL topmost) {
    // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE: only the stacking order changes,
    // and the focus stays where it is.
    SetWindowPos(topmost ? &wndTopMost : &wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CMainDlg::OnBlockSite() {
    ClosePopups();
    // A topmost main window would cover the list. m_topmost is left alone, so the list's OnHidden
    // can restore the choice.
    SetTopmost(FALSE);
    if (!m_bannedSites) return;
    m_bannedSites->ShowWindow(SW_SHOW);
    m_bannedSites->SetFocus();
}

void CMainDlg::OnPopupExceptions() {
    ClosePopups();
    if (!m_popupExceptions) return;
    m_popupExceptions->ShowWindow(SW_SHOW);
    m_popupExceptions->SetFocus();
}

void CMainDlg::StartAntiSpywareTask(int task) {
    ClosePopups();
    CAutoThread::Start(task);
}

void CMainDlg::AddTopmostMenuItem() {
    // FALSE asks for the window's own copy of the system menu, which may be changed; TRUE would
    // reset it and lose the added item.
    HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
    if (menu) AppendMenuA(menu, MF_STRING, ID_SYSTEM_TOPMOST, kAlwaysOnTop);
}

void CMainDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if (id != ID_SYSTEM_TOPMOST) {
        CSkinDialog::OnSysCommand(id, lParam);
        return;
    }
    OnTopmost();
    HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
    if (menu) CheckMenuItem(menu, ID_SYSTEM_TOPMOST, MF_BYCOMMAND | (m_topmost ? MF_CHECKED : MF_UNCHECKED));
}

void CMainDlg::OnLButtonDown(UINT flags, CPoint point) {
    ClosePopups();
    CSkinDialog::OnLButtonDown(flags, point);
}

void CMainDlg::OnRButtonDown(UINT flags, CPoint point) {
    ClosePopups();
    CSkinDialog::OnRButtonDown(flags, point);
}

// ---------------------------------------------------------------------------- timers

// The program folder's own updater, by its full path: a bare name would let the search
// order run a file planted elsewhere.
void CMainDlg::StartUpdater() {
    const CString folder = GetModuleFolder();
    const CString path = folder + kUpdaterName;
    // The quotes keep a folder with spaces, such as one under "Program Files", together as the
    // first argument.
    CString commandLine = "\"" + path + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // CreateProcess takes its command line as a writable buffer, hence GetBuffer and the
    // ReleaseBuffer after it, which runs on success and failure alike. A failed start is passed
    // over in silence.
    if (CreateProcessA(path, commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                       &process)) {
        // Closing the two handles does not end the updater; it only lets Windows free the process
        // objects once it exits.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    commandLine.ReleaseBuffer();
}

void CMainDlg::OnTimer(UINT_PTR id) {
    switch (id) {
    // The mode is looked up when the timer fires, so a net lock switched on during the blink gets
    // its own icon.
    case CAlertBlink::ModeIconTimerId: UpdateTrayIcon(CFirewallSwitches::ModeUnset); break;
    case SpywareTimerId:
        ++g_spywareTimerTicks;
        // Tick 1 cleans, tick 2 clears the backups, tick 3 cleans again. With 30 minutes between
        // ticks each task runs once an hour.
        CAutoThread::Start(g_spywareTimerTicks % 2 ? TASK_AUTO_CLEAR : TASK_CLEAR_BACKUP);
        break;
    case UpdaterTimerId: StartUpdater(); break;
    default: break;
    }
    CSkinDialog::OnTimer(id);
}

// ---------------------------------------------------------------------------- tray

bool CMainDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_TRAY_NOTIFY:
        OnTrayNotify(static_cast<UINT>(wParam), static_cast<UINT>(lParam));
        result = 0;
        return true;
    case WM_ALERT_BLINK:
        result = OnAlertBlink(wParam, lParam);
        return true;
    default: return CSkinDialog::OnMessage(message, wParam, lParam, result);
    }
}

void CMainDlg::OnTrayNotify(UINT id, UINT message) {
    if (id == kTrayIconId) {
        // A press gives an alert frame's place back to the mode icon.
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) UpdateTrayIcon(CFirewallSwitches::ModeUnset);
        // One left click opens the window; so does a right click while a modal options
        // or rule-editor dialog is open, in place of the menu.
        if (message == WM_LBUTTONDOWN || (message == WM_RBUTTONUP && theApp.OpenModalCount > 0))
            message = WM_LBUTTONDBLCLK;
    }
    TheTaskbarIcon().OnNotify(id, message, IsSwitchOn(IDC_NET_LOCK), IsSwitchOn(IDC_STEALTH),
                              IsSwitchOn(IDC_STOP_POPUP), m_topmost);
}

LRESULT CMainDlg::OnAlertBlink(WPARAM wParam, LPARAM kind) {
    if (wParam != kAlertBlinkTag) return 0;
    // The result is dropped, as an alert that comes during a blink is meant to pass. The sender
    // gets 0 in every case and cannot tell whether a blink began.
    m_blink.Start(m_hWnd, kind);
    return 0;
}
