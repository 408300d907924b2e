// What the tests of the real program share: the stand-in driver's record and switches,
// the stand-in filter library's call log, and edits of the rule file a run left behind.
#pragma once

#include "../../framework/Platform.h"
#include "../../standins/StandinRecord.h"
#include "../support/TestFolder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How long a test of the real program waits for any one state: generous, for a loaded
// machine.
const DWORD kDeadlineMs = 20000;

// Polls until done() or the deadline; done() as it was at the end.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = kDeadlineMs);
// A visible dialog of the running program other than its main window that fits; null
// after the deadline.
HWND WaitForProgramDialog(HWND main, const std::function<bool(HWND)>& fits, DWORD timeoutMs = kDeadlineMs);
// The options window's shown page that holds the control; null after the deadline.
HWND WaitForShownPage(HWND options, int controlId);
// A window's text, read with a deadline.
std::string TextOf(HWND window);

// Plays a scenario with the scenario player as the filter side, from a file of that name
// in the folder; the player's exit code, 0 when every expectation was met, or -1 when it
// did not run to its end within the deadline.
int PlayScenario(const CTestFolder& folder, const std::string& scenario, const std::string& fileName = "scenario.txt",
                 DWORD deadlineMs = 3 * kDeadlineMs);

// The two list windows, which the program makes hidden at its start; the caption names each.
extern const char kBannedSitesTitle[];
extern const char kExceptionsTitle[];
// The list window with this caption, or null.
HWND ListWindow(const char* title);
// Opens the site editor from the list window's Add button; the editor's page, null after
// the deadline.
HWND OpenSiteEditor(HWND list);
// Types the site and its memo into the editor's page as a user would and presses OK;
// true once the editor has ended.
bool FinishSiteEditor(HWND page, const char* url, const char* memo);

class StandinDriver {
public:
    StandinDriver();
    ~StandinDriver();
    StandinDriver(const StandinDriver&) = delete;
    StandinDriver& operator=(const StandinDriver&) = delete;

    bool IsOpen() const { return m_device != INVALID_HANDLE_VALUE; }
    void Reset();
    void RefuseOpens(bool refuse);
    StandinDriverRecord Record();

private:
    void Control(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize);
    HANDLE m_device;
};

// The stand-in library's call log, created before the program so it outlives it.
class CallLog {
public:
    CallLog();
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    void Clear();
    std::vector<uint32_t> Codes() const;
    const VantokCallEntry& Entry(size_t index) const { return m_log->entries[index]; }

private:
    HANDLE m_mapping;
    VantokCallLog* m_log;
};

// True while a firewall program runs in this prefix: its mutex exists.
bool IsFirewallRunning();
// Copies the firewall program, the stand-in filter and anti-spyware libraries and the
// skins into the folder, as an installed program folder holds them.
bool CopyProgramFiles(const CTestFolder& folder);

// Option bytes of the rule file's header.
const size_t kStartWithWindowsOffset = 78;
const size_t kWelcomeOffset = 81;
const size_t kWorkModeOffset = 83;

// Sets one option byte of the rule file an earlier run made in the folder.
bool SetRuleFileByte(const CTestFolder& folder, size_t offset, BYTE value);
BYTE RuleFileByte(const CTestFolder& folder, size_t offset);
