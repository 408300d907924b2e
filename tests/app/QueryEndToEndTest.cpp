// The query windows of the real Tessarine.exe under Wine, with the stand-in filter side:
// a session slot filled the filter side's way is taken, asked about in a window that
// rises from the screen's corner, and answered into the slot, the rule memory and the
// rule file.
#include "AppTestSupport.h"
#include "ProgramRunner.h"
#include "../skin/SkinTestWindows.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include "../../resources/TessarineRes.h"
#include "../../standins/FilterSide.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each test plays the filter side against a running program: it writes a request into a slot of
// the shared session memory, clicks in the window that comes up, and compares the slot, the rule
// memory and the files in the test's folder. The fixture installs and starts the program before a
// test, and stops and removes it afterwards. Both sides signal through the slot's state, so
// whatever belongs to a state is written before it. The list tests reuse the fixture and drive the
// site editors, with played scenarios asking for pop-ups.
const char kMail[] = "C:\\Apps\\Mail Client.exe";
// Fill puts this in a new slot's result. It differs from the 0 and 1 the tests expect, so an
// answer signalled without a result being written shows up as 0xEE and fails the comparison.
const BYTE kUnanswered = 0xEE;

// Carries the search through the one LPARAM that EnumWindows hands to its callback: the control to
// look for goes in, the matching windows come out.
struct WindowSearch {
    int controlId;
    std::vector<HWND> found;
};

// GetDlgItem looks at direct children only, so a window counts when it holds the control itself.
// Returning TRUE even after a match keeps the enumeration going, which lets callers count the
// windows and notice a duplicate.
BOOL CALLBACK CollectWith(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    if (IsWindowVisible(window) && GetDlgItem(window, search->controlId)) search->found.push_back(window);
    return TRUE;
}

// The program's visible windows that hold the control: the test process makes none.
std::vector<HWND> WindowsWith(int controlId) {
    WindowSearch search{controlId, {}};
    // EnumWindows returns only after the last callback, so handing out the address of a local is
    // fine.
    EnumWindows(CollectWith, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Text(HWND window, int id) { return DialogItemText(window, id); }
bool Shown(HWND window, int id) { return IsDialogItemShown(window, id); }

// Sends the parent the notification a clicked button would send. The control itself gets no click,
// so any change of a tick comes from the window's own handler. The call waits for that handler,
// but no longer than the deadline. A time-out is not reported here and shows only in the checks
// that follow.
void Click(HWND window, int id) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)),
                        SMTO_NORMAL, kDeadlineMs, &result);
}

// Brings up one installed, running program per test, with readers on its session memory and rule
// memory. The order in SetUp matters: the log is created and the install run is over before the
// program starts, and the memories are opened once the main window exists. A fatal failure in
// SetUp skips the test body but not TearDown.
class QueryEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(IsFirewallRunning()) << "a Tessarine started outside the test is running in this prefix";
        ASSERT_TRUE(CopyProgramFiles(m_folder));
        ASSERT_TRUE(m_calls.CreateEmpty());
        RunToEnd("-install");
        ASSERT_TRUE(m_runner.Start(m_folder.File("Tessarine.exe"), ""));
        m_main = m_runner.WaitForMainWindow(kDeadlineMs);
        ASSERT_NE(m_main, nullptr);
        ASSERT_TRUE(m_memory.Open()) << "the filter library made the session memory";
        ASSERT_TRUE(m_rules.Open(m_calls.PublishedRuleView()));
    }
    void TearDown() override {
        // m_main is still null when SetUp failed before finding the main window, and then there is
        // no window to ask. The exit command is posted, not sent, so that WaitForExit can dismiss
        // any message box that comes up meanwhile.
        if (m_main) {
            PostMessageA(m_main, WM_COMMAND, ID_APP_EXIT, 0);
            EXPECT_TRUE(m_runner.WaitForExit(kDeadlineMs));
        }
        // Comes after the program has ended, and also runs when SetUp failed halfway.
        RunToEnd("-remove");
    }
    // Uses a runner of its own, so the long-running program in m_runner is not disturbed. A failed
    // ASSERT leaves only this helper: the test is marked as failed, but the caller goes on with
    // its next line.
    void RunToEnd(const std::string& arguments) {
        ProgramRunner runner;
        ASSERT_TRUE(runner.Start(m_folder.File("Tessarine.exe"), arguments));
        ASSERT_TRUE(runner.WaitForExit(kDeadlineMs));
    }
    int Play(const std::string& scenario) { return PlayScenario(m_folder, scenario); }

    // Fills a free slot in the filter side's order: the request, then the in-use word,
    // then the state byte last.
    int Fill(const standin::SessionRequest& request) {
        for (int i = 0; i < standin::kSessionSlotCount; ++i) {
            volatile standin::SessionSlot* slot = m_memory.Slot(i);
            if (slot->inUse != 0) continue;
            // Gives each slot its own non-zero identity: slot 0 gets 0x5000, slot 3 gets 0x5003.
            slot->identity = 0x5000 + i;
            slot->ruleNumber = request.ruleNumber;
            slot->direction = request.direction;
            slot->protocol = request.protocol;
            slot->result = kUnanswered;
            slot->remoteAddress = request.remoteAddress;
            slot->localPort = request.localPort;
            slot->remotePort = request.remotePort;
            standin::StoreText(slot->appPath, standin::kTextSize, request.appPath);
            standin::StoreText(slot->remoteSite, standin::kTextSize, request.remoteSite);
            // The barriers keep the writes in this order for the other process. Without them it
            // could see the state of a request whose path or ports are not there yet.
            MemoryBarrier();
            slot->inUse = 1;
            MemoryBarrier();
            slot->state = request.state;
            return i;
        }
        // Every slot is in use, and nothing was written.
        return -1;
    }
    volatile standin::SessionSlot* Slot(int index) { return m_memory.Slot(index); }
    // The slot's state when it became 0, and its result at that moment.
    bool WaitForAnswer(int index, BYTE& resultWhenAnswered) {
        volatile standin::SessionSlot* slot = Slot(index);
        // Works only for a slot filled with another state: one filled as open would count as
        // answered at once. On a time-out resultWhenAnswered keeps the caller's value.
        if (!WaitFor([&] { return slot->state == standin::kStateOpen; })) return false;
        resultWhenAnswered = slot->result;
        return true;
    }
    HWND WaitForWindow(int controlId) {
        HWND window = nullptr;
        // The outcome of the wait is dropped because window already tells it: it holds the last
        // look, which is null if the deadline passed without a match.
        WaitFor([&] {
            std::vector<HWND> windows = WindowsWith(controlId);
            window = windows.empty() ? nullptr : windows[0];
            return window != nullptr;
        });
        return window;
    }
    // The bytes of the rule file after the path of a program's rule: access, pass lock.
    bool RuleFileBytes(const std::string& path, BYTE& access, BYTE& passLock) {
        const std::string file = m_folder.Read("QYACL.cfg");
        // Including the terminating zero keeps a path from matching the start of a longer one. It
        // is built as a one-character string because the literal "\0" would append nothing.
        const size_t at = file.find(path + std::string(1, '\0'));
        // Both offsets count from the start of the path. For a path found at 1000, access is at
        // 1262 and the pass lock at 1263, so the file must have at least 1264 bytes.
        if (at == std::string::npos || at + 264 > file.size()) return false;
        access = static_cast<BYTE>(file[at + 262]);
        passLock = static_cast<BYTE>(file[at + 263]);
        return true;
    }
    // Returns copies from a fresh read of the rule memory. The tests check the size as well as the
    // content, so a rule added twice is noticed.
    std::vector<standin::AppRuleEntry> RulesFor(const std::string& path) {
        std::vector<standin::AppRuleEntry> found;
        for (const standin::AppRuleEntry& rule : m_rules.AppRules()) {
            if (rule.path == path) found.push_back(rule);
        }
        return found;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the runner
    // and the readers.
    CTestFolder m_folder;
    standin::CallLog m_calls;
    ProgramRunner m_runner;
    HWND m_main = nullptr;
    standin::SessionMemory m_memory;
    standin::RuleMemoryReader m_rules;
};

// A request with the address and ports the tests look for later. Fields not set here, such as
// state, direction and rule number, keep the defaults of SessionRequest.
standin::SessionRequest Request(const std::string& path) {
    standin::SessionRequest request;
    request.appPath = path;
    request.remoteAddress = 0x0A010203;
    request.localPort = 1030;
    request.remotePort = 25;
    return request;
}

// The net-state view's side of the same road: an open connection is seen, and when the
// filter side ends it with a Block, the alert rises, the record is logged and the slot freed.
TEST_F(QueryEndToEnd, AnOpenConnectionEndedWithABlockIsAlertedLoggedAndFreed) {
    standin::SessionRequest request = Request(kMail);
    request.state = standin::kStateOpen;
    const int index = Fill(request);
    ASSERT_GE(index, 0);
    Slot(index)->bytesSent = 300;
    Slot(index)->bytesReceived = 4000;
    // Waits until the connection has been seen open, so that the close below ends a connection the
    // program already knows.
    ASSERT_TRUE(WaitFor([&] { return Slot(index)->seenByNetState == 6; }, 5000)) << "seen within a pass or two";
    EXPECT_EQ(Slot(index)->inUse, 1u) << "an open connection stays in use";

    Slot(index)->result = 1;
    // The result has to be visible before the closed state, or the program could take the
    // connection's end with the old result.
    MemoryBarrier();
    Slot(index)->state = standin::kStateClosed;
    ASSERT_TRUE(WaitFor([&] { return Slot(index)->inUse == 0; })) << "the ended slot is freed";
    // Read once, without a wait: the state has to be back at open by the time the in-use word is
    // cleared.
    EXPECT_EQ(Slot(index)->state, standin::kStateOpen);
    const HWND alert = WaitForWindow(IDC_LABEL_REMOTE_PORT);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(Text(alert, IDC_GROUP_INFO), "Blocked Connection ");

    const std::string log = m_folder.Read("QyAppLog.dat");
    // A 40-byte header and one record of 684 bytes. Being an ASSERT, it also keeps the fixed
    // offsets below inside the string.
    ASSERT_EQ(log.size(), 724u);
    // Copies the bytes instead of casting the pointer, since the string's data need not be aligned
    // for a DWORD.
    auto word = [&](size_t offset) {
        DWORD value = 0;
        memcpy(&value, &log[offset], sizeof value);
        return value;
    };
    EXPECT_EQ(word(32), 1u) << "one record counted";
    EXPECT_EQ(word(36), 724u) << "the next one goes behind it";
    EXPECT_EQ(static_cast<BYTE>(log[40 + 3]), 1) << "the result";
    EXPECT_EQ(word(40 + 12), 0x0A010203u);
    EXPECT_EQ(word(40 + 28), 300u);
    EXPECT_EQ(word(40 + 32), 4000u);
    EXPECT_EQ(std::string(&log[40 + 36]), kMail);
}

TEST_F(QueryEndToEnd, AQueryRisesInTheCornerAndItsAnswerBecomesARuleAndTheSlotsResult) {
    const int index = Fill(Request(kMail));
    ASSERT_GE(index, 0);
    ASSERT_TRUE(WaitFor([&] { return Slot(index)->state == standin::kStateAppQueryTaken; }, 5000))
        << "taken within a pass or two of the monitor";
    HWND window = WaitForWindow(IDC_CHECK_REMEMBER);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, IDC_GROUP_INFO), "New Application");
    EXPECT_EQ(Text(window, IDC_PRODUCT), "Mail Client is trying to access the internet. Do you want to allow it?");
    EXPECT_EQ(Text(window, IDC_LOCAL_PORT), "1030");
    // Request names no site, so the window labels and shows the address.
    EXPECT_EQ(Text(window, IDC_LABEL_REMOTE_SITE), "Remote Ip:");
    EXPECT_EQ(Text(window, IDC_REMOTE_SITE), "10.1.2.3");
    EXPECT_EQ(Text(window, IDC_REMOTE_PORT), "25");
    for (int id : {IDC_PASS, IDC_BLOCK, IDC_CHECK_NET_LOCK, IDC_CHECK_REMEMBER}) EXPECT_TRUE(Shown(window, id)) << id;
    // On a 1024 by 768 screen the window has to end at right 1023 and bottom 734.
    const int right = GetSystemMetrics(SM_CXSCREEN) - 1;
    const int bottom = GetSystemMetrics(SM_CYSCREEN) - 34;
    EXPECT_TRUE(WaitFor([&] {
        RECT rect;
        GetWindowRect(window, &rect);
        // The height is part of the condition because the window grows as it rises: right and
        // bottom alone could already fit while little of it shows.
        return rect.right == right && rect.bottom == bottom && rect.bottom - rect.top > 100;
    })) << "risen into the corner";
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // The monitor posts the slot on every pass: two seconds later still one window.
    Sleep(2000);
    EXPECT_EQ(WindowsWith(IDC_CHECK_REMEMBER).size(), 1u);
    EXPECT_EQ(Slot(index)->state, standin::kStateAppQueryTaken) << "the window waits for the answer";

    // This click makes the expected pass lock 0. The cases of EachAnswerAndRequestKind, which
    // leave the box alone, expect 1.
    Click(window, IDC_CHECK_NET_LOCK);
    Click(window, IDC_PASS);
    BYTE result = 0;
    ASSERT_TRUE(WaitForAnswer(index, result));
    EXPECT_EQ(result, 0) << "the result is there when the state says answered";
    EXPECT_TRUE(WaitFor([&] { return WindowsWith(IDC_CHECK_REMEMBER).empty(); })) << "the window sank and went";
    std::vector<standin::AppRuleEntry> rules = RulesFor(kMail);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(Slot(index)->ruleNumber, static_cast<LONG>(rules[0].number));
    EXPECT_EQ(rules[0].access, 0);
    EXPECT_EQ(rules[0].passLock, 0);
    // Starts from a value that no check expects, so bytes that were not filled in cannot pass for
    // 0.
    BYTE access = 0xFF, passLock = 0xFF;
    ASSERT_TRUE(RuleFileBytes(kMail, access, passLock));
    EXPECT_EQ(access, 0);
    EXPECT_EQ(passLock, 0);
}

TEST_F(QueryEndToEnd, EachAnswerAndRequestKind) {
    // The values index the ids array in the loop below, so both must keep the same order.
    enum Press { Pass, Block, Remember, NetLock };
    // One query: its direction, the boxes and buttons pressed in order, and what must then be in
    // the slot, the rule memory and the rule file. A Pass with the remember box clicked first
    // still adds a rule, but with access 2 instead of 0. The name also forms the program's path,
    // and the repeat request after the loop relies on the case called "block".
    struct Case {
        const char* name;
        BYTE direction;
        std::vector<Press> presses;
        BYTE result;
        int access;  // -1: no rule added
        BYTE passLock;
    } cases[] = {
        {"remember unticked", 1, {Remember, Pass}, 0, 2, 1},
        {"block", 1, {Block}, 1, 1, 1},
        {"listen", 4, {Pass}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("C:\\Apps\\") + c.name + ".exe";
        standin::SessionRequest request = Request(path);
        request.direction = c.direction;
        const int index = Fill(request);
        HWND window = WaitForWindow(IDC_CHECK_REMEMBER);
        ASSERT_NE(window, nullptr);
        // A listening program has no remote end yet, so the four remote fields must be hidden.
        const bool listening = c.direction == 4;
        for (int id : {IDC_LABEL_REMOTE_SITE, IDC_REMOTE_SITE, IDC_LABEL_REMOTE_PORT, IDC_REMOTE_PORT})
            EXPECT_EQ(Shown(window, id), !listening) << id;
        for (Press press : c.presses) {
            const int ids[] = {IDC_PASS, IDC_BLOCK, IDC_CHECK_REMEMBER, IDC_CHECK_NET_LOCK};
            Click(window, ids[press]);
        }
        BYTE result = 0xFF;
        ASSERT_TRUE(WaitForAnswer(index, result));
        EXPECT_EQ(result, c.result);
        std::vector<standin::AppRuleEntry> rules = RulesFor(path);
        ASSERT_EQ(rules.size(), 1u);
        EXPECT_EQ(rules[0].access, c.access);
        EXPECT_EQ(rules[0].passLock, c.passLock);
        BYTE access = 0xFF, passLock = 0xFF;
        ASSERT_TRUE(RuleFileBytes(path, access, passLock));
        EXPECT_EQ(access, c.access);
        EXPECT_EQ(passLock, c.passLock);
        // The old window must be gone first, or WaitForWindow would find it again in the next
        // round.
        ASSERT_TRUE(WaitFor([&] { return WindowsWith(IDC_CHECK_REMEMBER).empty(); }));
        // The test frees the slot in the filter side's role, so the next Fill can take it.
        Slot(index)->inUse = 0;
    }

    // A repeat request: the program's rule stays as it is.
    standin::SessionRequest repeat = Request("C:\\Apps\\block.exe");
    const std::vector<standin::AppRuleEntry> before = RulesFor("C:\\Apps\\block.exe");
    ASSERT_EQ(before.size(), 1u);
    // Carrying the number of an existing rule is what sets this request apart from the first one
    // for the same program, and the window's title changes with it.
    repeat.ruleNumber = static_cast<LONG>(before[0].number);
    const int repeatIndex = Fill(repeat);
    HWND window = WaitForWindow(IDC_CHECK_REMEMBER);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, IDC_GROUP_INFO), "Repeat Application");
    const size_t rulesBefore = m_rules.AppRules().size();
    Click(window, IDC_PASS);
    BYTE result = 0xFF;
    ASSERT_TRUE(WaitForAnswer(repeatIndex, result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_rules.AppRules().size(), rulesBefore);
    // The Pass settles this one request, result 0, while the stored rule still blocks with access
    // 1.
    EXPECT_EQ(RulesFor("C:\\Apps\\block.exe")[0].access, 1);
    EXPECT_EQ(Slot(repeatIndex)->ruleNumber, repeat.ruleNumber);
}

TEST_F(QueryEndToEnd, SiteQueriesAndOtherRequests) {
    standin::SessionRequest site = Request(kMail);
    site.state = standin::kStateSiteQuery;
    site.remoteSite = "ads.example.com";
    const int siteIndex = Fill(site);
    ASSERT_TRUE(WaitFor([&] { return Slot(siteIndex)->state == standin::kStateSiteQueryTaken; }, 5000));
    HWND window = WaitForWindow(IDC_SITE);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, IDC_GROUP_INFO), "New Site Found");
    EXPECT_EQ(Text(window, IDC_SITE), "ads.example.com");
    Click(window, IDC_BLOCK);
    BYTE result = 0xFF;
    ASSERT_TRUE(WaitForAnswer(siteIndex, result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Slot(siteIndex)->ruleNumber, -1) << "the application's rule number is not the site's";
    bool listed = false;
    for (const standin::BannedSiteEntry& entry : m_rules.BannedSites())
        listed |= entry.text == "ads.example.com" && entry.access == 1 && entry.memo == kMail;
    EXPECT_TRUE(listed);
    EXPECT_NE(m_folder.Read("QYACL.cfg").find("ads.example.com"), std::string::npos);

    standin::SessionRequest other = Request(kMail);
    // A state that stands for neither kind of query: the program answers Pass by itself, without a
    // window.
    other.state = 153;
    const int otherIndex = Fill(other);
    // result still holds the 1 of the site query, so the 0 expected next can only come from this
    // slot.
    ASSERT_TRUE(WaitForAnswer(otherIndex, result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(WindowsWith(IDC_CHECK_REMEMBER).empty());
    EXPECT_TRUE(WindowsWith(IDC_SITE).empty());
}

// The scenario player, as the filter side's stand-in, asks about a site and about a
// program it sees again, and waits for the answers the program gives by itself: the site
// query's time-out after its short hold, and Pass for a request it does not ask about.
TEST_F(QueryEndToEnd, TheScenarioPlayersRequestsAreAnswered) {
    EXPECT_EQ(Play("timeout 15000\n"
                   "session web state=site site=ads.example.com path=\"C:\\Apps\\Web Browser.exe\"\n"
                   "expect-state web sitetaken\n"
                   "expect-answer web timeout\n"
                   "session other state=153 path=\"C:\\Apps\\Other.exe\"\n"
                   "expect-answer other pass\n"),
              0)
        << "every expectation of the scenario met";
}

// ---------------------------------------------------------------------------- site lists

class ListsEndToEnd : public QueryEndToEnd {
protected:
    // Adds a site through the list's editor, typed as a user would.
    void AddThroughEditor(HWND list, const char* url, const char* memo) {
        // The ASSERT below leaves only this helper, so a caller goes on even when no editor
        // opened.
        HWND page = OpenSiteEditor(list);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(FinishSiteEditor(page, url, memo)) << "the editor ended";
    }
    // The pointer leads into m_sites and is valid only until the next call, which replaces the
    // list. Finish with one result before looking for another site.
    const standin::BannedSiteEntry* FindSite(const std::string& text) {
        m_sites = m_rules.BannedSites();
        for (const standin::BannedSiteEntry& entry : m_sites) {
            if (entry.text == text) return &entry;
        }
        return nullptr;
    }
    std::vector<standin::BannedSiteEntry> m_sites;
};

TEST_F(ListsEndToEnd, PopupRequestsAreStoppedUnlessTheirPageIsAnException) {
    HWND list = ListWindow(kExceptionsTitle);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(IsWindowVisible(list));
    // The list is still hidden. The command reaches its handler all the same, because it is sent
    // to the window and not clicked on screen.
    Click(list, IDC_RADIO_FILTER);
    EXPECT_EQ(Play("popup-program \"C:\\Apps\\Web Browser.exe\"\n"
                   "popup first news.example.com http://ads.example.com/window.html\n"
                   "expect-popup first stop\n"),
              0);

    // Typed with leading blanks and a scheme, yet the next scenario's plain news.example.com is
    // let through, so the editor's text is reduced to the host. The capital N of the third pop-up
    // shows that the comparison respects case.
    AddThroughEditor(list, "  http://news.example.com", "reading");
    EXPECT_NE(m_folder.Read("aclpus.dat").find("news.example.com"), std::string::npos);
    EXPECT_EQ(Play("popup second news.example.com http://ads.example.com/window.html\n"
                   "expect-popup second allow\n"
                   "popup third News.example.com http://ads.example.com/window.html\n"
                   "expect-popup third stop\n"),
              0);

    // With filtering off, a page that is on no list gets its pop-up too.
    Click(list, IDC_RADIO_DONT_FILTER);
    EXPECT_EQ(Play("popup fourth unlisted.example http://ads.example.com/window.html\n"
                   "expect-popup fourth allow\n"),
              0);
}

TEST_F(ListsEndToEnd, BannedSitesFromTheEditorReachTheRuleMemoryTheResolverAndTheFile) {
    HWND list = ListWindow(kBannedSitesTitle);
    ASSERT_NE(list, nullptr);
    AddThroughEditor(list, "http://ads.example.com", "seen in the log");
    AddThroughEditor(list, "10.1.2.3", "");
    const standin::BannedSiteEntry* named = FindSite("ads.example.com");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->memo, "seen in the log");
    // The address arrives some time after the entry, hence the wait. Each try calls FindSite
    // again, which ends the life of the pointer in named; its memo was checked before.
    EXPECT_TRUE(WaitFor([&] {
        const standin::BannedSiteEntry* dotted = FindSite("10.1.2.3");
        return dotted && dotted->address == 0x0A010203;
    })) << "the resolver gave the dotted site its address";
    const std::string file = m_folder.Read("QYACL.cfg");
    EXPECT_NE(file.find("ads.example.com"), std::string::npos);
    EXPECT_NE(file.find("10.1.2.3"), std::string::npos);

    // Listed already: nothing is added.
    const size_t count = m_rules.BannedSites().size();
    AddThroughEditor(list, "ads.example.com", "");
    EXPECT_EQ(m_rules.BannedSites().size(), count);

    Click(list, IDC_RADIO_DONT_FILTER);
    // The constant is an offset in the rule file, while the options array starts at offset 72, so
    // 72 is taken off to get the index. The file check below uses the constant as it is.
    EXPECT_EQ(m_rules.Header()->options[standin::kOptionSiteFiltering - 72], 0);
    Click(list, IDC_RADIO_FILTER);
    EXPECT_EQ(m_rules.Header()->options[standin::kOptionSiteFiltering - 72], 1);
    // Read without a wait: the setting has to be in the file by the time the click has been
    // handled.
    EXPECT_EQ(static_cast<BYTE>(m_folder.Read("QYACL.cfg").at(standin::kOptionSiteFiltering)), 1);
}

}  // namespace
