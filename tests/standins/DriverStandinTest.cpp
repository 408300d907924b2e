// The stand-in driver, as the firewall program and the tests reach it: needs a prefix
// with the stand-ins installed (wine_session_start).
#include "../../framework/Platform.h"
#include "../../engine/FilterLink.h"
#include "../../standins/StandinRecord.h"

#include <gtest/gtest.h>

namespace {

// Owns one open of the device and closes it at the end of its scope, which the tests use to watch
// what the driver does on a close. Copying is barred because two objects would close the same
// handle.
class DeviceHandle {
public:
    DeviceHandle()
        : handle_(CreateFileA("\\\\.\\QLMTrans", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr)),
          openError_(GetLastError())
    {
    }
    ~DeviceHandle() { Close(); }
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    DWORD OpenError() const { return openError_; }
    void Close()
    {
        if (IsOpen())
            CloseHandle(handle_);
        // Marks the handle as gone, so the destructor after an explicit Close() does not close it
        // again.
        handle_ = INVALID_HANDLE_VALUE;
    }

    bool Send(DWORD code, const void* in, DWORD inLength, void* out = nullptr, DWORD outLength = 0) const
    {
        // DeviceIoControl requires this variable when no OVERLAPPED is passed, even if nobody
        // reads the count.
        DWORD returned = 0;
        return DeviceIoControl(handle_, code, const_cast<void*>(in), inLength, out, outLength, &returned,
                               nullptr) != FALSE;
    }
    bool SendWord(DWORD code, DWORD value) const { return Send(code, &value, sizeof(value)); }

    // If the query fails, the test is marked as failed but goes on with a record of zeros.
    StandinDriverRecord Record() const
    {
        StandinDriverRecord record = {};
        EXPECT_TRUE(Send(STANDIN_QUERY_RECORD, nullptr, 0, &record, sizeof(record)));
        return record;
    }

    // The program's way: value 1 in, 8 bytes out, the first 32 bits the address.
    DriverSharedState* Map() const
    {
        DWORD value = 1;
        // The second word starts with a pattern, so the zero expected below can only have been
        // written by the request.
        DWORD output[2] = {0, 0xCDCDCDCD};
        if (!Send(FILTER_MAP_SHARED, &value, sizeof(value), output, sizeof(output)))
            return nullptr;
        EXPECT_EQ(output[1], 0u);
        return reinterpret_cast<DriverSharedState*>(static_cast<uintptr_t>(output[0]));
    }
    // The program's way: the address with input length 0.
    bool Unmap(DriverSharedState* block) const { return Send(FILTER_UNMAP_SHARED, block, 0); }

private:
    // Must stay declared before openError_: members are initialised in declaration order, and
    // GetLastError() has to run right after CreateFileA.
    HANDLE handle_;
    DWORD openError_;
};

// Asks the system about the address without touching it, so a view that is gone gives false and
// not an access violation.
bool IsCommitted(const void* address)
{
    MEMORY_BASIC_INFORMATION info = {};
    return VirtualQuery(address, &info, sizeof(info)) == sizeof(info) && info.State == MEM_COMMIT;
}

class DriverStandin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device.IsOpen()) << "\\\\.\\QLMTrans does not open (error " << device.OpenError()
                                     << "): is the prefix set up with standins/install-standins.sh?";
        ASSERT_TRUE(device.Send(STANDIN_RESET_RECORD, nullptr, 0));
    }
    // Needed besides the reset in SetUp: the next test's device is opened when its fixture is
    // constructed, before SetUp runs. If a test left the driver refusing opens, that open would
    // fail before any reset could be sent.
    void TearDown() override
    {
        if (device.IsOpen())
            device.Send(STANDIN_RESET_RECORD, nullptr, 0);
    }

    DeviceHandle device;
};

// The wrong value 7 and the right value with length 0 are both refused, giving two bad requests.
// The last case shows that a refusal does not spoil a later handshake, so the count ends at 2.
TEST_F(DriverStandin, HandshakeAcceptsOnlyTheValueEight)
{
    struct Case { DWORD value; DWORD length; bool accepted; };
    const Case cases[] = {{8, 4, true}, {7, 4, false}, {8, 0, false}, {8, 4, true}};
    for (const Case& c : cases)
        EXPECT_EQ(device.Send(FILTER_HANDSHAKE, &c.value, c.length), c.accepted)
            << "value " << c.value << " length " << c.length;
    const StandinDriverRecord record = device.Record();
    EXPECT_EQ(record.handshakeCount, 2u);
    EXPECT_EQ(record.badRequests, 2u);
}

// The driver reports the block's first two words in its record, which proves that both sides look
// at the same memory.
TEST_F(DriverStandin, MappedBlockIsWritableAndSeenByTheDriver)
{
    DriverSharedState* block = device.Map();
    ASSERT_NE(block, nullptr);
    block->hideComputer = 1;
    block->workMode = 2;

    StandinDriverRecord record = device.Record();
    EXPECT_EQ(record.mapCount, 1u);
    EXPECT_EQ(record.activeMappings, 1u);
    EXPECT_EQ(record.sharedWord0, 1u);
    EXPECT_EQ(record.sharedWord1, 2u);

    block->hideComputer = 0;
    // No request announces the change; a new query alone shows the new value, so the record is not
    // a copy from the time of mapping.
    EXPECT_EQ(device.Record().sharedWord0, 0u);

    ASSERT_TRUE(device.Unmap(block));
    record = device.Record();
    EXPECT_EQ(record.unmapCount, 1u);
    EXPECT_EQ(record.activeMappings, 0u);
    EXPECT_FALSE(IsCommitted(block)) << "the view stays in the program after the unmap";
}

// One request has the wrong input value, the other room for only 4 of the 8 output bytes. Both
// count as bad requests, and neither leaves a mapping behind.
TEST_F(DriverStandin, MapRefusesWrongInputOrShortOutput)
{
    DWORD one = 1, two = 2;
    DWORD output[2] = {};
    EXPECT_FALSE(device.Send(FILTER_MAP_SHARED, &two, sizeof(two), output, sizeof(output)));
    EXPECT_FALSE(device.Send(FILTER_MAP_SHARED, &one, sizeof(one), output, 4));
    const StandinDriverRecord record = device.Record();
    EXPECT_EQ(record.mapCount, 0u);
    EXPECT_EQ(record.activeMappings, 0u);
    EXPECT_EQ(record.badRequests, 2u);
}

TEST_F(DriverStandin, ClosingAHandleReleasesItsViewsOnly)
{
    DriverSharedState* kept = device.Map();
    ASSERT_NE(kept, nullptr);
    // Compared relatively, because the fixture's own handle is already in the count.
    const DWORD openBefore = device.Record().openHandles;
    {
        DeviceHandle second;
        ASSERT_TRUE(second.IsOpen());
        // Deliberately never unmapped: closing the handle at the end of the block has to release
        // this view, while the one from the first handle stays usable.
        ASSERT_NE(second.Map(), nullptr);
        EXPECT_EQ(device.Record().activeMappings, 2u);
        EXPECT_EQ(device.Record().openHandles, openBefore + 1);
    }
    const StandinDriverRecord record = device.Record();
    EXPECT_EQ(record.activeMappings, 1u);
    EXPECT_EQ(record.openHandles, openBefore);
    EXPECT_TRUE(IsCommitted(kept));
    kept->workMode = 1;
    EXPECT_EQ(device.Record().sharedWord1, 1u);
}

// The driver counts unmap requests, not released views, so the count is 1 although nothing was
// mapped.
TEST_F(DriverStandin, UnmapWithoutAViewIsHarmless)
{
    EXPECT_TRUE(device.Unmap(nullptr));
    const StandinDriverRecord record = device.Record();
    EXPECT_EQ(record.unmapCount, 1u);
    EXPECT_EQ(record.activeMappings, 0u);
}

// A reset record holds a marker in place of a last value. The four switches end on 0; the value 2
// is refused and changes neither the count nor the last value.
TEST_F(DriverStandin, FilteringSwitchesAreRecorded)
{
    EXPECT_EQ(device.Record().lastFiltering, STANDIN_FILTERING_NEVER_SET);
    for (DWORD value : {1u, 0u, 1u, 0u})
        EXPECT_TRUE(device.SendWord(FILTER_SET_FILTERING, value));
    EXPECT_FALSE(device.SendWord(FILTER_SET_FILTERING, 2));
    const StandinDriverRecord record = device.Record();
    EXPECT_EQ(record.filteringSwitches, 4u);
    EXPECT_EQ(record.lastFiltering, 0u);
    EXPECT_EQ(record.badRequests, 1u);
}

// A refused open must fail with the error of a device that does not exist, so that a program
// cannot tell the two apart.
TEST_F(DriverStandin, RefusedOpensLookLikeAMissingDriver)
{
    ASSERT_TRUE(device.SendWord(STANDIN_REFUSE_OPENS, 1));
    {
        DeviceHandle refused;
        EXPECT_FALSE(refused.IsOpen());
        EXPECT_EQ(refused.OpenError(), DWORD(ERROR_FILE_NOT_FOUND));
    }
    EXPECT_EQ(device.Record().refusingOpens, 1u);
    // The handle that was open before keeps working.
    EXPECT_TRUE(device.SendWord(FILTER_HANDSHAKE, 8));

    ASSERT_TRUE(device.SendWord(STANDIN_REFUSE_OPENS, 0));
    DeviceHandle accepted;
    EXPECT_TRUE(accepted.IsOpen());
}

// The reset goes through the handle that was opened before the refusal, as a new one could not be
// had.
TEST_F(DriverStandin, ResetAcceptsOpensAgain)
{
    ASSERT_TRUE(device.SendWord(STANDIN_REFUSE_OPENS, 1));
    ASSERT_TRUE(device.Send(STANDIN_RESET_RECORD, nullptr, 0));
    EXPECT_EQ(device.Record().refusingOpens, 0u);
    DeviceHandle accepted;
    EXPECT_TRUE(accepted.IsOpen());
}

TEST_F(DriverStandin, UnknownCodeFails)
{
    EXPECT_FALSE(device.SendWord(0x804D2100, 1));
}

} // namespace
