// ScenarioPlayer.exe against memories that this test makes and serves as the program.
#include "FilterSide.h"
#include "ProgramSide.h"
#include "TestPrograms.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace standin;

const DWORD kProgramView = 0x30000000;

// The player's exit code for the scenario text, or -1 when it cannot run.
int Play(const std::string& scenario)
{
    // Lives until the player has ended, so the scenario file is there while it is read.
    CTestFolder folder;
    const std::string file = folder.File("scenario.txt");
    if (!WriteFileText(file, scenario))
        return -1;
    // Quoted, because the folder's path may contain spaces and would otherwise reach the player as
    // several arguments.
    return RunFromProgramFolder("ScenarioPlayer.exe", "\"" + file + "\"");
}

class ScenarioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateEmptyMemories(&session, &popup));
        ASSERT_TRUE(rules.Create(kRuleMemoryName, 4096));
        RuleHeader* header = reinterpret_cast<RuleHeader*>(rules.Data());
        // The one rule lies directly behind the header. The list head names it by its address in
        // the program's view, not by its address here.
        AppRule* rule = reinterpret_cast<AppRule*>(rules.Data() + sizeof(RuleHeader));
        rule->number = 1;
        strcpy(rule->path, "C:\\Apps\\Mail Client.exe");
        rule->access = 1;
        rule->passLock = 1;
        header->lists[ListHeadIndex(6)] = {kProgramView + DWORD(sizeof(RuleHeader)), 1};
    }

    SessionMemory session;
    PopupMemory popup;
    SharedView rules;
};

// The answers fit what the test's ProgramSide gives: result 1 is written once as "block" and once
// as 1. The last step spells the rule's path in lower case, so the lookup must ignore case.
const char kFullScenario[] =
    "# a blocked query, its connection, and a stopped pop-up\n"
    "timeout 5000\n"
    "pause 10\n"
    "session mail path=\"C:\\Apps\\Mail Client.exe\" direction=out protocol=smtp remote=10.1.2.3 rport=25 lport=1030\n"
    "expect-answer mail block\n"
    "expect-state mail open\n"
    "bytes mail 100 200\n"
    "close mail block\n"
    "expect-freed mail\n"
    "session web state=site site=www.example.org remote=10.0.0.8 rport=80\n"
    "expect-answer web 1\n"
    "popup-program C:\\Apps\\browser.exe\n"
    "popup ad www.example.org http://ads.example.org/pop\n"
    "expect-popup ad stop\n"
    "expect-rule \"c:\\apps\\mail client.exe\" block lock\n";

TEST_F(ScenarioPlayerTest, PlaysAScenarioAgainstTheProgram)
{
    ProgramSide program(&session, &popup, 1, kPopupStop);
    EXPECT_EQ(Play(kFullScenario), 0);
    // The mail slot was freed, so the site query took the same slot.
    EXPECT_EQ(CopyText(session.Slot(0)->remoteSite, kTextSize), "www.example.org");
    EXPECT_EQ(session.Slot(0)->remoteAddress, 0x0A000008u);
    EXPECT_EQ(session.Slot(0)->state, kStateOpen);
    // Slot 1 was never needed, which confirms that the two queries used slot 0 in turn.
    EXPECT_EQ(session.Slot(1)->inUse, 0u);
    EXPECT_STREQ(popup.Header()->reportingProgram, "C:\\Apps\\browser.exe");
}

TEST_F(ScenarioPlayerTest, ExitCodeTellsWhatWentWrong)
{
    // The player tells failures apart by exit code: 1 when an expectation is not met, 2 when a
    // step cannot be understood or names an unknown slot. The short timeouts bound the cases that
    // wait for something that does not come.
    struct Case { const char* what; const char* scenario; int exitCode; };
    const Case cases[] = {
        {"answer differs", "session a\nexpect-answer a pass\n", 1},
        {"rule access differs", "timeout 100\nexpect-rule \"C:\\Apps\\Mail Client.exe\" pass\n", 1},
        {"net-lock byte differs", "timeout 100\nexpect-rule \"C:\\Apps\\Mail Client.exe\" block nolock\n", 1},
        {"popup answer differs", "popup p s u\nexpect-popup p allow\n", 1},
        {"unknown step", "sesion a\n", 2},
        {"unknown slot name", "close nobody\n", 2},
        {"quote not closed", "session a path=\"C:\\x\n", 2},
        {"bad field", "session a port=1\n", 2},
        {"bad address", "session a remote=10.0.0.256\n", 2},
        {"port too large", "session a rport=65536\n", 2},
        {"too many words", "close a block 1\n", 2},
        {"bad close result", "session a state=open\nclose a soon\n", 2},
        {"bad timeout", "timeout soon\n", 2},
        {"bad pause", "pause -5\n", 2},
        {"bad renewal state", "session a\nrenew a later\n", 2},
        {"never seen", "timeout 100\nsession a state=open\nexpect-seen a\n", 1},
    };
    // One program side serves all cases, and the memories are not emptied between them, so slots
    // of earlier cases may still be in use.
    ProgramSide program(&session, &popup, 1, kPopupStop);
    for (const Case& c : cases)
        EXPECT_EQ(Play(c.scenario), c.exitCode) << c.what;
}

TEST_F(ScenarioPlayerTest, UnansweredQueryEndsAtTheDeadline)
{
    // No ProgramSide runs, so the player gives up after 200 ms with exit code 1. The slot keeps
    // the state that a session step without state= starts in.
    EXPECT_EQ(Play("timeout 200\nsession a\nexpect-answer a block\n"), 1);
    EXPECT_EQ(session.Slot(0)->state, kStateAppQuery);
}

// Uses no fixture, so this test makes neither memory and the steps that need one end with 3. A
// scenario of comments alone needs none and succeeds.
TEST(ScenarioPlayerNoMemory, StepsNeedingAMissingMemoryFail)
{
    EXPECT_EQ(Play("session a\n"), 3);
    EXPECT_EQ(Play("popup p s u\n"), 3);
    EXPECT_EQ(Play("# nothing to play\n"), 0);
}

} // namespace
