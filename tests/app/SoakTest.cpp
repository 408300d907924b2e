// A long soak of the real program, run by scripts/soak.sh and never by CI: eight players
// churn all 1,024 session slots side by side for TESSARINE_SOAK_MINUTES (30 by default)
// while a user on a thread of the test answers every query window by what it names.
// Every answer reaches its own request, every slot is freed, every block is logged, the
// main window answers throughout and the corner stays bounded.
#include "FloodSupport.h"

#include "../../resources/TessarineRes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <sstream>

namespace {

const int kPlayers = 8;
const int kSessionsPerPlayer = 128;
// A slot the program has not freed by then counts as lost.
const DWORD kSlotDeadlineMs = 120000;

DWORD SoakMinutes() {
    const char* minutes = getenv("TESSARINE_SOAK_MINUTES");
    return minutes && atoi(minutes) > 0 ? static_cast<DWORD>(atoi(minutes)) : 30;
}

std::string DialogText(HWND window, int id) {
    char text[512] = {};
    SendDlgItemMessageA(window, id, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Presses Pass or Block in every query window as its program or site name says; a
// window that names neither is left to go by itself.
class User {
public:
    explicit User(HWND main) : m_main(main), m_thread([this] { Run(); }) {}
    ~User() {
        m_stop = true;
        m_thread.join();
    }
    std::atomic<int> presses{0};

private:
    void Run() {
        while (!m_stop) {
            std::set<HWND> shown;
            for (HWND window : CornerWindows(m_main)) {
                shown.insert(window);
                if (!m_pressed.count(window) && Answer(window)) m_pressed.insert(window);
            }
            // A handle of a window gone may come back for a new one.
            for (auto it = m_pressed.begin(); it != m_pressed.end();) it = shown.count(*it) ? ++it : m_pressed.erase(it);
            Sleep(10);
        }
    }
    bool Answer(HWND window) {
        const bool site = GetDlgItem(window, IDC_SITE) != nullptr;
        if (!site && !GetDlgItem(window, IDC_CHECK_REMEMBER)) return false;
        const std::string name = DialogText(window, site ? IDC_SITE : IDC_PRODUCT);
        const int button = name.find("block") != std::string::npos ? IDC_BLOCK
                           : name.find("pass") != std::string::npos ? IDC_PASS
                                                                    : 0;
        if (button == 0) return false;
        DWORD_PTR result = 0;
        SendMessageTimeoutA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                            reinterpret_cast<LPARAM>(GetDlgItem(window, button)), SMTO_NORMAL, kAnswerMs, &result);
        ++presses;
        return true;
    }

    HWND m_main;
    std::atomic<bool> m_stop{false};
    std::set<HWND> m_pressed;
    std::thread m_thread;
};

// One round of a player: a quarter each of application queries and site queries that the
// user answers, of open connections, and of queries whose slots are given to a new
// request before anyone answers; every session then ends blocked and is freed.
std::string Round(int player) {
    std::ostringstream fill, renew, expect, close, freed;
    for (int k = 0; k < kSessionsPerPlayer; ++k) {
        const std::string name = "s" + std::to_string(k);
        const std::string answer = (k / 4) % 2 ? "block" : "pass";
        const std::string where = " remote=10." + std::to_string(player) + "." + std::to_string(k) +
                                  ".1 rport=80 lport=" + std::to_string(1024 + k);
        switch (k % 4) {
        case 0:
            fill << "session " << name << " path=\"C:\\Soak\\" << answer << " " << player << ".exe\"" << where << "\n";
            expect << "expect-answer " << name << " " << answer << "\n";
            break;
        case 1:
            fill << "session " << name << " state=site site=" << answer << "." << player
                 << ".soak.example path=\"C:\\Soak\\browser " << player << ".exe\"" << where << "\n";
            expect << "expect-answer " << name << " " << answer << "\n";
            break;
        case 2:
            fill << "session " << name << " state=open path=\"C:\\Soak\\scanned " << player << ".exe\"" << where << "\n";
            expect << "expect-seen " << name << "\n";
            break;
        default:
            fill << "session " << name << " path=\"C:\\Soak\\renewed " << player << ".exe\"" << where << "\n";
            renew << "expect-state " << name << " apptaken\nrenew " << name << " app\n";
            expect << "expect-state " << name << " apptaken\n";
            break;
        }
        close << "close " << name << " block\n";
        freed << "expect-freed " << name << "\n";
    }
    return "timeout " + std::to_string(kSlotDeadlineMs) + "\n" + fill.str() + renew.str() + expect.str() +
           close.str() + freed.str();
}

class SoakTest : public FloodFixture {};

TEST_F(SoakTest, EightPlayersChurnAllSlots) {
    const DWORD end = GetTickCount() + SoakMinutes() * 60000;
    ProgramWatch watch(m_main);
    User user(m_main);
    std::mutex lock;
    int rounds = 0;
    std::vector<std::string> failures;
    std::vector<std::thread> players;
    for (int player = 0; player < kPlayers; ++player) {
        players.emplace_back([&, player] {
            const std::string file = "player " + std::to_string(player) + ".txt";
            while (static_cast<LONG>(end - GetTickCount()) > 0) {
                const int played = PlayScenario(m_folder, Round(player), file, 10 * kSlotDeadlineMs);
                std::lock_guard<std::mutex> hold(lock);
                ++rounds;
                if (played != 0)
                    failures.push_back("player " + std::to_string(player) + " ended a round with " +
                                       std::to_string(played));
                if (played != 0) return;
            }
        });
    }
    for (std::thread& player : players) player.join();
    EXPECT_TRUE(WaitFor([&] { return CornerWindows(m_main).empty(); }, kSlotDeadlineMs));
    watch.Stop();
    printf("%d rounds, %d sessions, %d presses; slowest answer %lu ms, at most %u corner windows, the longest "
           "shown for %lu ms\n",
           rounds, rounds * kSessionsPerPlayer, user.presses.load(), watch.slowestAnswerMs,
           static_cast<unsigned>(watch.mostWindows), watch.longestLifetimeMs);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    ExpectAnsweredThroughout(watch);
    EXPECT_LE(watch.mostWindows, kMostCornerWindows);
    // Every session ended blocked: the log counts one record each, also after it wrapped.
    const std::string log = m_folder.Read("QyAppLog.dat");
    ASSERT_GE(log.size(), 40u);
    DWORD logged = 0;
    memcpy(&logged, &log[32], sizeof logged);
    EXPECT_EQ(logged, static_cast<DWORD>(rounds * kSessionsPerPlayer));
}

}  // namespace
