// What the flood tests and the soak share: the real program started from a test folder
// of its own, and a watch that follows it from a thread of the test while the scenario
// player plays the filter side.
#pragma once

#include "AppTestSupport.h"
#include "ProgramRunner.h"
#include "../support/TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

// How long the main window may take to answer a message.
const DWORD kAnswerMs = 2000;
// The most corner windows the program shows at once.
const size_t kMostCornerWindows = 6;
// Enough for a corner window to rise, hold five seconds and sink on a loaded machine.
const DWORD kCornerLifetimeMs = 20000;

// A visible dialog of the program other than its main window: the list windows are
// hidden, so only corner windows show while a scenario plays.
bool IsCornerWindow(HWND window, HWND main);
// The program's corner windows now on screen.
std::vector<HWND> CornerWindows(HWND main);

// Pings the main window and follows the corner windows until stopped.
class ProgramWatch {
public:
    explicit ProgramWatch(HWND main);
    ~ProgramWatch() { Stop(); }
    ProgramWatch(const ProgramWatch&) = delete;
    ProgramWatch& operator=(const ProgramWatch&) = delete;

    void Stop();

    // Read once stopped.
    int unanswered = 0;
    DWORD slowestAnswerMs = 0;
    size_t mostWindows = 0;
    DWORD longestLifetimeMs = 0;

private:
    void Run();
    void Ping();
    void Look();

    HWND m_main;
    std::atomic<bool> m_stop{false};
    std::map<HWND, DWORD> m_firstSeen;
    std::thread m_thread;
};

void ExpectAnsweredThroughout(const ProgramWatch& watch);

class FloodFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void RunToEnd(const std::string& arguments);
    // Plays the scenario, waits until the windows it raised have gone by themselves and
    // stops the watch; the player's exit code.
    int PlayWatched(const std::string& scenario, ProgramWatch& watch);
    // The log file's records of programs whose path begins so, with that result.
    int LoggedRecords(const std::string& pathStart, BYTE result) const;

    CTestFolder m_folder;
    ProgramRunner m_runner;
    HWND m_main = nullptr;
};
