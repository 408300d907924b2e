// The real Tessarine.exe under a hostile or flooding filter side, played by the scenario
// player: paths that would hold a read, bursts of blocked connections and of queries
// whose slots are given to new requests. Throughout, the main window answers within two
// seconds, the corner windows on screen stay few and short-lived, and every block is logged.
#include "AppTestSupport.h"
#include "ProgramRunner.h"
#include "../support/HeldPipe.h"
#include "../support/TestFolder.h"

#include "../../resources/TessarineRes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

// How long the main window may take to answer a message.
const DWORD kAnswerMs = 2000;
const DWORD kPingPeriodMs = 50;
// Enough for a corner window to rise, hold five seconds and sink on a loaded machine.
const DWORD kCornerLifetimeMs = 20000;
// The most corner windows the program shows at once: three alerts and three queries.
const size_t kMostCornerWindows = 6;

const char kFloodFolder[] = "C:\\Flood\\";

// A visible dialog of the program other than its main window: the list windows are
// hidden, so only corner windows show while a scenario plays.
bool IsCornerWindow(HWND window, HWND main) {
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    return window != main && IsWindowVisible(window) && strcmp(className, "#32770") == 0;
}

// Watches the program from a thread of the test while a scenario plays: pings its main
// window and follows its corner windows.
class ProgramWatch {
public:
    ProgramWatch(HWND main) : m_main(main) {
        GetWindowThreadProcessId(main, &m_process);
        m_thread = std::thread([this] { Run(); });
    }
    ~ProgramWatch() { Stop(); }

    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }

    int unanswered = 0;
    DWORD slowestAnswerMs = 0;
    size_t mostWindows = 0;
    DWORD longestLifetimeMs = 0;

private:
    struct Seen {
        DWORD first;
        DWORD last;
    };

    void Run() {
        while (!m_stop) {
            Ping();
            Look();
            Sleep(kPingPeriodMs);
        }
    }
    void Ping() {
        const DWORD start = GetTickCount();
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(m_main, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerMs, &result)) ++unanswered;
        slowestAnswerMs = std::max(slowestAnswerMs, GetTickCount() - start);
    }
    void Look() {
        m_shown.clear();
        EnumWindows(Collect, reinterpret_cast<LPARAM>(this));
        const DWORD now = GetTickCount();
        for (HWND window : m_shown) {
            auto seen = m_windows.emplace(window, Seen{now, now}).first;
            seen->second.last = now;
            longestLifetimeMs = std::max(longestLifetimeMs, now - seen->second.first);
        }
        mostWindows = std::max(mostWindows, m_shown.size());
    }
    static BOOL CALLBACK Collect(HWND window, LPARAM param) {
        auto* watch = reinterpret_cast<ProgramWatch*>(param);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == watch->m_process && IsCornerWindow(window, watch->m_main)) watch->m_shown.push_back(window);
        return TRUE;
    }

    HWND m_main;
    DWORD m_process = 0;
    std::atomic<bool> m_stop{false};
    std::vector<HWND> m_shown;
    std::map<HWND, Seen> m_windows;
    std::thread m_thread;
};

class FloodTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(IsFirewallRunning()) << "a Tessarine started outside the test is running in this prefix";
        ASSERT_TRUE(CopyProgramFiles(m_folder));
        RunToEnd("-install");
        ASSERT_TRUE(m_runner.Start(m_folder.File("Tessarine.exe"), ""));
        m_main = m_runner.WaitForMainWindow(kDeadlineMs);
        ASSERT_NE(m_main, nullptr);
    }
    void TearDown() override {
        if (m_main) {
            PostMessageA(m_main, WM_COMMAND, ID_APP_EXIT, 0);
            EXPECT_TRUE(m_runner.WaitForExit(kDeadlineMs));
        }
        RunToEnd("-remove");
    }
    void RunToEnd(const std::string& arguments) {
        ProgramRunner runner;
        ASSERT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), arguments));
        ASSERT_TRUE(runner.WaitForExit(kDeadlineMs));
    }
    // Plays the scenario while a watch follows the program; the player's exit code.
    int PlayWatched(const std::string& scenario, ProgramWatch& watch) {
        const int played = PlayScenario(m_folder, scenario);
        // The windows the scenario raised go away by themselves.
        EXPECT_TRUE(WaitFor([&] { return CornerWindowCount() == 0; })) << "the corner windows went";
        watch.Stop();
        return played;
    }
    size_t CornerWindowCount() const {
        size_t count = 0;
        DWORD process = 0;
        GetWindowThreadProcessId(m_main, &process);
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            count += owner == process && IsCornerWindow(window, m_main);
        }
        return count;
    }
    // The log file's records of programs whose path begins so, with that result.
    int LoggedRecords(const std::string& pathStart, BYTE result) const {
        const std::string log = m_folder.Read("QyAppLog.dat");
        int count = 0;
        for (size_t at = 40; at + 684 <= log.size(); at += 684)
            count += log.compare(at + 36, pathStart.size(), pathStart) == 0 && BYTE(log[at + 3]) == result;
        return count;
    }

    CTestFolder m_folder;
    ProgramRunner m_runner;
    HWND m_main = nullptr;
};

void ExpectAnsweredThroughout(const ProgramWatch& watch) {
    EXPECT_EQ(watch.unanswered, 0) << "the slowest answer took " << watch.slowestAnswerMs << " ms";
}

// Each path is the program of an open connection that ends blocked, and of a query: the
// net-state view's row, the alert, the log view's row and the query window all name it.
TEST_F(FloodTest, PathsThatWouldHoldAReadNeverHoldTheWindows) {
    CHeldPipe pipe;
    const std::string paths[] = {
        pipe.Path(),
        "\\\\192.0.2.1\\share\\program.exe",
        "C:\\windows",
        "C:\\Apps\\COM1",
    };
    std::ostringstream scenario;
    scenario << "timeout " << kDeadlineMs << "\n";
    int n = 0;
    for (const std::string& path : paths) {
        scenario << "session c" << n << " state=open path=\"" << path << "\" remote=10.0.0.1 rport=80\n"
                 << "expect-seen c" << n << "\n"
                 << "close c" << n << " block\n"
                 << "expect-freed c" << n << "\n"
                 << "session q" << n << " path=\"" << path << "\" remote=10.0.0.1 rport=80\n"
                 << "expect-state q" << n << " apptaken\n";
        ++n;
    }
    // The monitor passes over the queries still open a few more times.
    scenario << "pause 1500\n";
    for (int i = 0; i < n; ++i) scenario << "close q" << i << " timeout\nexpect-freed q" << i << "\n";
    ProgramWatch watch(m_main);
    const int played = PlayWatched(scenario.str(), watch);
    ExpectAnsweredThroughout(watch);
    // A program that waits on the pipe goes on once it is closed.
    pipe.Close();
    EXPECT_EQ(played, 0);
}

// Port scans and floods: connections blocked in one pass, and queries whose slots the
// filter side gives to new requests before anyone answers.
TEST_F(FloodTest, BurstsKeepTheCornerFewAndShortLivedAndEveryBlockLogged) {
    const BYTE kBlock = 1;
    struct Burst {
        const char* name;
        int blocks;
        int queries;
    } bursts[] = {{"one block", 1, 0}, {"50 blocks", 50, 0}, {"300 blocks", 300, 0}, {"300 renewed queries", 0, 300}};
    for (const Burst& burst : bursts) {
        SCOPED_TRACE(burst.name);
        const std::string paths = std::string(kFloodFolder) + burst.name + "\\";
        std::ostringstream fill, seen, end, freed;
        for (int i = 0; i < burst.blocks; ++i) {
            fill << "session b" << i << " state=open path=\"" << paths << i << ".exe\" remote=10.0.0.1 rport=80 lport="
                 << 1024 + i << "\n";
            seen << "expect-seen b" << i << "\n";
            end << "close b" << i << " block\n";
            freed << "expect-freed b" << i << "\n";
        }
        std::ostringstream renew, retaken;
        for (int i = 0; i < burst.queries; ++i) {
            fill << "session q" << i << " path=\"" << paths << i << ".exe\" remote=10.0.0.2 rport=25\n";
            seen << "expect-state q" << i << " apptaken\n";
            renew << "renew q" << i << " app\n";
            retaken << "expect-state q" << i << " apptaken\n";
            end << "close q" << i << " timeout\n";
            freed << "expect-freed q" << i << "\n";
        }
        const std::string scenario = "timeout " + std::to_string(kDeadlineMs) + "\n" + fill.str() + seen.str() +
                                     renew.str() + retaken.str() + end.str() + freed.str();
        ProgramWatch watch(m_main);
        EXPECT_EQ(PlayWatched(scenario, watch), 0);
        ExpectAnsweredThroughout(watch);
        EXPECT_LE(watch.mostWindows, kMostCornerWindows);
        EXPECT_LE(watch.longestLifetimeMs, kCornerLifetimeMs);
        EXPECT_EQ(LoggedRecords(paths, kBlock), burst.blocks);
    }
}

}  // namespace
