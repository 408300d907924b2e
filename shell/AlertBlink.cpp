/*
 * Runs the tray icon's alert blink on a worker thread. Start claims the m_blinking flag, lets a
 * finished thread go and hands a new one its data; Run swaps the icons, and its pauses double as
 * waits on the stop event. Run clears the flag as its last step, which allows the next Start.
 */
#include "AlertBlink.h"

#include "TaskbarIcon.h"
#include "../engine/WindowMessages.h"
#include "../resources/TessarineRes.h"

#include <new>

CAlertBlink::CAlertBlink(CTaskbarIcon& icon)
    : m_icon(icon), m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

CAlertBlink::~CAlertBlink() { Stop(); }

UINT CAlertBlink::AlertIcon(LPARAM kind) {
    switch (kind) {
    case ALERT_SITE_BLOCKED: return IDI_TRAY_SITE_BLOCKED;
    case ALERT_POPUP_STOPPED: return IDI_TRAY_POPUP_STOPPED;
    default: return IDI_TRAY_APP_BLOCKED;
    }
}

bool CAlertBlink::Start(HWND window, LPARAM kind) {
    LONG idle = 0;
    if (!m_blinking.compare_exchange_strong(idle, 1)) return false;
    // The previous blink has cleared the flag, so its thread has nothing left to do:
    // wait for its last instructions rather than end it.
    if (m_thread.IsValid()) WaitForSingleObject(m_thread, INFINITE);
    // The event is manual-reset and stays set after a Stop, so it must be cleared or the new blink
    // would end at its first pause.
    ResetEvent(m_stop);
    Blink* blink = new (std::nothrow) Blink{this, window, AlertIcon(kind)};
    HANDLE thread = blink ? CreateThread(nullptr, 0, ThreadProc, blink, 0, nullptr) : nullptr;
    if (!thread) {
        // Once a thread runs it owns and deletes the block; without one, it is still ours.
        delete blink;
        m_blinking = 0;
        return false;
    }
    m_thread.Attach(thread);
    return true;
}

void CAlertBlink::Stop() {
    if (!m_thread.IsValid()) return;
    SetEvent(m_stop);
    WaitForSingleObject(m_thread, INFINITE);
    m_thread.Close();
}

DWORD WINAPI CAlertBlink::ThreadProc(void* parameter) {
    const Blink blink = *static_cast<Blink*>(parameter);
    delete static_cast<Blink*>(parameter);
    blink.owner->Run(blink);
    return 0;
}

bool CAlertBlink::Pause(DWORD ms) { return WaitForSingleObject(m_stop, ms) == WAIT_TIMEOUT; }

void CAlertBlink::Run(const Blink& blink) {
    SetTimer(blink.window, ModeIconTimerId, ModeIconDelayMs, nullptr);
    // Ten alert frames but nine pauses of 180 + 400 ms: 5220 ms.
    for (int round = 1; round <= Rounds; ++round) {
        m_icon.SetIcon(blink.icon);
        // The last alert frame stays up.
        if (round == Rounds) break;
        if (!Pause(AlertFrameMs)) break;
        m_icon.SetIcon(IDI_TRAY_DARK);
        if (!Pause(DarkFrameMs)) break;
    }
    SetTimer(blink.window, ModeIconTimerId, ModeIconDelayMs, nullptr);
    m_blinking = 0;
}
