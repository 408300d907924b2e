// The session monitor repairs the Winsock catalog entries that are set back to their
// saved provider paths, each time one is, for as long as it runs. The monitor starts
// only once in a process, hence a program of its own.
#include "StoreTestSupport.h"

#include "../engine/RegistrySnapshot.h"

#include "../../engine/Install.h"
#include "../../engine/PacketMonitor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char kLibrary[] = "C:\\Program Files\\Tessarine\\VANTOK.DLL";
const char kSystemProvider[] = "%SystemRoot%\\system32\\mswsock.dll";
const char kEntry[] = "000000000001";
const DWORD kDeadlineMs = 10000;

std::string EntryKey() {
    return std::string(kCatalogEntriesKey) + "\\" + kEntry;
}

// An AF_INET base provider: what installation patches and the repair watches over.
void WriteEntry(const char* path) {
    PackedCatalogItem item;
    std::memset(&item, 0, sizeof item);
    std::strcpy(item.providerPath, path);
    item.protocolInfo.dwCatalogEntryId = 1001;
    item.protocolInfo.iAddressFamily = AF_INET;
    item.protocolInfo.ProtocolChain.ChainLen = BASE_PROTOCOL;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, EntryKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "PackedCatalogItem", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&item), sizeof item);
    RegCloseKey(key);
}

std::string EntryPath() {
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadRawValue(HKEY_LOCAL_MACHINE, EntryKey(), "PackedCatalogItem", type, data) || data.size() < MAX_PATH)
        return std::string();
    return std::string(reinterpret_cast<const char*>(data.data()));
}

bool EntryHoldsTheLibraryWithin(DWORD deadlineMs) {
    const DWORD start = GetTickCount();
    while (EntryPath() != kLibrary) {
        if (GetTickCount() - start > deadlineMs) return false;
        Sleep(20);
    }
    return true;
}

TEST(MonitorRepair, EverySetBackWhileTheMonitorRunsIsRepaired) {
    CRegistrySnapshot catalog{HKEY_LOCAL_MACHINE, kCatalogEntriesKey};
    CRegistrySnapshot service{HKEY_LOCAL_MACHINE, kFilterServiceKey};
    CRegistrySnapshot driver{HKEY_LOCAL_MACHINE, kDriverServiceKey};
    CRegistrySnapshot vxd{HKEY_LOCAL_MACHINE, kDriverVxdKey};
    catalog.Clear();
    service.Clear();
    WriteEntry(kSystemProvider);
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    ASSERT_EQ(EntryPath(), kLibrary);

    HANDLE session = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSessionMemorySize,
                                        kSessionMemoryName);
    ASSERT_NE(session, nullptr);
    FakeFilter() = FakeFilterSettings();
    ASSERT_TRUE(StartMonitor(FakeQyIoControl));
    // The same entry set back again and again: each time it is repaired anew.
    for (const char* setBack : {kSystemProvider, "%SYSTEMROOT%\\System32\\MSWSOCK.DLL", kSystemProvider}) {
        WriteEntry(setBack);
        EXPECT_TRUE(EntryHoldsTheLibraryWithin(kDeadlineMs)) << setBack;
    }
    EXPECT_EQ(StopMonitor(), 1);
    CloseHandle(session);
}

} // namespace
