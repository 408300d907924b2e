// The tray icon's alert blink: about five seconds of an alert frame alternating with a
// dark frame, run by a thread of its own, after which the alert frame stays until the
// main window's timer (armed before and after the blink) shows the work-mode icon again.
// At most one blink runs; an alert that comes meanwhile does not blink again.
#pragma once

#include "../framework/Handle.h"
#include "../framework/Platform.h"

#include <atomic>

class CTaskbarIcon;

class CAlertBlink {
public:
    static constexpr UINT_PTR ModeIconTimerId = 8888;
    static constexpr UINT ModeIconDelayMs = 30000;
    static constexpr int Rounds = 10;
    static constexpr DWORD AlertFrameMs = 180;
    static constexpr DWORD DarkFrameMs = 400;

    explicit CAlertBlink(CTaskbarIcon& icon);
    // Ends a blink that still runs, within one frame.
    ~CAlertBlink();
    CAlertBlink(const CAlertBlink&) = delete;
    CAlertBlink& operator=(const CAlertBlink&) = delete;

    // Blinks the alert icon of kind (an AlertKind) and arms window's mode-icon timer.
    // False when a blink runs already or no thread could be started.
    bool Start(HWND window, LPARAM kind);
    // Ends a running blink early and waits for its thread.
    void Stop();
    bool IsBlinking() const { return m_blinking.load() != 0; }

    // The alert frame of each kind; an unknown kind shows the application frame.
    static UINT AlertIcon(LPARAM kind);

private:
    struct Blink {
        CAlertBlink* owner;
        HWND window;
        UINT icon;
    };
    static DWORD WINAPI ThreadProc(void* parameter);
    void Run(const Blink& blink);
    // False when the blink was told to stop.
    bool Pause(DWORD ms);

    CTaskbarIcon& m_icon;
    // Set by the UI thread before the blink thread starts, cleared by that thread at its
    // end: a second alert can never find it clear while a blink still runs.
    std::atomic<LONG> m_blinking{0};
    CHandle m_stop;
    CHandle m_thread;
};
