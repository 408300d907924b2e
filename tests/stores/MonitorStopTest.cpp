// A stop that comes right after the start, before the new thread has run a single step,
// must still end the thread. Each monitor starts only once in a process, hence a
// program of its own.
#include "StoreTestSupport.h"

#include "../../engine/PacketMonitor.h"

#include <gtest/gtest.h>

namespace {

TEST(MonitorStop, AStopRightAfterTheStartEndsTheThread) {
    HANDLE session = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSessionMemorySize,
                                        kSessionMemoryName);
    ASSERT_NE(session, nullptr);
    FakeFilter() = FakeFilterSettings();

    struct Case {
        const char* name;
        bool (*start)();
        int (*stop)();
        bool (*running)();
    };
    const Case cases[] = {
        {"session", [] { return StartMonitor(FakeQyIoControl); }, StopMonitor, IsMonitorRunning},
        {"pop-up", [] { return StartMonitorPopup(nullptr); }, StopMonitorPopup, IsMonitorPopupRunning},
        {"resolver", [] { return StartUpdateNDS(nullptr); }, StopUpdateNDS, IsUpdateNDSRunning},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.start()) << c.name;
        EXPECT_EQ(c.stop(), 1) << c.name;
        EXPECT_FALSE(c.running()) << c.name;
    }
    EXPECT_EQ(GetPopupMemory(), nullptr) << "the stopped pop-up monitor released its memory";
    CloseHandle(session);
}

} // namespace
