// The real Tessarine.exe under a hostile or flooding filter side, played by the scenario
// player: paths that would hold a read, bursts of blocked connections and of queries
// whose slots are given to new requests. Throughout, the main window answers within two
// seconds, the corner windows on screen stay few and short-lived, and every block is logged.
#include "FloodSupport.h"
#include "../support/HeldPipe.h"

#include <sstream>
#include <string>

namespace {

const char kFloodFolder[] = "C:\\Flood\\";

class FloodTest : public FloodFixture {};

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
