/*
 * Gives tests of the query windows a rule base, a block of session slots and the means to work the
 * windows as a user would. A test fills a slot, waits for a window that holds a given control,
 * clicks in it, waits for it to close and then reads the slot or the stored rules. The waits pump
 * this thread's messages, so its windows keep running meanwhile, and each wait ends at
 * kWindowDeadlineMs at the latest. A slot can be seen as two types, both over the same bytes.
 */
#include "QueryTestSupport.h"

#include "tests/stores/StoreTestSupport.h"

#include <algorithm>

standin::SessionRequest AppRequest(const std::string& path) {
    standin::SessionRequest request;
    request.appPath = path;
    request.remoteAddress = 0x0A010203;
    request.localPort = 1030;
    request.remotePort = 25;
    return request;
}

void QueryFixture::SetUp() {
    SetSkinStore(&DefaultSkin());
    // Set before LoadFrom, so that the load already runs with the replaced call.
    rules.SetQyIoControl(FakeQyIoControl);
    ASSERT_EQ(rules.LoadFrom(folder.Path().c_str()), ACL_OK);
    ASSERT_TRUE(memory.Create());
    for (int i = 0; i < standin::kSessionSlotCount; ++i) memset(const_cast<standin::SessionSlot*>(memory.Slot(i)), 0, 576);
    viewWnd.Attach(view.Handle());
}

void QueryFixture::TearDown() {
    // The handle was borrowed from view in SetUp. It is given back here so that viewWnd does not
    // still hold it when the members are destroyed.
    viewWnd.Detach();
}

int QueryFixture::FillTaken(const standin::SessionRequest& request) {
    const int index = memory.FillSlot(request);
    // Lowers the state by 50, so a request state of 51 leaves 1 in the slot. A negative index
    // means no slot was filled and is passed on to the caller.
    if (index >= 0) memory.Slot(index)->state = static_cast<BYTE>(request.state - 50);
    return index;
}

AclEventRecord* QueryFixture::Slot(int index) const {
    return const_cast<AclEventRecord*>(reinterpret_cast<volatile AclEventRecord*>(memory.Slot(index)));
}

namespace {

struct WindowSearch {
    int controlId;
    HWND found;
};

BOOL CALLBACK FindWith(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    if (GetDlgItem(window, search->controlId)) {
        search->found = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Looks again on each round of the pump. Returns null if no such window came up before the
// deadline.
HWND QueryFixture::WaitForWindowWith(int controlId) const {
    WindowSearch search{controlId, nullptr};
    PumpUntil(
        [&] {
            EnumThreadWindows(GetCurrentThreadId(), FindWith, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        kWindowDeadlineMs);
    return search.found;
}

void QueryFixture::Click(HWND window, int controlId) const {
    // The command is sent directly, so it reaches the window even if the button is hidden or
    // disabled, and it has been handled on return.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, controlId)));
}

bool QueryFixture::WaitForClosed(HWND window) const {
    return PumpUntil([&] { return !IsWindow(window); }, kWindowDeadlineMs);
}

int QueryFixture::HighestShownTopUntilClosed(HWND window) const {
    // Starts at the screen height, which is also the answer if the window was never seen visible.
    // Smaller is higher: tops of 700, 640 and 660 give 640.
    int highest = GetSystemMetrics(SM_CYSCREEN);
    PumpUntil(
        [&] {
            RECT rect;
            if (!GetWindowRect(window, &rect)) return true;
            if (IsWindowVisible(window)) highest = std::min<int>(highest, rect.top);
            return false;
        },
        kWindowDeadlineMs);
    return highest;
}

volatile standin::SessionSlot* QueryFixture::GiveToAnotherRequest(int index, BYTE state) {
    volatile standin::SessionSlot* slot = memory.Slot(index);
    // The new identity goes in before the state. The 0xEE in result lets a test see whether a late
    // answer to the old request was written over it.
    slot->identity += 1000;
    slot->result = 0xEE;
    slot->state = state;
    return slot;
}

std::string QueryFixture::Text(HWND window, int controlId) const {
    return DialogItemText(window, controlId);
}

bool QueryFixture::Shown(HWND window, int controlId) const {
    return IsDialogItemShown(window, controlId);
}

CRect QueryFixture::ControlRect(HWND window, int controlId) const {
    return DialogItemRect(window, controlId);
}

std::vector<AppRuleRecord> QueryFixture::AppRules() const {
    std::vector<AppRuleRecord> found;
    // Tries the numbers 1 to 99 and skips those without a record, so the result is in rising order
    // of number. The records are copies and outlast later changes to the rules.
    for (DWORD number = 1; number < 100; ++number) {
        if (const BYTE* record = rules.FindRecord(number, ACL_LIST_APP))
            found.push_back(*reinterpret_cast<const AppRuleRecord*>(record));
    }
    return found;
}
