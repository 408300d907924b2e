// The payload's verification against the publisher's key, and the apply actions.
#include "../../updater/ApplyActions.h"
#include "../../updater/ReleaseSignature.h"
#include "../../updater/tools/ReleaseSigner.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"
#include "UpdaterProcess.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class PayloadTest : public ::testing::Test {
protected:
    // The two key pairs are generated once for the whole suite, since making RSA keys is slow. The
    // second pair is valid but did not sign the release.
    static void SetUpTestSuite() {
        ASSERT_TRUE(GenerateKeyPair(kMinimumKeyBits, s_private, s_public));
        ASSERT_TRUE(GenerateKeyPair(kMinimumKeyBits, s_otherPrivate, s_otherPublic));
    }

    void SetUp() override {
        m_release.targetFileName = "Tessarine.exe";
        m_release.mainVersion = 1;
        m_release.miniVersion = 7;
        m_release.action = kActionCopy;
        m_release.verifyMethod = kVerifyMethodRsaSha256;
        m_release.dependMainVersion = 1;
        m_release.dependMiniVersion = 2;
        m_release.checkUrl = "http://updates.invalid/next.ini";
        m_release.updateInterval = 7;
        m_release.beforeInfo = "Install version 1.7?";
        m_release.afterInfo = "Version 1.7 is installed.";
        m_release.downloadUrl = "http://updates.invalid/payload.bin";
        m_folder.Write("payload.bin", "new program contents");
        ASSERT_TRUE(SignPayload(s_private, m_folder.File("payload.bin"), kComponent, m_release, m_release.verifyCode));
    }

    // Opens the payload anew on each call, so a change made to the file between two calls is seen.
    // It is also false when the file cannot be opened; SignedPayloadVerifies shows that the
    // untouched setup passes.
    bool Verify(const ReleaseEntry& release, const std::vector<BYTE>& key = s_public,
                const std::string& component = kComponent) {
        PayloadFile payload;
        return payload.Open(m_folder.File("payload.bin")) && VerifyPayload(key, payload.Get(), component, release);
    }

    // The actions against the test folder as the program folder; opened copies go to
    // a folder of their own.
    ApplyResult Apply(const ReleaseEntry& release, const PayloadFile& payload) {
        return ApplyPayloadActions(release, payload, m_folder.Path(), m_opened.Path());
    }

    static constexpr const char* kComponent = "mainapp";

    static std::vector<BYTE> s_private, s_public, s_otherPrivate, s_otherPublic;
    CTestFolder m_folder;
    CTestFolder m_opened;
    ReleaseEntry m_release;
};

std::vector<BYTE> PayloadTest::s_private, PayloadTest::s_public, PayloadTest::s_otherPrivate,
    PayloadTest::s_otherPublic;

}  // namespace

TEST_F(PayloadTest, SignedPayloadVerifies) {
    EXPECT_TRUE(Verify(m_release));
    // The code is hexadecimal text, and its letters may be in either case.
    ReleaseEntry upperCase = m_release;
    for (char& c : upperCase.verifyCode)
        c = static_cast<char>(toupper(c));
    EXPECT_TRUE(Verify(upperCase));
}

TEST_F(PayloadTest, SignatureCoversEveryKeyButTheDownloadAddress) {
    struct Case { const char* what; void (*change)(ReleaseEntry&); } cases[] = {
        {"words before", [](ReleaseEntry& r) { r.beforeInfo = "Urgent: please call 555-0100 to renew."; }},
        {"words after", [](ReleaseEntry& r) { r.afterInfo = "Now call 555-0100."; }},
        {"words before moved after", [](ReleaseEntry& r) { std::swap(r.beforeInfo, r.afterInfo); }},
        {"target name", [](ReleaseEntry& r) { r.targetFileName = "Other.exe"; }},
        {"main version", [](ReleaseEntry& r) { r.mainVersion = 2; }},
        {"mini version", [](ReleaseEntry& r) { r.miniVersion = 6; }},
        {"dependency main version", [](ReleaseEntry& r) { r.dependMainVersion = 0; }},
        {"dependency mini version", [](ReleaseEntry& r) { r.dependMiniVersion = 1; }},
        {"action", [](ReleaseEntry& r) { r.action = kActionOpen; }},
        {"next check address", [](ReleaseEntry& r) { r.checkUrl = "http://elsewhere.invalid/r.ini"; }},
        {"next check interval", [](ReleaseEntry& r) { r.updateInterval = 9999; }},
        {"no method", [](ReleaseEntry& r) { r.verifyMethod = 0; }},
        {"unknown method", [](ReleaseEntry& r) { r.verifyMethod = 2; }},
        {"empty code", [](ReleaseEntry& r) { r.verifyCode.clear(); }},
        {"odd length", [](ReleaseEntry& r) { r.verifyCode.pop_back(); }},
        {"short code", [](ReleaseEntry& r) { r.verifyCode.resize(r.verifyCode.size() - 2); }},
        {"long code", [](ReleaseEntry& r) { r.verifyCode += "00"; }},
        {"not hexadecimal", [](ReleaseEntry& r) { r.verifyCode[10] = 'G'; }},
        {"one bit changed", [](ReleaseEntry& r) { r.verifyCode[20] = r.verifyCode[20] == '0' ? '1' : '0'; }},
    };
    for (const Case& c : cases) {
        ReleaseEntry changed = m_release;
        c.change(changed);
        EXPECT_FALSE(Verify(changed)) << c.what;
    }
    // Where the bytes come from is free: a release may move to another server.
    ReleaseEntry moved = m_release;
    moved.downloadUrl = "http://mirror.invalid/payload.bat";
    EXPECT_TRUE(Verify(moved));
}

// A release signed for the firewall program is no release of another component, even
// when it is served under that component's address.
TEST_F(PayloadTest, ReleaseSignedForAnotherComponentFails) {
    // The component is not a field of the release but is passed in by the caller, and its name is
    // compared with regard to case. The last check shows that the same release still passes under
    // its own name.
    EXPECT_FALSE(Verify(m_release, s_public, "zv.dat"));
    EXPECT_FALSE(Verify(m_release, s_public, "MAINAPP"));
    EXPECT_TRUE(Verify(m_release, s_public, "mainapp"));
}

TEST_F(PayloadTest, ChangedPayloadOrOtherKeyFails) {
    // The wrong keys are tried while the payload is intact, so only the key can be the cause. The
    // file is changed afterwards.
    EXPECT_FALSE(Verify(m_release, s_otherPublic));
    EXPECT_FALSE(Verify(m_release, {}));
    EXPECT_FALSE(Verify(m_release, s_private)) << "a private blob is no public key";
    // Only the last letter differs and the length stays the same, so a check of the size alone
    // would not notice.
    m_folder.Write("payload.bin", "new program contentz");
    EXPECT_FALSE(Verify(m_release));
}

TEST_F(PayloadTest, TooSmallKeyIsRefused) {
    std::vector<BYTE> smallPrivate, smallPublic;
    ASSERT_TRUE(GenerateKeyPair(1024, smallPrivate, smallPublic));
    ReleaseEntry release = m_release;
    // Signed again with the small key and verified with its matching public key: the signature
    // itself is right, and only the key's size is left as a reason to refuse.
    ASSERT_TRUE(SignPayload(smallPrivate, m_folder.File("payload.bin"), kComponent, release, release.verifyCode));
    EXPECT_FALSE(Verify(release, smallPublic));
}

TEST_F(PayloadTest, CopyReplacesTheTargetWhole) {
    m_folder.Write("Tessarine.exe", "old program");
    PayloadFile payload;
    ASSERT_TRUE(payload.Open(m_folder.File("payload.bin")));
    EXPECT_EQ(Apply(m_release, payload), kApplyCopied);
    EXPECT_EQ(m_folder.Read("Tessarine.exe"), "new program contents");
    EXPECT_EQ(m_folder.CountFiles(), 2) << "no temporary file is left behind";
}

TEST_F(PayloadTest, CopyOverAFileInUseFailsAndKeepsIt) {
    m_folder.Write("Tessarine.exe", "old program");
    CFileHandle inUse(CreateFileA(m_folder.File("Tessarine.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(inUse.IsValid());
    PayloadFile payload;
    ASSERT_TRUE(payload.Open(m_folder.File("payload.bin")));
    EXPECT_EQ(Apply(m_release, payload), kApplyFailed);
    inUse.Close();
    EXPECT_EQ(m_folder.Read("Tessarine.exe"), "old program");
    EXPECT_EQ(m_folder.CountFiles(), 2) << "no temporary file is left behind";
}

TEST_F(PayloadTest, ResultOfEachActionCombination) {
    // What the program folder's file "checked" holds afterwards ("" for no file).
    struct Case { const char* target; int action; ApplyResult result; const char* checked; const char* afterwards; } cases[] = {
        {"Tessarine.exe", kActionCopy, kApplyCopied, "Tessarine.exe", "new program contents"},
        {"..\\Tessarine.exe", kActionCopy, kApplyFailed, "Tessarine.exe", "old program"},
        {"C:\\Tessarine.exe", kActionCopy, kApplyFailed, "Tessarine.exe", "old program"},
        {"Tessarine.exe", kActionShowInfo, kApplyNothing, "Tessarine.exe", "old program"},
        {"Tessarine.exe", 0, kApplyNothing, "Tessarine.exe", "old program"},
        // Nothing opens a ".dat" file here, so the shell refuses to open it.
        {"Notes.dat", kActionOpen, kApplyFailed, "Notes.dat", ""},
        {"Notes.dat", kActionCopy | kActionOpen, kApplyFailed, "Notes.dat", "new program contents"},
        {"..\\Notes.dat", kActionCopy | kActionOpen, kApplyFailed, "Notes.dat", ""},
        {"..\\Notes.dat", kActionOpen, kApplyFailed, "Notes.dat", ""},
    };
    for (const Case& c : cases) {
        m_folder.Write("Tessarine.exe", "old program");
        DeleteFileA(m_folder.File("Notes.dat").c_str());
        ReleaseEntry release = m_release;
        release.targetFileName = c.target;
        release.action = c.action;
        PayloadFile payload;
        ASSERT_TRUE(payload.Open(m_folder.File("payload.bin")));
        EXPECT_EQ(Apply(release, payload), c.result) << c.target << " " << c.action;
        EXPECT_EQ(m_folder.Read(c.checked), c.afterwards) << c.target << " " << c.action;
    }
}

// The opened copy is named by the release, which the publisher signed, or by the
// updater: never by the download, whose name an attacker on the way chooses.
TEST_F(PayloadTest, OpenedCopyTakesTheReleasesNameNeverTheDownloads) {
    const std::string program = ReadFileText(BuildFolder() + "OpenedMarker.exe");
    ASSERT_FALSE(program.empty());
    SetEnvironmentVariableA("OPENED_MARKER_FOLDER", m_folder.Path().c_str());
    struct Case { const char* what; std::string payload; const char* target; const char* opened; } cases[] = {
        {"named by the release", program, "Marker.exe", "Marker.exe"},
        {"named by the updater", program, "", kDefaultOpenedName},
        // A text the publisher signed as notes; a ".bat" download would have run it.
        {"text downloaded as a batch file", "echo owned> \"" + m_folder.File("owned.txt") + "\"\r\n", "Notes.dat",
         nullptr},
    };
    for (const Case& c : cases) {
        DeleteFileA(m_folder.File("opened.txt").c_str());
        m_folder.Write("download.bat", c.payload);
        ReleaseEntry release = m_release;
        release.action = kActionOpen;
        release.targetFileName = c.target;
        PayloadFile payload;
        ASSERT_TRUE(payload.Open(m_folder.File("download.bat"))) << c.what;
        EXPECT_EQ(Apply(release, payload), c.opened ? kApplyOpened : kApplyFailed) << c.what;
        if (c.opened != nullptr) {
            std::string opened;
            ASSERT_TRUE(WaitUntil([&] { return !(opened = m_folder.Read("opened.txt")).empty(); }, 20000)) << c.what;
            // Its command line, then its own path.
            const size_t pathStart = opened.find('\n') + 1;
            const std::string ownPath = opened.substr(pathStart, opened.find('\n', pathStart) - pathStart);
            EXPECT_EQ(ownPath.substr(ownPath.find_last_of('\\') + 1), c.opened) << c.what;
        }
    }
    SetEnvironmentVariableA("OPENED_MARKER_FOLDER", nullptr);
    EXPECT_FALSE(m_folder.Exists("owned.txt")) << "the command interpreter ran the text";
}

TEST_F(PayloadTest, NothingIsStartedAfterARefusedCopy) {
    // A payload that really starts: opening it after the failed copy would succeed.
    std::string program = ReadFileText(BuildFolder() + "OpenedMarker.exe");
    ASSERT_FALSE(program.empty());
    m_folder.Write("payload.exe", program);
    SetEnvironmentVariableA("OPENED_MARKER_FOLDER", m_folder.Path().c_str());
    ReleaseEntry release = m_release;
    release.targetFileName = "..\\Marker.exe";
    release.action = kActionCopy | kActionOpen;
    PayloadFile payload;
    ASSERT_TRUE(payload.Open(m_folder.File("payload.exe")));
    EXPECT_EQ(Apply(release, payload), kApplyFailed);
    SetEnvironmentVariableA("OPENED_MARKER_FOLDER", nullptr);
    EXPECT_FALSE(m_folder.Exists("opened.txt"));
}

TEST_F(PayloadTest, PayloadCannotBeRewrittenWhileHeld) {
    PayloadFile payload;
    ASSERT_TRUE(payload.Open(m_folder.File("payload.bin")));
    // This open shares both reading and writing, so it is the sharing mode of the held payload
    // that must refuse it.
    CFileHandle writer(CreateFileA(m_folder.File("payload.bin").c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    EXPECT_FALSE(writer.IsValid());
}

// On a disk with short names "TESSAR~1.EXE" opens "Tessarine.exe": the copy must not
// replace the program under its other name.
TEST_F(PayloadTest, ShortNameOfAnotherFileIsRefused) {
    m_folder.Write("Tessarine.exe", "old program");
    char shortPath[MAX_PATH] = {};
    ASSERT_NE(GetShortPathNameA(m_folder.File("Tessarine.exe").c_str(), shortPath, MAX_PATH), 0u);
    const std::string alias = std::string(shortPath).substr(std::string(shortPath).find_last_of('\\') + 1);
    ASSERT_STRCASENE(alias.c_str(), "Tessarine.exe") << "this disk keeps no short names";
    ReleaseEntry release = m_release;
    release.targetFileName = alias;
    PayloadFile payload;
    ASSERT_TRUE(payload.Open(m_folder.File("payload.bin")));
    EXPECT_EQ(Apply(release, payload), kApplyFailed) << alias;
    EXPECT_EQ(m_folder.Read("Tessarine.exe"), "old program") << alias;
    EXPECT_EQ(m_folder.CountFiles(), 2) << alias;
}
