#include "CornerWindow.h"

#include <algorithm>

namespace {

// UI thread only, like the windows it counts.
int g_onScreen = 0;

}  // namespace

int CCornerWindow::OnScreen() {
    return g_onScreen;
}

CCornerWindow::CCornerWindow(UINT templateId, CWnd* parent, Rise rise, SinkEnd sinkEnd)
    : CHeapDialog(templateId, parent), m_rise(rise), m_sinkEnd(sinkEnd) {
    ++g_onScreen;
}

CCornerWindow::~CCornerWindow() {
    --g_onScreen;
}

BOOL CCornerWindow::Open(CWnd* parent) {
    if (!CreateOrFree(parent)) return FALSE;
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

BOOL CCornerWindow::OnInitDialog() {
    CHeapDialog::OnInitDialog();
    // A press anywhere drags this window: its owner is the main window, which a click
    // here must never bring over the user's work.
    m_dragStrip = 0;
    m_dragParent = 0;
    // No control takes the focus: that would activate the window.
    return FALSE;
}

void CCornerWindow::PlaceBelowScreen(const RECT& skinSize) {
    const int width = skinSize.right - skinSize.left;
    const int height = skinSize.bottom - skinSize.top;
    MoveWindow(GetSystemMetrics(SM_CXSCREEN) - width, GetSystemMetrics(SM_CYSCREEN), width, height);
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CCornerWindow::StartRise() {
    m_rising = true;
    // Windows raises a period of 0 to its shortest timer period, so the steps follow each other as
    // fast as a timer allows.
    SetTimer(IDT_SLIDE_IN, 0);
}

void CCornerWindow::OnTimer(UINT_PTR id) {
    switch (id) {
    case IDT_SLIDE_IN:
        if (m_rise == Rise::Grow) {
            GrowTick();
        } else {
            SlideTick();
        }
        break;
    case IDT_HOLD: OnHold(); break;
    case IDT_SLIDE_OUT: SinkTick(); break;
    default: CHeapDialog::OnTimer(id); break;
    }
}

void CCornerWindow::MoveToRect() {
    // A window told to sink early in its growth is shorter than its 20 steps down, so the top edge
    // would pass the bottom edge; the height then stays at 0.
    MoveWindow(m_rect.left, m_rect.top, m_rect.Width(), std::max(0, m_rect.Height()));
}

void CCornerWindow::ShowAtRiseStart(int height) {
    const int width = m_rect.Width();
    m_rect.left = GetSystemMetrics(SM_CXSCREEN) - width - 1;
    m_rect.top = GetSystemMetrics(SM_CYSCREEN) - BottomGap;
    m_rect.bottom = m_rect.top + height;
    m_rect.right = m_rect.left + width;
    MoveToRect();
    ShowWindow(SW_SHOWNOACTIVATE);
}

// A count of 0 marks the first tick. A window 215 pixels tall gets steps of 10: the first tick
// shows it 10 tall and grows it to 20, the 19th brings it to 200, and the 20th sets the exact 215,
// which makes up for the remainder of the division.
void CCornerWindow::GrowTick() {
    GetWindowRect(&m_rect);
    if (m_riseCount == 0) {
        m_height = m_rect.Height();
        m_step = m_height / MotionTicks;
        m_riseCount = m_sinkCount = MotionTicks;
        ShowAtRiseStart(m_step);
    }
    m_rect.top -= m_step;
    if (--m_riseCount > 0) {
        // The bottom edge stays: the window grows upwards, its content moving up with it.
        MoveToRect();
        return;
    }
    m_rect.bottom = GetSystemMetrics(SM_CYSCREEN) - BottomGap;
    m_rect.top = m_rect.bottom - m_height;
    MoveToRect();
    FinishRise();
}

void CCornerWindow::SlideTick() {
    GetWindowRect(&m_rect);
    if (m_riseCount == 0) {
        m_height = m_rect.Height();
        // A height of 200 gives 66 ticks, of which 65 move the window, 195 pixels in all.
        m_riseCount = m_height / SlideStep;
        ShowAtRiseStart(m_height);
    }
    m_rect.top -= SlideStep;
    m_rect.bottom -= SlideStep;
    if (--m_riseCount > 0) {
        MoveToRect();
        return;
    }
    // The last step is not made.
    FinishRise();
}

void CCornerWindow::FinishRise() {
    KillTimer(IDT_SLIDE_IN);
    m_rising = false;
    SetTimer(IDT_HOLD, HoldPeriod());
    Invalidate();
}

void CCornerWindow::EndHold() {
    KillTimer(IDT_HOLD);
    StartSinking(true);
}

void CCornerWindow::StartSinking(bool drop) {
    // The flag is never cleared, so a click on a window that already sinks neither drops it again
    // nor restarts the timer.
    if (m_closing) return;
    m_closing = true;
    if (drop) {
        m_rect.top += SinkDrop;
        m_rect.bottom += SinkDrop;
        MoveToRect();
    }
    SetTimer(IDT_SLIDE_OUT, 0);
}

void CCornerWindow::SinkNow() {
    // The rise and the hold never run together, and m_rising tells which timer to kill.
    if (m_rising) {
        KillTimer(IDT_SLIDE_IN);
        m_rising = false;
    } else {
        KillTimer(IDT_HOLD);
    }
    StartSinking(false);
}

void CCornerWindow::SinkTick() {
    GetWindowRect(&m_rect);
    m_rect.top += m_step;
    --m_sinkCount;
    // The top edge moves down and the bottom edge stays: the content sinks below it.
    // Counters at or below 0 end the sinking too: a window that sinks before its first
    // rise tick has counters of 0.
    if (m_sinkEnd == SinkEnd::Close) {
        if (m_sinkCount > 0) {
            MoveToRect();
            return;
        }
    } else if (m_sinkCount >= 0) {
        MoveToRect();
        if (m_sinkCount == 0) ShowWindow(SW_HIDE);
        return;
    }
    KillTimer(IDT_SLIDE_OUT);
    // Must stay the last statement: by default it closes the window and frees this object.
    OnSunk();
}

void CCornerWindow::Close(int result) {
    EndDialog(result);
    DestroyWindow();
}
