// The monitors keep their state for the whole process (a stopped monitor is never
// started again), so the cases of each monitor run in order within one test.
#include "StoreTestSupport.h"
#include "../support/TestFolder.h"

#include "../../engine/AclFile.h"
#include "../../engine/AclPopupFile.h"
#include "../../engine/PacketMonitor.h"
#include "../../engine/WindowMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Needs no lock: a window procedure runs on the thread that created the window, which is the
// thread of the test that reads this list.
std::vector<Received> g_received;
std::function<void(WPARAM, LPARAM)> g_onPopupRequest;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER + 2 && message <= WM_USER + 8) {
        g_received.push_back({message, wParam, lParam});
        // For a request that was sent rather than posted, the callback runs while the sender still
        // waits for the return value.
        if (message == WM_POPUP_REQUEST && g_onPopupRequest) g_onPopupRequest(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateTargetWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "StoresMonitorTarget";
    // A second call fails to register the name again, which does no harm because the class from
    // the first call is still there.
    RegisterClassA(&windowClass);
    // A message-only window is never shown and gets no broadcasts, so what it records was
    // addressed to it.
    return CreateWindowA("StoresMonitorTarget", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// Pumps this thread's messages until done() holds or the deadline passes.
bool PumpUntil(const std::function<bool()>& done, DWORD deadlineMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps round to 0.
        if (GetTickCount() - start > deadlineMs) return false;
        // Wakes early for a message, but at the latest after 20 ms, because done() may watch
        // shared memory, whose changes raise no message. PeekMessage below also delivers messages
        // sent by other threads.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    return true;
}

size_t CountOf(UINT message, LPARAM index) {
    size_t n = 0;
    for (const Received& r : g_received) n += r.message == message && r.lParam == index;
    return n;
}

TEST(SessionMonitor, PostsPendingAndInUseSlotsAndIsNeverRestarted) {
    FakeFilter() = FakeFilterSettings();
    // The starts up to the real one fail one stage after another: no control function, a failing
    // slot count query, a filter that is not ready, no session memory. None of them may use up the
    // single start that the rest of the test needs.
    EXPECT_FALSE(StartMonitor(nullptr));
    FakeFilter().failCode = QYIO_SESSION_COUNT;
    EXPECT_FALSE(StartMonitor(FakeQyIoControl));
    FakeFilter().failCode = -1;
    FakeFilter().ready = 0;
    EXPECT_FALSE(StartMonitor(FakeQyIoControl));
    FakeFilter().ready = 1;
    EXPECT_FALSE(StartMonitor(FakeQyIoControl)) << "the filter side has not made the session memory";
    EXPECT_FALSE(IsMonitorRunning());

    // The test plays the filter side here and creates the memory that the monitor opens.
    HANDLE memory = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSessionMemorySize,
                                       kSessionMemoryName);
    ASSERT_NE(memory, nullptr);
    AclEventRecord* slots = static_cast<AclEventRecord*>(MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(slots, nullptr);
    // Slot 3 is in use with a pending query and should bring both messages, slot 5 just the
    // update, and slot 7 nothing because it is not in use. Slot 1023 is the last one and shows
    // that the scan covers the whole range.
    slots[3].inUse = 1;
    slots[3].state = SESSION_APP_QUERY;
    slots[5].inUse = 1;
    slots[5].state = SESSION_OPEN;
    slots[7].state = SESSION_SITE_QUERY; // not in use
    slots[1023].inUse = 1;

    HWND target = CreateTargetWindow();
    ASSERT_NE(target, nullptr);
    // Set before the start, so that the first pass already has windows to post to.
    SetMonitorTargets({target, target, nullptr});
    FakeFilter().slotCount = 5000;
    ASSERT_TRUE(StartMonitor(FakeQyIoControl));
    EXPECT_TRUE(IsMonitorRunning());
    EXPECT_EQ(GetSessionSlotCount(), kSessionSlotCount) << "a larger count is clamped to the memory";
    EXPECT_NE(GetSessionSlot(1023), nullptr);
    EXPECT_EQ(GetSessionSlot(1024), nullptr);
    EXPECT_EQ(GetSessionSlot(-1), nullptr);

    // A second update for slot 5 means that a whole pass lies between the two, so slot 1023 has
    // been visited by then.
    ASSERT_TRUE(PumpUntil([] { return CountOf(WM_SESSION_UPDATE, 5) >= 2; }, 20000)) << "two passes";
    EXPECT_GE(CountOf(WM_ACCESS_QUERY, 3), 1u);
    EXPECT_GE(CountOf(WM_SESSION_UPDATE, 3), 1u);
    EXPECT_GE(CountOf(WM_SESSION_UPDATE, 1023), 1u);
    EXPECT_EQ(CountOf(WM_ACCESS_QUERY, 5), 0u);
    EXPECT_EQ(CountOf(WM_ACCESS_QUERY, 7) + CountOf(WM_SESSION_UPDATE, 7), 0u);
    for (size_t i = 0; i < g_received.size(); ++i) {
        EXPECT_EQ(g_received[i].wParam, 0u);
        if (g_received[i].message == WM_ACCESS_QUERY) {
            // Guards the look at the following entry, which must be the update for the same slot.
            ASSERT_LT(i + 1, g_received.size());
            EXPECT_EQ(g_received[i + 1].message, static_cast<UINT>(WM_SESSION_UPDATE)) << "query first, then update";
            EXPECT_EQ(g_received[i + 1].lParam, g_received[i].lParam);
        }
    }

    EXPECT_EQ(StopMonitor(), 1);
    // The condition never holds, so this just pumps for 100 ms and drains what was posted before
    // the stop. Without it, late messages would look like the work of a new thread below.
    PumpUntil([] { return false; }, 100);
    g_received.clear();
    EXPECT_TRUE(StartMonitor(FakeQyIoControl)) << "only sets the run flag";
    EXPECT_TRUE(IsMonitorRunning());
    // Three poll periods without a single post: no thread runs any more.
    PumpUntil([] { return !g_received.empty(); }, 1500);
    EXPECT_TRUE(g_received.empty());

    DestroyWindow(target);
    UnmapViewOfFile(slots);
    CloseHandle(memory);
}

TEST(PopupMonitor, InitialisesTheMemoryAndSendsEachPlacedRequest) {
    // A memory left over with junk is opened and initialised.
    HANDLE memory = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PopupMemory),
                                       kPopupMemoryName);
    ASSERT_NE(memory, nullptr);
    PopupMemory* popup = static_cast<PopupMemory*>(MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(popup, nullptr);
    // The pattern differs from the values checked below, so a field that the start did not write
    // would show up.
    memset(popup, 0xEE, sizeof(PopupMemory));

    CTestFolder folder;
    CAclPopupFile store;
    ASSERT_EQ(store.Open(folder.File("aclpus.dat").c_str()), POPUPACL_DONE);
    // Without a target window, the slots can be checked before any request is sent.
    SetMonitorTargets({nullptr, nullptr, nullptr});
    ASSERT_TRUE(StartMonitorPopup(&store));
    EXPECT_EQ(popup->header.filterOn, 1u);
    for (DWORD i = 0; i < kPopupSlotCount; ++i) {
        EXPECT_EQ(popup->slots[i].one, 1u);
        EXPECT_EQ(popup->slots[i].index, i);
        EXPECT_EQ(popup->slots[i].state, POPUP_FREE);
        EXPECT_EQ(popup->slots[i].answer, 0u);
    }
    EXPECT_EQ(GetPopupSlot(64), nullptr);
    // Compared with the monitor's own view, because a second view of the same memory has other
    // addresses than popup.
    EXPECT_EQ(GetPopupSlot(63), &GetPopupMemory()->slots[63]);

    HWND target = CreateTargetWindow();
    // Drops the messages that an earlier test left in the list, so that the count of 1 below
    // holds.
    g_received.clear();
    BYTE stateDuringRequest = 0;
    // Runs inside the window procedure while the monitor waits for it to return. The answer is
    // written before the slot is freed, because whoever sees POPUP_FREE may read the answer at
    // once.
    g_onPopupRequest = [&](WPARAM, LPARAM index) {
        PopupRequestSlot* slot = GetPopupSlot(index);
        stateDuringRequest = slot->state;
        slot->answer = 1;
        slot->state = POPUP_FREE;
    };
    strcpy(popup->slots[9].url, "http://ads.example.com/");
    // Written after the address text, because this state hands the slot over to the monitor
    // thread.
    popup->slots[9].state = POPUP_PLACED;
    SetMonitorTargets({nullptr, nullptr, target});
    ASSERT_TRUE(PumpUntil([&] { return popup->slots[9].state == POPUP_FREE; }, 20000));
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].wParam, kPopupRequestTag);
    EXPECT_EQ(g_received[0].lParam, 9);
    // The slot was marked as taken before the request went out, which sets it apart from one still
    // to be sent.
    EXPECT_EQ(stateDuringRequest, POPUP_TAKEN);
    EXPECT_EQ(popup->slots[9].answer, 1u);

    // Stopping while the monitor waits on a request sent to a window of the stopping
    // thread must answer the request instead of waiting for ever.
    popup->slots[10].state = POPUP_PLACED;
    // This wait sleeps instead of pumping messages, so the request stays undelivered and the
    // monitor is still blocked in it when the stop is called.
    const DWORD start = GetTickCount();
    while (popup->slots[10].state != POPUP_TAKEN && GetTickCount() - start < 20000) Sleep(5);
    ASSERT_EQ(popup->slots[10].state, POPUP_TAKEN);
    EXPECT_EQ(StopMonitorPopup(), 1);
    // The window got the request although the test pumped nothing, so it was delivered during the
    // stop.
    EXPECT_EQ(CountOf(WM_POPUP_REQUEST, 10), 1u);
    EXPECT_EQ(GetPopupMemory(), nullptr);
    // The callback holds references to locals of this test and must not outlive them.
    g_onPopupRequest = nullptr;
    DestroyWindow(target);
    UnmapViewOfFile(popup);
    CloseHandle(memory);
}

TEST(Resolver, ResolvesHostNamesOnly) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    struct Case { const char* text; DWORD address; };
    const Case cases[] = {
        {"localhost", 0x7F000001}, {"127.0.0.1", 0x7F000001}, {"10.1.2.3", 0x0A010203},
        {"http://www.example.com/index.html", 0}, {"www.example.com/ads", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveSiteText(c.text), c.address) << c.text;
    WSACleanup();
}

TEST(Resolver, WritesResolvedAddressesIntoTheLiveRuleMemory) {
    CTestFolder folder;
    CAclFile rules;
    rules.SetQyIoControl(FakeQyIoControl);
    ASSERT_EQ(rules.LoadFrom(folder.Path().c_str()), ACL_OK);
    const char* texts[] = {"localhost", "http://www.example.com/index.html"};
    for (const char* text : texts) {
        BannedSiteRecord site = {};
        strcpy(site.text, text);
        // Neither expected result, so the wait below ends just when both records have been
        // written, including the one that becomes 0.
        site.address = 0xDEADBEEF;
        ASSERT_EQ(rules.AddRecord(&site, ACL_LIST_SITE), ACL_OK);
    }
    // Volatile because the resolver thread changes the address while this thread polls it; the
    // compiler could otherwise reuse a value it has already read. Records are numbered from 1.
    auto* local = reinterpret_cast<volatile BannedSiteRecord*>(rules.FindRecord(1, ACL_LIST_SITE));
    auto* url = reinterpret_cast<volatile BannedSiteRecord*>(rules.FindRecord(2, ACL_LIST_SITE));
    ASSERT_TRUE(StartUpdateNDS(&rules));
    EXPECT_TRUE(PumpUntil([&] { return local->address == 0x7F000001 && url->address == 0; }, 10000));
    // Stopped before the test ends, because the thread writes into the memory of rules, which is
    // destroyed on return.
    EXPECT_EQ(StopUpdateNDS(), 1);
}

TEST(SharedText, CopiesAreBoundedAndTerminated) {
    char field[8];
    memset(field, 'x', sizeof field);
    // The field has no terminator in its 8 bytes, so the copy has to stop at the field's size and
    // add one.
    EXPECT_STREQ(ReadSharedText(field), "xxxxxxxx");
    field[3] = '\0';
    EXPECT_STREQ(ReadSharedText(field), "xxx");
    // A null pointer gives an empty text even with a length of 4.
    EXPECT_STREQ(ReadSharedText(nullptr, 4), "");
}

} // namespace
