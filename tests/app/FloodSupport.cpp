/*
 * Runs the installed program while a scenario plays, and measures from a second thread whether it
 * keeps answering and how its corner windows behave. The fixture installs, starts, closes and
 * removes the program around each test. ProgramWatch gathers its figures until Stop joins the
 * thread, after which they no longer change.
 */
#include "FloodSupport.h"

#include "../../resources/TessarineRes.h"
#include "../support/ProcessDialogs.h"

#include <algorithm>
#include <cstring>

namespace {

const DWORD kPingPeriodMs = 50;

}  // namespace

bool IsCornerWindow(HWND window, HWND main) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return window != main && IsWindowVisible(window) && strcmp(className, "#32770") == 0;
}

std::vector<HWND> CornerWindows(HWND main) {
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    std::vector<HWND> corner = ProcessDialogs(process);
    corner.erase(std::remove_if(corner.begin(), corner.end(), [main](HWND w) { return !IsCornerWindow(w, main); }),
                 corner.end());
    return corner;
}

ProgramWatch::ProgramWatch(HWND main) : m_main(main) {
    // Started in the body, once the members are initialised, because Run uses them at once.
    m_thread = std::thread([this] { Run(); });
}

// The flag is read once a round, so this can wait out a ping and a sleep. The joinable test lets
// it be called again.
void ProgramWatch::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

void ProgramWatch::Run() {
    while (!m_stop) {
        Ping();
        Look();
        Sleep(kPingPeriodMs);
    }
}

void ProgramWatch::Ping() {
    const DWORD start = GetTickCount();
    DWORD_PTR result = 0;
    // WM_NULL asks for no work, so the time shows how soon the window's thread gets to its
    // messages. A timeout counts in the slowest answer too.
    if (!SendMessageTimeoutA(m_main, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &result)) ++unanswered;
    slowestAnswerMs = std::max(slowestAnswerMs, GetTickCount() - start);
}

void ProgramWatch::Look() {
    const std::vector<HWND> shown = CornerWindows(m_main);
    const DWORD now = GetTickCount();
    for (HWND window : shown) {
        // emplace keeps the first time stored: a window seen at 1000 and again at 3500 has lived
        // 2500 ms.
        const DWORD first = m_firstSeen.emplace(window, now).first->second;
        longestLifetimeMs = std::max(longestLifetimeMs, now - first);
    }
    mostWindows = std::max(mostWindows, shown.size());
}

void ExpectAnsweredThroughout(const ProgramWatch& watch) {
    EXPECT_EQ(watch.unanswered, 0) << "the slowest answer took " << watch.slowestAnswerMs << " ms";
}

void FloodFixture::SetUp() {
    ASSERT_FALSE(IsFirewallRunning()) << "a Tessarine started outside the test is running in this prefix";
    ASSERT_TRUE(CopyProgramFiles(m_folder));
    RunToEnd("-install");
    ASSERT_TRUE(m_runner.Start(m_folder.File("Tessarine.exe"), ""));
    m_main = m_runner.WaitForMainWindow(kDeadlineMs);
    ASSERT_NE(m_main, nullptr);
}

void FloodFixture::TearDown() {
    if (m_main) {
        PostMessageA(m_main, WM_COMMAND, ID_APP_EXIT, 0);
        EXPECT_TRUE(m_runner.WaitForExit(kDeadlineMs));
    }
    RunToEnd("-remove");
}

// A failed ASSERT returns from this helper alone; its caller carries on.
void FloodFixture::RunToEnd(const std::string& arguments) {
    ProgramRunner runner;
    ASSERT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), arguments));
    ASSERT_TRUE(runner.WaitForExit(kDeadlineMs));
}

int FloodFixture::PlayWatched(const std::string& scenario, ProgramWatch& watch) {
    const int played = PlayScenario(m_folder, scenario);
    // The watch runs until the windows are gone, so their whole stay is measured.
    EXPECT_TRUE(WaitFor([&] { return CornerWindows(m_main).empty(); })) << "the corner windows went";
    watch.Stop();
    return played;
}

int FloodFixture::LoggedRecords(const std::string& pathStart, BYTE result) const {
    const std::string log = m_folder.Read("QyAppLog.dat");
    int count = 0;
    // Records of 684 bytes start at byte 40, so a log of 1408 bytes holds two, at 40 and 724; a
    // partial last record is skipped. The BYTE cast keeps results above 127 from comparing as
    // negative.
    for (size_t at = 40; at + 684 <= log.size(); at += 684)
        count += log.compare(at + 36, pathStart.size(), pathStart) == 0 && BYTE(log[at + 3]) == result;
    return count;
}
