// The corner windows' motion, driven through real windows on the virtual display: the
// rise from below the bottom-right corner, the hold, the sinking and the self-freeing,
// for both kinds of rise and both endings of the sinking.
#include "views/CornerWindow.h"

#include "ViewsTestRes.h"
#include "tests/skin/SkinTestWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test opens a self-freeing corner window whose timer handler logs the rectangle and
// visibility after every tick that leaves the object alive. The test pumps messages until the
// motion reaches a certain point, then compares the logged ticks with positions worked out from
// the screen size. The log lives in the test and outlasts the window, so it is the place to look
// once the window may be gone. A hold of 60000 ms keeps a window up for as long as a test needs
// it, while 50 ms lets the hold run out by itself.
const DWORD kDeadlineMs = 20000;

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

// What a test window did, kept outside the object, which frees itself.
struct MotionLog {
    // The state after the tick was handled, so the first entry of a timer already includes its
    // first move.
    struct Tick {
        UINT_PTR timer;
        CRect rect;
        bool visible;
    };
    std::vector<Tick> ticks;
    HWND window = nullptr;
    bool freed = false;
    int sunk = 0;
    int activations = 0;

    size_t Count(UINT_PTR timer) const {
        size_t n = 0;
        for (const Tick& tick : ticks) n += tick.timer == timer;
        return n;
    }
    // Returns the timer's ticks in the order they ran, as copies. A later tick may make the log's
    // own vector move its entries, but not these.
    std::vector<Tick> Of(UINT_PTR timer) const {
        std::vector<Tick> of;
        for (const Tick& tick : ticks) {
            if (tick.timer == timer) of.push_back(tick);
        }
        return of;
    }
};

class CTestCorner : public CCornerWindow {
public:
    // The log is held by reference and written to even from the destructor, so it must be declared
    // before the window is opened and outlive it.
    CTestCorner(Rise rise, SinkEnd sinkEnd, int width, int height, UINT holdMs, MotionLog& log)
        : CCornerWindow(IDD_CORNER_TEST, nullptr, rise, sinkEnd), m_size(0, 0, width, height), m_holdMs(holdMs),
          m_log(log) {}
    // This flag is how the tests learn that the object is gone. After it is set, the window
    // pointer must not be used.
    ~CTestCorner() override { m_log.freed = true; }

    using CCornerWindow::Close;
    using CCornerWindow::EndHold;
    using CCornerWindow::SinkNow;
    using CCornerWindow::StartSinking;

protected:
    BOOL OnInitDialog() override {
        const BOOL result = CCornerWindow::OnInitDialog();
        // Stored here so that a test can still ask about the handle after the object has freed
        // itself.
        m_log.window = m_hWnd;
        // The window is placed before the rise starts, because the rise begins from this position
        // and size.
        PlaceBelowScreen(m_size);
        StartRise();
        return result;
    }
    UINT HoldPeriod() const override { return m_holdMs; }
    void OnActivate(UINT state, CWnd* other, BOOL minimized) override {
        // Only activations count; the message for losing activation arrives here as well and is
        // skipped.
        if (state != WA_INACTIVE) ++m_log.activations;
        CCornerWindow::OnActivate(state, other, minimized);
    }
    void OnSunk() override {
        // Counted before the base call, which may free the object.
        ++m_log.sunk;
        CCornerWindow::OnSunk();
    }
    void OnTimer(UINT_PTR id) override {
        // The log and the handle are copied to locals because the base handler may delete this
        // object. Nothing after the call may touch a member.
        MotionLog& log = m_log;
        const HWND window = m_hWnd;
        CCornerWindow::OnTimer(id);
        // The last tick may have freed the object.
        if (log.freed) return;
        CRect rect;
        ::GetWindowRect(window, &rect);
        log.ticks.push_back({id, rect, ::IsWindowVisible(window) != FALSE});
    }

private:
    CRect m_size;
    UINT m_holdMs;
    MotionLog& m_log;
};

CTestCorner* OpenCorner(CCornerWindow::Rise rise, CCornerWindow::SinkEnd sinkEnd, int width, int height,
                        UINT holdMs, MotionLog& log) {
    // The window frees itself, so no test deletes it. The returned pointer is good only until the
    // window closes, and null means that it did not open.
    auto* window = new CTestCorner(rise, sinkEnd, width, height, holdMs, log);
    return window->Open(TestHost()) ? window : nullptr;
}

// The condition reads the window on each pass, so the hold must be long enough that the object
// cannot be freed during the wait.
bool WaitForRise(const CTestCorner* window) {
    return PumpUntil([&] { return !window->IsRising(); }, kDeadlineMs);
}

// The risen rectangle of a window of that size.
CRect Risen(int width, int height) {
    const int bottom = ScreenHeight() - CCornerWindow::BottomGap;
    const int left = ScreenWidth() - width - 1;
    return CRect(left, bottom - height, left + width, bottom);
}

TEST(CornerRiseTest, GrowingWindowsRiseByTheirStepFromAFixedBottomEdge) {
    // The step is the height divided by 20, rounded down. 200 gives 10 exactly; 205 gives 10 with
    // 5 left over; 13 gives 0, so that window shows nothing until its last tick.
    struct Case {
        int height;
        int step;
    } cases[] = {{200, 10}, {205, 10}, {13, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        MotionLog log;
        CTestCorner* window =
            OpenCorner(CCornerWindow::Rise::Grow, CCornerWindow::SinkEnd::Close, 150, c.height, 60000, log);
        ASSERT_NE(window, nullptr);
        CRect below;
        window->GetWindowRect(&below);
        // Before the rise the right edge lies on the screen's edge. The risen window rests one
        // pixel further left, as Risen() works out.
        EXPECT_EQ(CRect(ScreenWidth() - 150, ScreenHeight(), ScreenWidth(), ScreenHeight() + c.height), below)
            << "shown just below the screen";
        EXPECT_TRUE(window->GetExStyle() & WS_EX_TOPMOST);
        ASSERT_TRUE(WaitForRise(window));

        std::vector<MotionLog::Tick> rise = log.Of(CCornerWindow::IDT_SLIDE_IN);
        ASSERT_EQ(rise.size(), 20u);
        // The last tick is left out because it does not follow the step. With a height of 205 the
        // first tick gives 20 and the 19th gives 200, and the 20th makes up the missing 5.
        for (size_t i = 0; i + 1 < rise.size(); ++i) {
            EXPECT_EQ(rise[i].rect.bottom, ScreenHeight() - 34 + c.step) << "tick " << i;
            EXPECT_EQ(rise[i].rect.Height(), c.step * static_cast<int>(i + 2)) << "tick " << i;
        }
        EXPECT_EQ(rise.back().rect, Risen(150, c.height)) << "the 20th tick gives the exact full height";
        EXPECT_TRUE(rise.back().visible);
        window->Close(IDCANCEL);
        // Checked without pumping: Close has to free the object before it returns.
        EXPECT_TRUE(log.freed);
    }
}

TEST(CornerRiseTest, ASlidingWindowMovesWholeAndRestsShortOfTheLastStep) {
    MotionLog log;
    CTestCorner* window =
        OpenCorner(CCornerWindow::Rise::Slide, CCornerWindow::SinkEnd::Close, 160, 100, 60000, log);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForRise(window));
    std::vector<MotionLog::Tick> rise = log.Of(CCornerWindow::IDT_SLIDE_IN);
    // 100 / 3 is 33 in whole numbers.
    ASSERT_EQ(rise.size(), 33u) << "height / 3 ticks";
    for (const MotionLog::Tick& tick : rise) EXPECT_EQ(tick.rect.Height(), 100);
    EXPECT_EQ(rise[0].rect.top, ScreenHeight() - 34 - 3);
    CRect rest = rise.back().rect;
    // The window has come up 3 * 32 = 96 pixels, 4 short of its height of 100, and it stays there.
    EXPECT_EQ(rest.top, ScreenHeight() - 34 - 3 * 32);
    EXPECT_EQ(rest.right, ScreenWidth() - 1);
    window->Close(IDCANCEL);
}

TEST(CornerSinkTest, TheHoldEndsWithADropAndTwentyTicksOfSinking) {
    MotionLog log;
    CTestCorner* window = OpenCorner(CCornerWindow::Rise::Grow, CCornerWindow::SinkEnd::Close, 150, 200, 50, log);
    ASSERT_NE(window, nullptr);
    // From here on only the log may be read, since the object no longer exists.
    ASSERT_TRUE(PumpUntil([&] { return log.freed; }, kDeadlineMs));
    EXPECT_EQ(log.sunk, 1);
    EXPECT_FALSE(IsWindow(log.window));
    EXPECT_EQ(log.Count(CCornerWindow::IDT_HOLD), 1u);
    // The tick that ends the hold moves the whole window down by 5 pixels before the sinking
    // starts, so the sinking is measured from this rectangle.
    const CRect dropped = log.Of(CCornerWindow::IDT_HOLD)[0].rect;
    EXPECT_EQ(dropped, CRect(Risen(150, 200).left, Risen(150, 200).top + 5, Risen(150, 200).right,
                             Risen(150, 200).bottom + 5));
    std::vector<MotionLog::Tick> sink = log.Of(CCornerWindow::IDT_SLIDE_OUT);
    ASSERT_EQ(sink.size(), 19u) << "the 20th tick frees the window";
    for (size_t i = 0; i < sink.size(); ++i) {
        EXPECT_EQ(sink[i].rect.bottom, dropped.bottom) << "tick " << i;
        // The bottom edge stays and the top comes down by 10 a tick: after the 19th logged tick 10
        // of the 200 pixels are left.
        EXPECT_EQ(sink[i].rect.top, dropped.top + 10 * static_cast<int>(i + 1)) << "tick " << i;
    }
}

TEST(CornerSinkTest, AWindowThatHidesFirstEndsOneTickAfterItsLastMove) {
    MotionLog log;
    CTestCorner* window =
        OpenCorner(CCornerWindow::Rise::Grow, CCornerWindow::SinkEnd::HideThenClose, 150, 200, 60000, log);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForRise(window));
    // Ends the hold at once, in place of waiting out its 60 seconds.
    window->EndHold();
    ASSERT_TRUE(PumpUntil([&] { return log.freed; }, kDeadlineMs));
    std::vector<MotionLog::Tick> sink = log.Of(CCornerWindow::IDT_SLIDE_OUT);
    // All 20 moves are logged here because the 20th only hides the window. The tick after it frees
    // the object and is not logged.
    ASSERT_EQ(sink.size(), 20u);
    for (size_t i = 0; i + 1 < sink.size(); ++i) EXPECT_TRUE(sink[i].visible) << "tick " << i;
    EXPECT_FALSE(sink.back().visible) << "hidden on the 20th tick";
    // The 5 are the drop at the end of the hold and the 200 are 20 steps of 10, so the window has
    // no height left.
    EXPECT_EQ(sink.back().rect.top, Risen(150, 200).top + 5 + 200) << "moved on the 20th tick too";
    EXPECT_EQ(log.sunk, 1);
}

TEST(CornerSinkTest, AClickStopsTheRiseAndSinksFromTheHeightReachedOnce) {
    MotionLog log;
    CTestCorner* window = OpenCorner(CCornerWindow::Rise::Grow, CCornerWindow::SinkEnd::Close, 150, 200, 50, log);
    ASSERT_NE(window, nullptr);
    // Five ticks leave the window partly risen: at 10 a tick it is about 60 of its 200 pixels
    // high.
    ASSERT_TRUE(PumpUntil([&] { return log.Count(CCornerWindow::IDT_SLIDE_IN) >= 5; }, kDeadlineMs));
    // One pump may run more than one due tick: count from the click.
    const size_t risen = log.Count(CCornerWindow::IDT_SLIDE_IN);
    window->SinkNow();
    const CRect reached = log.Of(CCornerWindow::IDT_SLIDE_IN).back().rect;
    EXPECT_TRUE(window->IsClosing());
    // The second call must change nothing; a second sinking would show as extra ticks or a
    // different step.
    window->SinkNow();
    ASSERT_TRUE(PumpUntil([&] { return log.freed; }, kDeadlineMs));
    EXPECT_EQ(log.Count(CCornerWindow::IDT_SLIDE_IN), risen) << "no rise tick after the click";
    EXPECT_EQ(log.Count(CCornerWindow::IDT_HOLD), 0u) << "no hold after a stopped rise";
    std::vector<MotionLog::Tick> sink = log.Of(CCornerWindow::IDT_SLIDE_OUT);
    ASSERT_EQ(sink.size(), 19u) << "one sinking only";
    // The first sinking tick takes 10 from the height reached. The 5 pixel drop belongs to the end
    // of a hold, and this window never had one.
    EXPECT_EQ(sink[0].rect.top, reached.top + 10) << "no drop";
    EXPECT_EQ(sink[0].rect.bottom, reached.bottom);
}

TEST(CornerSinkTest, AWindowWithoutAStepClosesWithoutSinking) {
    MotionLog log;
    CTestCorner* window = OpenCorner(CCornerWindow::Rise::Grow, CCornerWindow::SinkEnd::Close, 150, 13, 50, log);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return log.freed; }, kDeadlineMs));
    // 13 / 20 gives a step of 0, so there is nothing to sink by. Whatever ticks are logged must
    // all show the top edge where the drop left it.
    for (const MotionLog::Tick& tick : log.Of(CCornerWindow::IDT_SLIDE_OUT)) {
        EXPECT_EQ(tick.rect.top, Risen(150, 13).top + 5) << "no sinking";
    }
}

TEST(CornerSinkTest, SinkingBeforeTheFirstRiseTickStillEnds) {
    MotionLog log;
    CTestCorner* window =
        OpenCorner(CCornerWindow::Rise::Grow, CCornerWindow::SinkEnd::HideThenClose, 150, 200, 60000, log);
    ASSERT_NE(window, nullptr);
    // No messages are pumped between opening and this call, so no rise tick has set a height yet.
    // The test asks only that the window still ends.
    window->StartSinking(false);
    EXPECT_TRUE(PumpUntil([&] { return log.freed; }, kDeadlineMs));
}

// Other test programs share the display and may take the activation at any time, so
// the test looks at what reached the corner window rather than at who is active.
TEST(CornerFocusTest, ACornerWindowTakesNoFocusAndIgnoresEnterAndEscape) {
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), TestHost(), 1));
    // The edit takes the focus first, so that the window's opening has something to take it from.
    edit.SetFocus();

    MotionLog log;
    CTestCorner* window =
        OpenCorner(CCornerWindow::Rise::Grow, CCornerWindow::SinkEnd::Close, 150, 200, 60000, log);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForRise(window));
    EXPECT_EQ(log.activations, 0);
    HWND focus = GetFocus();
    // GetFocus gives null when another program is active. That is allowed; only a focus on the
    // corner window or inside it fails.
    EXPECT_FALSE(focus && (focus == window->m_hWnd || IsChild(window->m_hWnd, focus)));

    // A dialog receives Enter as IDOK and Escape as IDCANCEL. Pumping afterwards gives a close
    // that was merely posted the time to show.
    window->SendMessage(WM_COMMAND, IDOK);
    window->SendMessage(WM_COMMAND, IDCANCEL);
    PumpPending();
    EXPECT_FALSE(log.freed);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_FALSE(window->IsClosing());
    window->Close(IDCANCEL);
    edit.DestroyWindow();
}

// The owner stands for the main window, which a press on a corner window must not
// reach: dragging it would bring it over the user's work.
TEST(CornerDragTest, APressAnywhereDragsTheCornerWindowItself) {
    MotionLog log;
    CTestCorner* window =
        OpenCorner(CCornerWindow::Rise::Grow, CCornerWindow::SinkEnd::Close, 150, 200, 60000, log);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForRise(window));
    // One press near the top, one at the height of the drag strip and one far below it, all within
    // the window's 200 pixels.
    for (int y : {5, CSkinDialog::DragStripHeight, 150}) {
        SCOPED_TRACE(y);
        // Empties the queue, so that the press found below can only come from this click.
        PumpPending();
        window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
        // Taken from the queue unhandled: a caption press would start the system's move loop.
        MSG press{};
        // The null window filter takes a press meant for any window of this thread. One sent to
        // the owner would be found too, and would fail the handle check.
        ASSERT_TRUE(PeekMessageA(&press, nullptr, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
        EXPECT_EQ(press.hwnd, window->m_hWnd);
        EXPECT_EQ(press.wParam, static_cast<WPARAM>(HTCAPTION));
        // There must be no second press waiting, for the owner or for anyone else.
        EXPECT_FALSE(PeekMessageA(&press, nullptr, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_NOREMOVE));
    }
    window->Close(IDCANCEL);
}

}  // namespace
