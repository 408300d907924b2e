/*
 * Records each call to the fake entry point in a process-wide list and answers from process-wide
 * settings. Both outlive a single test, so a test that needs known values sets or clears them
 * before it runs a store.
 */
#include "StoreTestSupport.h"

#include "../../engine/FilterLink.h"

#include <mutex>

namespace {

std::mutex g_callsLock;

} // namespace

FakeFilterSettings& FakeFilter() {
    static FakeFilterSettings settings;
    return settings;
}

std::vector<RecordedCall>& FakeFilterCalls() {
    static std::vector<RecordedCall> calls;
    return calls;
}

int WINAPI FakeQyIoControl(DWORD code, void* data) {
    QyIoBlock& block = *static_cast<QyIoBlock*>(data);
    {
        std::lock_guard<std::mutex> lock(g_callsLock);
        FakeFilterCalls().push_back({code, block.byte0, block.arg1, block.arg2, block.arg3});
    }
    // The call is already in the list here, so a refused one is recorded too.
    if (static_cast<int>(code) == FakeFilter().failCode) return 1;
    if (code == QYIO_SESSION_COUNT) block.arg1 = FakeFilter().slotCount;
    if (code == QYIO_SESSION_READY) block.arg1 = FakeFilter().ready;
    return 0;
}
