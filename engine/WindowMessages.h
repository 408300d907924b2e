// The firewall program's private window messages: the work the monitor threads hand to
// the views and that windows hand to each other. Three values carry two meanings each,
// for different receivers; no window receives both meanings of one value.
#pragma once

#include "../framework/Platform.h"

enum : UINT {
    // To the program filter view, posted by the session monitor for a slot whose
    // state is 151 or more. wParam 0 (others ignored), lParam session slot index.
    WM_ACCESS_QUERY = WM_USER + 2,
    // To the pop-up exceptions window, sent by the pop-up monitor for a slot it has
    // set to state 2. wParam kPopupRequestTag, lParam pop-up slot index (0 to 63).
    WM_POPUP_REQUEST = WM_USER + 2,
    // To the net-state view, posted by the session monitor for every in-use slot,
    // after that slot's WM_ACCESS_QUERY. wParam 0 (others ignored), lParam slot index.
    WM_SESSION_UPDATE = WM_USER + 3,
    // To the log view, sent by the net-state view. wParam kApplicationLog, lParam the
    // address of a LogRecord, valid only during the call.
    WM_LOG_ENTRY = WM_USER + 4,
    // To the net-state view, posted by itself. wParam kTrafficReceived or kTrafficSent
    // (others ignored), lParam a byte count, never 0.
    WM_TRAFFIC_DELTA = WM_USER + 5,
    // To the program filter view. wParam an application rule number, lParam 1 active
    // or 0 not.
    WM_RULE_ACTIVE = WM_USER + 6,
    // To the program filter view, sent by the application information dialog.
    // wParam 0, lParam the rule number to delete.
    WM_RULE_DELETE = WM_USER + 7,
    // To the main window: the tray icon's callback message. wParam kTrayIconId,
    // lParam the mouse message.
    WM_TRAY_NOTIFY = WM_USER + 7,
    // To the main window, posted. wParam kAlertBlinkTag (others ignored), lParam an
    // AlertKind.
    WM_ALERT_BLINK = WM_USER + 8,
    // To the banned-sites list, sent by the net-state view. wParam 0, lParam the
    // address of a CString with a host text, valid only during the call.
    WM_ADD_BANNED_SITE = WM_USER + 8,
};

const WPARAM kPopupRequestTag = 4;
const WPARAM kApplicationLog = 0;
const WPARAM kTrafficReceived = 2;
const WPARAM kTrafficSent = 3;
const WPARAM kAlertBlinkTag = 1;
const WPARAM kTrayIconId = 300;

enum AlertKind : LPARAM {
    ALERT_APP_BLOCKED  = 0,
    ALERT_SITE_BLOCKED = 1,
    ALERT_POPUP_STOPPED = 2,
};
