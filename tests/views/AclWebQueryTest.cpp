// The site query window over a real session memory and rule store: an answer becomes a
// banned-sites record and the slot's result, at once; without one the window closes
// shortly after its rise with the time-out result.
#include "views/AclWebQuery.h"

#include "QueryTestSupport.h"
#include "resources/TessarineRes.h"

#include <cstring>

namespace {

// The query shows this path as "Web Browser", without folder or extension, while the stored memo
// keeps the whole path, which is short enough to fit uncut.
const char kBrowser[] = "C:\\Apps\\Web Browser.exe";

// A test fills a slot with FillSiteQuery, passes the returned index to OpenQuery, and reads the
// outcome from the slot and from Sites.
class AclWebQueryTest : public QueryFixture {
protected:
    int FillSiteQuery(const std::string& site, LONG ruleNumber = -1) {
        standin::SessionRequest request = AppRequest(kBrowser);
        request.state = standin::kStateSiteQuery;
        request.remoteSite = site;
        request.ruleNumber = ruleNumber;
        return FillTaken(request);
    }
    // A failed Open is only recorded here and does not stop the test, so callers assert that the
    // handle is not null before they use it.
    HWND OpenQuery(int index) {
        EXPECT_TRUE(CAclWebQuery::Open(&viewWnd, &rules, &list, Slot(index)));
        return WaitForWindowWith(IDC_SITE);
    }
    // Probes record numbers 1 to 99 and skips gaps, so the copies come out in ascending order and
    // back() is the highest number. A record numbered 100 or above would not be seen.
    std::vector<BannedSiteRecord> Sites() const {
        std::vector<BannedSiteRecord> found;
        for (DWORD number = 1; number < 100; ++number) {
            if (const BYTE* record = rules.FindRecord(number, ACL_LIST_SITE))
                found.push_back(*reinterpret_cast<const BannedSiteRecord*>(record));
        }
        return found;
    }
};

TEST_F(AclWebQueryTest, AnAnswerBecomesASiteRecordAndTheSlotsResultAtOnce) {
    struct Case {
        const char* site;
        int button;
        LONG ruleNumber;  // the program's application rule, which the answer leaves alone
        BYTE access;
    } cases[] = {
        {"ads.example.com", IDC_BLOCK, -1, ACCESS_BLOCK},
        {"news.example.com", IDC_PASS, 4, ACCESS_PASS},
    };
    // The rule store lives through both rounds, so the expected total and the newest record's
    // number grow together: 1 after the first answer, 2 after the second. The sites must differ,
    // because one already listed adds no record.
    DWORD number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        const int index = FillSiteQuery(c.site, c.ruleNumber);
        HWND window = OpenQuery(index);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Text(window, IDC_GROUP_INFO), "New Site Found");
        EXPECT_EQ(Text(window, IDC_PRODUCT), "Web Browser");
        EXPECT_EQ(Text(window, IDC_SITE_LABEL), "Site:");
        EXPECT_EQ(Text(window, IDC_SITE), c.site);
        // Answered while it still rises: the window does not wait for its motion.
        Click(window, c.button);
        // Checked with no wait in between, so the window has to be gone by the time the click
        // returns.
        EXPECT_FALSE(IsWindow(window));
        ++number;

        EXPECT_EQ(Slot(index)->result, c.access);
        EXPECT_EQ(Slot(index)->state, SESSION_OPEN);
        EXPECT_EQ(Slot(index)->ruleNumber, c.ruleNumber);
        std::vector<BannedSiteRecord> sites = Sites();
        ASSERT_EQ(sites.size(), number);
        EXPECT_EQ(sites.back().number, number);
        EXPECT_STREQ(sites.back().text, c.site);
        EXPECT_STREQ(sites.back().memo, kBrowser);
        EXPECT_EQ(sites.back().access, c.access);
        ASSERT_EQ(list.sites.size(), number) << "a row for every site the store took";
        EXPECT_EQ(list.sites.back().number, number);
        // The store's file must hold the site already, so the answer is saved as part of the
        // click.
        EXPECT_NE(folder.Read("QYACL.cfg").find(c.site), std::string::npos);
        // Gives the slot back before the next round fills one.
        memory.Slot(index)->inUse = 0;
    }
    EXPECT_EQ(list.siteRedraws, 2);
}

TEST_F(AclWebQueryTest, ASiteListedAlreadyAddsNothingButTheSlotGetsTheAnswer) {
    // The listed access is the opposite of the button clicked below, so an overwritten record
    // would show. It goes straight into the store and not through the window, which is why the
    // list has to stay without rows.
    BannedSiteRecord listed = CAclWebQuery::MakeRecord("ads.example.com", "C:\\x.exe", ACCESS_PASS);
    ASSERT_EQ(rules.AddRecord(&listed, ACL_LIST_SITE), ACL_OK);
    const int index = FillSiteQuery("ads.example.com");
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    Click(window, IDC_BLOCK);
    EXPECT_EQ(Sites().size(), 1u);
    EXPECT_EQ(Sites()[0].access, ACCESS_PASS);
    EXPECT_TRUE(list.sites.empty());
    EXPECT_EQ(Slot(index)->result, RESULT_BLOCK);
    EXPECT_EQ(Slot(index)->state, SESSION_OPEN);
}

// A time-out still moves the slot to SESSION_OPEN, but it leaves no site record behind.
TEST_F(AclWebQueryTest, WithoutAnAnswerTheWindowClosesSoonAfterItsRise) {
    const int index = FillSiteQuery("ads.example.com");
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitForClosed(window));
    EXPECT_EQ(Slot(index)->result, RESULT_TIMEOUT);
    EXPECT_EQ(Slot(index)->state, SESSION_OPEN);
    EXPECT_TRUE(Sites().empty());
}

TEST_F(AclWebQueryTest, ASlotReusedForAnotherRequestIsLeftAlone) {
    struct Case {
        const char* name;
        bool answer;
    } cases[] = {{"time-out", false}, {"answer", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = FillSiteQuery("ads.example.com");
        HWND window = OpenQuery(index);
        ASSERT_NE(window, nullptr);
        volatile standin::SessionSlot* slot = memory.Slot(index);
        slot->identity += 1000;
        slot->state = standin::kStateSiteQuery;
        slot->result = 0xEE;
        strcpy(const_cast<char*>(slot->remoteSite), "other.example.com");
        if (c.answer) Click(window, IDC_PASS);
        ASSERT_TRUE(WaitForClosed(window));
        EXPECT_EQ(slot->result, 0xEE);
        EXPECT_EQ(slot->state, standin::kStateSiteQuery);
        slot->inUse = 0;
    }
    // The answer is about the site the window showed, not the one the slot holds now.
    ASSERT_EQ(Sites().size(), 1u);
    EXPECT_STREQ(Sites()[0].text, "ads.example.com");
}

// A site query checks its slot on every tick of its rise too and closes as soon as the
// slot holds another request.
TEST_F(AclWebQueryTest, AQueryWhoseSlotIsReusedWhileItRisesGoesBeforeItHasRisen) {
    const int index = FillSiteQuery("ads.example.com");
    HWND window = OpenQuery(index);
    ASSERT_NE(window, nullptr);
    volatile standin::SessionSlot* slot = GiveToAnotherRequest(index, standin::kStateSiteQuery);
    EXPECT_GT(HighestShownTopUntilClosed(window), GetSystemMetrics(SM_CYSCREEN) - CCornerWindow::BottomGap - 20)
        << "it went before it rose into view";
    EXPECT_EQ(slot->result, 0xEE);
    EXPECT_EQ(slot->state, standin::kStateSiteQuery);
    slot->inUse = 0;
}

TEST(SiteRecordTest, LongTextsAreFittedIntoTheirFields) {
    const CString longSite = CString("www.") + CString(std::string(80, 'a').c_str()) + ".example.com";
    const CString longPath = CString("C:\\") + CString(std::string(70, 'f').c_str()) + "\\Web Browser.exe";
    struct Case {
        CString site;
        CString path;
        std::string text;
        std::string memo;
    } cases[] = {
        {"ads.example.com", "C:\\Apps\\b.exe", "ads.example.com", "C:\\Apps\\b.exe"},
        {longSite, longPath, std::string(longSite.Left(63)), "..." + std::string(longPath.Right(52))},
    };
    for (const Case& c : cases) {
        const BannedSiteRecord record = CAclWebQuery::MakeRecord(c.site, c.path, ACCESS_BLOCK);
        EXPECT_EQ(std::string(record.text), c.text);
        EXPECT_EQ(std::string(record.memo), c.memo);
        EXPECT_EQ(record.access, ACCESS_BLOCK);
        // A new record has no number of its own yet; those added to the store in the first test
        // come back numbered from 1.
        EXPECT_EQ(record.number, 0u);
    }
}

}  // namespace
