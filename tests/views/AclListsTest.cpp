// The banned-sites list, the pop-up exceptions list with its decision of pop-up
// requests, and the rule editor with its two site pages, over a real rule store and
// exception store in a test folder.
#include "views/AclAddDlg.h"
#include "views/AclPopup.h"
#include "views/AclPopupBlockMsg.h"
#include "views/AclWeb.h"

#include "QueryTestSupport.h"
#include "engine/WindowMessages.h"
#include "framework/Sound.h"
#include "resources/TessarineRes.h"
#include "tests/shell/ShellTestSupport.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <thread>

namespace {

// The list lives in a function-local static because the sound hook is a plain function and has no
// fixture to write to. It outlives a single test, so SetUp empties it.
std::vector<std::string>& Sounds() {
    static std::vector<std::string> sounds;
    return sounds;
}
// Stands in for playing a sound: the path is noted in place of being heard, and TRUE reports
// success to the code that asked for it.
BOOL RecordSound(LPCSTR path) {
    Sounds().push_back(path);
    return TRUE;
}

// Callback for EnumThreadWindows; found points to the vector that Alerts() fills. A window counts
// as an alert when it holds the address control, whatever its title. The TRUE at the end keeps the
// enumeration going, so several open alerts would all be counted.
BOOL CALLBACK CollectAlert(HWND window, LPARAM found) {
    if (GetDlgItem(window, IDC_POPUP_ADDRESS)) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// The record starts zeroed, so the fields not named here are 0. lstrcpynA cuts text that is too
// long to its field and still terminates it.
BannedSiteRecord Site(const char* text, const char* memo = "") {
    BannedSiteRecord site{};
    lstrcpynA(site.text, text, sizeof site.text);
    lstrcpynA(site.memo, memo, sizeof site.memo);
    return site;
}

// A list window driven as the user drives it: its buttons and its grid's rows.
template <class List>
class ListDriver : public List {
public:
    using List::List;
    // SendMessage returns after the handler has run, so a test can check the grid, the store and
    // the message boxes right after a press. For the same reason, whatever RunEditor is to answer
    // must be set before Add is pressed.
    void Press(UINT id) { this->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Sends the list the notification a mouse click in the grid would bring. Row 0 is the header
    // and -1 stands for a click beside the cells, so tests can pass both to see that neither
    // becomes something Delete acts on.
    void ClickRow(int row) {
        GridCellNotify notify{};
        notify.hdr.hwndFrom = this->m_grid.m_hWnd;
        notify.hdr.idFrom = IDC_GRID;
        notify.hdr.code = NM_CLICK;
        notify.iRow = row;
        this->SendMessage(WM_NOTIFY, IDC_GRID, reinterpret_cast<LPARAM>(&notify));
    }
    // Hands the tests the combo box of the default answer. Calling its SetCurSel changes the
    // selection silently; a test has to send CBN_SELCHANGE itself to make the list take the new
    // answer.
    CComboBox& Default() { return this->m_default; }
};

// The banned-sites list with the editor replaced by the record it would give back.
class CTestAclWeb : public ListDriver<CAclWeb> {
public:
    using ListDriver::ListDriver;
    // Keeps the number the list put into the record and replaces the rest. The answer's own number
    // is 0, so copying it over without the restore would lose the one the list assigned.
    // numberBefore is noted before the cancel check and so can be read after a cancelled Add too.
    bool RunEditor(BannedSiteRecord& record) override {
        numberBefore = record.number;
        if (!answer) return false;
        const DWORD number = record.number;
        record = *answer;
        record.number = number;
        return true;
    }
    // What the editor gives back; null plays a cancelled editor. It stays set after a press, so a
    // further Add gives the same record again until a test replaces it.
    std::unique_ptr<BannedSiteRecord> answer;
    DWORD numberBefore = 0;
};

class CTestAclPopup : public ListDriver<CAclPopup> {
public:
    using ListDriver::ListDriver;
    // The whole record is copied, offset included, because the list ties the new row to the stored
    // exception by that offset.
    bool RunEditor(PopupAclRecord& record) override {
        if (!answer) return false;
        record = *answer;
        return true;
    }
    std::unique_ptr<PopupAclRecord> answer;
};

// Holds both stores, the request memory and a recording main window, and opens the two lists on
// demand. The rule store comes from the base fixture; the exception store is opened by OpenPopup
// or by the test.
class AclListsTest : public QueryFixture {
protected:
    void SetUp() override {
        QueryFixture::SetUp();
        TestApp().Reset();
        // mainWnd is a second handle to the window that mainWindow made and records for. The
        // exceptions list posts its blink there, which lets the tests count the messages.
        mainWnd.Attach(mainWindow.Handle());
        Sounds().clear();
        AfxSetSoundHook(RecordSound);
    }
    void TearDown() override {
        AfxSetSoundHook(nullptr);
        // The lists hold pointers to the stores and to mainWnd, so they go before the main window
        // is detached and before the base fixture cleans up.
        web.reset();
        popup.reset();
        // Gives the handle back without destroying the window, which belongs to mainWindow.
        mainWnd.Detach();
        QueryFixture::TearDown();
    }

    CTestAclWeb& OpenWeb() {
        // Assigning destroys a list that was still open before the new one creates its window. The
        // null pointer stands where a parent would be given.
        web = std::make_unique<CTestAclWeb>(nullptr, &rules);
        // EXPECT instead of ASSERT, since gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a reference.
        EXPECT_TRUE(web->Create());
        return *web;
    }
    CTestAclPopup& OpenPopup() {
        // Opens the exception store as well, so a test that has filled it beforehand closes it
        // first and lets this call read the file again.
        EXPECT_EQ(POPUPACL_DONE, popups.Open(folder.File("aclpus.dat").c_str()));
        ViewContext context;
        context.skin = &DefaultSkin();
        context.rules = &rules;
        context.mainWindow = &mainWnd;
        context.soundFolder = "C:\\Sounds\\";
        popup = std::make_unique<CTestAclPopup>(context, &popups);
        // The list asks for the request memory through this callback, so it works on the fixture's
        // own block and a test can place requests in it and read the answers.
        popup->popupMemory = [this] { return popupMemory.get(); };
        EXPECT_TRUE(popup->Create());
        return *popup;
    }
    // Needs an open exception store. A failing ASSERT leaves this helper but not the test that
    // called it.
    void AddException(const char* site, BYTE access = ACCESS_PASS) {
        PopupAclRecord record{};
        lstrcpynA(record.site, site, sizeof record.site);
        record.access = access;
        ASSERT_EQ(POPUPACL_DONE, popups.AddRecord(record));
    }
    void SetAlertAndSound(BYTE value) {
        PopupAclHeader header;
        // The header is read first and written back whole, so the other options in it keep their
        // values.
        ASSERT_EQ(POPUPACL_DONE, popups.ReadFullHeader(header));
        header.alertAndSound = value;
        ASSERT_EQ(POPUPACL_DONE, popups.WriteHeader(header));
    }
    // Places a request as the filter side does and as the monitor takes it.
    volatile PopupRequestSlot& Request(int index, const char* site, const std::string& url = "http://ads.example/x") {
        // The reference is volatile, as it is for memory that two sides write: the tests read
        // state and answer afresh after the list has handled the request.
        volatile PopupRequestSlot& slot = popupMemory->slots[index];
        // memset and lstrcpynA take no volatile pointers. Dropping the qualifier is fine for
        // filling the slot, because nobody else touches it before the message is sent.
        auto& plain = const_cast<PopupRequestSlot&>(slot);
        memset(&plain, 0, sizeof plain);
        plain.one = 1;
        plain.index = static_cast<DWORD>(index);
        // The list is told of a request once the slot has been taken, so the tests start from that
        // state and expect POPUP_FREE when the list is done with it.
        plain.state = POPUP_TAKEN;
        lstrcpynA(plain.site, site, sizeof plain.site);
        lstrcpynA(plain.url, url.c_str(), sizeof plain.url);
        return slot;
    }
    // Starts at row 1 because row 0 is the header. A list without sites therefore gives an empty
    // vector, although its grid still has one row.
    static std::vector<std::string> RowTexts(CAclListDlg& list) {
        std::vector<std::string> texts;
        for (int row = 1; row < list.Grid().GetRowCount(); ++row) texts.push_back(list.Grid().GetItemText(row, 0).GetString());
        return texts;
    }
    // The stopped-pop-up alerts this thread has open.
    static std::vector<HWND> Alerts() {
        std::vector<HWND> found;
        EnumThreadWindows(GetCurrentThreadId(), CollectAlert, reinterpret_cast<LPARAM>(&found));
        return found;
    }
    static void CloseAlerts() {
        // Alerts() has collected the handles before the first window is destroyed, so closing them
        // does not disturb the enumeration.
        for (HWND alert : Alerts()) DestroyWindow(alert);
    }

    CRecordingWindow mainWindow;
    CWnd mainWnd;
    CAclPopupFile popups;
    // Kept on the heap and reached through the popupMemory callback; filtering is switched per
    // test by header.filterOn.
    std::unique_ptr<PopupMemory> popupMemory = std::make_unique<PopupMemory>();
    std::unique_ptr<CTestAclWeb> web;
    std::unique_ptr<CTestAclPopup> popup;
};

// ---------------------------------------------------------------------------- cleaning

TEST(StripUrlSchemeTest, RemovesLeadingSpacesAndTheFirstMatchingPrefixOnce) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"  http://www.example.com", "www.example.com"},
        {"http:///www.example.com", "/www.example.com"},
        {"HTTP://www.example.com", "HTTP://www.example.com"},
        {"httpsite.example.com", "site.example.com"},
        {"http:/www.example.com", "www.example.com"},
        {"http:\\\\www.example.com", "www.example.com"},
        {"ftp;//files.example.com", "files.example.com"},
        {"http://  spaced.example.com", "spaced.example.com"},
        // The bare scheme words come last, so a host that begins with them loses them.
        {"ftp.example.com", ".example.com"},
        {"   ", ""},
        {"ftp://", ""},
        {"192.168.1.7", "192.168.1.7"},
    };
    for (const Case& c : cases) EXPECT_STREQ(StripUrlScheme(c.typed), c.stored) << c.typed;
}

TEST(PopupAlertTextsTest, NamesThePageAndCutsALongAddress) {
    PopupRequestSlot slot{};
    lstrcpynA(slot.site, "news.example.com", sizeof slot.site);
    // The limit lies at 45 characters. An address of 45 is shown whole; one of 46 is cut to 42
    // characters plus three dots, which makes 45 again.
    const std::string fortyFive(45, 'a');
    struct Case {
        std::string url;
        std::string shown;
    } cases[] = {{fortyFive, fortyFive}, {fortyFive + "b", std::string(42, 'a') + "..."}, {"", ""}};
    for (const Case& c : cases) {
        lstrcpynA(slot.url, c.url.c_str(), sizeof slot.url);
        const PopupAlertTexts texts = MakePopupAlertTexts(slot);
        EXPECT_STREQ(texts.source, "The stopped pop-up window was from news.example.com");
        EXPECT_STREQ(texts.address, c.shown.c_str());
    }
}

TEST(PopupAlertTextsTest, UnterminatedSlotTextsAreReadWithinTheirFields) {
    PopupRequestSlot slot;
    // Fills every byte, so neither the site nor the address has a terminator. Code that treated
    // them as ordinary strings would run on past the field.
    memset(&slot, 'x', sizeof slot);
    const PopupAlertTexts texts = MakePopupAlertTexts(slot);
    // The fixed words plus all 128 characters of the site field, and nothing from the field behind
    // it.
    EXPECT_EQ(texts.source.GetLength(), static_cast<int>(strlen("The stopped pop-up window was from ")) + 128);
    // An unterminated address is longer than 45 characters, so it takes the cut form: 42
    // characters and three dots.
    EXPECT_EQ(texts.address.GetLength(), 45);
}

// ---------------------------------------------------------------------------- banned sites

TEST_F(AclListsTest, BannedSitesShowListSevenAndNumberNewSitesAfterTheLastRow) {
    // An empty store gives a grid with just its header row, no selection (-1) and 1 as the number
    // of the first site to come.
    CTestAclWeb& empty = OpenWeb();
    EXPECT_EQ(empty.NextSiteNumber(), 1u);
    EXPECT_EQ(empty.Grid().GetRowCount(), 1);
    EXPECT_STREQ(empty.Grid().GetItemText(0, 0), "URL or IP");
    EXPECT_STREQ(empty.Grid().GetItemText(0, 1), "Memo");
    EXPECT_EQ(empty.GetSelectedRow(), -1);
    EXPECT_NE(empty.GetExStyle() & WS_EX_TOPMOST, 0u);
    EXPECT_FALSE(empty.IsWindowVisible());
    // Closes the first list before the store is filled, so the rows checked below come from the
    // second list reading the store.
    web.reset();

    // The store numbers its records: the last of seven is 7.
    const char* const texts[] = {"ads.example.com", "track.example.net", "c", "d", "e", "f", "g"};
    for (const char* text : texts) {
        BannedSiteRecord site = Site(text, "by hand");
        ASSERT_EQ(ACL_OK, rules.AddRecord(&site, ACL_LIST_SITE));
    }
    CTestAclWeb& list = OpenWeb();
    EXPECT_EQ(RowTexts(list), std::vector<std::string>(std::begin(texts), std::end(texts)));
    EXPECT_STREQ(list.Grid().GetItemText(2, 1), "by hand");
    // Both columns are read-only: a text edited in the grid would differ from the stored site.
    EXPECT_NE(list.Grid().GetItemState(1, 0) & GVIS_READONLY, 0u);
    EXPECT_NE(list.Grid().GetItemState(1, 1) & GVIS_READONLY, 0u);
    EXPECT_EQ(list.NextSiteNumber(), 8u);
    // A site the query stored shows once, however often it is told.
    BannedSiteRecord queried = Site("ads.example.com");
    // The host is in row 1 already, so AddRow refuses it and the grid stays at eight rows: the
    // header and seven sites.
    EXPECT_FALSE(list.AddRow(queried));
    EXPECT_EQ(list.Grid().GetRowCount(), 8);
}


TEST_F(AclListsTest, HostsFromTheNetStateViewAreStoredOnceAndFittedIntoTheField) {
    CTestAclWeb& list = OpenWeb();
    // Longer than the text field, which takes 63 characters and a terminator. The site is stored
    // cut, not refused.
    const CString longHost(std::string(80, 'h').c_str());
    const CString hosts[] = {"10.1.2.3", "ads.example.com", "10.1.2.3", longHost};
    // The message carries the address of a CString. That works because SendMessage returns after
    // the list has dealt with it, while the string still exists.
    for (const CString& host : hosts) list.SendMessage(WM_ADD_BANNED_SITE, 0, reinterpret_cast<LPARAM>(&host));
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"10.1.2.3", "ads.example.com", std::string(63, 'h')}));
    const auto* first = reinterpret_cast<const BannedSiteRecord*>(rules.FindRecord(1, ACL_LIST_SITE));
    const auto* third = reinterpret_cast<const BannedSiteRecord*>(rules.FindRecord(3, ACL_LIST_SITE));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(first->text, "10.1.2.3");
    EXPECT_EQ(first->access, ACCESS_PASS);
    EXPECT_EQ(std::string(third->text), std::string(63, 'h'));
    EXPECT_EQ(rules.FindRecord(4, ACL_LIST_SITE), nullptr);
    // The site is in the file too, without the test asking for a save: adding writes it at once.
    EXPECT_NE(folder.Read("QYACL.cfg").find("ads.example.com"), std::string::npos);
}

TEST_F(AclListsTest, AddThroughTheEditorStoresTheSiteOrSelectsTheListedOne) {
    BannedSiteRecord listed = Site("ads.example.com");
    ASSERT_EQ(ACL_OK, rules.AddRecord(&listed, ACL_LIST_SITE));
    CTestAclWeb& list = OpenWeb();

    list.Press(IDC_LIST_ADD);  // cancelled
    // One site is stored, so the editor is offered number 2. Cancelling uses up nothing: the next
    // Add still gets 2.
    EXPECT_EQ(list.numberBefore, 2u);
    EXPECT_EQ(list.Grid().GetRowCount(), 2);

    list.answer = std::make_unique<BannedSiteRecord>(Site("new.example.org", "typed"));
    list.Press(IDC_LIST_ADD);
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"ads.example.com", "new.example.org"}));
    EXPECT_EQ(list.GetSelectedRow(), 2);
    // Looks at the memo column, to see that the selection covers the row and not just its first
    // cell.
    EXPECT_TRUE(list.Grid().IsCellSelected(2, 1));
    const auto* stored = reinterpret_cast<const BannedSiteRecord*>(rules.FindRecord(2, ACL_LIST_SITE));
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->memo, "typed");
    EXPECT_NE(folder.Read("QYACL.cfg").find("new.example.org"), std::string::npos);

    // The same host as in row 1. The list moves the selection there, leaves the grid at three rows
    // and the store at two records, and shows no message box.
    list.answer = std::make_unique<BannedSiteRecord>(Site("ads.example.com"));
    list.Press(IDC_LIST_ADD);
    EXPECT_EQ(list.GetSelectedRow(), 1);
    EXPECT_TRUE(list.Grid().IsCellSelected(1, 0));
    EXPECT_EQ(list.Grid().GetRowCount(), 3);
    EXPECT_EQ(rules.FindRecord(3, ACL_LIST_SITE), nullptr);
    EXPECT_TRUE(TestApp().boxes.empty());
}

// Rows used to number new sites after the last row, and to skip a host that read like the
// header's title: the store kept numbering on, a row then carried a hidden record's
// number, and Delete removed that record instead of the row's. Every row carries the
// number the store gave its site, from either way in.
TEST_F(AclListsTest, EveryRowCarriesTheNumberTheStoreGaveItsSite) {
    // The two ways a host reaches the list. Each is run against both starting stores below, four
    // rounds in all.
    struct Way {
        const char* name;
        std::function<void(CTestAclWeb&, const char*)> add;
    } ways[] = {
        {"from the net-state view",
         [](CTestAclWeb& list, const char* host) {
             const CString text(host);
             list.SendMessage(WM_ADD_BANNED_SITE, 0, reinterpret_cast<LPARAM>(&text));
         }},
        {"through the editor",
         [](CTestAclWeb& list, const char* host) {
             list.answer = std::make_unique<BannedSiteRecord>(Site(host));
             list.Press(IDC_LIST_ADD);
         }},
    };
    struct Start {
        const char* name;
        bool twice;  // the rule file lists a host twice
    } starts[] = {{"an empty list", false}, {"a host listed twice", true}};
    // The texts of list 7 by number, as the store holds them.
    auto stored = [&] {
        std::map<DWORD, std::string> sites;
        for (DWORD number = 1; number < 20; ++number) {
            if (const BYTE* site = rules.FindRecord(number, ACL_LIST_SITE))
                sites[number] = reinterpret_cast<const BannedSiteRecord*>(site)->text;
        }
        return sites;
    };
    for (const Way& way : ways) {
        for (const Start& start : starts) {
            SCOPED_TRACE(std::string(way.name) + ", " + start.name);
            // Closes the list of the previous round before its sites are deleted underneath it,
            // then empties list 7, as all rounds share one rule store.
            web.reset();
            for (DWORD number = 1; number < 20; ++number) rules.DeleteRecord(number, ACL_LIST_SITE);
            std::vector<std::string> shown;
            if (start.twice) {
                for (const char* text : {"twice.example", "copy.example"}) {
                    BannedSiteRecord site = Site(text);
                    ASSERT_EQ(ACL_OK, rules.AddRecord(&site, ACL_LIST_SITE));
                }
                // The store refuses a host it already lists, so the duplicate goes in under
                // another name and is then renamed in memory.
                auto* copy = reinterpret_cast<BannedSiteRecord*>(rules.FindRecord(2, ACL_LIST_SITE));
                ASSERT_NE(copy, nullptr);
                lstrcpynA(copy->text, "twice.example", sizeof copy->text);
                // Pushed once although the store holds it twice, since the list shows a host in
                // one row. From here on rows and numbers differ: "URL or IP" stands in row 2 with
                // number 3, and ads.example.com in row 3 with number 4.
                shown.push_back("twice.example");
            }
            CTestAclWeb& list = OpenWeb();
            // Reads like the header's title in row 0. It has to be treated as an ordinary host and
            // get a row of its own.
            way.add(list, "URL or IP");
            way.add(list, "ads.example.com");
            shown.push_back("URL or IP");
            shown.push_back("ads.example.com");
            ASSERT_EQ(RowTexts(list), shown);
            const std::map<DWORD, std::string> sites = stored();
            for (int row = 1; row < list.Grid().GetRowCount(); ++row) {
                // The first cell's item data carries the store's number. Delete relies on it, so
                // the site found under that number must have the text the row shows.
                const auto site = sites.find(static_cast<DWORD>(list.Grid().GetItemData(row, 0)));
                // ASSERT, because the next line would otherwise dereference the end of the map.
                ASSERT_NE(site, sites.end()) << "row " << row;
                EXPECT_EQ(site->second, std::string(list.Grid().GetItemText(row, 0).GetString()));
            }
            // The last row is ads.example.com. With the duplicate in the store a number taken from
            // the row would be 3 and would remove "URL or IP"; the right number is 4.
            list.ClickRow(list.Grid().GetRowCount() - 1);
            list.Press(IDC_LIST_DELETE);
            std::vector<std::string> left;
            for (const auto& site : stored()) left.push_back(site.second);
            // Both stored copies of the duplicate must still be there, followed by "URL or IP".
            // From the empty start just "URL or IP" is left.
            std::vector<std::string> expected = start.twice ? std::vector<std::string>{"twice.example", "twice.example"}
                                                            : std::vector<std::string>{};
            expected.push_back("URL or IP");
            EXPECT_EQ(left, expected) << "Delete removed the row's own site";
        }
    }
}

// A host the store does not take gets no row: the list never shows what it does not hold.
TEST_F(AclListsTest, AHostTheStoreRefusesFromTheNetStateViewGetsNoRow) {
    // A rule store that has nothing loaded refuses each add, which is the simplest way to a
    // refusal that has nothing to do with the host.
    CAclFile unloaded;
    web = std::make_unique<CTestAclWeb>(nullptr, &unloaded);
    ASSERT_TRUE(web->Create());
    const CString host("ads.example.com");
    web->SendMessage(WM_ADD_BANNED_SITE, 0, reinterpret_cast<LPARAM>(&host));
    EXPECT_EQ(web->Grid().GetRowCount(), 1);
    EXPECT_TRUE(TestApp().boxes.empty()) << "the net-state view's add stays silent";
}

// A store that refuses the site for another reason than a listed host must not leave a
// row behind that it does not hold: the user is told why instead.
TEST_F(AclListsTest, AnAddTheStoreRefusesShowsItsErrorAndNoRow) {
    CAclFile unloaded;
    web = std::make_unique<CTestAclWeb>(nullptr, &unloaded);
    ASSERT_TRUE(web->Create());
    web->answer = std::make_unique<BannedSiteRecord>(Site("new.example.org"));
    web->Press(IDC_LIST_ADD);
    EXPECT_EQ(web->Grid().GetRowCount(), 1);
    ASSERT_EQ(TestApp().boxes.size(), 1u);
    // The box shows the store's own text for the error, here ACL_NO_COPY, and not a general
    // message.
    EXPECT_EQ(TestApp().boxes[0], CAclFile::GetErrorText(ACL_NO_COPY));
}

TEST_F(AclListsTest, DeleteRemovesTheSelectedSiteAndSelectsTheNewLastRow) {
    for (const char* text : {"a.example", "b.example", "c.example"}) {
        BannedSiteRecord site = Site(text);
        ASSERT_EQ(ACL_OK, rules.AddRecord(&site, ACL_LIST_SITE));
    }
    CTestAclWeb& list = OpenWeb();
    // Three presses that must do nothing: with no selection, with the header row selected and
    // after a click beside the cells. Four rows, the header and three sites, show that none of
    // them deleted anything.
    list.Press(IDC_LIST_DELETE);  // nothing selected yet
    list.ClickRow(0);
    list.Press(IDC_LIST_DELETE);  // the header
    list.ClickRow(-1);
    list.Press(IDC_LIST_DELETE);  // no cell
    EXPECT_EQ(list.Grid().GetRowCount(), 4);

    list.ClickRow(3);
    // Takes away row 3. Row 2 is now the last one and becomes the selection.
    list.Press(IDC_LIST_DELETE);
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"a.example", "b.example"}));
    EXPECT_EQ(list.GetSelectedRow(), 2);
    EXPECT_TRUE(list.Grid().IsCellSelected(2, 0));
    EXPECT_EQ(rules.FindRecord(3, ACL_LIST_SITE), nullptr);
    EXPECT_EQ(folder.Read("QYACL.cfg").find("c.example"), std::string::npos);
    // Pressed without another click: it removes b.example because the selection moved to row 2
    // after the first Delete. Repeated presses thus work upwards from the end of the list.
    list.Press(IDC_LIST_DELETE);
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"a.example"}));
    EXPECT_EQ(rules.FindRecord(2, ACL_LIST_SITE), nullptr);
    EXPECT_NE(rules.FindRecord(1, ACL_LIST_SITE), nullptr);
}

// The grid took every Tab for itself, going from cell to cell and then nowhere: Tab and
// Shift+Tab never left it.
TEST_F(AclListsTest, TabAndShiftTabLeaveTheSiteGrids) {
    BannedSiteRecord site = Site("ads.example.com");
    ASSERT_EQ(ACL_OK, rules.AddRecord(&site, ACL_LIST_SITE));
    // Filled, flushed and closed again, because OpenPopup opens the same file itself.
    ASSERT_EQ(POPUPACL_DONE, popups.Open(folder.File("aclpus.dat").c_str()));
    AddException("news.example.com");
    ASSERT_EQ(POPUPACL_DONE, popups.Flush());
    popups.Close();
    // The return type is spelled out in both lambdas. Without it the type would be deduced without
    // the reference, and the dialog would have to be copied.
    struct List {
        const char* name;
        std::function<CAclListDlg&()> open;
    } lists[] = {{"banned sites", [&]() -> CAclListDlg& { return OpenWeb(); }},
                 {"pop-up exceptions", [&]() -> CAclListDlg& { return OpenPopup(); }}};
    for (const List& l : lists) {
        SCOPED_TRACE(l.name);
        CAclListDlg& list = l.open();
        // The list is created hidden, and the focus can be followed properly in a visible window.
        // SW_SHOWNA shows it without activating it.
        list.ShowWindow(SW_SHOWNA);
        CGridCtrl& grid = list.Grid();
        for (bool shift : {false, true}) {
            SCOPED_TRACE(shift ? "Shift+Tab" : "Tab");
            grid.SetFocusCell(1, 0);
            grid.SetFocus();
            BYTE keys[256] = {};
            ::GetKeyboardState(keys);
            // A posted key message does not change the keyboard state, so Shift has to be set by
            // hand. 0x80 is the bit that marks a key as held down.
            keys[VK_SHIFT] = shift ? 0x80 : 0;
            ::SetKeyboardState(keys);
            // Posted, not sent, so the key comes through the message loop, where dialog keys are
            // handled before the grid sees them.
            grid.PostMessage(WM_KEYDOWN, VK_TAB, 0);
            PumpQueued();
            // Releases Shift again, or it would count as held in later rounds and tests.
            keys[VK_SHIFT] = 0;
            ::SetKeyboardState(keys);
            EXPECT_NE(::GetFocus(), grid.m_hWnd);
            // Leaving the grid is not enough: the focus must have gone to another control of the
            // same list and not have been lost.
            EXPECT_TRUE(::IsChild(list.m_hWnd, ::GetFocus()));
        }
        list.ShowWindow(SW_HIDE);
    }
}

// Enter on a focused Delete used to hide the list, as Enter anywhere else does.
TEST_F(AclListsTest, EnterOnAFocusedButtonOfAListPressesIt) {
    BannedSiteRecord site = Site("ads.example.com");
    ASSERT_EQ(ACL_OK, rules.AddRecord(&site, ACL_LIST_SITE));
    CTestAclWeb& list = OpenWeb();
    list.ShowWindow(SW_SHOWNA);
    list.ClickRow(1);
    CWnd* remove = list.GetDlgItem(IDC_LIST_DELETE);
    remove->SetFocus();
    // Goes through the message loop like a real key press, with the focus on Delete and the site
    // selected by the click above.
    remove->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    PumpQueued();
    EXPECT_TRUE(RowTexts(list).empty());
    // Enter pressed the button and was not also taken as the list's own Enter, which would have
    // hidden it.
    EXPECT_TRUE(list.IsWindowVisible());
    list.ShowWindow(SW_HIDE);
}

TEST_F(AclListsTest, FilteringSwitchAndDefaultAnswerReachTheRuleMemoryAndTheFile) {
    // Set before the list opens, which takes its controls' first state from the rule header.
    rules.GetHeader()->siteFiltering = 1;
    rules.GetHeader()->defaultSiteAccess = ACCESS_BLOCK;
    CTestAclWeb& list = OpenWeb();
    EXPECT_EQ(list.Default().GetCurSel(), ACCESS_BLOCK);
    // The choice already in force is greyed, so what can be pressed is the other one. The default
    // answer can be chosen just while filtering is on.
    EXPECT_FALSE(list.GetDlgItem(IDC_RADIO_FILTER)->IsWindowEnabled());
    EXPECT_TRUE(list.GetDlgItem(IDC_RADIO_DONT_FILTER)->IsWindowEnabled());
    EXPECT_TRUE(list.Default().IsWindowEnabled());

    list.Press(IDC_RADIO_DONT_FILTER);
    EXPECT_EQ(rules.GetHeader()->siteFiltering, 0);
    EXPECT_FALSE(list.Default().IsWindowEnabled());
    EXPECT_FALSE(list.GetDlgItem(IDC_RADIO_DONT_FILTER)->IsWindowEnabled());
    EXPECT_TRUE(list.GetDlgItem(IDC_RADIO_FILTER)->IsWindowEnabled());
    // Looks at the single byte of the header in the file, to show that the switch is saved when
    // pressed and not at some later point.
    EXPECT_EQ(folder.Read("QYACL.cfg").at(offsetof(AclFileHeader, siteFiltering)), 0);

    list.Press(IDC_RADIO_FILTER);
    EXPECT_EQ(rules.GetHeader()->siteFiltering, 1);
    list.Default().SetCurSel(ACCESS_ASK);
    // A combo box sends CBN_SELCHANGE when the user picks an entry but not when SetCurSel is
    // called, so the test sends the notification itself.
    list.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFAULT_ANSWER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list.Default().m_hWnd));
    EXPECT_EQ(rules.GetHeader()->defaultSiteAccess, ACCESS_ASK);
    EXPECT_EQ(folder.Read("QYACL.cfg").at(offsetof(AclFileHeader, defaultSiteAccess)), ACCESS_ASK);
}

// A default answer outside Pass, Block and Ask (a combo box without a selection once
// wrote 255) is shown and stored as Ask; so is a combo box that has lost its selection.
TEST_F(AclListsTest, DefaultAnswersOutsideTheirRangeBecomeAsk) {
    rules.GetHeader()->defaultSiteAccess = 255;
    CTestAclWeb& list = OpenWeb();
    EXPECT_EQ(list.Default().GetCurSel(), ACCESS_ASK);
    // Opening the list corrects the stored value too, not just what the combo box shows, so the
    // rule memory does not keep an answer outside the three.
    EXPECT_EQ(rules.GetHeader()->defaultSiteAccess, ACCESS_ASK);
    // Leaves the combo box with no selection. GetCurSel then gives -1, which stored in a byte
    // would be 255.
    list.Default().SetCurSel(-1);
    list.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFAULT_ANSWER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list.Default().m_hWnd));
    EXPECT_EQ(rules.GetHeader()->defaultSiteAccess, ACCESS_ASK);

    ASSERT_EQ(POPUPACL_DONE, popups.Open(folder.File("aclpus.dat").c_str()));
    // Written to the file and closed, so the list meets the out-of-range answer as it opens the
    // store.
    popups.SetDefaultAction(0x0F);
    ASSERT_EQ(POPUPACL_DONE, popups.Flush());
    popups.Close();
    CTestAclPopup& exceptions = OpenPopup();
    EXPECT_EQ(exceptions.Default().GetCurSel(), ACCESS_ASK);
    EXPECT_EQ(popups.GetDefaultAction(), ACCESS_ASK);
    exceptions.Default().SetCurSel(-1);
    exceptions.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DEFAULT_ANSWER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(exceptions.Default().m_hWnd));
    EXPECT_EQ(popups.GetDefaultAction(), ACCESS_ASK);
}

TEST_F(AclListsTest, HidingGivesTheMainWindowItsTopmostStateBackAndHelpNamesTheList) {
    CTestAclWeb& list = OpenWeb();
    int restored = 0;
    list.OnHidden = [&] { ++restored; };
    // OK and the close button both hide the list, and each must call OnHidden once. The window is
    // hidden and not destroyed, so the same list can be shown again for the second round.
    for (UINT id : {IDOK, IDC_LIST_CLOSE}) {
        list.ShowWindow(SW_SHOWNA);
        list.Press(id);
        EXPECT_FALSE(list.IsWindowVisible());
    }
    EXPECT_EQ(restored, 2);
    list.Press(IDC_LIST_HELP);
    CTestAclPopup& exceptions = OpenPopup();
    exceptions.Press(IDC_LIST_HELP);
    ASSERT_EQ(TestApp().helps.size(), 2u);
    // Each list passes its own help topic; the two values must not be the same.
    EXPECT_EQ(TestApp().helps[0].data, 0x20070u);
    EXPECT_EQ(TestApp().helps[1].data, 0x2007Eu);
}

// ---------------------------------------------------------------------------- pop-up exceptions

TEST_F(AclListsTest, ExceptionsAreListedAddedAndDeleted) {
    ASSERT_EQ(POPUPACL_DONE, popups.Open(folder.File("aclpus.dat").c_str()));
    AddException("news.example.com");
    ASSERT_EQ(POPUPACL_DONE, popups.Flush());
    popups.Close();
    CTestAclPopup& list = OpenPopup();
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"news.example.com"}));
    EXPECT_EQ(list.Grid().GetColumnWidth(0), 200);

    PopupAclRecord added{};
    lstrcpynA(added.site, "shop.example.com", sizeof added.site);
    // Takes the editor page's part, which stores the exception before the list hears of it.
    // AddRecord fills in the offset, so the answer is copied from the record after this call and
    // not before.
    ASSERT_EQ(POPUPACL_DONE, popups.AddRecord(added));
    list.answer = std::make_unique<PopupAclRecord>(added);
    list.Press(IDC_LIST_ADD);
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"news.example.com", "shop.example.com"}));
    EXPECT_EQ(list.GetSelectedRow(), 2);
    // A row of this list is tied to its exception by the offset in the file, where the
    // banned-sites list uses the record number.
    EXPECT_EQ(list.Grid().GetItemData(2, 0), static_cast<LPARAM>(added.offset));

    list.ClickRow(1);
    list.Press(IDC_LIST_DELETE);
    // Needs no second click. After row 1 is gone, shop.example.com has moved up to be the last row
    // and is selected.
    list.Press(IDC_LIST_DELETE);
    EXPECT_TRUE(RowTexts(list).empty());
    // With no sites left the last row is the header, so the selection ends at 0 and the next
    // Delete finds nothing to remove.
    EXPECT_EQ(list.GetSelectedRow(), 0);
    list.Press(IDC_LIST_DELETE);
    PopupAclRecord left;
    EXPECT_NE(popups.FirstRecord(left), POPUPACL_DONE);
}

TEST_F(AclListsTest, PopupRequestsAreDecidedWithTheAlertBlinkAndSoundTheOptionsAsk) {
    // One request with the options in force when it arrives. An answer of 0 lets the window open
    // and 1 stops it. An entry passes by being listed, whatever its access says, and is compared
    // by exact letter case. Work mode 2 holds back the alert window but neither the blink nor the
    // sound. Of alertAndSound, 0x11 asks for both, 0x01 for the alert alone and 0x00 for neither;
    // the blink comes with every stopped request in the table.
    struct Case {
        const char* name;
        DWORD filterOn;
        const char* page;
        BYTE workMode;
        BYTE alertAndSound;
        DWORD answer;
        bool blink;
        bool alert;
        bool sound;
    } cases[] = {
        {"filtering off", 0, "unlisted.example", 1, 0x11, 0, false, false, false},
        {"listed with Block still passes", 1, "blocked.example", 1, 0x11, 0, false, false, false},
        {"listed", 1, "news.example.com", 1, 0x11, 0, false, false, false},
        {"letter case differs", 1, "News.example.com", 1, 0x11, 1, true, true, true},
        {"net lock: no window", 1, "unlisted.example", 2, 0x11, 1, true, false, true},
        {"alert and sound off: only the blink", 1, "unlisted.example", 1, 0x00, 1, true, false, false},
        {"alert only", 1, "unlisted.example", 1, 0x01, 1, true, true, false},
    };
    ASSERT_EQ(POPUPACL_DONE, popups.Open(folder.File("aclpus.dat").c_str()));
    AddException("news.example.com");
    AddException("blocked.example", ACCESS_BLOCK);
    ASSERT_EQ(POPUPACL_DONE, popups.Flush());
    popups.Close();
    CTestAclPopup& list = OpenPopup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are changed while the list is open, so they have to be read anew for each
        // request and not kept from the time of opening.
        SetAlertAndSound(c.alertAndSound);
        rules.GetHeader()->workMode = c.workMode;
        popupMemory->header.filterOn = c.filterOn;
        mainWindow.Clear();
        Sounds().clear();
        volatile PopupRequestSlot& slot = Request(5, c.page);
        // Neither 0 nor 1, so a request that the list leaves undecided shows up as a wrong answer.
        slot.answer = 7;
        // The list handles the request before this returns. The slot is then free, its answer is
        // set and an alert, if there is one, is already open.
        list.SendMessage(WM_POPUP_REQUEST, kPopupRequestTag, 5);
        EXPECT_EQ(slot.state, POPUP_FREE);
        EXPECT_EQ(slot.answer, c.answer);
        EXPECT_EQ(Alerts().size(), c.alert ? 1u : 0u);
        // Lets waiting messages reach the recording window before the blink is counted.
        PumpPending();
        EXPECT_EQ(mainWindow.Count(WM_ALERT_BLINK), c.blink ? 1 : 0);
        if (c.blink) {
            EXPECT_EQ(mainWindow.Last(WM_ALERT_BLINK)->wParam, kAlertBlinkTag);
            EXPECT_EQ(mainWindow.Last(WM_ALERT_BLINK)->lParam, ALERT_POPUP_STOPPED);
        }
        // The sound folder from the context, with its trailing backslash, and the file name are
        // joined as they are.
        EXPECT_EQ(Sounds(), c.sound ? std::vector<std::string>{"C:\\Sounds\\popup.wav"} : std::vector<std::string>{});
        // Clears the alerts away, so the count for the next case starts at none.
        CloseAlerts();
    }
    // Switching filtering off in the list lets the very next request through.
    popupMemory->header.filterOn = 1;
    list.Press(IDC_RADIO_DONT_FILTER);
    // The switch reaches the request memory as well as the store. The first has effect on the next
    // request, and the second, checked further down, is what remains in the options.
    EXPECT_EQ(popupMemory->header.filterOn, 0u);
    EXPECT_FALSE(list.Default().IsWindowEnabled());
    volatile PopupRequestSlot& slot = Request(6, "unlisted.example");
    list.SendMessage(WM_POPUP_REQUEST, kPopupRequestTag, 6);
    EXPECT_EQ(slot.answer, 0u);
    // Starts as 1, so the 0 expected below must have come from the store.
    DWORD flag = 1;
    popups.GetFilterFlag(flag);
    EXPECT_EQ(flag, 0u);
    // A slot index outside the memory is nobody's.
    list.SendMessage(WM_POPUP_REQUEST, kPopupRequestTag, 64);
}

TEST_F(AclListsTest, TheStoppedPopupAlertShowsThePageAndTheCutAddress) {
    ASSERT_EQ(POPUPACL_DONE, popups.Open(folder.File("aclpus.dat").c_str()));
    SetAlertAndSound(0x01);
    popups.Close();
    rules.GetHeader()->workMode = 1;
    CTestAclPopup& list = OpenPopup();
    popupMemory->header.filterOn = 1;
    // The address is 23 characters up to the slash and 40 more, 63 in all. Cutting at 42 leaves 19
    // of the 40, followed by the dots.
    volatile PopupRequestSlot& slot = Request(0, "news.example.com", "http://ads.example.com/" + std::string(40, 'p'));
    list.SendMessage(WM_POPUP_REQUEST, kPopupRequestTag, 0);
    ASSERT_EQ(Alerts().size(), 1u);
    HWND alert = Alerts()[0];
    EXPECT_EQ(Text(alert, IDC_POPUP_SOURCE), "The stopped pop-up window was from news.example.com");
    EXPECT_EQ(Text(alert, IDC_POPUP_ADDRESS_LABEL), "Popup URL:");
    EXPECT_EQ(Text(alert, IDC_POPUP_ADDRESS), "http://ads.example.com/" + std::string(19, 'p') + "...");
    EXPECT_EQ(Text(alert, IDC_GROUP_INFO), "Stopped a Pop-Up window ");
    EXPECT_FALSE(Shown(alert, IDC_PROGRAM_ICON));
    // The alert keeps its own copy: the slot may be reused at once.
    memset(const_cast<char*>(slot.url), 0, sizeof slot.url);
    // Forces a fresh paint after the slot's address has been wiped, so texts taken from the slot
    // while painting would show.
    InvalidateRect(alert, nullptr, TRUE);
    PumpPending();
    EXPECT_EQ(Text(alert, IDC_POPUP_SOURCE), "The stopped pop-up window was from news.example.com");
    // Nobody presses a button here: the alert has to go away by itself.
    EXPECT_TRUE(WaitForClosed(alert));
}

// ---------------------------------------------------------------------------- editor

class AclEditorTest : public AclListsTest {
protected:
    using CScriptedEditor = CScripted<CAclAddDlg>;

    // Runs the editor modally in one of its modes and lets step act as the user while it is open.
    // A step that leaves the editor open after a refusal has to cancel it, or DoModal would not
    // return. The result is the dialog's own, IDOK or IDCANCEL.
    INT_PTR Run(BYTE mode, std::function<void(CScriptedEditor&)> step) {
        CScriptedEditor editor(std::move(step), nullptr);
        editor.SetUp("Tessarine -- Add Banned Site", "Please enter an URL or IP to block access to.", mode);
        // A number to be recognised later: the page must leave it alone while it fills in the text
        // and memo.
        editor.WebPage().Record().number = 12;
        editor.PopupPage().SetStore(&popups);
        editor.AppPage().SetRules(&rules);
        const INT_PTR result = editor.DoModal();
        // The editor and its pages end with this function, so the records are copied to the
        // fixture. All three are copied in every mode, and each Run overwrites those of the one
        // before.
        webRecord = editor.WebPage().Record();
        popupRecord = editor.PopupPage().Record();
        appRecord = editor.AppPage().Record();
        return result;
    }
    // Sets the texts directly. SetWindowText is not held back by an edit's text limit, which is
    // why the limits are checked by message instead.
    static void Type(CScriptedEditor& editor, const char* url, const char* memo) {
        CWnd* page = editor.Page();
        page->GetDlgItem(IDC_EDIT_URL)->SetWindowText(url);
        page->GetDlgItem(IDC_EDIT_MEMO)->SetWindowText(memo);
    }
    void SetUp() override {
        AclListsTest::SetUp();
        // The pop-up page writes its exception into this store, so it is open before an editor
        // runs.
        ASSERT_EQ(POPUPACL_DONE, popups.Open(folder.File("aclpus.dat").c_str()));
        CAclAddDlg::SetOpenModalCount(&modalCount);
    }
    void TearDown() override {
        // The editor class keeps a pointer to modalCount. It is taken back before the fixture, and
        // the counter with it, is gone.
        CAclAddDlg::SetOpenModalCount(nullptr);
        AclListsTest::TearDown();
    }

    // Counts the editors that are open: 1 inside a running step and 0 again after DoModal,
    // whichever way the editor ended.
    DWORD modalCount = 0;
    BannedSiteRecord webRecord{};
    PopupAclRecord popupRecord{};
    AppRuleRecord appRecord{};
};

TEST_F(AclEditorTest, TheBannedSitePageFillsItsRecordWithTheCleanedText) {
    DWORD inside = 0;
    const INT_PTR result = Run(CAclAddDlg::ModeBannedSite, [&](CScriptedEditor& editor) {
        // Taken while the dialog is up, as the count is already back at 0 when Run returns.
        inside = modalCount;
        EXPECT_STREQ(editor.GetWindowText(), "Tessarine -- Add Banned Site");
        EXPECT_STREQ(editor.GetDlgItem(IDC_EDIT_PROMPT)->GetWindowText(), "Please enter an URL or IP to block access to.");
        CWnd* page = editor.Page();
        EXPECT_TRUE(page->IsWindowVisible());
        // A banned site has no access of its own to choose, so the page hides the box and its
        // label.
        EXPECT_FALSE(page->GetDlgItem(IDC_EDIT_ACCESS)->IsWindowVisible());
        EXPECT_FALSE(page->GetDlgItem(IDC_WEB_ACCESS_LABEL)->IsWindowVisible());
        EXPECT_STREQ(page->GetDlgItem(IDC_WEB_URL_LABEL)->GetWindowText(), "URL or IP:");
        // The limits keep what the user types within the record's fields: 50 characters of memo
        // and 63 of address.
        EXPECT_EQ(page->GetDlgItem(IDC_EDIT_MEMO)->SendMessage(EM_GETLIMITTEXT), 50);
        EXPECT_EQ(page->GetDlgItem(IDC_EDIT_URL)->SendMessage(EM_GETLIMITTEXT), 63);
        Type(editor, "  http://ads.example.com", "seen in the log");
        ::Click(*page, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(inside, 1u);
    EXPECT_EQ(modalCount, 0u);
    EXPECT_STREQ(webRecord.text, "ads.example.com");
    EXPECT_STREQ(webRecord.memo, "seen in the log");
    EXPECT_EQ(webRecord.number, 12u);
}

TEST_F(AclEditorTest, AnEmptyOrOwnTextKeepsTheEditorOpenWithItsMessage) {
    const INT_PTR result = Run(CAclAddDlg::ModeBannedSite, [&](CScriptedEditor& editor) {
        CWnd* page = editor.Page();
        // The spaces and the bare scheme are both empty once StripUrlScheme has cleaned them, so
        // the check must come after the cleaning. The third text is refused by name.
        for (const char* refused : {"   ", "ftp://", "ostrevane"}) {
            Type(editor, refused, "");
            ::Click(*page, IDOK);
            EXPECT_TRUE(editor.IsWindowVisible()) << refused;
        }
        ::Click(*page, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // One box for each refused text, and none for Cancel.
    EXPECT_EQ(TestApp().boxes,
              std::vector<std::string>(3, "The URL or IP of the banned site is required. Please specify."));
    EXPECT_STREQ(webRecord.text, "");
}

TEST_F(AclEditorTest, CloseEscapeAndEnterEndTheEditor) {
    EXPECT_EQ(IDCANCEL, Run(CAclAddDlg::ModeBannedSite, [](CScriptedEditor& editor) { ::Click(editor, IDC_EDIT_CLOSE); }));
    EXPECT_EQ(IDCANCEL, Run(CAclAddDlg::ModeBannedSite, [](CScriptedEditor& editor) {
                  // The step posts the key and returns; the editor's own message loop then takes
                  // it. The key goes to the edit box, as it would with the focus there.
                  editor.Page()->GetDlgItem(IDC_EDIT_URL)->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
              }));
    EXPECT_EQ(IDOK, Run(CAclAddDlg::ModeBannedSite, [](CScriptedEditor& editor) {
                  Type(editor, "ads.example.com", "");
                  editor.Page()->GetDlgItem(IDC_EDIT_URL)->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
              }));
    EXPECT_STREQ(webRecord.text, "ads.example.com");
    EXPECT_EQ(modalCount, 0u);
}

// Enter on a focused Cancel used to be OK: the typed site was taken.
TEST_F(AclEditorTest, EnterOnAFocusedCancelCancels) {
    for (BYTE mode : {CAclAddDlg::ModeApplication, CAclAddDlg::ModeBannedSite}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const INT_PTR result = Run(mode, [&](CScriptedEditor& editor) {
            CWnd* page = editor.Page();
            const UINT text = mode == CAclAddDlg::ModeApplication ? IDC_APP_PATH : IDC_EDIT_URL;
            // A text that the application page accepts for OK, and that is not empty for the
            // banned-site page. If Enter still meant OK, the editor would end with IDOK and a
            // filled record.
            page->GetDlgItem(text)->SetWindowText("*");
            CWnd* cancel = page->GetDlgItem(IDCANCEL);
            cancel->SetFocus();
            cancel->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_STREQ(appRecord.path, "");
        EXPECT_STREQ(webRecord.text, "");
    }
}

TEST_F(AclEditorTest, ThePopupPageStoresTheExceptionAndRefusesAListedOne) {
    const INT_PTR first = Run(CAclAddDlg::ModePopup, [](CScriptedEditor& editor) {
        CWnd* page = editor.Page();
        // Shown here but not to be changed, unlike on the banned-site page, where it is hidden.
        EXPECT_FALSE(page->GetDlgItem(IDC_EDIT_ACCESS)->IsWindowEnabled());
        EXPECT_EQ(page->GetDlgItem(IDC_EDIT_MEMO)->SendMessage(EM_GETLIMITTEXT), 63);
        Type(editor, "http://news.example.com", "reading");
        ::Click(*page, IDOK);
    });
    EXPECT_EQ(first, IDOK);
    EXPECT_STREQ(popupRecord.site, "news.example.com");
    EXPECT_STREQ(popupRecord.memo, "reading");
    // The offset is set when the store takes the record, so a value other than 0 shows that the
    // page has stored it and not just filled it in.
    EXPECT_NE(popupRecord.offset, 0u);
    BOOL found = FALSE;
    PopupAclRecord stored;
    EXPECT_EQ(POPUPACL_DONE, popups.FindRecord("news.example.com", stored, found));
    EXPECT_TRUE(found);

    // The step presses OK and nothing else, yet the editor ends with IDCANCEL: for a listed site
    // the page closes the editor itself, and the caller adds no row.
    const INT_PTR again = Run(CAclAddDlg::ModePopup, [](CScriptedEditor& editor) {
        Type(editor, "news.example.com", "");
        ::Click(*editor.Page(), IDOK);
    });
    EXPECT_EQ(again, IDCANCEL);
    // Walks the store from the first record to the last, to see that the second try left no second
    // copy.
    int live = 0;
    for (int status = popups.FirstRecord(stored); status == POPUPACL_DONE; status = popups.NextRecord(stored)) ++live;
    EXPECT_EQ(live, 1);
}

// ---------------------------------------------------------------------------- application page

class AclAppEditorTest : public AclEditorTest {
protected:
    static CWnd& PathBox(CScriptedEditor& editor) { return *editor.Page()->GetDlgItem(IDC_APP_PATH); }
    static CComboBox& Access(CScriptedEditor& editor) {
        return *static_cast<CComboBox*>(editor.Page()->GetDlgItem(IDC_EDIT_ACCESS));
    }
    // Reads the entries by message, so it works on a bare window handle as well as on a wrapped
    // combo box.
    static std::vector<std::string> Items(HWND combo) {
        std::vector<std::string> items;
        const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT takes no buffer size, so the buffer has to be longer than the longest
            // entry. Paths typed into the page are limited to 261 characters.
            char text[300] = {};
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }
    void AddRule(const char* path) {
        AppRuleRecord rule{};
        lstrcpynA(rule.path, path, sizeof rule.path);
        ASSERT_EQ(ACL_OK, rules.AddRecord(&rule, ACL_LIST_APP));
    }
    // A file that exists, for the page to find.
    std::string Program(const char* name) {
        // Two bytes are enough, since the page checks that the file exists and does not run it.
        folder.Write(name, "MZ");
        return folder.File(name);
    }
};

TEST_F(AclAppEditorTest, TheApplicationPageShowsItsControlsInItsSkinColour) {
    Run(CAclAddDlg::ModeApplication, [&](CScriptedEditor& editor) {
        CWnd* page = editor.Page();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsWindowVisible());
        const CRect size(DefaultSkin().Face.EditDlg.Dlg_App);
        CRect window;
        editor.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), size.Size());
        EXPECT_EQ(ControlRect(editor, IDC_EDIT_FRAME), CRect(DefaultSkin().Face.EditDlg.Sub_Fram_App));
        const AppEditFace& face = DefaultSkin().Face.AppEditDlg;
        EXPECT_EQ(ControlRect(*page, IDC_APP_BROWSE), CRect(face.But_App));
        EXPECT_EQ(ControlRect(*page, IDOK), CRect(face.But_Ok));
        EXPECT_EQ(Text(*page, IDC_APP_PATH_LABEL), "Application:");
        EXPECT_EQ(Items(Access(editor).m_hWnd), (std::vector<std::string>{"Pass", "Block", "Ask"}));
        EXPECT_EQ(Access(editor).GetCurSel(), ACCESS_PASS);
        EXPECT_EQ(Items(::GetDlgItem(*page, IDC_APP_PASS_LOCK)), std::vector<std::string>{});
        // The combo box's first child is its edit, and that is where the limit on typed text is
        // held.
        EXPECT_EQ(::SendMessageA(::GetWindow(PathBox(editor), GW_CHILD), EM_GETLIMITTEXT, 0, 0), 261);
        // The page fills itself with its colour, away from every control.
        page->UpdateWindow();
        CClientDC dc(page);
        // A point near the corner, clear of the controls. UpdateWindow has painted the page just
        // before, so the pixel is there to be read.
        EXPECT_EQ(dc.GetPixel(4, 4), face.Color);
        ::Click(*page, IDCANCEL);
    });
}

TEST_F(AclAppEditorTest, TheApplicationBoxOffersAnyProgramThenEachRulePathOnce) {
    AddRule("C:\\Apps\\Web Browser.exe");
    // Placed second among the rules on purpose: the box must still offer "*" first, and offer it
    // once although a rule has it too.
    AddRule("*");
    AddRule("C:\\Apps\\Mail.exe");
    AddRule("C:\\Apps\\Other.exe");
    // A rule file may hold the same program twice, in other letter cases.
    auto* copy = reinterpret_cast<AppRuleRecord*>(rules.FindRecord(4, ACL_LIST_APP));
    ASSERT_NE(copy, nullptr);
    // Renamed in place to match the first rule but for letter case. The box must take the two as
    // one program and keep the spelling of the first, so four rules give three entries.
    lstrcpynA(copy->path, "c:\\apps\\WEB BROWSER.EXE", sizeof copy->path);
    std::vector<std::string> items;
    Run(CAclAddDlg::ModeApplication, [&](CScriptedEditor& editor) {
        items = Items(PathBox(editor).m_hWnd);
        ::Click(*editor.Page(), IDCANCEL);
    });
    EXPECT_EQ(items, (std::vector<std::string>{"*", "C:\\Apps\\Web Browser.exe", "C:\\Apps\\Mail.exe"}));
}

TEST_F(AclAppEditorTest, OkRefusesWhatNamesNoProgramAndStoresTheRest) {
    const std::string program = Program("Mail.exe");
    // This folder serves two cases. With a backslash behind it the text has no file name, so the
    // whole path is asked for; without one it looks like a file name, but a folder is no program
    // and counts as not found.
    CreateDirectoryA(folder.File("Tools").c_str(), nullptr);
    const char* const kRequired = "The URL or IP of the banned site is required. Please specify.";
    const char* const kWholePath = "The file name and the entire path is required. Please specify.";
    const char* const kNotFound =
        "The application is not found in the specified location.\n Please check the file name and the path.";
    struct Case {
        // "*" stands for any program and is stored without a look at the disk; other texts must
        // name an existing file.
        std::string typed;
        const char* refusal;  // null: stored
    } cases[] = {
        {"", kRequired},
        {folder.File("Tools") + "\\", kWholePath},
        {"C:", kWholePath},
        {folder.File("Missing.exe"), kNotFound},
        {folder.File("Tools"), kNotFound},
        {program, nullptr},
        {"*", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Message boxes from the previous case would make the step below cancel an editor that had
        // accepted its text.
        TestApp().Reset();
        const INT_PTR result = Run(CAclAddDlg::ModeApplication, [&](CScriptedEditor& editor) {
            PathBox(editor).SetWindowText(c.typed.c_str());
            // Set to Block, not the Pass the page opens with, so the check on the stored record
            // shows that the choice was taken over.
            Access(editor).SetCurSel(ACCESS_BLOCK);
            ::Click(*editor.Page(), IDOK);
            // A refusal keeps the editor open, to be cancelled.
            if (!TestApp().boxes.empty()) ::Click(*editor.Page(), IDCANCEL);
        });
        if (c.refusal) {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(TestApp().boxes, std::vector<std::string>{c.refusal});
            EXPECT_STREQ(appRecord.path, "");
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(TestApp().boxes.empty());
            EXPECT_EQ(std::string(appRecord.path), c.typed);
            EXPECT_EQ(appRecord.access, ACCESS_BLOCK);
        }
    }
    EXPECT_EQ(modalCount, 0u);
}

// Tab walks the page's controls round, Enter is OK and Esc cancels.
TEST_F(AclAppEditorTest, TabEnterAndEscapeWorkTheApplicationPage) {
    const std::string program = Program("Mail.exe");
    std::vector<int> walked;
    const INT_PTR entered = Run(CAclAddDlg::ModeApplication, [&](CScriptedEditor& editor) {
        CWnd* page = editor.Page();
        // The focus may reach the page a little after the step has begun, and the walk must start
        // from the first control.
        PumpUntil([&] { return ::GetFocus() && ::IsChild(*page, ::GetFocus()); }, kWindowDeadlineMs);
        // Six controls and one more step, to see that Tab comes back from Cancel to the path box.
        for (int i = 0; i < 7; ++i) {
            HWND focus = ::GetFocus();
            // The path box takes the focus in its edit.
            HWND control = ::GetParent(focus) == page->m_hWnd ? focus : ::GetParent(focus);
            walked.push_back(::GetDlgCtrlID(control));
            ::PostMessageA(focus, WM_KEYDOWN, VK_TAB, 0);
            // Lets the posted Tab be handled before the focus is read again for the next step.
            PumpQueued();
        }
        PathBox(editor).SetWindowText(program.c_str());
        ::PostMessageA(::GetWindow(PathBox(editor), GW_CHILD), WM_KEYDOWN, VK_RETURN, 0);
    });
    EXPECT_EQ(walked, (std::vector<int>{IDC_APP_PATH, IDC_APP_BROWSE, IDC_EDIT_ACCESS, IDC_APP_PASS_LOCK, IDOK,
                                        IDCANCEL, IDC_APP_PATH}));
    EXPECT_EQ(entered, IDOK);
    EXPECT_EQ(std::string(appRecord.path), program);
    const INT_PTR escaped = Run(CAclAddDlg::ModeApplication, [&](CScriptedEditor& editor) {
        // A path that OK would accept, so the cancelled result and the empty record can come from
        // nothing but Esc.
        PathBox(editor).SetWindowText(program.c_str());
        ::PostMessageA(::GetWindow(PathBox(editor), GW_CHILD), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(escaped, IDCANCEL);
    EXPECT_STREQ(appRecord.path, "");
}

// The open-file dialog of thread: the dialog that has the file-type box.
BOOL CALLBACK FindFileDialog(HWND window, LPARAM found) {
    // TRUE goes on to the next window and FALSE ends the search at the first match. A dialog that
    // is not visible yet is passed over, and the caller tries again later.
    if (!IsWindowVisible(window) || !GetDlgItem(window, cmb1)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The open-file dialog, answered from another thread while the page's thread runs it.
TEST_F(AclAppEditorTest, TheBrowseButtonPutsTheChosenProgramIntoTheBox) {
    const std::string program = Program("Mail.exe");
    // Says whether the helper thread found a dialog and answered it. The strings need no such
    // type, because they are read after join.
    std::atomic<bool> answered{false};
    std::string filter;
    std::string boxText;
    Run(CAclAddDlg::ModeApplication, [&](CScriptedEditor& editor) {
        // Taken here because inside the helper thread the same call would give that thread's own
        // id, and the search would look at the wrong windows.
        const DWORD pageThread = GetCurrentThreadId();
        // Started before Browse is clicked, since the click does not return until the open-file
        // dialog has been closed.
        std::thread user([&] {
            HWND dialog = nullptr;
            const DWORD start = GetTickCount();
            // Looks again every 20 ms until the deadline. The unsigned subtraction stays right
            // when the tick count wraps round to 0.
            while (!dialog && GetTickCount() - start < kWindowDeadlineMs) {
                EnumThreadWindows(pageThread, FindFileDialog, reinterpret_cast<LPARAM>(&dialog));
                if (!dialog) Sleep(20);
            }
            // Leaves answered false, which the test reports as a missing dialog once the editor
            // has ended.
            if (!dialog) return;
            char text[64] = {};
            SendMessageA(GetDlgItem(dialog, cmb1), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
            filter = text;
            // The file name box.
            SendMessageA(GetDlgItem(dialog, cmb13), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(program.c_str()));
            // Posted, so the helper thread does not wait inside the dialog's own closing.
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            answered = true;
        });
        ::Click(*editor.Page(), IDC_APP_BROWSE);
        // Waits for the helper before filter is read and before the thread object ends; a thread
        // still joinable at that point would end the program.
        user.join();
        boxText = PathBox(editor).GetWindowText().GetString();
        ::Click(*editor.Page(), IDCANCEL);
    });
    ASSERT_TRUE(answered) << "no open-file dialog";
    EXPECT_EQ(filter, "(*.exe)");
    // Compared without regard to letter case, because the dialog may give the path back in another
    // spelling.
    EXPECT_EQ(_stricmp(boxText.c_str(), program.c_str()), 0) << boxText;
    // An open-file dialog can move the process to the folder of the chosen file. Relative paths
    // elsewhere in the program would then point there, so the folder must not have become the
    // test's.
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_NE(_stricmp(current, folder.Path().c_str()), 0) << "the program's current folder stays";
}

}  // namespace
