// Runs against the stand-in driver. The two device handles are cached for the whole
// process, so the tests below run in this order: the last one closes the control handle.
#include "../../engine/FilterLink.h"
#include "../../framework/Handle.h"
#include "../../standins/StandinRecord.h"

#include <gtest/gtest.h>

namespace {

// A handle of the test's own for the stand-in's record, apart from the two caches.
class StandinDevice {
public:
    StandinDevice()
        : m_device(CreateFileA("\\\\.\\QLMTrans", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr)) {}

    bool IsOpen() const { return m_device.IsValid(); }

    bool Reset() {
        DWORD returned = 0;
        return DeviceIoControl(m_device, STANDIN_RESET_RECORD, nullptr, 0, nullptr, 0, &returned, nullptr) != FALSE;
    }

    StandinDriverRecord Record() {
        StandinDriverRecord record = {};
        DWORD returned = 0;
        DeviceIoControl(m_device, STANDIN_QUERY_RECORD, nullptr, 0, &record, sizeof record, &returned, nullptr);
        return record;
    }

private:
    CFileHandle m_device;
};

class FilterLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_standin.IsOpen()) << "the stand-in driver is not running";
        ASSERT_TRUE(m_standin.Reset());
    }

    StandinDevice m_standin;
};

TEST_F(FilterLinkTest, EachHandleIsOpenedOnceAndCached) {
    HANDLE control = OpenFilterDevice();
    HANDLE filtering = OpenFilterDeviceForControl();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(filtering, nullptr);
    EXPECT_NE(control, filtering);
    const DWORD openHandles = m_standin.Record().openHandles;

    EXPECT_EQ(OpenFilterDevice(), control);
    EXPECT_EQ(OpenFilterDeviceForControl(), filtering);
    EXPECT_EQ(m_standin.Record().openHandles, openHandles);
}

TEST_F(FilterLinkTest, FilteringReachesTheDeviceAfterTheControlHandleWasClosed) {
    ASSERT_TRUE(CloseHandle(OpenFilterDevice()));
    SetDriverFiltering(1);
    StandinDriverRecord record = m_standin.Record();
    EXPECT_EQ(record.filteringSwitches, 1u);
    EXPECT_EQ(record.lastFiltering, 1u);

    SetDriverFiltering(0);
    record = m_standin.Record();
    EXPECT_EQ(record.filteringSwitches, 2u);
    EXPECT_EQ(record.lastFiltering, 0u);
    EXPECT_EQ(record.badRequests, 0u);
}

} // namespace
