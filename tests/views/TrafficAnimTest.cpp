/*
 * Checks how traffic totals turn into tray icon frames and waits. The fixture installs an
 * environment whose icon setter and sleep only record, so a turn finishes at once and can be
 * compared as two lists. Some tests call a single cycle directly, others add traffic and let
 * TrafficAnimTurn notice the change. The last two run the real thread and look the frames up in
 * the built program. The traffic totals are shared by the whole process, so tests must not assume
 * that they start at zero.
 */
#include "views/TrafficAnim.h"
#include "engine/WindowMessages.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

namespace {

// A tray that records what the animation does with it, and a clock that only counts.
class TrafficAnimFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TrafficAnimEnvironment e;
        e.setIcon = [this](UINT id) {
            icons.push_back(id);
            shown = id;
            return TRUE;
        };
        // Reports the icon set last, so the animation sees its own frames as it would in a real
        // tray.
        e.currentIcon = [this] { return shown; };
        e.workMode = [this] { return workMode; };
        e.sleep = [this](DWORD ms) {
            sleeps.push_back(ms);
            if (onSleep) onSleep();
        };
        SetTrafficAnimEnvironment(e);
        // Brings the animation's copies level with the totals, so that traffic added by an earlier
        // test is not played as new in this one.
        ResetTrafficAnimCopies();
    }
    // The lambdas hold a pointer to this fixture, so they must be gone before it is destroyed.
    void TearDown() override { SetTrafficAnimEnvironment(TrafficAnimEnvironment{}); }

    static std::vector<UINT> Sequence(UINT first, int count) {
        std::vector<UINT> ids;
        for (int i = 0; i < count; ++i) ids.push_back(first + i);
        return ids;
    }

    std::vector<UINT> icons;
    std::vector<DWORD> sleeps;
    std::function<void()> onSleep;
    UINT shown = 0;
    int workMode = 1;
};

// A traffic cycle is 13 consecutive ids, and work mode 2 uses the ids 100 higher: 441 to 453
// becomes 541 to 553. Idle is the exception, with one frame and ids 315 and 316. Each frame is
// followed by one wait of 120 ms, so a full cycle lasts 1560 ms.
TEST_F(TrafficAnimFixture, CyclesOfEachKindAndWorkMode) {
    const struct {
        int kind;
        int mode;
        UINT first;
        int frames;
    } cases[] = {
        {ANIM_BOTH, 1, 441, 13}, {ANIM_RECEIVED, 1, 401, 13}, {ANIM_SENT, 1, 421, 13}, {ANIM_IDLE, 1, 315, 1},
        {ANIM_BOTH, 2, 541, 13}, {ANIM_RECEIVED, 2, 501, 13}, {ANIM_SENT, 2, 521, 13}, {ANIM_IDLE, 2, 316, 1},
    };
    for (const auto& c : cases) {
        icons.clear();
        sleeps.clear();
        shown = 0;
        workMode = c.mode;
        AnimateTrayTraffic(c.kind);
        EXPECT_EQ(icons, Sequence(c.first, c.frames)) << c.kind << " in mode " << c.mode;
        EXPECT_EQ(sleeps, std::vector<DWORD>(c.frames, 120)) << c.kind << " in mode " << c.mode;
    }
}

// In the first three cases the work mode is valid and the icon already shown stops the cycle, so
// an alert is not painted over. In the last two the icon is the idle one and the mode stops it.
// The single long wait keeps a thread that repeats turns from spinning.
TEST_F(TrafficAnimFixture, ATurnThatShowsNothingWaitsHalfASecond) {
    const struct {
        UINT shownIcon;
        int mode;
        const char* why;
    } cases[] = {
        {324, 1, "an application alert blinks"}, {322, 1, "a site alert blinks"}, {310, 2, "the dark blink frame"},
        {315, 0, "no rule base"},                {315, 3, "an unknown work mode"},
    };
    for (const auto& c : cases) {
        icons.clear();
        sleeps.clear();
        shown = c.shownIcon;
        workMode = c.mode;
        AnimateTrayTraffic(ANIM_RECEIVED);
        EXPECT_TRUE(icons.empty()) << c.why;
        EXPECT_EQ(sleeps, std::vector<DWORD>{500}) << c.why;
    }
}

// The steps build on each other: each turn must use up the traffic added before it, or the next
// step would see it again.
TEST_F(TrafficAnimFixture, TurnsFollowTheTotals) {
    TrafficAnimTurn();
    EXPECT_EQ(icons, std::vector<UINT>{315}) << "no traffic shows the idle icon";

    icons.clear();
    sleeps.clear();
    AddProcessTraffic(kTrafficReceived, 100);
    TrafficAnimTurn();
    EXPECT_EQ(icons, Sequence(401, 13));
    std::vector<DWORD> expected(13, 120);
    // 13 frame waits and 21 short ones make 34 entries.
    expected.insert(expected.end(), 21, 10);
    EXPECT_EQ(sleeps, expected) << "a received cycle, then up to 21 short waits for more traffic";

    icons.clear();
    sleeps.clear();
    AddProcessTraffic(kTrafficReceived, 1);
    AddProcessTraffic(kTrafficSent, 1);
    TrafficAnimTurn();
    EXPECT_EQ(icons, Sequence(441, 13)) << "both within one look";
    // After a cycle for both kinds only 11 short waits follow, which makes 24 in all.
    EXPECT_EQ(sleeps.size(), 13u + 11u);

    icons.clear();
    sleeps.clear();
    AddProcessTraffic(kTrafficReceived, 1);
    onSleep = [this] {
        // The wait is recorded before the hook runs, so size 1 is the wait after the first
        // received frame. The list only grows during the turn, so the traffic is added once.
        if (sleeps.size() == 1) AddProcessTraffic(kTrafficSent, 5);
    };
    TrafficAnimTurn();
    std::vector<UINT> both = Sequence(401, 13);
    const std::vector<UINT> sent = Sequence(421, 13);
    both.insert(both.end(), sent.begin(), sent.end());
    EXPECT_EQ(icons, both) << "sent traffic during a received cycle plays the sent cycle after it";

    icons.clear();
    onSleep = nullptr;
    TrafficAnimTurn();
    EXPECT_EQ(icons, std::vector<UINT>{315}) << "the copies caught up with the totals";
}

TEST_F(TrafficAnimFixture, OtherDeltaKindsChangeNoTotal) {
    // The totals carry over from other tests, so they are read first and compared with themselves.
    const DWORD received = GetProcessReceived();
    const DWORD sent = GetProcessSent();
    AddProcessTraffic(4, 1000);
    AddProcessTraffic(0, 1000);
    EXPECT_EQ(GetProcessReceived(), received);
    EXPECT_EQ(GetProcessSent(), sent);
    // Adding 0xFFFFFFFF to a 32-bit total is the same as taking 1 away: 6 becomes 5, and 0 becomes
    // 0xFFFFFFFF.
    AddProcessTraffic(kTrafficSent, 0xFFFFFFFFu);
    EXPECT_EQ(GetProcessSent(), sent - 1) << "totals wrap at 2^32";
}

TEST(TrafficAnimThread, AnimatesTrafficAndEndsWhenStopped) {
    // setIcon runs on the animation thread while the test reads the list, so both sides take the
    // lock.
    std::mutex lock;
    std::vector<UINT> icons;
    TrafficAnimEnvironment e;
    e.setIcon = [&](UINT id) {
        std::lock_guard<std::mutex> hold(lock);
        icons.push_back(id);
        return TRUE;
    };
    e.workMode = [] { return 1; };
    SetTrafficAnimEnvironment(e);

    StartTrafficAnim();
    AddProcessTraffic(kTrafficSent, 300);
    auto sawLastSentFrame = [&] {
        std::lock_guard<std::mutex> hold(lock);
        // 433 is 421 + 12, the last of the 13 sent frames, so finding it means that the cycle
        // reached its end.
        return std::find(icons.begin(), icons.end(), 433u) != icons.end();
    };
    // The time limit turns a stuck thread into a failed check instead of a hang. The unsigned
    // difference stays right even if the tick count wraps.
    const DWORD start = GetTickCount();
    while (!sawLastSentFrame() && GetTickCount() - start < 30000) Sleep(20);
    EXPECT_TRUE(sawLastSentFrame());
    EXPECT_TRUE(IsTrafficAnimRunning());
    StopTrafficAnim();
    EXPECT_FALSE(IsTrafficAnimRunning());
    // Done only after the thread has stopped, because the old environment refers to local
    // variables of this test.
    SetTrafficAnimEnvironment(TrafficAnimEnvironment{});
}

}  // namespace

namespace {

TEST(TrafficAnimIcons, EveryFrameIsAnIconOfTheProgram) {
    const std::string program = BuildFolder() + "Tessarine.exe";
    // Loading as a data file gives access to the resources without running any code of the
    // program.
    HMODULE resources = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr) << program;
    for (int mode = 1; mode <= 2; ++mode) {
        for (int kind = ANIM_BOTH; kind <= ANIM_IDLE; ++kind) {
            // Idle has no run of frames, so its count of 0 skips the lookup.
            const int frames = kind == ANIM_IDLE ? 0 : kTrafficAnimFrames;
            for (int i = 0; i < frames; ++i) {
                const UINT id = TrafficAnimIcon(kind, mode) + i;
                HANDLE icon = LoadImageA(resources, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR);
                EXPECT_NE(icon, nullptr) << id;
                if (icon) DestroyIcon(static_cast<HICON>(icon));
            }
        }
    }
    FreeLibrary(resources);
}

}  // namespace
