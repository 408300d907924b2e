/*
 * Polls two byte totals from a worker thread and changes the tray icon to show which of them
 * moved. Callers add bytes to atomic totals; each turn compares these with the thread's own
 * copies, plays the matching cycle and brings the copies up to date. The environment has no lock,
 * so it is set before the thread starts. g_run asks the thread to go on, and g_alive tells that it
 * is in its loop.
 */
#include "TrafficAnim.h"

#include "../engine/WindowMessages.h"
#include "../framework/Handle.h"
#include "../framework/WinThread.h"

#include <atomic>

namespace {

const UINT kAlertIcons[] = {309, 310, 322, 323, 324};
const DWORD kWaitStepMs = 10;
// In steps of 10 ms: about 110 ms after a cycle for both directions, about 210 ms after one for a
// single direction.
const int kWaitAfterBoth = 11;
const int kWaitAfterOne = 21;
// Longer than a whole cycle, in case the thread is inside one when it is stopped.
const DWORD kStopWaitMs = 3000;

std::atomic<DWORD> g_received{0};
std::atomic<DWORD> g_sent{0};
// The thread's copies of the totals as last seen.
DWORD g_seenReceived = 0;
DWORD g_seenSent = 0;

std::atomic<LONG> g_run{0};
std::atomic<LONG> g_alive{0};
CHandle g_thread;

TrafficAnimEnvironment& Environment() {
    static TrafficAnimEnvironment environment;
    return environment;
}

void Pause(DWORD ms) {
    const TrafficAnimEnvironment& e = Environment();
    if (e.sleep)
        e.sleep(ms);
    else
        Sleep(ms);
}

bool TotalsUnchanged() {
    return g_received == g_seenReceived && g_sent == g_seenSent;
}

// Waits in short steps while no total changes from the copies.
void WaitForTraffic(int steps) {
    for (int step = 0; step < steps && TotalsUnchanged(); ++step) Pause(kWaitStepMs);
}

DWORD WINAPI TrafficAnimThreadProc(void*) {
    AfxTrimThreadStack();
    g_alive = 1;
    while (g_run) TrafficAnimTurn();
    g_alive = 0;
    return 0;
}

}  // namespace

void SetTrafficAnimEnvironment(const TrafficAnimEnvironment& environment) {
    Environment() = environment;
}

void AddProcessTraffic(WPARAM kind, DWORD bytes) {
    if (kind == kTrafficReceived) g_received += bytes;
    if (kind == kTrafficSent) g_sent += bytes;
}

DWORD GetProcessReceived() {
    return g_received;
}

DWORD GetProcessSent() {
    return g_sent;
}

UINT TrafficAnimIcon(int kind, int workMode) {
    if (workMode != 1 && workMode != 2) return 0;
    // In mode 1 the 13 frames run from 401 to 413 for received, 421 to 433 for sent and 441 to 453
    // for both; mode 2 uses the same offsets from 500.
    const UINT base = workMode == 1 ? 400 : 500;
    switch (kind) {
    case ANIM_BOTH: return base + 41;
    case ANIM_RECEIVED: return base + 1;
    case ANIM_SENT: return base + 21;
    case ANIM_IDLE: return workMode == 1 ? 315 : 316;
    default: return 0;
    }
}

bool IsAlertIcon(UINT iconId) {
    for (UINT alert : kAlertIcons) {
        if (iconId == alert) return true;
    }
    return false;
}

void AnimateTrayTraffic(int kind) {
    const TrafficAnimEnvironment& e = Environment();
    if (e.currentIcon && IsAlertIcon(e.currentIcon())) {
        Pause(kTrafficAnimPauseMs);
        return;
    }
    const UINT first = TrafficAnimIcon(kind, e.workMode ? e.workMode() : 0);
    // Without a rule base or with an unknown work mode there is nothing to show: wait
    // rather than spin on the totals.
    if (first == 0) {
        Pause(kTrafficAnimPauseMs);
        return;
    }
    if (kind == ANIM_IDLE) {
        if (e.setIcon) e.setIcon(first);
        Pause(kTrafficAnimFrameMs);
        return;
    }
    for (int i = 0; i < kTrafficAnimFrames; ++i) {
        if (e.setIcon) e.setIcon(first + i);
        Pause(kTrafficAnimFrameMs);
        // A stop ends the cycle at the end of its frame.
        if (g_alive && !g_run) return;
    }
}

void TrafficAnimTurn() {
    // The copies are later set to these values, not to the totals after the cycle, so bytes that
    // arrive while it plays count as growth on the next turn.
    const DWORD received = g_received;
    const DWORD sent = g_sent;
    // Tested for a difference, not for a larger value, so a total that has wrapped past 2^32 still
    // counts.
    const bool receivedGrew = received != g_seenReceived;
    const bool sentGrew = sent != g_seenSent;
    if (!receivedGrew && !sentGrew) {
        AnimateTrayTraffic(ANIM_IDLE);
    } else if (receivedGrew && sentGrew) {
        AnimateTrayTraffic(ANIM_BOTH);
        g_seenReceived = received;
        g_seenSent = sent;
        WaitForTraffic(kWaitAfterBoth);
    } else if (receivedGrew) {
        AnimateTrayTraffic(ANIM_RECEIVED);
        g_seenReceived = received;
        // Sent bytes that came in during the received cycle are shown at once, before the wait.
        if (g_sent != g_seenSent) {
            AnimateTrayTraffic(ANIM_SENT);
            g_seenSent = g_sent;
        }
        WaitForTraffic(kWaitAfterOne);
    } else {
        AnimateTrayTraffic(ANIM_SENT);
        g_seenSent = sent;
        WaitForTraffic(kWaitAfterOne);
    }
}

void ResetTrafficAnimCopies() {
    g_seenReceived = g_received;
    g_seenSent = g_sent;
}

void StartTrafficAnim() {
    if (g_thread.IsValid()) return;
    g_run = 1;
    DWORD id = 0;
    g_thread.Attach(CreateThread(nullptr, 0, TrafficAnimThreadProc, nullptr, 0, &id));
    if (!g_thread.IsValid()) g_run = 0;
}

void StopTrafficAnim() {
    g_run = 0;
    if (!g_thread.IsValid()) return;
    WaitForSingleObject(g_thread, kStopWaitMs);
    g_thread.Close();
}

bool IsTrafficAnimRunning() {
    // Can still be false just after StartTrafficAnim, until the new thread has set the flag.
    return g_alive != 0;
}
