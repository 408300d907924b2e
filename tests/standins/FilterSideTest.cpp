// The filter side's primitives against memories the test makes itself; a thread of
// the test plays the firewall program's half of the slot protocol.
#include "FilterSide.h"
#include "ProgramSide.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace standin;

// Reads a value at a raw byte offset, so that a test checks the layout itself and not the struct's
// own idea of it. memcpy puts no alignment demand on the offset.
template <typename T>
T At(const void* base, size_t offset)
{
    T value;
    memcpy(&value, static_cast<const BYTE*>(base) + offset, sizeof(value));
    return value;
}

class FilterSideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateEmptyMemories(&session, &popup));
    }

    // Held open for the whole test. SessionMemory objects that a test opens beside it reach the
    // same slots.
    SessionMemory session;
    PopupMemory popup;
};

TEST_F(FilterSideTest, FilledSlotHasEveryFieldWhereTheProgramReadsIt)
{
    SessionRequest request;
    request.state = kStateSiteQuery;
    request.direction = 4;
    request.protocol = 2;
    request.siteFlag = 1;
    request.ruleNumber = 7;
    request.remoteAddress = 0xC0A80001;
    request.localPort = 1025;
    request.remotePort = 80;
    request.bytesSent = 100;
    request.bytesReceived = 2000;
    request.appPath = "C:\\apps\\browser.exe";
    request.remoteSite = "www.example.org";
    const int index = session.FillSlot(request);
    ASSERT_EQ(index, 0);

    const void* slot = const_cast<const SessionSlot*>(session.Slot(index));
    EXPECT_NE(At<DWORD>(slot, 4), 0u);
    EXPECT_EQ(At<DWORD>(slot, 8), 1u);
    EXPECT_EQ(At<LONG>(slot, 12), 7);
    EXPECT_EQ(At<BYTE>(slot, 17), 1);
    // The neighbouring bytes 21, 22 and 23 must hold 152, 4 and 2. The three values differ, so two
    // swapped fields would fail the test.
    EXPECT_EQ(At<BYTE>(slot, 21), 152);
    EXPECT_EQ(At<BYTE>(slot, 22), 4);
    EXPECT_EQ(At<BYTE>(slot, 23), 2);
    EXPECT_EQ(At<DWORD>(slot, 32), 0xC0A80001u);
    EXPECT_EQ(At<WORD>(slot, 36), 1025);
    EXPECT_EQ(At<WORD>(slot, 38), 80);
    EXPECT_EQ(At<DWORD>(slot, 48), 100u);
    EXPECT_EQ(At<DWORD>(slot, 52), 2000u);
    // The two texts begin 260 bytes apart, at 56 and 316. A change in the length of the first
    // would move the second and show up here.
    EXPECT_STREQ(static_cast<const char*>(slot) + 56, "C:\\apps\\browser.exe");
    EXPECT_STREQ(static_cast<const char*>(slot) + 316, "www.example.org");
}

TEST_F(FilterSideTest, FillingSkipsSlotsInUseAndStopsWhenFull)
{
    SessionRequest request;
    request.appPath = std::string(400, 'p');
    const int first = session.FillSlot(request);
    const int second = session.FillSlot(request);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The same request twice still gives two identities: they belong to the filling, not to what
    // was filled in.
    EXPECT_NE(session.Slot(first)->identity, session.Slot(second)->identity);
    // The 400 letters are cut to kTextSize - 1, which leaves the last byte for the ending zero.
    EXPECT_EQ(CopyText(session.Slot(first)->appPath, kTextSize), std::string(kTextSize - 1, 'p'));

    // Slots 0 and 1 are taken already, so the loop starts at 2 and leaves no slot free.
    for (int i = 2; i < kSessionSlotCount; ++i)
        ASSERT_EQ(session.FillSlot(request), i);
    // With every slot in use the answer is -1. Slot() in turn answers null for -1 and for the
    // index just past the end, so an unchecked result does not reach foreign memory.
    EXPECT_EQ(session.FillSlot(request), -1);
    EXPECT_EQ(session.Slot(kSessionSlotCount), nullptr);
    EXPECT_EQ(session.Slot(-1), nullptr);
}

// Players run side by side, each its own filter side over the one memory: none may take
// a slot that another has just taken.
TEST_F(FilterSideTest, FilterSidesFillingAtOnceEachGetSlotsOfTheirOwn)
{
    const int kSides = 8;
    // The division rounds down, so all sides together never ask for more slots than exist and no
    // fill may fail for want of room.
    const int kFills = kSessionSlotCount / kSides;
    // Sized before the threads start. Each thread then appends only to its own inner vector, so no
    // lock is needed.
    std::vector<std::vector<int>> taken(kSides);
    std::vector<std::thread> sides;
    for (int side = 0; side < kSides; ++side)
        sides.emplace_back([side, &taken] {
            // Each thread opens the memory for itself, as a separate player would. If that fails
            // its vector stays empty, and the size check after the join reports it.
            SessionMemory memory;
            if (!memory.Open())
                return;
            SessionRequest request;
            request.appPath = "side " + std::to_string(side);
            for (int i = 0; i < kFills; ++i)
                taken[side].push_back(memory.FillSlot(request));
        });
    for (std::thread& side : sides)
        side.join();
    std::set<int> slots;
    for (int side = 0; side < kSides; ++side) {
        ASSERT_EQ(taken[side].size(), size_t(kFills));
        for (int slot : taken[side]) {
            ASSERT_GE(slot, 0);
            EXPECT_TRUE(slots.insert(slot).second) << "slot " << slot << " was taken twice";
            // The text shows that the slot still holds its owner's request, which a second side
            // writing over it would have changed.
            EXPECT_EQ(CopyText(session.Slot(slot)->appPath, kTextSize), "side " + std::to_string(side));
        }
    }
}

// A new filter side in a process whose id an earlier one had, and every other slot, must
// give identities no window still holds.
TEST_F(FilterSideTest, AnIdentityIsNeverGivenTwice)
{
    std::set<DWORD> given;
    // The three filter sides follow one another in this one process and so share its id. Each
    // fills slot 0, renews it and frees it, which puts six identities into the set.
    for (int side = 0; side < 3; ++side) {
        SessionMemory memory;
        ASSERT_TRUE(memory.Open());
        const int slot = memory.FillSlot(SessionRequest());
        ASSERT_EQ(slot, 0);
        EXPECT_TRUE(given.insert(DWORD(memory.Slot(slot)->identity)).second) << "filling " << side;
        memory.Renew(slot, kStateSiteQuery);
        EXPECT_TRUE(given.insert(DWORD(memory.Slot(slot)->identity)).second) << "renewal " << side;
        EXPECT_EQ(memory.Slot(slot)->state, kStateSiteQuery);
        // Frees the slot by hand, as no ProgramSide runs here. The next side then gets slot 0
        // again, which its ASSERT_EQ requires.
        memory.Slot(slot)->inUse = 0;
    }
    // Slot 0 is free again by now, so one fill fewer than there are slots always finds room.
    for (int i = 1; i < kSessionSlotCount; ++i) {
        const int slot = session.FillSlot(SessionRequest());
        EXPECT_TRUE(given.insert(DWORD(session.Slot(slot)->identity)).second) << "slot " << slot;
    }
}

TEST_F(FilterSideTest, QueryIsAnsweredAndClosedSlotIsFreed)
{
    // A local of the test body, so it is destroyed before the fixture's memories that it points
    // to.
    ProgramSide program(&session, nullptr, 1, 0);
    const int slot = session.FillSlot(SessionRequest());
    // Starts at a value that differs from the expected 1, so the check proves that WaitForAnswer
    // stored the result.
    BYTE result = 0xFF;
    ASSERT_TRUE(session.WaitForAnswer(slot, 5000, &result));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(session.WaitForState(slot, kStateOpen, 100));

    session.SetByteCounts(slot, 5, 6);
    EXPECT_EQ(session.Slot(slot)->bytesReceived, 6u);
    session.MarkClosed(slot);
    // MarkClosed only sets the state. The slot becomes free when the ProgramSide thread notices
    // it, hence the wait.
    EXPECT_TRUE(session.WaitForFree(slot, 5000));
}

TEST_F(FilterSideTest, WaitsEndAtTheirDeadlineWhenNobodyAnswers)
{
    // Nobody serves the memories in this test, so the query stays unanswered and its slot in use.
    // Each wait below must run its full time.
    const int slot = session.FillSlot(SessionRequest());
    const DWORD start = GetTickCount();
    BYTE result = 0;
    EXPECT_FALSE(session.WaitForAnswer(slot, 150, &result));
    EXPECT_FALSE(session.WaitForFree(slot, 50));
    EXPECT_FALSE(session.WaitForState(slot, kStateClosed, 50));
    DWORD answer = 0;
    const int request = popup.PostRequest("site", "url");
    EXPECT_FALSE(popup.WaitForAnswer(request, 50, &answer));
    const DWORD elapsed = GetTickCount() - start;
    // The waits add up to 150 + 50 + 50 + 50 = 300 ms. The lower limit is 290 because GetTickCount
    // moves in coarse steps; the upper one leaves room for a busy machine.
    EXPECT_GE(elapsed, 290u);
    EXPECT_LT(elapsed, 3000u);
    EXPECT_FALSE(session.WaitForState(-1, kStateOpen, 0));
}

TEST_F(FilterSideTest, PopupRequestIsDecided)
{
    popup.SetReportingProgram("C:\\apps\\browser.exe");
    EXPECT_STREQ(popup.Header()->reportingProgram, "C:\\apps\\browser.exe");
    // The session memory is null, so the result 0 is never handed out; only the pop-up answer
    // matters.
    ProgramSide program(nullptr, &popup, 0, kPopupStop);
    const int slot = popup.PostRequest("www.example.org", "http://ads.example.org/pop");
    ASSERT_GE(slot, 0);
    DWORD answer = 0;
    ASSERT_TRUE(popup.WaitForAnswer(slot, 5000, &answer));
    EXPECT_EQ(answer, kPopupStop);
    const void* raw = const_cast<const PopupSlot*>(popup.Slot(slot));
    // Checked at raw offsets, as in the session slot: the two texts begin at 16 and 144, 128 bytes
    // apart.
    EXPECT_STREQ(static_cast<const char*>(raw) + 16, "www.example.org");
    EXPECT_STREQ(static_cast<const char*>(raw) + 144, "http://ads.example.org/pop");
}

TEST_F(FilterSideTest, PopupRequestsStopWhenAllSlotsAreBusy)
{
    for (int i = 0; i < kPopupSlotCount; ++i)
        ASSERT_EQ(popup.PostRequest("s", "u"), i);
    EXPECT_EQ(popup.PostRequest("s", "u"), -1);
    // The refused request has not disturbed the first one, which still waits for its answer.
    EXPECT_EQ(popup.Slot(0)->state, kPopupPlaced);
}

// A rule memory image as the program lays it out, with links into a view at
// kProgramView of the program's process.
class RuleMemoryTest : public ::testing::Test {
protected:
    // An address in the program's process, not in this one. A link means something here only after
    // the reader takes the view away: 0x20000000 + 1236 leads to byte 1236 of the memory.
    static constexpr DWORD kProgramView = 0x20000000;
    const char* kName = "STANDIN_TEST_RULE_MEMORY";

    void SetUp() override
    {
        // A whole number of pages, so the reader sees the same size as the maker.
        ASSERT_TRUE(memory.Create(kName, 2 * 4096));
        header = reinterpret_cast<RuleHeader*>(memory.Data());
        strcpy(header->signature, "OSTREVANE");
        header->version = 3;
        // kOptionWorkMode counts from the start of the header, while the options array begins at
        // byte 72.
        header->options[kOptionWorkMode - 72] = 2;
    }

    AppRule* AppRuleAt(size_t offset) { return reinterpret_cast<AppRule*>(memory.Data() + offset); }
    void AddAppRule(size_t offset, DWORD number, const char* path, BYTE access, BYTE passLock, DWORD next)
    {
        AppRule* rule = AppRuleAt(offset);
        // A next offset of 0 must become a link of 0, the end of the chain, and not kProgramView,
        // which would lead to the header.
        rule->link = next ? kProgramView + next : 0;
        rule->number = number;
        strcpy(rule->path, path);
        rule->access = access;
        rule->passLock = passLock;
    }

    SharedView memory;
    RuleHeader* header = nullptr;
};

TEST_F(RuleMemoryTest, ListsAreWalkedInChainOrder)
{
    // The chain runs 1236 -> 1924 -> 1580: the order of links, not of addresses.
    AddAppRule(1236, 1, "C:\\a.exe", 0, 0, 1924);
    AddAppRule(1924, 2, "C:\\b.exe", 1, 1, 1580);
    AddAppRule(1580, 5, "C:\\c.exe", 2, 0, 0);
    header->lists[ListHeadIndex(6)] = {kProgramView + 1236, 3};
    // The records touch without overlapping. A rule takes 344 bytes, so the three lie at 1236,
    // 1580 and 1924, and 1924 + 344 = 2268 is the first free byte.
    BannedSite* site = reinterpret_cast<BannedSite*>(memory.Data() + 2268);
    site->number = 1;
    strcpy(site->text, "ads.example.org");
    site->address = 0x0A000001;
    site->access = 1;
    strcpy(site->memo, "memo");
    header->lists[ListHeadIndex(7)] = {kProgramView + 2268, 1};

    // With 0 the reader is told no view address and must arrive at kProgramView by itself. Both
    // ways must give the same lists.
    for (DWORD view : {kProgramView, DWORD(0)}) {
        SCOPED_TRACE(view);
        RuleMemoryReader reader;
        ASSERT_TRUE(reader.Open(kName, view));
        EXPECT_EQ(reader.ProgramView(), kProgramView);
        EXPECT_STREQ(reader.Header()->signature, "OSTREVANE");
        EXPECT_EQ(reader.Header()->options[kOptionWorkMode - 72], 2);
        const std::vector<AppRuleEntry> rules = reader.AppRules();
        ASSERT_EQ(rules.size(), 3u);
        EXPECT_EQ(rules[0].path, "C:\\a.exe");
        EXPECT_EQ(rules[1].number, 2u);
        EXPECT_EQ(rules[1].access, 1);
        EXPECT_EQ(rules[1].passLock, 1);
        EXPECT_EQ(rules[2].number, 5u);
        const std::vector<BannedSiteEntry> sites = reader.BannedSites();
        ASSERT_EQ(sites.size(), 1u);
        EXPECT_EQ(sites[0].text, "ads.example.org");
        EXPECT_EQ(sites[0].address, 0x0A000001u);
        EXPECT_EQ(sites[0].memo, "memo");
    }
}

TEST_F(RuleMemoryTest, BadLinksEndTheWalk)
{
    // An expected count of 0 means that only an end to the walk is asked for, not a certain
    // length.
    struct Case { const char* what; DWORD link; size_t expected; };
    const Case cases[] = {
        {"below the view", kProgramView - 4, 1},
        {"into the header", kProgramView + 100, 1},
        {"past the end", kProgramView + DWORD(memory.Size()) - 10, 1},
        {"back to itself", kProgramView + 1236, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddAppRule(1236, 1, "C:\\a.exe", 0, 0, 0);
        // Set directly, because AddAppRule takes an offset and turns 0 into the end of the chain.
        // The call above has reset the link that the case before left behind.
        AppRuleAt(1236)->link = c.link;
        header->lists[ListHeadIndex(6)] = {kProgramView + 1236, 1};
        RuleMemoryReader reader;
        ASSERT_TRUE(reader.Open(kName, kProgramView));
        // The first rule is sound and counts, so a bad link after it gives 1. For the cycle the
        // limit is what the memory could hold: 8192 / 344 gives 23 rules.
        const size_t walked = reader.AppRules().size();
        if (c.expected)
            EXPECT_EQ(walked, c.expected);
        else
            EXPECT_LE(walked, memory.Size() / sizeof(AppRule)) << "a cycle is walked without end";
    }
}

TEST_F(RuleMemoryTest, MissingMemoryDoesNotOpen)
{
    RuleMemoryReader reader;
    EXPECT_FALSE(reader.Open("STANDIN_TEST_NO_SUCH_MEMORY", 0));
    // A reader that failed to open can still be asked: it answers a null header and an empty list.
    EXPECT_EQ(reader.Header(), nullptr);
    EXPECT_TRUE(reader.AppRules().empty());
}

TEST(CallLogTest, PublishedRuleViewIsTheLastOne)
{
    CallLog log;
    ASSERT_TRUE(log.CreateEmpty());
    EXPECT_EQ(log.PublishedRuleView(), 0u);
    SharedView raw;
    // Opens the same log by name a second time, to write entries into it from outside the CallLog.
    ASSERT_TRUE(raw.Open(VANTOK_CALL_LOG_NAME, false));
    VantokCallLog* calls = reinterpret_cast<VantokCallLog*>(raw.Data());
    const DWORD views[] = {0x1000, 0x2000};
    for (DWORD view : views) {
        VantokCallEntry& entry = calls->entries[calls->count++];
        entry.code = 3;
        memcpy(entry.block + 8, &view, sizeof(view));
    }
    // The newest entry has another code, so the answer 0x2000 must come from the last entry of
    // code 3 and not simply from the last entry.
    calls->entries[calls->count++].code = 1;
    EXPECT_EQ(log.Entries().size(), 3u);
    EXPECT_EQ(log.PublishedRuleView(), 0x2000u);
}

} // namespace
