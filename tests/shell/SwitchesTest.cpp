// The work-mode, stealth and pop-up stopper switches over real stores and a stand-in
// filter library: which places each switch changes, and what a failure leaves.
#include "shell/FirewallSwitches.h"

#include "engine/AclFile.h"
#include "engine/AclPopupFile.h"
#include "engine/PacketMonitor.h"

#include "ShellTestSupport.h"
#include "../support/WholeFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Joins real rule, pop-up and skin files in one folder with driver and pop-up memory that are
// plain members, so a test can compare what a switch left in each place.
class SwitchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp().Reset();
        ResetFilter();
        // The entry point goes in before the rules are loaded, and the record is cleared after all
        // stores are open. Tests that count calls or index into them therefore start from zero.
        m_rules.SetQyIoControl(TestQyIoControl);
        ASSERT_EQ(ACL_OK, m_rules.LoadFrom(m_folder.Path().c_str()));
        ASSERT_EQ(POPUPACL_DONE, m_popups.Open(m_folder.File("aclpus.dat").c_str()));
        LoadTestSkin(m_skin, m_folder);
        FilterCalls().clear();
        m_popupMemory.filterOn = 1;
    }

    // The targets point at the fixture's own members, so the switches may not outlive it.
    // m_switches is declared after them and is destroyed first.
    SwitchTargets Targets(QyIoControlProc entry = TestQyIoControl) {
        SwitchTargets targets;
        targets.qyIoControl = entry;
        targets.sharedState = &m_shared;
        targets.rules = &m_rules;
        targets.popupFile = &m_popups;
        targets.popupMemory = [this] { return &m_popupMemory; };
        targets.skin = &m_skin;
        return targets;
    }

    // Switches that record the tray icons and the warnings they ask for.
    CFirewallSwitches& Switches(QyIoControlProc entry = TestQyIoControl) {
        // Each call replaces the previous object, so a reference from an earlier call must not be
        // used again. The new switches begin in ModeUnset, while the stores, m_icons and
        // m_warnings carry over.
        m_switches.reset(new CFirewallSwitches(Targets(entry)));
        m_switches->ShowModeIcon = [this](BYTE mode) { m_icons.push_back(mode); };
        m_switches->ShowStealthWarning = [this] { ++m_warnings; };
        return *m_switches;
    }

    int ModeCalls() const {
        int count = 0;
        for (const FilterCall& call : FilterCalls()) count += call.code == QYIO_SET_WORK_MODE;
        return count;
    }
    // Byte 83 of the rule file holds the work mode. It is read from disk each time, so a change
    // made only to the loaded header does not show here.
    BYTE StoredMode() const { return ReadFileBytes(m_folder.File("QYACL.cfg"))[83]; }

    CTestFolder m_folder;
    CAclFile m_rules;
    CAclPopupFile m_popups;
    CSkinData m_skin;
    DriverSharedState m_shared{0, 1};
    PopupMemoryHeader m_popupMemory{};
    std::unique_ptr<CFirewallSwitches> m_switches;
    std::vector<BYTE> m_icons;
    int m_warnings = 0;
};

// A rule store whose memory could not be made has no header: a net-lock switch used to
// write the mode into the file and then into the missing header.
TEST_F(SwitchesTest, NetLockOverARuleStoreWithoutItsMemoryWritesOnlyTheFile) {
    CTestFolder folder;
    folder.Write("QYACL.cfg", "short");
    CAclFile unloaded;
    unloaded.SetQyIoControl(TestQyIoControl);
    ASSERT_NE(ACL_OK, unloaded.LoadFrom(folder.Path().c_str()));
    ASSERT_FALSE(unloaded.IsLoaded());
    SwitchTargets targets = Targets();
    targets.rules = &unloaded;
    CFirewallSwitches switches(targets);
    switches.StartWorkMode();
    switches.ToggleNetLock();
    switches.ToggleNetLock();
    EXPECT_EQ(CFirewallSwitches::ModeNetLock, switches.GetWorkMode());
    EXPECT_EQ(2, m_shared.workMode);
    EXPECT_EQ(2, ReadFileBytes(folder.File("QYACL.cfg"))[83]);
    EXPECT_TRUE(TestApp().boxes.empty());
}

TEST_F(SwitchesTest, StartUpRestoresTheStoredModeWithoutWritingItAndNetLockWritesEachSwitch) {
    // A switch of mode makes two library calls, so start-up and two toggles make six. Call number
    // 2, counting from 0, is the first one of the first toggle and must carry net lock. The lock
    // button's state runs against the lock: 0 when locked, 1 when normal.
    CFirewallSwitches& switches = Switches();
    switches.StartWorkMode();
    EXPECT_EQ(CFirewallSwitches::ModeNormal, switches.GetWorkMode());
    EXPECT_EQ(2, ModeCalls()) << "the library is told twice";
    EXPECT_EQ(1, m_shared.workMode);
    EXPECT_EQ(std::vector<BYTE>{1}, m_icons);

    switches.ToggleNetLock();
    EXPECT_EQ(CFirewallSwitches::ModeNetLock, switches.GetWorkMode());
    EXPECT_EQ(2, m_shared.workMode);
    EXPECT_EQ(2, StoredMode());
    EXPECT_EQ(2, m_rules.GetHeader()->workMode);
    EXPECT_EQ(0, CFirewallSwitches::LockButtonState(switches.GetWorkMode()));

    switches.ToggleNetLock();
    EXPECT_EQ(1, m_shared.workMode);
    EXPECT_EQ(1, StoredMode());
    EXPECT_EQ(1, CFirewallSwitches::LockButtonState(switches.GetWorkMode()));
    EXPECT_EQ((std::vector<BYTE>{1, 2, 1}), m_icons);
    EXPECT_EQ(6, ModeCalls());
    EXPECT_EQ(CFirewallSwitches::ModeNetLock, FilterCalls()[2].byte0);
    EXPECT_TRUE(TestApp().boxes.empty());
}

TEST_F(SwitchesTest, ModeSwitchFailuresSayWhatWasNotDone) {
    // Without an entry point no switch can take place: the mode stays unset and the single message
    // names the library.
    EXPECT_EQ(CFirewallSwitches::ModeUnset, Switches(nullptr).GetWorkMode());
    m_switches->SetWorkMode(CFirewallSwitches::ModeNetLock);
    EXPECT_EQ(CFirewallSwitches::ModeUnset, m_switches->GetWorkMode());
    EXPECT_EQ(std::vector<std::string>{"There is not this function in the Vantok.dll."}, TestApp().boxes);

    // The first call decides whether the switch happens. If it fails, the mode stays normal in the
    // object, the driver's memory and the file. If only the second fails, net lock is already in
    // all three and just the message tells of it.
    struct Case {
        const char* name;
        int failingCall;  // of the two the switch makes
        BYTE modeAfter;
        const char* message;
    } cases[] = {
        {"first call fails", 1, CFirewallSwitches::ModeNormal, "Fail to save work model to file."},
        {"second call fails", 2, CFirewallSwitches::ModeNetLock, "Fail to save file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases work on the same rule file, so the one that ends in net lock comes last;
        // placed first, it would leave 2 in byte 83 for the other.
        CFirewallSwitches& switches = Switches();
        switches.StartWorkMode();
        TestApp().Reset();
        // Planned only after StartWorkMode, whose own two calls would otherwise use up the count.
        FailFilterCall(QYIO_SET_WORK_MODE, c.failingCall);
        switches.ToggleNetLock();
        EXPECT_EQ(c.modeAfter, switches.GetWorkMode());
        EXPECT_EQ(c.modeAfter, m_shared.workMode);
        EXPECT_EQ(c.modeAfter, StoredMode());
        EXPECT_EQ(std::vector<std::string>{c.message}, TestApp().boxes);
    }
}

// Only modes 1 and 2 mean anything to the driver: a failed start-up switch used to hand
// it 255.
TEST_F(SwitchesTest, AFailedStartUpSwitchLeavesTheDriverInANamedModeAndTheNextSwitchIsNotWritten) {
    const BYTE locked = CFirewallSwitches::ModeNetLock;
    // The header was loaded in SetUp, so net lock is put both in the file and in the loaded copy
    // to make them agree before start-up.
    ASSERT_EQ(1, m_rules.WriteHeaderBytes(83, &locked, 1));
    m_rules.GetHeader()->workMode = locked;
    FailFilterCall(QYIO_SET_WORK_MODE, 1);
    CFirewallSwitches& switches = Switches();
    switches.StartWorkMode();
    EXPECT_EQ(CFirewallSwitches::ModeUnset, switches.GetWorkMode());
    EXPECT_EQ(1, m_shared.workMode);
    // An unset mode has no picture of its own, so the button is told to stay as it is, and no tray
    // icon is asked for.
    EXPECT_EQ(CFirewallSwitches::KeepButton, CFirewallSwitches::LockButtonState(switches.GetWorkMode()));
    EXPECT_TRUE(m_icons.empty());

    // From the unset mode the toggle goes to normal, not to net lock. The file keeps its 2, so
    // what is stored and what is running differ after this switch.
    switches.ToggleNetLock();
    EXPECT_EQ(CFirewallSwitches::ModeNormal, switches.GetWorkMode());
    EXPECT_EQ(1, m_shared.workMode);
    EXPECT_EQ(locked, StoredMode()) << "the first switch to get through is not written";
}

TEST_F(SwitchesTest, AModeTheRuleFileCannotTakeStaysForThisRunOnly) {
    CFirewallSwitches& switches = Switches();
    switches.StartWorkMode();
    // With the file gone after loading, both library calls still succeed and only the write fails.
    // The message is the same as for a failed first call, but here the mode has changed in the
    // object and in the driver's memory, while the loaded header keeps 1.
    ASSERT_TRUE(DeleteFileA(m_folder.File("QYACL.cfg").c_str()));
    switches.ToggleNetLock();
    EXPECT_EQ(std::vector<std::string>{"Fail to save work model to file."}, TestApp().boxes);
    EXPECT_EQ(CFirewallSwitches::ModeNetLock, switches.GetWorkMode());
    EXPECT_EQ(2, m_shared.workMode);
    EXPECT_EQ(1, m_rules.GetHeader()->workMode) << "the next start uses the old mode";
}

TEST_F(SwitchesTest, StealthWarnsOnlyWhenTurnedOnWithTheWarningEnabledAndSavesTheWord) {
    // Any word other than 0 counts as on, so 7 turns to 0 and not to another odd bit pattern. A
    // warning needs both a change from off to on and the enabled flag, which only the first case
    // has.
    struct Case {
        WORD before;
        int warningEnabled;
        WORD after;
        int warnings;
    } cases[] = {{0, 1, 1, 1}, {0, 0, 1, 0}, {1, 1, 0, 0}, {7, 1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " warning " << c.warningEnabled);
        m_warnings = 0;
        m_shared.hideComputer = c.before;
        m_skin.Face.MainDlg.bShowWarnDialog = c.warningEnabled;
        // The returned word, the driver's memory and the skin file must all agree. The button
        // shows the opposite: 0 while stealth is on.
        EXPECT_EQ(c.after, Switches().ToggleStealth());
        EXPECT_EQ(c.after, m_shared.hideComputer);
        EXPECT_EQ(c.warnings, m_warnings);
        EXPECT_EQ(c.after, m_skin.ReadInt("MainDlg", "HideComputer"));
        EXPECT_EQ(c.after ? 0 : 1, CFirewallSwitches::StealthButtonState(m_shared.hideComputer));
    }
}

TEST_F(SwitchesTest, PopupStopperFlipsTheFilterNibbleInFileAndMemoryAndKeepsTheDefaultAnswer) {
    // A default answer other than 0 makes a lost low nibble visible. Byte 356 keeps the filter
    // flag in its high nibble and the answer in its low one, so it goes from 0x12 to 0x02 and
    // back, while the word in memory goes 1, 0, 1.
    m_popups.SetDefaultAction(2);
    CFirewallSwitches& switches = Switches();
    EXPECT_EQ(0, switches.TogglePopupStopper());
    EXPECT_EQ(0x02, ReadFileBytes(m_folder.File("aclpus.dat"))[356]);
    EXPECT_EQ(0u, m_popupMemory.filterOn);
    EXPECT_EQ(1, CFirewallSwitches::PopupButtonState(0));
    EXPECT_EQ(1, switches.TogglePopupStopper());
    EXPECT_EQ(0x12, ReadFileBytes(m_folder.File("aclpus.dat"))[356]);
    EXPECT_EQ(1u, m_popupMemory.filterOn);
    EXPECT_TRUE(TestApp().boxes.empty());
}

// With the store closed the switch used to flip a bit of a buffer never read, show the
// result on the button and in the memory word, and claim success.
TEST_F(SwitchesTest, PopupStopperOverAClosedStoreChangesNothing) {
    m_popups.Close();
    // The answer -1 stands apart from the two real states 0 and 1, so a caller can tell that
    // nothing was switched.
    EXPECT_EQ(-1, Switches().TogglePopupStopper());
    EXPECT_EQ(1u, m_popupMemory.filterOn);
    EXPECT_EQ(std::vector<std::string>{"Fail to read the Pop-Up Stopper settings."}, TestApp().boxes);
}

TEST_F(SwitchesTest, TheRuleMemoryHandleGoesToTheLibraryWhenThereIsOne) {
    Switches().SendRuleMemoryHandle();
    ASSERT_EQ(1u, FilterCalls().size());
    EXPECT_EQ(static_cast<DWORD>(QYIO_SET_RULE_MAPPING), FilterCalls()[0].code);
    // The library takes the handle as a 32-bit argument, so the expected value is narrowed in the
    // same way before comparing. This works in 64-bit programs too, as Windows handles carry only
    // 32 significant bits.
    EXPECT_EQ(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(m_rules.GetMapping())), FilterCalls()[0].arg1);

    // Without an entry point the handle goes nowhere and the user gets a message instead.
    Switches(nullptr).SendRuleMemoryHandle();
    EXPECT_EQ(std::vector<std::string>{"Vantok.dll is not found or denied access."}, TestApp().boxes);
}

}  // namespace
