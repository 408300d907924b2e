// The application query window over a real session memory and rule store: what it
// shows, how each answer becomes a rule and a slot result, the time-out, and a slot that
// the filter side gives to another request meanwhile.
#include "views/AclAppQuery.h"

#include "QueryTestSupport.h"
#include "resources/TessarineRes.h"
#include "engine/WindowMessages.h"

#include <cstring>

namespace {

const char kMail[] = "C:\\Apps\\Mail Client.exe";

// The tests fill a slot of the session memory, open a query on it, press buttons and then read the
// slot, the rule store, the list and the messages sent to the view. The queries run on the test's
// own thread, so waiting for them means pumping messages.
class AclAppQueryTest : public QueryFixture {
protected:
    void TearDown() override {
        // The poll limit is static and would otherwise carry a shortened time-out into the next
        // test.
        CAclAppQuery::SetPollLimit(CAclAppQuery::DefaultPollLimit);
        QueryFixture::TearDown();
    }
    // Opens the query for a filled and taken slot and waits for its window.
    HWND OpenQuery(int index) {
        EXPECT_TRUE(CAclAppQuery::Open(&viewWnd, &rules, &list, Slot(index)));
        return WaitForWindowWith(IDC_CHECK_REMEMBER);
    }
    // The newest report that a rule became active or idle, or null when the view got none.
    const MSG* RuleActive() const { return view.Last(WM_RULE_ACTIVE); }
};

TEST_F(AclAppQueryTest, EachAnswerBecomesARuleAndTheSlotsResult) {
    // The values index ids below, so both must keep the same order: Remember is 2 and picks
    // IDC_CHECK_REMEMBER.
    enum Press { Pass, Block, Remember, NetLock };
    // result is what the filter side reads from the slot; access and passLock are what the stored
    // rule keeps. They can differ: pressing Remember and then Pass lets this request through but
    // stores ACCESS_ASK. A press on Block after Pass, while the window sinks, replaces the first
    // answer.
    struct Case {
        const char* name;
        std::vector<Press> presses;
        BYTE result;
        BYTE access;
        BYTE passLock;
    } cases[] = {
        {"pass", {Pass}, RESULT_PASS, ACCESS_PASS, PASSLOCK_BLOCK},
        {"block", {Block}, RESULT_BLOCK, ACCESS_BLOCK, PASSLOCK_BLOCK},
        {"pass without remembering", {Remember, Pass}, RESULT_PASS, ACCESS_ASK, PASSLOCK_BLOCK},
        {"pass with net lock", {NetLock, Pass}, RESULT_PASS, ACCESS_PASS, PASSLOCK_PASS},
        {"net lock ticked twice", {NetLock, NetLock, Block}, RESULT_BLOCK, ACCESS_BLOCK, PASSLOCK_BLOCK},
        {"pass then block while sinking", {Pass, Block}, RESULT_BLOCK, ACCESS_BLOCK, PASSLOCK_BLOCK},
    };
    // The store starts empty and numbers its rules from 1, so the third case expects rule 3 and a
    // list of three.
    DWORD expectedNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("C:\\Apps\\") + c.name + ".exe";
        const int index = FillTaken(AppRequest(path));
        HWND window = OpenQuery(index);
        ASSERT_NE(window, nullptr);
        for (Press press : c.presses) {
            const int ids[] = {IDC_PASS, IDC_BLOCK, IDC_CHECK_REMEMBER, IDC_CHECK_NET_LOCK};
            Click(window, ids[press]);
        }
        ASSERT_TRUE(WaitForClosed(window));
        ++expectedNumber;

        volatile AclEventRecord* slot = Slot(index);
        EXPECT_EQ(slot->result, c.result);
        EXPECT_EQ(slot->state, SESSION_OPEN);
        EXPECT_EQ(slot->ruleNumber, static_cast<LONG>(expectedNumber));
        const auto* rule = reinterpret_cast<const AppRuleRecord*>(rules.FindRecord(expectedNumber, ACL_LIST_APP));
        ASSERT_NE(rule, nullptr);
        EXPECT_STREQ(rule->path, path.c_str());
        EXPECT_EQ(rule->access, c.access);
        EXPECT_EQ(rule->passLock, c.passLock);
        ASSERT_EQ(list.rules.size(), expectedNumber);
        EXPECT_EQ(list.rules.back().number, expectedNumber);
        EXPECT_STREQ(list.rules.back().path, path.c_str());
        ASSERT_NE(RuleActive(), nullptr);
        EXPECT_EQ(RuleActive()->wParam, expectedNumber);
        // lParam follows the answer and not the stored access: the case without remembering
        // reports 1 although its rule says ask.
        EXPECT_EQ(RuleActive()->lParam, c.result == RESULT_PASS ? 1 : 0);
        memory.Slot(index)->inUse = 0;
    }
    // Every rule went into the rule file as well.
    const std::string file = folder.Read("QYACL.cfg");
    for (const Case& c : cases) EXPECT_NE(file.find(std::string("C:\\Apps\\") + c.name + ".exe"), std::string::npos);
}

TEST_F(AclAppQueryTest, ARepeatRequestReportsTheAnswerAndLeavesTheRule) {
    AppRuleRecord existing{};
    strcpy(existing.path, kMail);
    existing.access = ACCESS_ASK;
    ASSERT_EQ(rules.AddRecord(&existing, ACL_LIST_APP), ACL_OK);
    standin::SessionRequest request = AppRequest(kMail);
    // A rule number in place of -1 marks the request as a repeat; 1 is the number the store gave
    // the record above.
    request.ruleNumber = 1;
    const int index = FillTaken(request);
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, IDC_GROUP_INFO), "Repeat Application");
    // A repeat makes no rule, so the choices that shape one are hidden.
    for (int id : {IDC_CHECK_NET_LOCK, IDC_CHECK_REMEMBER, IDC_LABEL_NET_LOCK, IDC_LABEL_REMEMBER})
        EXPECT_FALSE(Shown(window, id)) << id;
    Click(window, IDC_PASS);
    ASSERT_TRUE(WaitForClosed(window));
    EXPECT_EQ(Slot(index)->result, RESULT_PASS);
    EXPECT_EQ(Slot(index)->state, SESSION_OPEN);
    EXPECT_EQ(Slot(index)->ruleNumber, 1);
    // The answer goes to the slot and the view alone: the rule still asks, and the list is told of
    // no new rule.
    EXPECT_EQ(AppRules().size(), 1u);
    EXPECT_EQ(AppRules()[0].access, ACCESS_ASK);
    EXPECT_TRUE(list.rules.empty());
    ASSERT_NE(RuleActive(), nullptr);
    EXPECT_EQ(RuleActive()->wParam, 1u);
    EXPECT_EQ(RuleActive()->lParam, 1);
}

TEST_F(AclAppQueryTest, TheNewRulesNumberComesFromTheStore) {
    // A rule the list does not show: a number guessed from the list would repeat it.
    AppRuleRecord unlisted{};
    strcpy(unlisted.path, "C:\\Apps\\Other.exe");
    ASSERT_EQ(rules.AddRecord(&unlisted, ACL_LIST_APP), ACL_OK);
    const int index = FillTaken(AppRequest(kMail));
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    Click(window, IDC_BLOCK);
    ASSERT_TRUE(WaitForClosed(window));
    // The slot, the list and the message must name the same rule. The store already holds rule 1,
    // so the new one is 2, while the empty list would suggest 1.
    EXPECT_EQ(Slot(index)->ruleNumber, 2);
    ASSERT_EQ(list.rules.size(), 1u);
    EXPECT_EQ(list.rules[0].number, 2u);
    ASSERT_NE(RuleActive(), nullptr);
    EXPECT_EQ(RuleActive()->wParam, 2u);
}

TEST_F(AclAppQueryTest, AProgramThatGotARuleMeanwhileKeepsItAndTheSlotStillGetsTheAnswer) {
    const int index = FillTaken(AppRequest(kMail));
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    // Added once the window is open, so the clash comes up when the answer is turned into a rule
    // for the same path.
    AppRuleRecord meanwhile{};
    strcpy(meanwhile.path, kMail);
    meanwhile.access = ACCESS_PASS;
    ASSERT_EQ(rules.AddRecord(&meanwhile, ACL_LIST_APP), ACL_OK);
    Click(window, IDC_BLOCK);
    ASSERT_TRUE(WaitForClosed(window));
    EXPECT_EQ(AppRules().size(), 1u);
    EXPECT_EQ(AppRules()[0].access, ACCESS_PASS);
    EXPECT_TRUE(list.rules.empty());
    EXPECT_EQ(RuleActive(), nullptr);
    // No rule was made, so the number stays -1, but the result and the open state still have to
    // arrive because the filter side waits on a taken slot.
    EXPECT_EQ(Slot(index)->ruleNumber, -1);
    EXPECT_EQ(Slot(index)->result, RESULT_BLOCK);
    EXPECT_EQ(Slot(index)->state, SESSION_OPEN);
}

TEST_F(AclAppQueryTest, AnUnansweredQueryGivesUpWithTheTimeOutResult) {
    // Set before the query opens. The limit counts polls of the slot, and two keep the wait short
    // while leaving time to see the taken state.
    CAclAppQuery::SetPollLimit(2);
    const int index = FillTaken(AppRequest(kMail));
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Slot(index)->state, SESSION_APP_TAKEN) << "waits while the slot holds the request";
    ASSERT_TRUE(WaitForClosed(window));
    EXPECT_EQ(Slot(index)->result, RESULT_TIMEOUT);
    EXPECT_EQ(Slot(index)->state, SESSION_OPEN);
    EXPECT_TRUE(AppRules().empty());
    EXPECT_EQ(RuleActive(), nullptr);
}

TEST_F(AclAppQueryTest, AnAnswerAfterTheTimeOutChangesNothing) {
    // With a limit of 0 the query gives up almost at once, and the test acts as soon as the slot
    // shows it, when the window may still be on its way out.
    CAclAppQuery::SetPollLimit(0);
    const int index = FillTaken(AppRequest(kMail));
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Slot(index)->result == RESULT_TIMEOUT; }, kWindowDeadlineMs));
    // The window may already be gone here, so a click is tried just when there is something to
    // click.
    if (IsWindow(window)) Click(window, IDC_PASS);
    ASSERT_TRUE(WaitForClosed(window));
    EXPECT_EQ(Slot(index)->result, RESULT_TIMEOUT);
    EXPECT_TRUE(AppRules().empty());
}

// The filter side gives the slot to another request while the query waits, or after the
// user answered and before the answer was delivered: the other request's slot stays as
// the filter side wrote it.
TEST_F(AclAppQueryTest, ASlotReusedForAnotherRequestIsLeftAlone) {
    // rulesAdded differs because the user's answer concerns the program, not the slot: given
    // before the slot moved on, it still becomes a rule, but none of it may reach the slot.
    struct Case {
        const char* name;
        bool answerFirst;
        size_t rulesAdded;
    } cases[] = {{"while waiting", false, 0}, {"after the answer", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.Clear();
        const std::string path = std::string("C:\\Apps\\") + c.name + ".exe";
        const int index = FillTaken(AppRequest(path));
        HWND window = OpenQuery(index);
        ASSERT_NE(window, nullptr);
        if (c.answerFirst) Click(window, IDC_PASS);
        // Another request in the same slot, with a rule of its own.
        volatile standin::SessionSlot* slot = memory.Slot(index);
        // The identity tells one request from another. The state is again that of a fresh query,
        // and 9 and 0xEE serve as marks that would change if the old query wrote its number or
        // result here.
        slot->identity += 1000;
        slot->ruleNumber = 9;
        slot->result = 0xEE;
        slot->state = standin::kStateAppQuery;
        ASSERT_TRUE(WaitForClosed(window));
        EXPECT_EQ(slot->result, 0xEE);
        EXPECT_EQ(slot->state, standin::kStateAppQuery);
        EXPECT_EQ(slot->ruleNumber, 9);
        EXPECT_EQ(RuleActive(), nullptr);
        EXPECT_EQ(list.rules.size(), c.rulesAdded) << "the user's answer still makes the program's rule";
        slot->inUse = 0;
    }
}

// Under a flood the rise takes many ticks: a query checks its slot on every one and goes
// as soon as the slot holds another request, before it has risen into view.
TEST_F(AclAppQueryTest, AQueryWhoseSlotIsReusedWhileItRisesGoesBeforeItHasRisen) {
    const int index = FillTaken(AppRequest(kMail));
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    volatile standin::SessionSlot* slot = GiveToAnotherRequest(index, standin::kStateAppQuery);
    // Screen y grows downwards, so a highest top still greater than this limit means the window
    // climbed less than 20 pixels above the line BottomGap leaves at the foot of the screen.
    EXPECT_GT(HighestShownTopUntilClosed(window), GetSystemMetrics(SM_CYSCREEN) - CCornerWindow::BottomGap - 20)
        << "it went before it rose into view";
    EXPECT_EQ(slot->result, 0xEE);
    EXPECT_EQ(slot->state, standin::kStateAppQuery);
    slot->inUse = 0;
}

TEST_F(AclAppQueryTest, TheQuestionAndTheConnectionAsShown) {
    const std::string out = "Mail Client is trying to access the internet. Do you want to allow it?";
    const std::string listen =
        "Mail Client is trying to initialize a listen port to be ready for accepting a connection from the "
        "internet. Do you want to allow it?";
    // siteLabel and siteText depend on whether the request names a site: a name is shown under
    // Remote Site, an empty one falls back to the address under Remote Ip. Direction 9 is a value
    // outside the known ones and gets the outgoing question.
    struct Case {
        const char* name;
        BYTE direction;
        LONG ruleNumber;
        const char* site;
        std::string question;
        const char* siteLabel;
        const char* siteText;
    } cases[] = {
        {"in", 0, -1, "mail.example.com",
         "Mail Client is trying to accept a connection from the internet. Do you want to allow it?", "Remote Site:",
         "mail.example.com"},
        {"out by address", 1, -1, "", out, "Remote Ip:", "10.1.2.3"},
        {"in and out", 2, -1, "", "", "Remote Ip:", "10.1.2.3"},
        {"broadcast", 3, -1, "", "Mail Client is trying to broadcast. Do you want to allow it?", "Remote Ip:",
         "10.1.2.3"},
        {"listen", 4, -1, "", listen, "Remote Ip:", "10.1.2.3"},
        {"unknown direction", 9, -1, "", out, "Remote Ip:", "10.1.2.3"},
        {"repeat of an outgoing connection", 1, 1, "", listen, "Remote Ip:", "10.1.2.3"},
    };
    const QueryAppFace& face = DefaultSkin().Face.Query_AppDlg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin::SessionRequest request = AppRequest(kMail);
        request.direction = c.direction;
        request.ruleNumber = c.ruleNumber;
        request.remoteSite = c.site;
        const int index = FillTaken(request);
        HWND window = OpenQuery(index);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Text(window, IDC_PRODUCT), c.question);
        // New or repeat follows the request's rule number and not the store. Blocking in the first
        // case already stores a rule for this path, yet the next case, again with -1, must still
        // say New Application.
        EXPECT_EQ(Text(window, IDC_GROUP_INFO), c.ruleNumber == -1 ? "New Application" : "Repeat Application");
        EXPECT_EQ(Text(window, IDC_LABEL_LOCAL_PORT), "Local Port:");
        EXPECT_EQ(Text(window, IDC_LOCAL_PORT), "1030");
        EXPECT_EQ(Text(window, IDC_LABEL_REMOTE_SITE), c.siteLabel);
        EXPECT_EQ(Text(window, IDC_REMOTE_SITE), c.siteText);
        EXPECT_EQ(Text(window, IDC_LABEL_REMOTE_PORT), "Remote Port:");
        EXPECT_EQ(Text(window, IDC_REMOTE_PORT), "25");
        EXPECT_EQ(Text(window, IDC_LABEL_NET_LOCK), "Pass Net Lock");
        EXPECT_FALSE(Shown(window, IDC_PROGRAM_ICON));
        // Listening has no remote side yet, so the four remote controls are hidden and the local
        // port moves into the place of the remote one. The button's place depends on the rule
        // number instead, as a repeat has its own layout.
        const bool listening = c.direction == DIRECTION_LISTEN;
        for (int id : {IDC_LABEL_REMOTE_SITE, IDC_REMOTE_SITE, IDC_LABEL_REMOTE_PORT, IDC_REMOTE_PORT})
            EXPECT_EQ(Shown(window, id), !listening) << id;
        EXPECT_EQ(ControlRect(window, IDC_LOCAL_PORT), CRect(listening ? face.RemotePort_V : face.LocalPort_V));
        EXPECT_EQ(ControlRect(window, IDC_LABEL_LOCAL_PORT), CRect(listening ? face.RemotePort : face.LocalPort));
        EXPECT_EQ(ControlRect(window, IDC_PASS), CRect(c.ruleNumber == -1 ? face.But_Pass_New : face.But_Pass_Repeat));
        Click(window, IDC_BLOCK);
        ASSERT_TRUE(WaitForClosed(window));
        memory.Slot(index)->inUse = 0;
    }
}

TEST_F(AclAppQueryTest, TextsThatFillTheirWholeFieldAreReadWithinIt) {
    // The last slot ends where the memory ends: a text without its terminator there must
    // not be read beyond the slot.
    volatile standin::SessionSlot* slot = memory.Slot(standin::kSessionSlotCount - 1);
    slot->identity = 77;
    slot->ruleNumber = -1;
    slot->direction = DIRECTION_OUT;
    // Both fields are filled to the last byte, so a copy that looked for a terminator would run on
    // into whatever follows.
    memset(const_cast<char*>(slot->appPath), 'p', sizeof slot->appPath);
    memset(const_cast<char*>(slot->remoteSite), 's', sizeof slot->remoteSite);
    slot->state = SESSION_APP_TAKEN;
    slot->inUse = 1;
    HWND window = OpenQuery(standin::kSessionSlotCount - 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, IDC_REMOTE_SITE), std::string(260, 's'));
    Click(window, IDC_PASS);
    ASSERT_TRUE(WaitForClosed(window));
    ASSERT_EQ(AppRules().size(), 1u);
    // The rule's path needs one byte for its terminator, so of the 260 characters 259 remain,
    // while the site text is shown whole.
    EXPECT_EQ(std::string(AppRules()[0].path), std::string(259, 'p')) << "the path is kept to 259 characters";
}

TEST_F(AclAppQueryTest, TheQueryRisesWithTheSkinsSizeAndEnterAnswersPass) {
    const QueryAppFace& face = DefaultSkin().Face.Query_AppDlg;
    const int index = FillTaken(AppRequest(kMail));
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil(
        [&] {
            CRect rect;
            GetWindowRect(window, &rect);
            return rect.bottom == GetSystemMetrics(SM_CYSCREEN) - 34 && rect.Height() == CRect(face.Dlg_New).Height();
        },
        kWindowDeadlineMs));
    CRect rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN) - 1);
    EXPECT_EQ(rect.Width(), CRect(face.Dlg_New).Width());
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // DM_GETDEFID returns the default button's id in the low word and a flag in the high one;
    // Enter presses that button.
    EXPECT_EQ(LOWORD(SendMessageA(window, DM_GETDEFID, 0, 0)), IDC_PASS);
    EXPECT_EQ(Slot(index)->state, SESSION_APP_TAKEN);
    Click(window, IDC_PASS);
    ASSERT_TRUE(WaitForClosed(window));
    EXPECT_EQ(Slot(index)->result, RESULT_PASS);
}

}  // namespace
