// The stand-in Winsock catalog and driver service that install-standins.sh writes
// into the prefix (through StandinSetup.exe).
#include "../../framework/Platform.h"
#include "TestPrograms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char kEntriesKey[] = "SYSTEM\\CurrentControlSet\\Services\\WinSock2\\Parameters\\Protocol_Catalog9\\Catalog_Entries";
const size_t kPathSize = 260;
// The path field followed by a WSAPROTOCOL_INFOW: 260 + 628 = 888 bytes.
const size_t kItemSize = 888;

// Empty when the value is missing or not of the type.
std::vector<BYTE> ReadValue(const std::string& key, const char* name, DWORD wantedType)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return {};
    // The 16 spare bytes let a slightly oversized item be read with its true size, so that the
    // caller's size check reports it. A value above 904 bytes fails the query and comes back
    // empty.
    std::vector<BYTE> data(kItemSize + 16);
    DWORD size = DWORD(data.size());
    DWORD type = 0;
    const LONG status = RegQueryValueExA(handle, name, nullptr, &type, data.data(), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS || type != wantedType)
        return {};
    data.resize(size);
    return data;
}

std::vector<BYTE> ReadItem(const std::string& entry)
{
    return ReadValue(std::string(kEntriesKey) + "\\" + entry, "PackedCatalogItem", REG_BINARY);
}

// Opens the entry's key but does not create it, so an unknown entry gives false.
bool WriteItem(const std::string& entry, const std::vector<BYTE>& item)
{
    const std::string key = std::string(kEntriesKey) + "\\" + entry;
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExA(handle, "PackedCatalogItem", 0, REG_BINARY, item.data(), DWORD(item.size()));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

// The item must hold all 888 bytes, as nothing is checked here. The copy also avoids reading the
// structure in place from a byte buffer.
WSAPROTOCOL_INFOW InfoOf(const std::vector<BYTE>& item)
{
    WSAPROTOCOL_INFOW info;
    memcpy(&info, item.data() + kPathSize, sizeof(info));
    return info;
}

// In Winsock a chain length of 1 marks a base provider, 0 a layered one and more than 1 a chain.
// Entry 1005 is the chain: it leads through the layered 1004 down to the base provider 1001.
TEST(CatalogStandin, HoldsBaseLayeredAndChainEntries)
{
    struct Expected { const char* entry; DWORD id; int family; int chainLength; int socketType; };
    const Expected entries[] = {
        {"000000000001", 1001, AF_INET, 1, SOCK_STREAM},
        {"000000000002", 1002, AF_INET, 1, SOCK_DGRAM},
        {"000000000003", 1003, AF_INET6, 1, SOCK_STREAM},
        {"000000000004", 1004, AF_INET, 0, SOCK_STREAM},
        {"000000000005", 1005, AF_INET, 2, SOCK_STREAM},
    };
    for (const Expected& e : entries) {
        SCOPED_TRACE(e.entry);
        const std::vector<BYTE> item = ReadItem(e.entry);
        ASSERT_EQ(item.size(), kItemSize);
        EXPECT_NE(memchr(item.data(), '\0', kPathSize), nullptr) << "path not terminated in its field";
        EXPECT_GT(strlen(reinterpret_cast<const char*>(item.data())), 0u);
        const WSAPROTOCOL_INFOW info = InfoOf(item);
        EXPECT_EQ(info.dwCatalogEntryId, e.id);
        EXPECT_EQ(info.iAddressFamily, e.family);
        EXPECT_EQ(info.ProtocolChain.ChainLen, e.chainLength);
        EXPECT_EQ(info.iSocketType, e.socketType);
    }
    // The loop has asserted this entry's size, which InfoOf relies on.
    const WSAPROTOCOL_INFOW chain = InfoOf(ReadItem("000000000005"));
    EXPECT_EQ(chain.ProtocolChain.ChainEntries[0], 1004u);
    EXPECT_EQ(chain.ProtocolChain.ChainEntries[1], 1001u);
}

// Changes only the path of the first entry, runs the setup again and expects the item back byte
// for byte, so a setup that rewrites existing entries fails here.
TEST(CatalogStandin, SetupAgainKeepsAChangedCatalog)
{
    const std::vector<BYTE> original = ReadItem("000000000001");
    ASSERT_EQ(original.size(), kItemSize);
    std::vector<BYTE> changed = original;
    const char patched[] = "C:\\patched\\by\\a\\test.dll";
    // Clears the whole field first, so no tail of the old path stays behind the new one. The copy
    // of 25 bytes includes the terminator.
    memset(changed.data(), 0, kPathSize);
    memcpy(changed.data(), patched, sizeof(patched));
    ASSERT_TRUE(WriteItem("000000000001", changed));

    const int exitCode = RunFromProgramFolder("StandinSetup.exe", "");
    const std::vector<BYTE> after = ReadItem("000000000001");
    // Put back before the results are judged, so a failed check does not leave the patched path in
    // the prefix.
    WriteItem("000000000001", original);

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(after, changed);
}

TEST(CatalogStandin, DriverServiceIsAnAutoStartKernelDriver)
{
    const std::string key = "SYSTEM\\CurrentControlSet\\Services\\QLMStandin";
    const DWORD kernelDriver = 1, autoStart = 2;
    // Compares the raw four bytes of the DWORD. A missing value or one of another type reads as an
    // empty vector and fails the comparison.
    EXPECT_EQ(ReadValue(key, "Type", REG_DWORD), std::vector<BYTE>(
        reinterpret_cast<const BYTE*>(&kernelDriver), reinterpret_cast<const BYTE*>(&kernelDriver + 1)));
    EXPECT_EQ(ReadValue(key, "Start", REG_DWORD), std::vector<BYTE>(
        reinterpret_cast<const BYTE*>(&autoStart), reinterpret_cast<const BYTE*>(&autoStart + 1)));
    const std::vector<BYTE> image = ReadValue(key, "ImagePath", REG_EXPAND_SZ);
    ASSERT_FALSE(image.empty());
    // The registry query returns the text as stored, without expanding anything in it.
    EXPECT_STREQ(reinterpret_cast<const char*>(image.data()), "\\SystemRoot\\system32\\drivers\\QLMStandin.sys");
}

} // namespace
