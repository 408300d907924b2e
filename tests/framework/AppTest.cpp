#include "framework/Framework.h"

#include "TestDialogs.h"
#include "TestPump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts how often each stage of the life cycle is entered and returns what the test has set, so a
// test can make initialisation fail or choose the exit code.
class ScriptedApp : public CWinApp {
public:
    bool initResult = true;
    int exitCode = 0;
    int inits = 0, runs = 0, exits = 0;
    CWnd mainWindow;

    BOOL InitInstance() override {
        ++inits;
        if (!initResult) return FALSE;
        if (!mainWindow.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) return FALSE;
        m_pMainWnd = &mainWindow;
        // Posted and not sent, so the window still exists when InitInstance returns and the close
        // is handled once Run pumps messages.
        mainWindow.PostMessage(WM_CLOSE);  // the default close destroys it
        return TRUE;
    }
    int Run() override {
        ++runs;
        return CWinApp::Run();
    }
    int ExitInstance() override {
        ++exits;
        CWinApp::ExitInstance();
        // The base class's result is dropped, so the number AfxWinMain returns can be traced to
        // this object.
        return exitCode;
    }
};

TEST(AppLifecycle, FailedInitSkipsRunButStillExits) {
    ScriptedApp app;
    app.initResult = false;
    app.exitCode = 5;
    EXPECT_EQ(5, AfxWinMain(GetModuleHandleA(nullptr), const_cast<LPSTR>(""), SW_SHOW));
    EXPECT_EQ(1, app.inits);
    EXPECT_EQ(0, app.runs);
    EXPECT_EQ(1, app.exits);
}

// Follows the whole chain: the posted close destroys the main window, its destruction ends the
// message loop, and ExitInstance supplies the 9. The application must also have let go of the
// destroyed window.
TEST(AppLifecycle, DestroyingMainWindowEndsRun) {
    ScriptedApp app;
    app.exitCode = 9;
    EXPECT_EQ(9, AfxWinMain(GetModuleHandleA(nullptr), const_cast<LPSTR>("-x"), SW_SHOW));
    EXPECT_EQ(1, app.runs);
    EXPECT_EQ(1, app.exits);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_STREQ("-x", app.m_lpCmdLine);
}

TEST(AppLifecycle, RunWithoutMainWindowEnds) {
    class WindowlessApp : public CWinApp {
    public:
        BOOL InitInstance() override { return TRUE; }
        int ExitInstance() override {
            CWinApp::ExitInstance();
            return 4;
        }
    } app;
    EXPECT_EQ(4, AfxWinMain(GetModuleHandleA(nullptr), const_cast<LPSTR>(""), SW_SHOW));
}

TEST(AppCommandLine, SplashFlagFollowsEmbeddingAndAutomation) {
    struct Case {
        const char* line;
        BOOL showSplash;
    };
    // The flag counts only as a whole word after '-' or '/', in either letter case, at any
    // position and also in quotes. "Embedding" without a switch sign and "-Embeddingx" leave the
    // splash on.
    const Case cases[] = {
        {"", TRUE},           {"-install", TRUE},          {"Embedding", TRUE},
        {"-Embedding", FALSE}, {"/automation", FALSE},      {"file.txt /Automation", FALSE},
        {"-Embeddingx", TRUE}, {"\"-Embedding\"", FALSE},
    };
    CWinApp app;
    for (const Case& c : cases) {
        app.m_lpCmdLine = const_cast<LPSTR>(c.line);
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(c.showSplash, info.m_bShowSplash) << c.line;
    }
}

TEST(AppMessages, PreTranslateChainOffersMessageToParents) {
    class Catching : public CWnd {
    public:
        UINT seen = 0;
        BOOL PreTranslateMessage(MSG* msg) override {
            seen = msg->message;
            return msg->message == WM_KEYDOWN;
        }
    } parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "c", WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 5));
    // The message is addressed to the child, which does not handle it, so the parent can see it
    // only if the chain climbs upwards.
    MSG msg = {child.m_hWnd, WM_KEYDOWN, VK_SPACE, 0, 0, {0, 0}};
    EXPECT_TRUE(AfxPreTranslateMessage(&msg));
    EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), parent.seen);
    // The parent declines this message, so the chain runs to its end and reports it as not
    // translated.
    msg.message = WM_KEYUP;
    EXPECT_FALSE(AfxPreTranslateMessage(&msg));
}

// Records in one list, in order, which window of a chain was offered a message; the
// window named as the taker consumes it.
struct PreTranslateLog {
    std::vector<CWnd*> offered;
    CWnd* taker = nullptr;
    bool cancelled = false;
};

template <class Base>
class Offered : public Base {
public:
    using Base::Base;
    PreTranslateLog* log = nullptr;
    BOOL PreTranslateMessage(MSG*) override {
        log->offered.push_back(this);
        return log->taker == this;
    }
};

class OfferedDialog : public Offered<CDialog> {
public:
    void OnCancel() override { log->cancelled = true; }
};

TEST(AppMessages, EachWindowOfTheChainIsOfferedTheMessageOnceInnerFirstThenTheDialogHasItsKeys) {
    PreTranslateLog log;
    OfferedDialog dialog;
    Offered<CWnd> panel, button;
    dialog.log = panel.log = button.log = &log;
    ASSERT_TRUE(dialog.Create(IDD_TEST_MODELESS));
    ASSERT_TRUE(panel.Create(nullptr, "panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &dialog, 7));
    ASSERT_TRUE(button.Create(nullptr, "button", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &panel, 8));

    struct Case {
        CWnd* taker;
        std::vector<CWnd*> offered;
        bool cancelled;  // Esc reached the dialog as its Cancel
    };
    const Case cases[] = {
        {nullptr, {&button, &panel, &dialog}, true},
        {&panel, {&button, &panel}, false},
        {&button, {&button}, false},
    };
    for (const Case& c : cases) {
        log = PreTranslateLog{{}, c.taker, false};
        MSG msg = {button.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
        EXPECT_TRUE(AfxPreTranslateMessage(&msg));
        EXPECT_EQ(c.offered, log.offered) << log.offered.size();
        EXPECT_EQ(c.cancelled, log.cancelled) << log.offered.size();
    }
    button.DestroyWindow();
    panel.DestroyWindow();
    dialog.DestroyWindow();
}

TEST(AppNames, TitleAndStringTable) {
    EXPECT_STREQ("framework_window_test", AfxGetAppName());
    CString text;
    EXPECT_TRUE(text.LoadString(IDS_TEST_TEXT));
    EXPECT_STREQ("Text from the string table", text);
    // A style without an icon gets one that suits its buttons; an icon the caller chose is kept.
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION), AfxMessageBoxStyle(MB_OK));
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), AfxMessageBoxStyle(MB_YESNO));
    EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONSTOP), AfxMessageBoxStyle(MB_OK | MB_ICONSTOP));
}

}  // namespace

namespace {

// The hook is a plain function without a context argument, so its record has to be global.
std::vector<CString> g_played;

BOOL RecordSound(LPCSTR path) {
    g_played.push_back(path);
    return TRUE;
}

TEST(AppSound, HookSeesEveryPlayAndTheLogNamesThem) {
    const AFX_SOUNDHOOK before = AfxSetSoundHook(RecordSound);
    EXPECT_EQ(nullptr, before);
    char folder[MAX_PATH];
    GetTempPathA(sizeof(folder), folder);
    const CString log = CString(folder) + "framework_sound_test.log";
    // A log left by an earlier run would spoil the exact comparison of its text below.
    DeleteFileA(log);
    SetEnvironmentVariableA("TESSARINE_SOUND_LOG", log);
    EXPECT_TRUE(AfxPlaySound("C:\\sounds\\msg.wav"));
    EXPECT_TRUE(AfxPlaySound("popup.wav"));
    // A null value removes the variable, so sounds played later in this process are not logged to
    // this file.
    SetEnvironmentVariableA("TESSARINE_SOUND_LOG", nullptr);
    EXPECT_EQ(RecordSound, AfxSetSoundHook(nullptr));
    ASSERT_EQ(2u, g_played.size());
    EXPECT_STREQ("C:\\sounds\\msg.wav", g_played[0]);

    CFile file(log, CFile::modeRead);
    ASSERT_TRUE(file.IsOpen());
    char text[64] = {};
    // Reading one byte less than the zeroed buffer holds keeps a NUL at the end for the text
    // comparison.
    file.Read(text, sizeof(text) - 1);
    file.Close();
    EXPECT_STREQ("C:\\sounds\\msg.wav\r\npopup.wav\r\n", text);
    DeleteFileA(log);
}

TEST(AppCursor, WaitCursorLastsForItsScope) {
    HCURSOR arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    SetCursor(arrow);
    {
        CWaitCursor wait;
        EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)), GetCursor());
        // Something else changes the cursor during the wait; Restore must bring the wait cursor
        // back, and the end of the scope the arrow.
        SetCursor(arrow);
        wait.Restore();
        EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)), GetCursor());
    }
    EXPECT_EQ(arrow, GetCursor());
}

}  // namespace
