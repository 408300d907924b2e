// The tray icon's traffic animation: a worker thread watches the two process traffic
// totals that the net-state view keeps and plays a 13-frame icon sequence for
// received, sent or both, or shows the work mode's idle icon when nothing flows. It
// steps aside while the tray shows an alert blink.
#pragma once

#include "../framework/Platform.h"

#include <functional>

// What the animation works with, set by the net-state view before the thread starts.
struct TrafficAnimEnvironment {
    std::function<BOOL(UINT iconId)> setIcon;  // the tray icon's change of image
    std::function<UINT()> currentIcon;         // the icon id the tray shows now
    std::function<int()> workMode;             // the rule base's work mode; 0 without one
    std::function<void(DWORD ms)> sleep;       // Sleep unless a test sets its own
};
void SetTrafficAnimEnvironment(const TrafficAnimEnvironment& environment);

enum TrafficAnimKind {
    ANIM_BOTH     = 0,
    ANIM_RECEIVED = 1,
    ANIM_SENT     = 2,
    ANIM_IDLE     = 3,
};

const int kTrafficAnimFrames = 13;
const DWORD kTrafficAnimFrameMs = 120;
// A turn that shows nothing (an alert on the tray, no rule base, an unknown work
// mode) waits this long before the next look.
const DWORD kTrafficAnimPauseMs = 500;

// The process totals, wrapping at 2^32: kind kTrafficReceived or kTrafficSent of
// WM_TRAFFIC_DELTA; other kinds change nothing.
void AddProcessTraffic(WPARAM kind, DWORD bytes);
DWORD GetProcessReceived();
DWORD GetProcessSent();

// The first icon id of a kind's sequence in a work mode (1 normal, 2 net lock), or the
// idle icon for ANIM_IDLE; 0 for another work mode.
UINT TrafficAnimIcon(int kind, int workMode);
bool IsAlertIcon(UINT iconId);

// One animation cycle of a kind.
void AnimateTrayTraffic(int kind);
// One look at the totals with the cycle and the wait it calls for, as the thread makes
// it; the thread's copies of the totals are kept between calls.
void TrafficAnimTurn();
void ResetTrafficAnimCopies();

void StartTrafficAnim();
// Ends the thread at the end of its current frame and waits for it, so that it never
// outlives the tray icon it changes.
void StopTrafficAnim();
bool IsTrafficAnimRunning();
