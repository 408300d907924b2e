/*
 * Drives the real program from outside its process: it posts and sends window messages, reads
 * window text, opens named kernel objects and edits files in the test folder. Since another
 * process answers in its own time, window searches that must wait go through WaitFor, and text is
 * read and set with a message timeout. StandinDriver talks to a device through control codes, and
 * CallLog owns shared memory whose entries tests read back. Failures come back as null, false, -1
 * or zeroed data, so callers do the asserting.
 */
#include "AppTestSupport.h"

#include "ProgramRunner.h"
#include "../support/WholeFile.h"
#include "../../resources/TessarineRes.h"

#include <cstring>

// Subtracting unsigned ticks stays right when the counter wraps: a start of 0xFFFFFFF0 and a now
// of 0x10 give 32 ms. The last done() after the deadline catches a state reached during the final
// sleep, and even a timeout of 0 tests it at least once.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return done();
        Sleep(10);
    }
    return true;
}

namespace {

struct DialogSearch {
    DWORD process;
    HWND main;
    const std::function<bool(HWND)>* fits;
    HWND found;
};

BOOL CALLBACK FindFittingDialog(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<DialogSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char className[32] = {};
    GetClassNameA(hwnd, className, sizeof className);
    // TRUE keeps the enumeration going and FALSE ends it at the first fit. "#32770" is the
    // system's class for dialogs. The cheap checks come before fits, so the caller's test runs
    // just on visible dialogs of this process.
    if (owner != search->process || hwnd == search->main || strcmp(className, "#32770") != 0) return TRUE;
    if (!IsWindowVisible(hwnd) || !(*search->fits)(hwnd)) return TRUE;
    search->found = hwnd;
    return FALSE;
}

} // namespace

HWND WaitForProgramDialog(HWND main, const std::function<bool(HWND)>& fits, DWORD timeoutMs) {
    DWORD process = 0;
    GetWindowThreadProcessId(main, &process);
    DialogSearch search{process, main, &fits, nullptr};
    WaitFor(
        [&] {
            // EnumWindows also returns FALSE when the callback stops it, so success is read from
            // found, not from the return value.
            EnumWindows(FindFittingDialog, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        timeoutMs);
    return search.found;
}

HWND WaitForShownPage(HWND options, int controlId) {
    HWND page = nullptr;
    WaitFor([&] {
        for (HWND child = GetWindow(GetDlgItem(options, IDC_OPTIONS_PAGE_FRAME), GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            // Pages are children of the frame control, and hidden ones may hold the control too,
            // so visibility decides. The loop doesn't stop at a match: the last one in sibling
            // order wins.
            if (GetDlgItem(child, controlId) && IsWindowVisible(child)) page = child;
        }
        return page != nullptr;
    });
    return page;
}

// Gives at most 255 characters; the zeroed buffer makes a window that doesn't answer in time read
// as empty text.
std::string TextOf(HWND window) {
    char text[256] = {};
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kDeadlineMs,
                        nullptr);
    return text;
}

// A file that can't be written, a player that doesn't start and one that overruns the deadline all
// give -1. The quotes keep a path with spaces one argument.
int PlayScenario(const CTestFolder& folder, const std::string& scenario, const std::string& fileName,
                 DWORD deadlineMs) {
    const std::string file = folder.File(fileName);
    if (!WriteFileText(file, scenario)) return -1;
    ProgramRunner player;
    if (!player.Start(BuildFolder() + "ScenarioPlayer.exe", "\"" + file + "\"")) return -1;
    if (!player.WaitForExit(deadlineMs)) return -1;
    return static_cast<int>(player.ExitCode());
}

const char kBannedSitesTitle[] = "Tessarine -- Banned Sites List";
const char kExceptionsTitle[] = "Tessarine -- Exceptions on Stopping Pop-Up";

namespace {

const int kCaptionLabelId = 0xFFFF;

struct ListSearch {
    const char* title;
    HWND found;
};

BOOL CALLBACK FindList(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ListSearch*>(param);
    HWND caption = GetDlgItem(window, kCaptionLabelId);
    // Visibility isn't tested, because the list windows may be hidden. Both controls must exist
    // before the caption is asked for its text, which spares other windows the message and its
    // possible wait.
    if (GetDlgItem(window, IDC_LABEL_DEFAULT) && caption && TextOf(caption) == search->title) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

void SetTextOf(HWND window, const char* text) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, kDeadlineMs, &result);
}

} // namespace

HWND ListWindow(const char* title) {
    ListSearch search{title, nullptr};
    EnumWindows(FindList, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND OpenSiteEditor(HWND list) {
    // Posted, not sent, so this thread is free to look for the editor even if the handler doesn't
    // return until the editor closes.
    PostMessageA(list, WM_COMMAND, MAKEWPARAM(IDC_LIST_ADD, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(list, IDC_LIST_ADD)));
    // Passing the list as the main window supplies the process to search and leaves the list
    // itself out.
    HWND editor = WaitForProgramDialog(list, [](HWND w) { return GetDlgItem(w, IDC_EDIT_PROMPT) != nullptr; });
    return editor ? GetWindow(GetDlgItem(editor, IDC_EDIT_FRAME), GW_CHILD) : nullptr;
}

bool FinishSiteEditor(HWND page, const char* url, const char* memo) {
    // The root is taken before OK is pressed, since a destroyed page could no longer lead to it.
    HWND editor = GetAncestor(page, GA_ROOT);
    SetTextOf(GetDlgItem(page, IDC_EDIT_URL), url);
    SetTextOf(GetDlgItem(page, IDC_EDIT_MEMO), memo);
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, IDOK)));
    return WaitFor([&] { return !IsWindow(editor); });
}

bool IsFirewallRunning() {
    // Opening, unlike creating, leaves no mutex behind, and closing the handle at once keeps this
    // check from holding the mutex alive.
    HANDLE running = OpenMutexA(SYNCHRONIZE, FALSE, "{EA258B15-BF14-4e81-9A12-08E782806064}");
    if (running) CloseHandle(running);
    return running != nullptr;
}

bool CopyProgramFiles(const CTestFolder& folder) {
    for (const char* file : {"Tessarine.exe", "Vantok.dll", "ZV.dll"}) {
        if (!folder.CopyFromBuild(file)) return false;
    }
    return folder.CopyTreeFromBuild("Skins");
}

StandinDriver::StandinDriver() {
    m_device = CreateFileA("\\\\.\\QLMTrans", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

StandinDriver::~StandinDriver() {
    if (m_device == INVALID_HANDLE_VALUE) return;
    // Refusal is switched off while the handle is still open, because Control needs it.
    RefuseOpens(false);
    CloseHandle(m_device);
}

void StandinDriver::Reset() { Control(STANDIN_RESET_RECORD, nullptr, 0, nullptr, 0); }

void StandinDriver::RefuseOpens(bool refuse) {
    DWORD value = refuse ? 1 : 0;
    Control(STANDIN_REFUSE_OPENS, &value, sizeof value, nullptr, 0);
}

// The record starts zeroed, so a query that fills nothing reads as all zeros.
StandinDriverRecord StandinDriver::Record() {
    StandinDriverRecord record{};
    Control(STANDIN_QUERY_RECORD, nullptr, 0, &record, sizeof record);
    return record;
}

void StandinDriver::Control(DWORD code, void* in, DWORD inSize, void* out, DWORD outSize) {
    DWORD returned = 0;
    DeviceIoControl(m_device, code, in, inSize, out, outSize, &returned, nullptr);
}

CallLog::CallLog() {
    // Backed by the paging file and found by name. If the name already exists this opens that
    // mapping with its old contents, hence the Clear.
    m_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(VantokCallLog),
                                   VANTOK_CALL_LOG_NAME);
    m_log = static_cast<VantokCallLog*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    Clear();
}

CallLog::~CallLog() {
    UnmapViewOfFile(m_log);
    CloseHandle(m_mapping);
}

// Old entries stay in memory; resetting the count is what hides them from Codes.
void CallLog::Clear() {
    m_log->count = 0;
    m_log->capacity = VANTOK_CALL_LOG_CAPACITY;
}

std::vector<uint32_t> CallLog::Codes() const {
    std::vector<uint32_t> codes;
    // Count may run past the capacity, so both bound the loop.
    for (int32_t i = 0; i < m_log->count && i < static_cast<int32_t>(VANTOK_CALL_LOG_CAPACITY); ++i)
        codes.push_back(m_log->entries[i].code);
    return codes;
}

bool SetRuleFileByte(const CTestFolder& folder, size_t offset, BYTE value) {
    std::vector<BYTE> rules = ReadFileBytes(folder.File("QYACL.cfg"));
    // Offset 83 needs a file of at least 84 bytes; a shorter one is left unwritten.
    if (rules.size() <= offset) return false;
    rules[offset] = value;
    return WriteFileBytes(folder.File("QYACL.cfg"), rules);
}

// A file too short for the offset gives 0, the same as a stored 0.
BYTE RuleFileByte(const CTestFolder& folder, size_t offset) {
    std::vector<BYTE> rules = ReadFileBytes(folder.File("QYACL.cfg"));
    return rules.size() > offset ? rules[offset] : 0;
}
