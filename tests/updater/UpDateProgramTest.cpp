// The real UpDate.exe in a program folder of its own, against a local HTTP server: the
// walk over the components, the question, the download window, Stop, and what the run
// leaves in "fileversion.ini" and the program folder.
#include "../../framework/Handle.h"
#include "../../updater/CheckDue.h"
#include "../../updater/ProfileFile.h"
#include "../../updater/ReleaseSignature.h"
#include "../support/ScreenShot.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"
#include "ReleasePublisher.h"
#include "TestHttpServer.h"
#include "UpdaterProcess.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>
#include <wininet.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Upper bound for one wait. A run with three or four fetches cut off at the lowered limit of two
// seconds needs six to eight seconds and still fits.
constexpr DWORD kRunTimeoutMs = 30000;
// The two contents differ, so reading Tessarine.exe back shows whether the payload was applied.
constexpr const char* kOldProgram = "old program";
constexpr const char* kNewProgram = "new program, signed";

// Whole days as seconds, 3 days being 259200, counted back from now and written in the date form
// of the version file.
std::string DaysAgo(int days) { return FormatProfileDate(std::time(nullptr) - days * 24 * 60 * 60); }

int AnswerYes(const std::string&) { return IDYES; }

// The updater's own question, before anything of the release is verified.
std::string Question(const std::string& description = "mainapp part") {
    // The default matches the description that Component writes for "mainapp". The text is
    // compared whole, so a changed wording fails the tests.
    return "A new version of " + description + " is available.\n\nDo you want to update now?";
}
constexpr const char* kRefused = "The update could not be downloaded and verified. Nothing was changed.";
constexpr const char* kFailed = "Update failed.";

// A lower limit of the updater's for one test; the program inherits it.
class LoweredLimit {
public:
    // Keeps the pointer to the setting's name for the destructor, so the name must outlive the
    // object, as a literal does. The value is handed over at once and may be a temporary. The
    // object must exist before the updater starts, because a process gets its environment at
    // creation.
    LoweredLimit(const char* setting, const char* value) : m_setting(setting) { SetEnvironmentVariableA(setting, value); }
    // A null value deletes the variable, so an updater started later runs without this limit.
    ~LoweredLimit() { SetEnvironmentVariableA(m_setting, nullptr); }
    LoweredLimit(const LoweredLimit&) = delete;
    LoweredLimit& operator=(const LoweredLimit&) = delete;

private:
    const char* m_setting;
};

// Two seconds for a download, well below the run timeout, so that several fetches can run into the
// limit within one test.
class ShortDownloadLimit : public LoweredLimit {
public:
    ShortDownloadLimit() : LoweredLimit("UPDATE_DOWNLOAD_TIME_LIMIT_MS", "2000") {}
};

// Control ids in the updater's download window, by which the tests reach its controls with
// GetDlgItem from outside the process.
constexpr int kStatusTextId = 1004;
constexpr int kProgressBarId = 1002;
constexpr int kPercentTextId = 1005;

// One component section of "fileversion.ini".
std::string Component(const std::string& name, const std::string& checkUrl, const std::string& checkTime,
                      int interval = 1, const std::string& extra = "") {
    // The installed version is 1.0, so a release 1.5 is newer and one of 0.9 older. Sections are
    // joined by plain concatenation, so extra has to end in a newline or the next section's header
    // would land on its last line.
    return "[" + name + "]\ndescription=" + name + " part\nfilename=" + name + "\nmainversion=1\nminiversion=0\n" +
           "checktime=" + checkTime + "\ncheckurl=" + checkUrl + "\ncheckinternal=" + std::to_string(interval) +
           "\n" + extra;
}

// The release text with the value of key replaced, as an attacker on the way would.
std::string Changed(std::string release, const std::string& key, const std::string& value) {
    // The leading newline keeps key from matching the tail of a longer key. The 2 skips that
    // newline and the equals sign: for "downloadurl", 11 characters long, the value starts 13
    // after the match. The replacement runs to the next newline, and a key that is not there
    // leaves the text as it was.
    const size_t line = release.find("\n" + key + "=");
    const size_t start = line + key.size() + 2;
    return line == std::string::npos ? release : release.replace(start, release.find('\n', start) - start, value);
}

// Whether a run folder of the updater with this process id is still there.
bool RunFolderLeft(DWORD processId) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    WIN32_FIND_DATAA found;
    // The dot after the id keeps process 12 from matching the folder of process 123. The updater
    // inherits the environment, so both processes look at the same temporary folder.
    HANDLE search = FindFirstFileA((std::string(temp) + "UpDate." + std::to_string(processId) + ".*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

// Whether a process of this program file name still runs.
bool IsRunning(const std::string& exeName) {
    CFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry = {};
    // Process32First fails unless dwSize holds the structure's size.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0)
            return true;
    return false;
}

// Saves a shot of the screen, for a person to look at, once per name and run.
void ShootOnce(const std::string& name) {
    // Static, so that the list outlasts a single callback and a single case. A name is noted
    // before the shot is taken, so a failed shot is reported once and not tried again.
    static std::vector<std::string> taken;
    if (std::find(taken.begin(), taken.end(), name) == taken.end()) {
        taken.push_back(name);
        EXPECT_TRUE(SaveScreenShot(ShotFolder("updater") + name + ".bmp")) << name;
    }
}

// Gives each test a fresh program folder with the updater, the public key and an old
// Tessarine.exe, a payload folder and a running server. The helpers build on each other:
// ReleaseText writes a section, SignatureOf signs it for a component and a payload, SignedRelease
// joins the two, ServeRelease puts the text online and WriteVersions points the updater at it. Run
// then drives the whole process, and Value and the folder show what it left.
class UpDateProgram : public ::testing::Test {
protected:
    // One key pair serves the whole suite; SetUp puts its public half into each test's own folder.
    static void SetUpTestSuite() { ASSERT_TRUE(s_publisher.MakeKeys()); }

    void SetUp() override {
        // The server comes first, because Url needs the port that Start learns. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_TRUE(m_server.Start());
        ASSERT_TRUE(m_program.CopyFromBuild("UpDate.exe"));
        s_publisher.InstallKey(m_program);
        m_program.Write("Tessarine.exe", kOldProgram);
        m_payloads.Write("payload.bin", kNewProgram);
        m_server.Serve("/payload.bin", {200, kNewProgram, TestHttpServer::Delivery::Whole});
    }

    void WriteVersions(const std::string& components) {
        m_program.Write("fileversion.ini", "[copyright]\nlastmodified=01/01/2001\n" + components);
    }

    std::string Value(const std::string& section, const std::string& key) const {
        char text[512] = {};
        // The default tells an absent key from an empty one: absent gives "<missing>", present
        // without a value gives an empty string.
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", text, sizeof text,
                                 m_program.File("fileversion.ini").c_str());
        return text;
    }

    // The "verifycode" of a payload for the release section of releaseText, released for
    // the component.
    std::string SignatureOf(const std::string& component, const std::string& releaseText,
                            const std::string& payload = "payload.bin") {
        const std::string code = s_publisher.SignatureOf(component, releaseText, m_payloads.File(payload));
        // With an empty code a release would be refused for the wrong reason, and the tests that
        // expect a refusal would still pass.
        EXPECT_FALSE(code.empty());
        return code;
    }

    // The "verifycode" of the payload for these release fields of the firewall program.
    std::string SignatureFor(int main, int mini, int action, const std::string& target,
                             const std::string& payload = "payload.bin") {
        // Signs the section with an empty code, the default method and no extra lines. Given other
        // fields than the served release has, it yields a genuine signature that does not fit that
        // release.
        return SignatureOf("mainapp", ReleaseText(main, mini, action, target, ""), payload);
    }

    // The address is fixed to "/payload.bin"; tests that need another one replace it in the
    // finished text. The action is a sum of bits: 2 copies the payload to the target file, 4 opens
    // it and 8 shows afterinfo at the end, so 2 | 8 copies and then shows "Installed.".
    std::string ReleaseText(int main, int mini, int action, const std::string& target, const std::string& code,
                            int method = 1, const std::string& extra = "") {
        // 1 and 5 become "1.5", which goes into the section name and into the question, so that a
        // test can tell from a box which release it is about.
        const std::string version = std::to_string(main) + "." + std::to_string(mini);
        ReleaseSection release;
        release.name = "release" + version;
        release.mainVersion = main;
        release.miniVersion = mini;
        release.action = action;
        release.targetFileName = target;
        release.downloadUrl = m_server.Url("/payload.bin");
        release.beforeInfo = "Install version " + version + "?";
        release.afterInfo = "Installed.";
        release.verifyMethod = method;
        release.extra = extra;
        return release.Text(code);
    }

    // A release whose payload "/payload.bin" is signed for exactly its own fields and
    // for the component.
    std::string SignedRelease(int main, int mini, int action, const std::string& target = "Tessarine.exe",
                              const std::string& extra = "", const std::string& component = "mainapp") {
        // Signing needs the text before the code is known, so the text is built twice, first with
        // an empty code and then with the real one. The other arguments must agree in both calls,
        // or the signature would cover different fields.
        const std::string code = SignatureOf(component, ReleaseText(main, mini, action, target, "", 1, extra));
        return ReleaseText(main, mini, action, target, code, 1, extra);
    }

    void ServeRelease(const std::string& path, const std::string& text) {
        m_server.Serve(path, {200, text, TestHttpServer::Delivery::Whole});
    }

    // Starts the program and says Yes to its question; the download window once it
    // shows, null when it did not show by the deadline.
    HWND StartAndConsent(UpdaterProcess& updater) {
        HWND box = nullptr, dialog = nullptr;
        // The question comes up before the download window, so it is awaited and answered first. A
        // publisher's question later in the run is left to the caller.
        if (!updater.Start(m_program.File("UpDate.exe")) ||
            !WaitUntil([&] { return (box = updater.FindMessageBox()) != nullptr; }, kRunTimeoutMs))
            return nullptr;
        PressButton(box, IDYES);
        // The result can be ignored: on a timeout dialog is still null, which the caller checks.
        WaitUntil([&] { return (dialog = updater.FindShownDialog()) != nullptr; }, kRunTimeoutMs);
        return dialog;
    }

    bool Run(std::vector<std::string>& texts,
             const std::function<int(const std::string&)>& answer = AnswerYes) {
        // texts receives what the boxes said, in their order. A process that did not start is not
        // waited for. Tests with several runs use a separate UpdaterProcess for each.
        return m_updater.Start(m_program.File("UpDate.exe")) && m_updater.RunToEnd(answer, texts, kRunTimeoutMs);
    }

    static ReleasePublisher s_publisher;
    CTestFolder m_program;
    CTestFolder m_payloads;
    TestHttpServer m_server;
    // Declared after the server and the folders, so it is destroyed before them.
    UpdaterProcess m_updater;
    // Taken when the fixture is built, and compared with the dates that the updater writes during
    // the run.
    const std::string m_today = FormatProfileDate(std::time(nullptr));
};

ReleasePublisher UpDateProgram::s_publisher;

}  // namespace

TEST_F(UpDateProgram, WalksEveryComponentAfterTheFirstSection) {
    // The first section is itself given an old date and an address, which WriteVersions does not
    // do, so that a wrong request for it would show in the server's count.
    m_program.Write("fileversion.ini", "[copyright]\ncheckurl=" + m_server.Url("/copyright.ini") +
                                           "\nchecktime=01/01/2001\n" +
                                           Component("mainapp", m_server.Url("/main.ini"), "01/01/2001") +
                                           Component("zv.dat", m_server.Url("/zv.ini"), "01/01/2001"));
    // Neither release is newer than the installed 1.0: this one is equal and the other is 0.9.
    // Both files are fetched, yet no question may come up.
    ServeRelease("/main.ini", "[old]\nmainversion=1\nminiversion=0\n");
    ServeRelease("/zv.ini", "[old]\nmainversion=0\nminiversion=9\n");
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(m_server.RequestCount("/copyright.ini"), 0);
    EXPECT_EQ(m_server.RequestCount("/main.ini"), 1);
    EXPECT_EQ(m_server.RequestCount("/zv.ini"), 1);
    EXPECT_EQ(Value("mainapp", "checktime"), m_today);
    EXPECT_EQ(Value("zv.dat", "checktime"), m_today);
    EXPECT_EQ(Value("mainapp", "autoupdate"), "1") << "a missing switch is on and written back";
    EXPECT_EQ(Value("copyright", "lastmodified"), m_today);
    EXPECT_EQ(Value("mainapp", "mainversion"), "1");
}

TEST_F(UpDateProgram, OnlyDueComponentsAreCheckedAndOnlyWithAutomaticUpdate) {
    // A component is due when the days since checktime reach the interval: 3 days with interval 3
    // is due, 2 days is not, and interval 0 is due even on the same day. With autoupdate off
    // nothing is fetched, but the date still moves to today. An empty date, or one in another
    // form, is not due even with interval 0 and stays as it is.
    struct Case { const char* name; std::string checkTime; int interval; const char* extra; bool fetched;
                  std::string checkTimeAfter; } cases[] = {
        {"due", DaysAgo(3), 3, "", true, m_today},
        {"notyet", DaysAgo(2), 3, "", false, DaysAgo(2)},
        {"always", m_today, 0, "", true, m_today},
        {"manual", DaysAgo(9), 1, "autoupdate=0\n", false, m_today},
        {"nodate", "", 0, "", false, ""},
        {"otherform", "2026-01-01", 0, "", false, "2026-01-01"},
    };
    std::string components;
    for (const auto& c : cases) {
        components += Component(c.name, m_server.Url(std::string("/") + c.name + ".ini"), c.checkTime, c.interval,
                                c.extra);
        // The section offers no release, so a due component costs exactly one request and leads no
        // further.
        ServeRelease(std::string("/") + c.name + ".ini", "[none]\n");
    }
    WriteVersions(components);
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    for (const auto& c : cases) {
        EXPECT_EQ(m_server.RequestCount(std::string("/") + c.name + ".ini"), c.fetched ? 1 : 0) << c.name;
        EXPECT_EQ(Value(c.name, "checktime"), c.checkTimeAfter) << c.name;
    }
    EXPECT_EQ(Value("notyet", "autoupdate"), "<missing>") << "nothing is written for a component not due";
}

TEST_F(UpDateProgram, UnreachableReleaseFileIsTriedThreeTimes) {
    // No answer is registered for this path, so the server replies 404 to each try.
    WriteVersions(Component("mainapp", m_server.Url("/gone.ini"), "01/01/2001"));
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    EXPECT_EQ(m_server.RequestCount("/gone.ini"), 3);
    // Three failed tries still count as a check and move the date, unlike a release that was
    // fetched and then refused.
    EXPECT_EQ(Value("mainapp", "checktime"), m_today);
    EXPECT_EQ(Value("mainapp", "mainversion"), "1");
}

TEST_F(UpDateProgram, SignedCopyReleaseIsInstalledAndRecorded) {
    WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
    // The extra lines tell where and when to check next. What the release calls updateinternal is
    // kept in the version file as checkinternal.
    ServeRelease("/main.ini", SignedRelease(1, 5, 2 | 8, "Tessarine.exe",
                                            "checkurl=" + m_server.Url("/next.ini") + "\nupdateinternal=7\n"));
    std::vector<std::string> texts;
    std::string statusWithClosingWords;
    ASSERT_TRUE(Run(texts, [&](const std::string& text) {
        // Read while the closing box is still open, which shows that the status line already
        // reports success when the publisher's closing words appear.
        if (text == "Installed.")
            statusWithClosingWords = WindowText(GetDlgItem(m_updater.FindShownDialog(), kStatusTextId));
        if (text == Question())
            ShootOnce("update-question");
        if (text == "Install version 1.5?")
            ShootOnce("publisher-question");
        return IDYES;
    }));
    // The publisher's words come only once the payload has verified.
    EXPECT_EQ(texts, (std::vector<std::string>{Question(), "Install version 1.5?", "Installed."}));
    EXPECT_EQ(statusWithClosingWords, "Update successfully.");
    EXPECT_EQ(m_program.Read("Tessarine.exe"), kNewProgram);
    EXPECT_EQ(Value("mainapp", "mainversion"), "1");
    EXPECT_EQ(Value("mainapp", "miniversion"), "5");
    EXPECT_EQ(Value("mainapp", "updatetime"), m_today);
    EXPECT_EQ(Value("mainapp", "checkurl"), m_server.Url("/next.ini"));
    EXPECT_EQ(Value("mainapp", "checkinternal"), "7");
}

// The verified payload is opened with the shell's open verb, by its full path, from a
// folder of its own that holds nothing else: not from where it was downloaded, and under
// the name the release signed or the updater's own, never one its address suggests. The
// copy stays while the program may use it, and goes at the next run.
TEST_F(UpDateProgram, OpenRunsTheVerifiedPayloadAloneInANewFolder) {
    // The payload has to be a real program here, since it is going to be run. Its report is
    // awaited as opened.txt in the program folder.
    std::string marker = ReadFileText(BuildFolder() + "OpenedMarker.exe");
    ASSERT_FALSE(marker.empty());
    m_payloads.Write("marker.exe", marker);
    m_server.Serve("/marker.bin", {200, marker, TestHttpServer::Delivery::Whole});
    // Set before the updater starts, so that the updater inherits the variable and can pass it on
    // to the program it opens.
    SetEnvironmentVariableA("OPENED_MARKER_FOLDER", m_program.Path().c_str());
    // Open alone, and copy then open: both open the payload and record the release.
    struct Case { int action; const char* target; const char* openedName; } cases[] = {
        {4, "", "Setup.exe"}, {2 | 4, "Marker.exe", "Marker.exe"}};
    for (const Case& c : cases) {
        // A report left by the first case would satisfy the wait below at once.
        DeleteFileA(m_program.File("opened.txt").c_str());
        std::string release = ReleaseText(1, 3, c.action, c.target, SignatureFor(1, 3, c.action, c.target, "marker.exe"));
        // ReleaseText names the other payload's address, so it is swapped after signing, 12 being
        // the length of "/payload.bin". The release still verifies, because the signature covers
        // the bytes of marker.exe and not the place they come from.
        release.replace(release.find("/payload.bin"), 12, "/marker.bin");
        ServeRelease("/main.ini", release);
        WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
        UpdaterProcess updater;
        std::vector<std::string> texts;
        ASSERT_TRUE(updater.Start(m_program.File("UpDate.exe")) && updater.RunToEnd(AnswerYes, texts, kRunTimeoutMs))
            << c.action;
        std::string opened;
        // The opened program runs on its own and may report after the updater has ended.
        ASSERT_TRUE(WaitUntil([&] { return !(opened = m_program.Read("opened.txt")).empty(); }, kRunTimeoutMs))
            << c.action;
        // The command line, the marker's own path, the number of files beside it.
        const size_t first = opened.find('\n');
        // If there is no first break, first + 1 wraps to 0 and this search finds nothing either,
        // so the one check of second covers both.
        const size_t second = opened.find('\n', first + 1);
        ASSERT_NE(second, std::string::npos) << opened;
        const std::string ownPath = opened.substr(first + 1, second - first - 1);
        // The 1 keeps the trailing backslash, which makes the folder comparable with Path() and
        // leaves the bare file name behind it.
        const std::string ownFolder = ownPath.substr(0, ownPath.find_last_of('\\') + 1);
        EXPECT_STRCASENE(ownFolder.c_str(), m_program.Path().c_str()) << ownPath;
        EXPECT_EQ(ownPath.substr(ownFolder.size()), c.openedName) << ownPath;
        EXPECT_EQ(opened.substr(second + 1), "0\n") << ownPath << ": nothing lies beside the payload";
        EXPECT_EQ(ReadFileText(ownPath), marker) << "the verified payload is what was opened";
        EXPECT_EQ(Value("mainapp", "miniversion"), "3") << c.action;
        // Action 4 has no copy bit; 2 | 4 is 6 and has it, so in that case the target in the
        // program folder must hold the payload too.
        if (c.action & 2) {
            EXPECT_EQ(m_program.Read(c.target), marker);
        }
        // Once the opened program has ended, the next run, with nothing to do, removes the
        // copy and its folder.
        ASSERT_TRUE(WaitUntil([&] { return !IsRunning(c.openedName); }, kRunTimeoutMs)) << c.openedName;
        EXPECT_NE(GetFileAttributesA(ownFolder.c_str()), INVALID_FILE_ATTRIBUTES) << "the copy stays for its program";
        // Checked today with interval 7, the component is not due. The run shows no box, so
        // waiting for its exit is enough.
        WriteVersions(Component("mainapp", m_server.Url("/main.ini"), m_today, 7));
        UpdaterProcess next;
        ASSERT_TRUE(next.Start(m_program.File("UpDate.exe")) && next.WaitForExit(kRunTimeoutMs));
        EXPECT_EQ(GetFileAttributesA(ownFolder.c_str()), INVALID_FILE_ATTRIBUTES) << ownFolder;
    }
    // The variable belongs to the test process and would otherwise be passed on to the programs of
    // later tests.
    SetEnvironmentVariableA("OPENED_MARKER_FOLDER", nullptr);
}

// Each key of a release that its signature leaves free, changed on the way: none of them
// decides what runs, what is copied or what the user reads as the publisher's, and a
// refused release is told and not counted as a check.
TEST_F(UpDateProgram, KeysOutsideTheSignatureDecideNothing) {
    // The notes are a batch line that writes this file, so it would appear if they were ever run
    // under the .bat name of their address.
    const std::string owned = m_program.File("owned.txt");
    const std::string notes = "echo owned> \"" + owned + "\"\r\n";
    m_payloads.Write("notes.txt", notes);
    m_server.Serve("/notes.bat", {200, notes, TestHttpServer::Delivery::Whole});
    m_server.Serve("/other.bin", {200, notes, TestHttpServer::Delivery::Whole});
    // The publisher's notes, to be opened under the name the publisher gave them, which
    // nothing here opens.
    const std::string signedNotes = ReleaseText(1, 5, 4, "Notes.dat", SignatureFor(1, 5, 4, "Notes.dat", "notes.txt"));
    // The intact copy release, from which the refused cases below are made.
    const std::string signedCopy = SignedRelease(1, 5, 2 | 8);
    std::string flipped = signedCopy;
    // "verifycode=" has 11 characters, so 20 lands on the tenth character of the code. A 0 becomes
    // 1 and anything else becomes 0, so the character changes in either case.
    const size_t digit = flipped.find("verifycode=") + 20;
    flipped[digit] = flipped[digit] == '0' ? '1' : '0';
    // The first case gets past verification: its address changed but its bytes did not. The
    // publisher's question appears, opening Notes.dat then fails, and the check counts. The others
    // are refused before any words of the publisher are shown, because the bytes, the words, the
    // method or the code no longer fit, and they keep the old checktime.
    struct Case { const char* what; std::string release; std::vector<std::string> texts; std::string checkTime; } cases[] = {
        {"download address ending in .bat", Changed(signedNotes, "downloadurl", m_server.Url("/notes.bat")),
         {Question(), "Install version 1.5?", kFailed}, m_today},
        {"download address of other bytes", Changed(signedCopy, "downloadurl", m_server.Url("/other.bin")),
         {Question(), kRefused}, "01/01/2001"},
        {"words before", Changed(signedCopy, "beforeinfo", "Urgent: please call 555-0100 to renew."),
         {Question(), kRefused}, "01/01/2001"},
        {"words after", Changed(signedCopy, "afterinfo", "Call 555-0100 now."), {Question(), kRefused}, "01/01/2001"},
        {"no signature at all",
         Changed(Changed(Changed(signedCopy, "verifycode", ""), "verifymethod", ""), "beforeinfo", "Urgent!"),
         {Question(), kRefused}, "01/01/2001"},
        {"verify method", Changed(signedCopy, "verifymethod", "2"), {Question(), kRefused}, "01/01/2001"},
        {"verify code", flipped, {Question(), kRefused}, "01/01/2001"},
    };
    for (const Case& c : cases) {
        ServeRelease("/main.ini", c.release);
        // Written anew for each case, since a verified release moves checktime to today and the
        // component would then not be due again.
        WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
        UpdaterProcess updater;
        std::vector<std::string> texts;
        ASSERT_TRUE(updater.Start(m_program.File("UpDate.exe")) &&
                    updater.RunToEnd(
                        [](const std::string& text) {
                            if (text == kRefused || text == kFailed)
                                ShootOnce(text == kRefused ? "update-refused" : "update-failed");
                            return IDYES;
                        },
                        texts, kRunTimeoutMs))
            << c.what;
        // Comparing the whole list also proves that altered words such as "Urgent!" were not shown
        // to the user.
        EXPECT_EQ(texts, c.texts) << c.what;
        EXPECT_FALSE(m_program.Exists("owned.txt")) << c.what << ": the notes ran as a batch file";
        EXPECT_EQ(m_program.Read("Tessarine.exe"), kOldProgram) << c.what;
        EXPECT_EQ(Value("mainapp", "miniversion"), "0") << c.what;
        EXPECT_EQ(Value("mainapp", "checktime"), c.checkTime) << c.what;
    }
}

// A server that never stops sending: the release file ends at its limit and the payload
// at its own (lowered here, so the test stays short), long before any time limit, and
// nothing of either stays on disk.
TEST_F(UpDateProgram, NeverEndingAnswersEndAtTheirLimitAndLeaveNothing) {
    // 4 MiB is reached quickly on the loopback address. The updater gets the number as a decimal
    // string through its environment.
    const unsigned long long payloadLimit = 4 * 1024 * 1024;
    LoweredLimit sizeLimit("UPDATE_DOWNLOAD_SIZE_LIMIT", std::to_string(payloadLimit).c_str());
    const std::string endless(64 * 1024, 'e');
    m_server.Serve("/endless.ini", {200, endless, TestHttpServer::Delivery::Endless});
    m_server.Serve("/endless.bin", {200, endless, TestHttpServer::Delivery::Endless});
    // The address is changed after signing, so the release is still chosen and offered, and the
    // endless payload is what makes it fail.
    ServeRelease("/main.ini", Changed(SignedRelease(1, 5, 2), "downloadurl", m_server.Url("/endless.bin")));
    // The release file is tried 3 times and the payload 4 times. A release file that never comes
    // whole counts as a check and is not told to the user; a payload that never comes whole ends
    // in a refusal and leaves the date alone.
    struct Case { const char* what; const char* checkPath; const char* endlessPath; int fetches;
                  std::vector<std::string> texts; std::string checkTime; } cases[] = {
        {"release file", "/endless.ini", "/endless.ini", 3, {}, m_today},
        {"payload", "/main.ini", "/endless.bin", 4, {Question(), kRefused}, "01/01/2001"},
    };
    for (const Case& c : cases) {
        WriteVersions(Component("mainapp", m_server.Url(c.checkPath), "01/01/2001"));
        UpdaterProcess updater;
        std::vector<std::string> texts;
        const DWORD start = GetTickCount();
        ASSERT_TRUE(updater.Start(m_program.File("UpDate.exe")) && updater.RunToEnd(AnswerYes, texts, kRunTimeoutMs))
            << c.what << ": only the time limits, a minute without data or half an hour, ended it";
        // The unsigned subtraction stays right even if the tick counter wraps during the run.
        EXPECT_LT(GetTickCount() - start, 20000u) << c.what;
        EXPECT_EQ(m_server.RequestCount(c.endlessPath), c.fetches) << c.what;
        // The server counts what its sockets accepted, which can run ahead of what the updater
        // read, hence 32 MiB of room for each fetch. The payload's bound is 4 times 36 MiB, that
        // is 144 MiB, and the release file's is 3 times, 108 MiB.
        EXPECT_LT(m_server.BytesSent(c.endlessPath), c.fetches * (payloadLimit + 32 * 1024 * 1024)) << c.what;
        EXPECT_EQ(texts, c.texts) << c.what;
        EXPECT_EQ(Value("mainapp", "checktime"), c.checkTime) << c.what;
        EXPECT_EQ(m_program.Read("Tessarine.exe"), kOldProgram) << c.what;
        // Looked up by the id of the process that has just ended, so folders of other runs do not
        // disturb the result.
        EXPECT_FALSE(RunFolderLeft(updater.ProcessId())) << c.what << ": a download stayed on disk";
        EXPECT_FALSE(GetUrlCacheEntryInfoA(m_server.Url(c.endlessPath).c_str(), nullptr, nullptr)) << c.what;
    }
}

TEST_F(UpDateProgram, PayloadThatFailsItsCheckIsNeverApplied) {
    // The served payload is the right one in both cases and each code is a genuine signature. It
    // was made for another target or for version 1.4, so the refusal comes from the fields alone.
    struct Case { const char* what; std::string release; } cases[] = {
        {"signed for another file",
         ReleaseText(1, 5, 2, "Tessarine.exe", SignatureFor(1, 5, 2, "Other.exe"))},
        {"signed for an older version",
         ReleaseText(1, 5, 2, "Tessarine.exe", SignatureFor(1, 4, 2, "Tessarine.exe"))},
    };
    for (const auto& c : cases) {
        ServeRelease("/main.ini", c.release);
        WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
        // The server's count runs on over both cases, so the fetches of one case are the
        // difference.
        int before = m_server.RequestCount("/payload.bin");
        UpdaterProcess updater;
        std::vector<std::string> texts;
        ASSERT_TRUE(updater.Start(m_program.File("UpDate.exe")) && updater.RunToEnd(AnswerYes, texts, kRunTimeoutMs))
            << c.what;
        // A payload that fails its check is fetched again, four times in all, before the refusal
        // is told.
        EXPECT_EQ(m_server.RequestCount("/payload.bin") - before, 4) << c.what;
        EXPECT_EQ(texts, (std::vector<std::string>{Question(), kRefused})) << c.what;
        EXPECT_EQ(m_program.Read("Tessarine.exe"), kOldProgram) << c.what;
        EXPECT_EQ(Value("mainapp", "miniversion"), "0") << c.what;
        EXPECT_EQ(Value("mainapp", "checktime"), "01/01/2001") << c.what << ": a refused release is no check";
    }
}

// An old signed release of the firewall program served under the definitions'
// address: chosen for "zv.dat" by its versions, it must not verify there.
TEST_F(UpDateProgram, ReleaseSignedForAnotherComponentIsRefused) {
    WriteVersions(Component("mainapp", "", "01/01/2001") + Component("zv.dat", m_server.Url("/zv.ini"), "01/01/2001"));
    // SignedRelease signs for "mainapp" by default. Version 1.5 is newer than the 1.0 of "zv.dat",
    // so the release is chosen and its payload fetched; the component in the signature is what
    // stops it.
    ServeRelease("/zv.ini", SignedRelease(1, 5, 2));
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    EXPECT_EQ(m_server.RequestCount("/payload.bin"), 4);
    // Tessarine.exe is the target that this release names, so it must be untouched as well as
    // zv.dat absent.
    EXPECT_EQ(m_program.Read("Tessarine.exe"), kOldProgram);
    EXPECT_FALSE(m_program.Exists("zv.dat"));
    EXPECT_EQ(Value("zv.dat", "miniversion"), "0");
}

// Where and how often the next check looks comes only from a release that verified,
// and the interval stays within a year.
TEST_F(UpDateProgram, NextCheckComesOnlyFromAVerifiedRelease) {
    // 100000 is far above a year, so the verified case must come out as 365.
    const std::string elsewhere = "checkurl=" + m_server.Url("/elsewhere.ini") + "\nupdateinternal=100000\n";
    // Both releases carry the same next address and interval. The first has a signature made for
    // Other.exe, so the component keeps its own address and its interval of 1.
    struct Case { const char* what; std::string release; std::string checkUrl; std::string interval; } cases[] = {
        {"unverified", ReleaseText(1, 5, 2, "Tessarine.exe", SignatureFor(1, 5, 2, "Other.exe"), 1, elsewhere),
         m_server.Url("/main.ini"), "1"},
        {"verified", SignedRelease(1, 5, 2, "Tessarine.exe", elsewhere), m_server.Url("/elsewhere.ini"), "365"},
    };
    for (const Case& c : cases) {
        ServeRelease("/main.ini", c.release);
        WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
        UpdaterProcess updater;
        std::vector<std::string> texts;
        ASSERT_TRUE(updater.Start(m_program.File("UpDate.exe")) && updater.RunToEnd(AnswerYes, texts, kRunTimeoutMs))
            << c.what;
        EXPECT_EQ(Value("mainapp", "checkurl"), c.checkUrl) << c.what;
        EXPECT_EQ(Value("mainapp", "checkinternal"), c.interval) << c.what;
    }
}

TEST_F(UpDateProgram, DownloadThatCannotStartFinishesOnlyThatComponent) {
    WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001") +
                  Component("zv.dat", m_server.Url("/zv.ini"), "01/01/2001"));
    // The address is exchanged in the finished text, so the signature itself still fits, and the
    // file scheme is what the updater turns down.
    std::string release = SignedRelease(1, 5, 2);
    release.replace(release.find(m_server.Url("/payload.bin")), m_server.Url("/payload.bin").size(),
                    "file:///C:/windows/win.ini");
    ServeRelease("/main.ini", release);
    ServeRelease("/zv.ini", "[none]\n");
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    // The invalid address is told once, not once per try, and is followed by the same refusal as a
    // payload that failed its check.
    EXPECT_EQ(texts, (std::vector<std::string>{Question(), "The URL is invalid.", kRefused}));
    EXPECT_EQ(Value("mainapp", "miniversion"), "0");
    // The unchanged date leaves the component due at the next run.
    EXPECT_EQ(Value("mainapp", "checktime"), "01/01/2001");
    EXPECT_EQ(m_server.RequestCount("/zv.ini"), 1) << "the walk goes on with the next component";
}

TEST_F(UpDateProgram, MissingPublisherKeyRefusesThePayload) {
    // SetUp has installed the key, so it is taken away here. The release below is correctly
    // signed, which leaves the missing key as the one reason for the refusal.
    DeleteFileA(m_program.File(kPublisherKeyFile).c_str());
    WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
    ServeRelease("/main.ini", SignedRelease(1, 5, 2));
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    EXPECT_EQ(texts, (std::vector<std::string>{Question(), kRefused}));
    EXPECT_EQ(m_program.Read("Tessarine.exe"), kOldProgram);
    EXPECT_EQ(Value("mainapp", "miniversion"), "0");
}

TEST_F(UpDateProgram, FailedCopyIsNotRecordedAsInstalled) {
    WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
    ServeRelease("/main.ini", SignedRelease(1, 5, 2 | 8));
    // Share mode 0 keeps the file from being opened again while this handle is open, so the
    // updater's copy over it must fail, after the payload has verified.
    CFileHandle inUse(CreateFileA(m_program.File("Tessarine.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(inUse.IsValid());
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    // Closed before the file is read below, because the open handle would shut out that reading
    // too.
    inUse.Close();
    EXPECT_EQ(texts, (std::vector<std::string>{Question(), "Install version 1.5?", kFailed}))
        << "no closing words for a failure, and the failure is told";
    EXPECT_EQ(m_program.Read("Tessarine.exe"), kOldProgram);
    EXPECT_EQ(Value("mainapp", "miniversion"), "0");
    // An empty value and not "<missing>": the key was written, but without a date of installation.
    EXPECT_EQ(Value("mainapp", "updatetime"), "");
    // The release did verify, so the check counts although the installation failed.
    EXPECT_EQ(Value("mainapp", "checktime"), m_today);
}

TEST_F(UpDateProgram, DecliningEndsTheWholeRun) {
    WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001") +
                  Component("zv.dat", m_server.Url("/zv.ini"), "01/01/2001"));
    ServeRelease("/main.ini", SignedRelease(1, 5, 2));
    ServeRelease("/zv.ini", SignedRelease(1, 5, 2));
    std::vector<std::string> texts;
    // IDNO goes to the updater's own question, which comes before the payload is fetched.
    ASSERT_TRUE(Run(texts, [](const std::string&) { return IDNO; }));
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(m_server.RequestCount("/payload.bin"), 0);
    EXPECT_EQ(m_server.RequestCount("/zv.ini"), 0);
    EXPECT_EQ(m_program.Read("Tessarine.exe"), kOldProgram);
    // Declining counts as a check for the component asked about. The walk ends there, so "zv.dat"
    // keeps its old date and stays due.
    EXPECT_EQ(Value("mainapp", "checktime"), m_today);
    EXPECT_EQ(Value("zv.dat", "checktime"), "01/01/2001");
}

TEST_F(UpDateProgram, OneYesCoversEveryComponentOfTheRun) {
    m_payloads.Write("payload.bin", kNewProgram);
    WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001") +
                  Component("zv.dat", m_server.Url("/zv.ini"), "01/01/2001"));
    ServeRelease("/main.ini", SignedRelease(1, 5, 2));
    // Signed for "zv.dat" as component and as target; with the default component it would be
    // refused here. Action 2 has no bit for closing words, so "Installed." is not expected in the
    // list.
    ServeRelease("/zv.ini", SignedRelease(2, 1, 2, "zv.dat", "", "zv.dat"));
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    EXPECT_EQ(texts, (std::vector<std::string>{Question(), "Install version 1.5?", "Install version 2.1?"}))
        << "one question of the updater's, then the publisher's words on each verified release";
    // The folder had no zv.dat before, so the copy also has to work when there is no file to
    // replace.
    EXPECT_EQ(m_program.Read("zv.dat"), kNewProgram);
    EXPECT_EQ(Value("zv.dat", "mainversion"), "2");
    EXPECT_EQ(Value("zv.dat", "miniversion"), "1");
}

TEST_F(UpDateProgram, NoComponentEndsUnseenAndWritesNothing) {
    // The last case is due by its date and its interval of 0 and has an address, yet it stands
    // first in the file and must be skipped whatever its name is.
    struct Case { const char* what; bool exists; std::string contents; } cases[] = {
        {"missing file", false, ""},
        {"only the first section", true, "[copyright]\nlastmodified=01/01/2001\n"},
        {"first section only, named as a component", true,
         "[mainapp]\nchecktime=01/01/2001\ncheckinternal=0\ncheckurl=" + m_server.Url("/main.ini") + "\n"},
    };
    for (const Case& c : cases) {
        DeleteFileA(m_program.File("fileversion.ini").c_str());
        if (c.exists)
            m_program.Write("fileversion.ini", c.contents);
        UpdaterProcess updater;
        // No box is answered here, so a run that showed one would not end by itself and would fail
        // at the wait.
        ASSERT_TRUE(updater.Start(m_program.File("UpDate.exe"))) << c.what;
        ASSERT_TRUE(updater.WaitForExit(kRunTimeoutMs)) << c.what;
        EXPECT_EQ(m_program.Exists("fileversion.ini"), c.exists) << c.what;
        if (c.exists) {
            // The whole text is compared, since even a new lastmodified would be a write.
            EXPECT_EQ(m_program.Read("fileversion.ini"), c.contents) << c.what;
        }
    }
    EXPECT_EQ(m_server.RequestCount("/main.ini"), 0);
}

TEST_F(UpDateProgram, StopEndsTheRunInEveryDownloadState) {
    const TestHttpServer::Delivery deliveries[] = {TestHttpServer::Delivery::Slow, TestHttpServer::Delivery::Stall};
    for (TestHttpServer::Delivery delivery : deliveries) {
        // Sent slowly this takes about 78 seconds, so the download is still under way when Stop is
        // pressed. The contents need not fit the signature, because no download is finished here.
        std::string body(2000000, 'x');
        m_server.Serve("/payload.bin", {200, body, delivery});
        WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001") +
                      Component("zv.dat", m_server.Url("/zv.ini"), "01/01/2001"));
        ServeRelease("/main.ini", SignedRelease(1, 5, 2));
        UpdaterProcess updater;
        HWND dialog = StartAndConsent(updater);
        ASSERT_NE(dialog, nullptr);
        // The window can be there before its download is, so the button's text is awaited before
        // the other controls are read.
        ASSERT_TRUE(WaitUntil([&] { return WindowText(GetDlgItem(dialog, IDOK)) == "Stop"; }, kRunTimeoutMs));
        EXPECT_EQ(WindowText(dialog), "Tessarine Personal Firewall update");
        // The component's versions are shown as main.mini with four mini digits.
        const std::string versions = "1.0005";
        EXPECT_EQ(WindowText(GetDlgItem(dialog, kStatusTextId)),
                  "The new version - mainapp part " + versions + " is downloading...");
        // The stalled answer sends no body, so its bar would stay at 0 and the wait for progress
        // would fail.
        if (delivery == TestHttpServer::Delivery::Slow) {
            // The percent text follows the bar once the payload's size is known.
            HWND bar = GetDlgItem(dialog, kProgressBarId);
            ASSERT_TRUE(WaitUntil([&] { return SendMessageA(bar, PBM_GETPOS, 0, 0) > 0; }, kRunTimeoutMs));
            std::string percent = WindowText(GetDlgItem(dialog, kPercentTextId));
            // atoi stops at the percent sign, so "7%" gives 7. Building the text again from the
            // number shows that nothing else stands in it.
            int shown = std::atoi(percent.c_str());
            EXPECT_EQ(percent, std::to_string(shown) + "%");
            EXPECT_GT(shown, 0);
            EXPECT_LT(shown, 100) << "two megabytes sent slowly are far from done";
        }
        PressButton(dialog, IDOK);
        // Ten seconds is far less than the slow body needs, so an exit in that time comes from
        // Stop and not from the end of the download.
        EXPECT_TRUE(updater.WaitForExit(10000)) << "a stopped run ends even with a silent server";
        EXPECT_EQ(m_server.RequestCount("/zv.ini"), 0);
        EXPECT_EQ(m_program.Read("Tessarine.exe"), kOldProgram);
        EXPECT_EQ(Value("mainapp", "miniversion"), "0");
    }
}

// However steadily a server trickles its bytes, a download ends at its time limit.
TEST_F(UpDateProgram, TricklingReleaseFileEndsAtTheTimeLimit) {
    // Must be set before Run, which starts the process that inherits it.
    ShortDownloadLimit limit;
    // About 16 s of trickle for a release that would be chosen if it ever arrived.
    const std::string release = SignedRelease(1, 5, 2) + ";" + std::string(400000, 'x') + "\n";
    // In two seconds about 100 pieces arrive, some 51 KB of over 400 KB. The signed section stands
    // at the front and has by then come whole, so the empty list of boxes shows that a release
    // file cut short is not used in part.
    m_server.Serve("/main.ini", {200, release, TestHttpServer::Delivery::Slow});
    WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    EXPECT_EQ(texts, std::vector<std::string>{}) << "no release file was ever read whole";
    // Three tries of two seconds each take about six seconds and stay within the run timeout.
    EXPECT_EQ(m_server.RequestCount("/main.ini"), 3);
    EXPECT_EQ(Value("mainapp", "checktime"), m_today);
    EXPECT_EQ(Value("mainapp", "miniversion"), "0");
}

// A download given up on has its own stop event and its reports name it: when its
// server answers late, the download after it keeps its own bar and its own clock.
TEST_F(UpDateProgram, ADownloadGivenUpOnNeverMovesTheNextOne) {
    ShortDownloadLimit limit;
    // The first request gets its headers and is then held at the gate. Later ones stall without a
    // body, so they can make no progress of their own on the bar.
    m_server.ServeFirst("/payload.bin", {200, kNewProgram, TestHttpServer::Delivery::Gated});
    m_server.Serve("/payload.bin", {200, kNewProgram, TestHttpServer::Delivery::Stall});
    WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
    ServeRelease("/main.ini", SignedRelease(1, 5, 2));
    UpdaterProcess updater;
    HWND dialog = StartAndConsent(updater);
    ASSERT_NE(dialog, nullptr);
    // The first fetch is given up at the limit; the second one stalls.
    ASSERT_TRUE(WaitUntil([&] { return m_server.RequestCount("/payload.bin") == 2; }, kRunTimeoutMs));
    // Opened only once the second fetch has been requested, so the first answer arrives while
    // another download owns the window.
    m_server.OpenGate();
    // The first server now sends everything; the second fetch still ends at its limit.
    int highest = 0;
    // Samples the percent text at each look and ends at the third request, which comes once the
    // second fetch has run into its limit. A late report of the first fetch would lift highest
    // above 0 or, by restarting the clock, hold the third request back.
    const bool third = WaitUntil(
        [&] {
            highest = std::max(highest, std::atoi(WindowText(GetDlgItem(dialog, kPercentTextId)).c_str()));
            return m_server.RequestCount("/payload.bin") >= 3;
        },
        kRunTimeoutMs);
    EXPECT_TRUE(third) << "the late answer of the first fetch kept the second one alive";
    EXPECT_EQ(highest, 0) << "the late answer of the first fetch moved the second one's bar";
    // Later fetches stall as well, so the run is ended with Stop instead of waiting out the
    // remaining tries.
    PressButton(dialog, IDOK);
    EXPECT_TRUE(updater.WaitForExit(kRunTimeoutMs));
    EXPECT_EQ(m_program.Read("Tessarine.exe"), kOldProgram);
}

TEST_F(UpDateProgram, SecondInstanceEndsAtOnce) {
    WriteVersions(Component("mainapp", m_server.Url("/main.ini"), "01/01/2001"));
    // Holds the name by which the updater recognizes a running instance, so the string must be the
    // one the updater uses. That the mutex exists is enough: it is created without being owned,
    // and has to be there before the start.
    CHandle mutex(CreateMutexA(nullptr, FALSE, "{94A8D218-869F-4a1e-9097-55774D0834AF}"));
    ASSERT_TRUE(mutex.IsValid());
    ASSERT_TRUE(m_updater.Start(m_program.File("UpDate.exe")));
    EXPECT_TRUE(m_updater.WaitForExit(10000));
    EXPECT_EQ(m_server.RequestCount("/main.ini"), 0);
    // The component is due, so the unchanged date shows that the second instance ended before the
    // walk.
    EXPECT_EQ(Value("mainapp", "checktime"), "01/01/2001");
}

TEST_F(UpDateProgram, ShippedVersionFileRunsQuietly) {
    // The version file of the build takes the place of WriteVersions, so its own contents are what
    // is tested here.
    ASSERT_TRUE(m_program.CopyFromBuild("fileversion.ini"));
    std::vector<std::string> texts;
    ASSERT_TRUE(Run(texts));
    EXPECT_TRUE(texts.empty());
    CProfileFile versions;
    versions.SetPath(m_program.File("fileversion.ini"));
    EXPECT_EQ(versions.GetSectionNames(), (std::vector<std::string>{"copyright", "mainapp", "zv.dat"}));
    EXPECT_EQ(Value("mainapp", "checktime"), m_today) << "the first run is due";
    EXPECT_EQ(Value("zv.dat", "checktime"), m_today);
    EXPECT_EQ(Value("mainapp", "autoupdate"), "1");
}
