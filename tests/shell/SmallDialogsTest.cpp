// The tips window, the stealth warning and the About box, over the shipped skin.
#include "shell/AboutDlg.h"
#include "shell/StealthWarnDlg.h"
#include "shell/TipsDlg.h"

#include "resources/TessarineRes.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new folder and skin, while the application object is shared and has to be
// reset. The version text has no [zv.dat] section, which the About test relies on.
class SmallDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp().Reset();
        LoadTestSkin(m_skin, m_folder,
                     "[copyright]\r\nlastmodified=\r\n[mainapp]\r\nmainversion=3\r\nminiversion=1\r\n");
    }
    CTestFolder m_folder;
    CSkinData m_skin;
};

// The index as the next tip leaves it, and the text shown.
TEST_F(SmallDialogsTest, TipsGoRoundFromTheTipAfterTheOneShownLast) {
    // Create itself moves to the next tip: the index goes up by one, and becomes 0 when it passes
    // the last tip. So of seven tips 5 leads to 6, while 6 and 100 both lead to 0. With no tips at
    // all the wrap is skipped, 4 becomes 5 and the text is empty.
    struct Case {
        int count;
        int current;
        int next;
    } cases[] = {{7, 0, 1}, {7, 5, 6}, {7, 6, 0}, {7, 100, 0}, {7, -1, 0}, {1, 0, 0}, {0, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " tips, current " << c.current);
        TipsForDayFace& face = m_skin.Face.TipsForDay;
        face.Count = c.count;
        face.Tips.resize(c.count);
        for (int i = 0; i < c.count; ++i) face.Tips[i].Format("tip %d", i);
        face.Current = c.current;
        CTipsDlg tips(&m_skin);
        ASSERT_TRUE(tips.Create(nullptr));
        EXPECT_FALSE(tips.IsWindowVisible()) << "created hidden";
        EXPECT_EQ(c.next, face.Current);
        // An index outside the list, as in the case without tips, has to show as empty text, so
        // the array is not read there.
        CString shown = c.next < c.count ? face.Tips[c.next] : CString();
        EXPECT_STREQ(shown, tips.m_tip.GetWindowText());
        EXPECT_STREQ("Did you know...", tips.m_question.GetWindowText());
        EXPECT_STREQ("Tip of the Day", tips.GetWindowText());
    }
}

TEST_F(SmallDialogsTest, TipsNextWrapsAndTheStartUpCheckWritesOnlyTheFile) {
    // Create moves 5 on to 6, the last of the seven shipped tips, which leaves the wrap to 0 for
    // the Next button.
    m_skin.Face.TipsForDay.Current = 5;
    CTipsDlg tips(&m_skin);
    ASSERT_TRUE(tips.Create(nullptr));
    EXPECT_EQ(1, tips.m_showAtStartup.GetToggleState());
    Click(tips, IDC_TIPS_NEXT);
    EXPECT_EQ(0, m_skin.Face.TipsForDay.Current);
    EXPECT_STREQ(m_skin.Face.TipsForDay.Tips[0], tips.m_tip.GetWindowText());

    // The click changes the tick and the file at once, but the value in memory stays 1. That is
    // why ReadInt, which goes to the file, and Face give different answers here.
    Click(tips, IDC_TIPS_SHOW);
    EXPECT_EQ(0, tips.m_showAtStartup.GetToggleState());
    EXPECT_EQ(0, m_skin.ReadInt("TipsForDay", "Show"));
    EXPECT_EQ(1, m_skin.Face.TipsForDay.Show) << "read once, at the first paint";
    Click(tips, IDC_TIPS_SHOW);
    EXPECT_EQ(1, m_skin.ReadInt("TipsForDay", "Show"));
}

// The label came after its check, so Alt+T moved to "Next >>" instead.
TEST_F(SmallDialogsTest, TheTipsLabelsMnemonicMovesToItsCheck) {
    CTipsDlg tips(&m_skin);
    ASSERT_TRUE(tips.Create(nullptr));
    tips.ShowWindow(SW_SHOWNA);
    tips.GetDlgItem(IDC_TIPS_NEXT)->SetFocus();
    ::PostMessageA(::GetFocus(), WM_SYSCHAR, 't', 1 << 29);
    PumpQueued();
    EXPECT_EQ(tips.m_showAtStartup.m_hWnd, ::GetFocus());
    tips.ShowWindow(SW_HIDE);
}

TEST_F(SmallDialogsTest, EitherCloseButtonAndEnterOnlyHideTheTips) {
    // IDCANCEL and IDOK are the commands that Esc and Enter turn into in a dialog, so the keys are
    // covered along with the close button.
    for (UINT id : {IDC_TIPS_CLOSE, IDCANCEL, IDOK}) {
        SCOPED_TRACE(id);
        CTipsDlg tips(&m_skin);
        ASSERT_TRUE(tips.Create(nullptr));
        tips.ShowWindow(SW_SHOW);
        Click(tips, id);
        // Handles whatever the click may have posted, so a window destroyed with a delay would be
        // noticed by the checks below.
        PumpQueued();
        EXPECT_TRUE(tips.IsWindow()) << "kept for the next showing";
        EXPECT_FALSE(tips.IsWindowVisible());
        tips.ShowWindow(SW_SHOW);
        EXPECT_TRUE(tips.IsWindowVisible());
    }
}

TEST_F(SmallDialogsTest, TheWarningStoresItsCheckOnlyWhenClosedByItsCloseBox) {
    // All three ways out are taken with the box ticked. Only WM_CLOSE stores it, and as its
    // opposite: ticked "don't show" becomes 0 in bShowWarnDialog. Esc and Enter leave the 1 that
    // was there.
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        int showAfter;
    } cases[] = {{"close box", WM_CLOSE, 0, 0},
                 {"Esc", WM_COMMAND, IDCANCEL, 1},
                 {"Enter", WM_COMMAND, IDOK, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Memory and file are both put back to 1, since the close box case leaves 0 in each for
        // the cases after it.
        m_skin.Face.MainDlg.bShowWarnDialog = 1;
        m_skin.SaveShowWarnDialog(1);
        bool startedUnticked = false;
        CScripted<CStealthWarnDlg> warning(
            [&](CScripted<CStealthWarnDlg>& self) {
                // The box starts empty although the warning is enabled, because its tick means the
                // reverse of the stored value.
                startedUnticked = self.SendDlgItemMessage(IDC_STEALTH_DONT_SHOW, BM_GETCHECK) == BST_UNCHECKED;
                self.SendDlgItemMessage(IDC_STEALTH_DONT_SHOW, BM_SETCHECK, BST_CHECKED);
                self.SendMessage(c.message, c.wParam);
            },
            &m_skin);
        warning.SetShowWarning(m_skin.Face.MainDlg.bShowWarnDialog);
        warning.DoModal();
        // Starts out false, so this also fails when the step never ran.
        EXPECT_TRUE(startedUnticked);
        EXPECT_EQ(c.showAfter, m_skin.Face.MainDlg.bShowWarnDialog);
        EXPECT_EQ(c.showAfter, m_skin.ReadInt("MainDlg", "bShowWarnDialog"));
    }
}

TEST_F(SmallDialogsTest, VersionLinesPadTheMiniVersionAroundAPoint) {
    // The mini version is padded to four digits and split in the middle: 1 becomes 0001 and shows
    // as 00.01, 125 shows as 01.25. Longer numbers keep their first four digits, so 12345 gives
    // 12.34. Empty text counts as 0, and reading a number stops at the first letter, so 12abc is
    // 12.
    struct Case {
        const char* main;
        const char* mini;
        const char* line;
    } cases[] = {{"3", "1", "Version: 3.00.01"},     {"3", "125", "Version: 3.01.25"},
                 {"3", "12345", "Version: 3.12.34"}, {"", "", "Version: 0.00.00"},
                 {"12abc", "0", "Version: 12.00.00"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(c.line, CAboutDlg::FormatVersionLine(c.main, c.mini, nullptr)) << c.mini;
    }
    // A date is passed by pointer: null leaves the brackets out, while an empty date still prints
    // them, as "()".
    const CString date = "05/17/2026";
    EXPECT_STREQ("Version: 2.00.07(05/17/2026)", CAboutDlg::FormatVersionLine("2", "7", &date));
}

TEST_F(SmallDialogsTest, AboutShowsTheVersionsAndEndsByOkCloseAndEscape) {
    // Esc is posted as a key press to the OK button, so it passes through the modal loop's key
    // handling and arrives as IDCANCEL. The other two are sent as commands directly.
    struct Case {
        const char* name;
        std::function<void(CAboutDlg&)> end;
        INT_PTR result;
    } cases[] = {
        {"OK", [](CAboutDlg& about) { Click(about, IDC_ABOUT_OK); }, IDOK},
        {"close", [](CAboutDlg& about) { Click(about, IDCANCEL); }, IDCANCEL},
        {"Esc", [](CAboutDlg& about) { about.m_ok.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled inside the step, because the controls no longer have windows to ask once DoModal
        // has returned.
        CString version, definitions, caption, link;
        DWORD exStyle = 0;
        CScripted<CAboutDlg> about(
            [&](CScripted<CAboutDlg>& self) {
                version = self.m_version.GetWindowText();
                definitions = self.m_spywareVersion.GetWindowText();
                caption = self.GetWindowText();
                link = self.m_webLink.GetURL();
                exStyle = self.GetExStyle();
                // Comes last in the step, as it may end the dialog whose controls are read above.
                c.end(self);
            },
            &m_skin);
        EXPECT_EQ(c.result, about.DoModal());
        EXPECT_STREQ("Version: 3.00.01", version);
        EXPECT_STREQ("Version: 0.00.00()", definitions) << "no [zv.dat] section";
        EXPECT_STREQ("Tessarine -- About Tessarine Personal Firewall", caption);
        EXPECT_STREQ("http://www.tessarine.com/", link);
        EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    }
}

}  // namespace
