// The updater's rules that need no window: the version file, the check-due rule, the
// release choice, the accepted names and addresses, the percentage, and what becomes of
// its temporary folders.
#include "../../updater/CheckDue.h"
#include "../../updater/DownloadWorker.h"
#include "../../updater/PathRules.h"
#include "../../updater/ReleaseChoice.h"
#include "../../updater/RunFolder.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

#include <gtest/gtest.h>

namespace {

// Steps back in whole units of 86400 seconds, so DaysAgo(2) is now minus 172800 seconds. Across a
// daylight saving change the local time of day can come out an hour off.
std::time_t DaysAgo(int days) {
    std::time_t now = std::time(nullptr);
    return now - static_cast<std::time_t>(days) * 24 * 60 * 60;
}

// The loops below call this repeatedly with one file name and rely on Write replacing the earlier
// contents. The returned object names a path inside the folder, so the folder has to outlive it.
CProfileFile ProfileIn(const CTestFolder& folder, const std::string& name, const std::string& contents) {
    folder.Write(name, contents);
    CProfileFile file;
    file.SetPath(folder.File(name));
    return file;
}

std::string TempFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// GetString stops at 254 characters while GetLongString returns the value whole, so keys that may
// run longer must be read with the second. A missing key and a missing section both read as empty
// text, which a caller cannot tell from a key with no value.
TEST(ProfileFile, ValuesAreCutAt254ExceptLongOnes) {
    CTestFolder folder;
    std::string longValue(300, 'x'), hugeValue(5000, 'y');
    CProfileFile file = ProfileIn(folder, "v.ini", "[s]\nlong=" + longValue + "\nhuge=" + hugeValue + "\n");
    EXPECT_EQ(file.GetString("s", "long"), longValue.substr(0, 254));
    EXPECT_EQ(file.GetLongString("s", "long"), longValue);
    // A second, much longer value shows that the long read is not merely a larger fixed limit just
    // above 300 characters.
    EXPECT_EQ(file.GetLongString("s", "huge"), hugeValue);
    EXPECT_EQ(file.GetString("s", "missing"), "");
    EXPECT_EQ(file.GetString("nosection", "long"), "");
}

// Parsing skips leading spaces, takes one sign and stops at the first character that is not a
// digit, so "5x9" gives 5. Text without leading digits gives 0, the same as a stored zero.
TEST(ProfileFile, NumbersReadAsSignedDecimal) {
    struct Case { const char* text; int value; } cases[] = {
        {"12", 12}, {"  7", 7}, {"-3", -3}, {"+4", 4}, {"5x9", 5}, {"abc", 0}, {"", 0},
    };
    CTestFolder folder;
    for (const Case& c : cases) {
        CProfileFile file = ProfileIn(folder, "n.ini", std::string("[s]\nn=") + c.text + "\n");
        EXPECT_EQ(file.GetInt("s", "n"), c.value) << c.text;
    }
    // Here the key itself is absent, unlike the empty value in the table; both must read as 0.
    CProfileFile file = ProfileIn(folder, "n.ini", "[s]\n");
    EXPECT_EQ(file.GetInt("s", "n"), 0);
}

// The order is part of the contract: ChooseRelease lets a later section win over an earlier one,
// so a sorted list would change which release is picked.
TEST(ProfileFile, SectionNamesInFileOrder) {
    CTestFolder folder;
    CProfileFile file = ProfileIn(folder, "v.ini", "[copyright]\na=1\n[mainapp]\nb=2\n[zv.dat]\nc=3\n");
    EXPECT_EQ(file.GetSectionNames(), (std::vector<std::string>{"copyright", "mainapp", "zv.dat"}));

    // A file that does not exist yields an empty list, so callers can loop over the result without
    // checking for the file first.
    CProfileFile missing;
    missing.SetPath(folder.File("none.ini"));
    EXPECT_TRUE(missing.GetSectionNames().empty());
}

TEST(ProfileFile, SectionNamesStopAt2000Bytes) {
    CTestFolder folder;
    std::string contents;
    const int kSections = 300;  // 300 names of 9 bytes with terminators: far over the limit
    for (int i = 0; i < kSections; ++i)
        contents += "[section" + std::to_string(100 + i).substr(1) + "]\nk=v\n";
    CProfileFile file = ProfileIn(folder, "many.ini", contents);
    std::vector<std::string> names = file.GetSectionNames();
    // These two stop the test on failure: front() below needs at least one name, and a full list
    // of 300 would mean that no limit was applied.
    ASSERT_FALSE(names.empty());
    ASSERT_LT(names.size(), static_cast<size_t>(kSections));
    // Starts at 1 for the extra terminator that closes a list of terminated strings. Each name
    // here costs 9 characters and a terminator, so 199 names make 1991 bytes and 200 would make
    // 2001.
    size_t bytes = 1;
    for (const std::string& name : names)
        bytes += name.size() + 1;
    EXPECT_LE(bytes, 2000u);
    // The cut drops names from the end of the file; the first section has to survive it.
    EXPECT_EQ(names.front(), "section00");
}

// The value is judged as text, not as a number: "00" and "no" would both parse to 0, yet they
// leave updates on. Only the exact text "0" turns them off, and a missing key counts as on.
TEST(ComponentFile, MissingAutoUpdateIsOnAndOnlyZeroIsOff) {
    struct Case { const char* line; bool on; } cases[] = {
        {"", true}, {"autoupdate=1\n", true}, {"autoupdate=0\n", false}, {"autoupdate=no\n", true},
        {"autoupdate=00\n", true},
    };
    CTestFolder folder;
    for (const Case& c : cases) {
        // The tested line is appended last, so it falls into [mainapp], the section that
        // ReadComponent is asked for.
        CProfileFile file = ProfileIn(folder, "fileversion.ini", std::string("[copyright]\n[mainapp]\n") + c.line);
        ComponentEntry component;
        ReadComponent(file, "mainapp", component);
        EXPECT_EQ(component.autoUpdate, c.on) << c.line;
    }
}

TEST(ComponentFile, SaveWritesEveryKeyInOrderAndLastModified) {
    CTestFolder folder;
    CProfileFile file = ProfileIn(folder, "fileversion.ini", "[copyright]\r\n[zv.dat]\r\nextra=kept\r\n");
    ComponentEntry component;
    component.description = "Definitions";
    component.fileName = "zv.dat";
    component.mainVersion = 2;
    component.miniVersion = 15;
    component.autoUpdate = false;
    component.updateTime = "01/02/2026";
    component.checkTime = "03/04/2026";
    component.checkUrl = "http://example.invalid/zv.ini";
    component.checkInterval = 7;
    ASSERT_TRUE(SaveComponent(file, "zv.dat", component, "05/06/2026"));

    // The comparison covers the whole file, so key order, key spelling, CRLF line ends and the 0
    // written for a false flag are all fixed by it.
    EXPECT_EQ(folder.Read("fileversion.ini"),
              "[copyright]\r\nlastmodified=05/06/2026\r\n[zv.dat]\r\nextra=kept\r\ndescription=Definitions\r\n"
              "filename=zv.dat\r\nmainversion=2\r\nminiversion=15\r\nautoupdate=0\r\nupdatetime=01/02/2026\r\n"
              "checktime=03/04/2026\r\ncheckurl=http://example.invalid/zv.ini\r\ncheckinternal=7\r\n");
    // A fresh entry is filled here, so the values checked below can only have come from the file
    // and prove that reading uses the same keys as writing.
    ComponentEntry back;
    ReadComponent(file, "zv.dat", back);
    EXPECT_EQ(back.description, "Definitions");
    EXPECT_EQ(back.miniVersion, 15);
    EXPECT_FALSE(back.autoUpdate);
    EXPECT_EQ(back.checkInterval, 7);
}

// A check is due once the days passed reach the interval: two days ago is due for 2 but not for 3,
// and a negative interval is due at once. Text that is not a real MM/DD/YYYY date is not due even
// at interval 0, where today's date would be.
TEST(CheckDue, WholeDaysAgainstTheInterval) {
    std::time_t now = std::time(nullptr);
    struct Case { std::string date; int interval; bool due; } cases[] = {
        {FormatProfileDate(DaysAgo(2)), 3, false},
        {FormatProfileDate(DaysAgo(2)), 2, true},
        {FormatProfileDate(DaysAgo(3)), 3, true},
        {FormatProfileDate(now), 0, true},
        {FormatProfileDate(now), 1, false},
        {FormatProfileDate(now), -5, true},
        {FormatProfileDate(DaysAgo(400)), 365, true},
        {"", 0, false},
        {"2026-05-17", 0, false},
        {"13/01/2020", 0, false},
        {"00/10/2020", 0, false},
        {"05/32/2020", 0, false},
        {"05/17/2020x", 0, false},
        {"garbage", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCheckDue(c.date, c.interval, now), c.due) << c.date << " interval " << c.interval;
}

TEST(CheckDue, DatesAreWrittenMonthDayYear) {
    // The tm fields have different bases: the year counts from 1900 and months from 0, so 4 is
    // May, while the day of the month counts from 1.
    std::tm parts = {};
    parts.tm_year = 2026 - 1900;
    parts.tm_mon = 4;
    parts.tm_mday = 7;
    parts.tm_hour = 12;
    // A negative value makes mktime work out for itself whether daylight saving applies on that
    // date.
    parts.tm_isdst = -1;
    EXPECT_EQ(FormatProfileDate(std::mktime(&parts)), "05/07/2026");
}

namespace {

// The component pair is the installed version that a release must exceed; the firewall pair is
// what its dependency is measured against. The chosen pair counts only when chosen is true.
struct ChoiceCase {
    const char* name;
    const char* releaseFile;
    bool isMainApp;
    int componentMain, componentMini;
    int firewallMain, firewallMini;
    bool chosen;
    int chosenMain, chosenMini;
};

// Sections are tried from the last to the first, and the first one that is newer than the
// component and has its dependency met wins; candidates are not compared with each other. Versions
// compare main first: a dependency on 1.5 is met by 2.1 but not by 1.4. Mini parts compare as
// numbers, so 2.9 is older than 2.10. The main application skips the dependency test.
const ChoiceCase kChoiceCases[] = {
    {"later section wins", "[a]\nmainversion=1\nminiversion=1\n[b]\nmainversion=1\nminiversion=2\n", true, 1, 0, 1, 0,
     true, 1, 2},
    {"later section wins even when older",
     "[b]\nmainversion=1\nminiversion=2\n[a]\nmainversion=1\nminiversion=1\n", true, 1, 0, 1, 0, true, 1, 1},
    {"same or older is no candidate", "[a]\nmainversion=2\nminiversion=9\n[b]\nmainversion=2\nminiversion=10\n", true,
     2, 10, 2, 10, false, 0, 0},
    {"higher main beats higher mini", "[a]\nmainversion=3\nminiversion=0\n", true, 2, 10, 2, 10, true, 3, 0},
    {"dependency met", "[a]\nmainversion=1\nminiversion=1\ndependmainversion=1\ndependminiversion=5\n", false, 1, 0, 2,
     1, true, 1, 1},
    {"dependency not met", "[a]\nmainversion=1\nminiversion=1\ndependmainversion=1\ndependminiversion=5\n", false, 1,
     0, 1, 4, false, 0, 0},
    {"unmet dependency passes to an earlier section",
     "[old]\nmainversion=1\nminiversion=1\n[new]\nmainversion=1\nminiversion=2\ndependmainversion=9\n", false, 1, 0,
     1, 0, true, 1, 1},
    {"firewall itself ignores dependencies", "[a]\nmainversion=1\nminiversion=1\ndependmainversion=9\n", true, 1, 0, 1,
     0, true, 1, 1},
    {"empty file", "", true, 0, 0, 0, 0, false, 0, 0},
};

}  // namespace

TEST(ChooseRelease, NewestApplicableReleaseFromTheEnd) {
    CTestFolder folder;
    for (const ChoiceCase& c : kChoiceCases) {
        folder.Write("release.ini", c.releaseFile);
        ComponentEntry component;
        component.mainVersion = c.componentMain;
        component.miniVersion = c.componentMini;
        component.checkUrl = "http://old.invalid/r.ini";
        component.checkInterval = 4;
        // A new entry for each case keeps values of an earlier release from passing as this one's
        // result.
        ReleaseEntry release;
        bool chosen = ChooseRelease(folder.File("release.ini"), c.isMainApp, c.firewallMain, c.firewallMini,
                                    component, release);
        EXPECT_EQ(chosen, c.chosen) << c.name;
        // With nothing chosen, the next-check settings must be exactly those set above. The chosen
        // versions in such rows are only fillers, so the loop moves on before comparing them.
        if (!chosen) {
            EXPECT_EQ(component.checkUrl, "http://old.invalid/r.ini") << c.name;
            EXPECT_EQ(component.checkInterval, 4) << c.name;
            continue;
        }
        EXPECT_EQ(release.mainVersion, c.chosenMain) << c.name;
        EXPECT_EQ(release.miniVersion, c.chosenMini) << c.name;
        EXPECT_EQ(component.mainVersion, c.componentMain) << c.name << ": versions change only when applied";
    }
}

TEST(ChooseRelease, ReadsEveryKeyAndLeavesTheComponentAsItIs) {
    CTestFolder folder;
    // The signature has 512 characters and the address 420, both beyond the 254 at which GetString
    // cuts, so this fails if either key is read with the short form.
    std::string signature(512, 'A');
    std::string longUrl = "http://host.invalid/" + std::string(400, 'p');
    folder.Write("release.ini",
                 "[r]\nmainversion=1\nminiversion=7\ndependmainversion=1\ndependminiversion=2\ndownloadurl=" + longUrl +
                     "\ntargetfilename=Tessarine.exe\naction=10\nbeforeinfo=Update now?\nafterinfo=Done.\n"
                     "checkurl=https://next.invalid/r.ini\nupdateinternal=14\nverifymethod=1\nverifycode=" +
                     signature + "\n");
    ComponentEntry component;
    component.checkUrl = "http://old.invalid/r.ini";
    component.checkInterval = 4;
    ReleaseEntry release;
    // The release depends on 1.2 while the firewall version given is 0.0; it is still chosen
    // because the component is passed as the main application.
    ASSERT_TRUE(ChooseRelease(folder.File("release.ini"), true, 0, 0, component, release));
    EXPECT_EQ(release.dependMiniVersion, 2);
    EXPECT_EQ(release.downloadUrl, longUrl);
    EXPECT_EQ(release.targetFileName, "Tessarine.exe");
    EXPECT_EQ(release.action, 10);
    EXPECT_EQ(release.beforeInfo, "Update now?");
    EXPECT_EQ(release.afterInfo, "Done.");
    EXPECT_EQ(release.verifyMethod, 1);
    EXPECT_EQ(release.verifyCode, signature);
    // The new address and interval travel in the release entry only; TakeNextCheck is the step
    // that copies them into the component.
    EXPECT_EQ(release.checkUrl, "https://next.invalid/r.ini");
    EXPECT_EQ(release.updateInterval, 14);
    EXPECT_EQ(component.checkUrl, "http://old.invalid/r.ini") << "the next check waits for a verified payload";
    EXPECT_EQ(component.checkInterval, 4);
}

// Address and interval are judged separately: a refused address leaves the old one in place, yet
// the interval of 9 from the same release is still taken.
TEST(TakeNextCheck, AddressMustStayHttpAndTheIntervalWithinAYear) {
    const char* refused[] = {"", "file:///C:/windows/r.ini", "ftp://host/r.ini", "javascript:alert(1)", "http://"};
    for (const char* url : refused) {
        ReleaseEntry release;
        release.checkUrl = url;
        release.updateInterval = 9;
        ComponentEntry component;
        component.checkUrl = "http://kept.invalid/r.ini";
        TakeNextCheck(release, component);
        EXPECT_EQ(component.checkUrl, "http://kept.invalid/r.ini") << url;
        EXPECT_EQ(component.checkInterval, 9) << url;
    }
    // The interval is clamped to 0 through 365, so -3 becomes 0 and 366 becomes 365. Without the
    // upper bound, a value such as 2000000000 would put off the next check practically for ever.
    struct Case { int given, kept; } intervals[] = {{14, 14}, {0, 0}, {-3, 0}, {365, 365}, {366, 365}, {2000000000, 365}};
    for (const Case& c : intervals) {
        ReleaseEntry release;
        release.checkUrl = "https://next.invalid/r.ini";
        release.updateInterval = c.given;
        ComponentEntry component;
        TakeNextCheck(release, component);
        EXPECT_EQ(component.checkUrl, "https://next.invalid/r.ini");
        EXPECT_EQ(component.checkInterval, c.kept) << c.given;
    }
}

TEST(PathRules, OnlyPlainFileNamesAreTargets) {
    struct Case { const char* name; bool plain; } cases[] = {
        {"Tessarine.exe", true}, {"zv.dat", true}, {"a b.txt", true}, {"noext", true},
        {"", false}, {"..", false}, {".", false}, {"..\\evil.exe", false}, {"sub\\file.dll", false},
        {"sub/file.dll", false}, {"C:evil.exe", false}, {"C:\\Windows\\x.exe", false}, {"\\\\server\\share\\x", false},
        {"file.exe:stream", false}, {"CON", false}, {"nul.txt", false}, {"com1", false}, {"LPT9.dat", false},
        {"COM0.dat", true}, {"CONSOLE.txt", true}, {"conin$", false}, {"what?.exe", false}, {"a*b", false},
        {"a<b", false}, {"a|b", false}, {"quote\".exe", false}, {"trailing.", false}, {"trailing ", false},
        {"tab\there", false}, {"TESSAR~1.EXE", false}, {"tessar~1.exe", false}, {"TESSA~XY.EXE", false},
        {"ZV~1.DAT", false}, {"UPDATE~1", false}, {"TESS~1.EXEC", true}, {"long~name.exe", true},
        {"A~B.C.D", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
}

TEST(PathRules, OnlyHttpAddressesAreFetched) {
    struct Case { const char* url; bool accepted; } cases[] = {
        {"http://127.0.0.1:8080/r.ini", true}, {"HTTPS://updates.invalid/a/b?c=d", true},
        {"", false}, {"http://", false}, {"http:///path", false}, {"file:///c:/x.ini", false},
        {"ftp://host/x", false}, {"C:\\update.ini", false}, {"http://host/a b", false},
        {"mailto:x@y", false}, {"httpx://host/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDownloadUrl(c.url), c.accepted) << c.url;
}

// The result is rounded down and capped at 100: 2 of 3 gives 66, and 5 of 4 gives 100. A zero on
// either side gives -1, distinct from a real 0 percent. 0x7FFFFFFF times 100 does not fit in 32
// bits, so the product needs a wider type to reach 49.
TEST(ProgressPercent, WholePercentWithoutOverflow) {
    struct Case { ULONG progress, maximum; int percent; } cases[] = {
        {25u * 1024 * 1024, 50u * 1024 * 1024, 50},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 100},
        {0x7FFFFFFFu, 0xFFFFFFFFu, 49},
        {1, 3, 33},
        {2, 3, 66},
        {1, 0xFFFFFFFFu, 0},
        {5, 4, 100},
        {0, 100, -1},
        {100, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPercent(c.progress, c.maximum), c.percent) << c.progress << "/" << c.maximum;
}

// A run's downloads go with it; a copy it opened may still be in use, so it waits for
// the next run, which removes every earlier run's folder and nothing that is not one.
TEST(RunFolder, DownloadsGoWithTheRunAndEverythingElseWithTheNext) {
    std::string run, opened, quiet;
    {
        CRunFolder folder;
        run = folder.Get();
        ASSERT_FALSE(run.empty());
        EXPECT_EQ(folder.Get(), run) << "one folder for the whole run";
        ASSERT_TRUE(WriteFileText(run + "download1.tmp", "release"));
        ASSERT_TRUE(MakeNewFolder(run, "open.", opened));
        ASSERT_TRUE(WriteFileText(opened + "Setup.exe", "installer"));
    }
    EXPECT_FALSE(Exists(run + "download1.tmp"));
    EXPECT_TRUE(Exists(opened + "Setup.exe"));
    {
        CRunFolder folder;
        quiet = folder.Get();
        ASSERT_TRUE(WriteFileText(quiet + "download1.tmp", "release"));
    }
    EXPECT_FALSE(Exists(quiet)) << "a run that opened nothing leaves nothing";

    const std::string temp = TempFolder();
    const char* notOurs[] = {"UpDate.notes\\", "UpDate.1.2.3\\", "UpDate.12\\", "UpDate..5\\"};
    for (const char* name : notOurs) {
        CreateDirectoryA((temp + name).c_str(), nullptr);
        ASSERT_TRUE(WriteFileText(temp + name + "keep.txt", "a user's")) << name;
    }
    RemoveEarlierRunFolders();
    EXPECT_FALSE(Exists(run)) << "an earlier run's folder goes with its opened copies";
    for (const char* name : notOurs) {
        EXPECT_TRUE(Exists(temp + name + "keep.txt")) << name;
        DeleteFileA((temp + name + "keep.txt").c_str());
        RemoveDirectoryA((temp + name).c_str());
    }
}
