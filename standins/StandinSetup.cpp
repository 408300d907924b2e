// Registers the stand-in filter side in a Wine prefix (run by install-standins.sh):
// the stand-in driver's service key, and a Winsock 2 catalog like a fresh NT system
// has, because Wine keeps none and the firewall program's installation patches it.
// The catalog is written only when it is missing, so a prefix keeps its state.
#include "../framework/Platform.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// Relative to HKEY_LOCAL_MACHINE, which the callers pass as the parent key.
const char kServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\QLMStandin";
const char kDriverImage[] = "\\SystemRoot\\system32\\drivers\\QLMStandin.sys";
const char kCatalogKey[] = "SYSTEM\\CurrentControlSet\\Services\\WinSock2\\Parameters\\Protocol_Catalog9";
const char kEntriesKey[] = "SYSTEM\\CurrentControlSet\\Services\\WinSock2\\Parameters\\Protocol_Catalog9\\Catalog_Entries";
// Stored with the variable unexpanded, as plain bytes inside each packed item.
const char kProviderPath[] = "%SystemRoot%\\system32\\mswsock.dll";

const size_t kPathFieldSize = 260;
const size_t kPackedItemSize = 888;
static_assert(kPathFieldSize + sizeof(WSAPROTOCOL_INFOW) == kPackedItemSize,
              "a packed catalog item is a 260-byte path and a WSAPROTOCOL_INFOW");

// Owns one registry handle and closes it on destruction; copying is deleted because two owners
// would close the same handle twice. Call Create once per object, since a second call would
// overwrite the handle without closing it.
class RegKey {
public:
    RegKey() = default;
    operator HKEY() const { return key_; }
    ~RegKey() { if (key_) RegCloseKey(key_); }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    // Opens the key if it exists, otherwise creates it along with any missing parents, so a
    // repeated run succeeds on the same keys.
    bool Create(HKEY parent, const char* path)
    {
        return RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                               nullptr, &key_, nullptr) == ERROR_SUCCESS;
    }
    bool SetDword(const char* name, DWORD value)
    {
        return Set(name, REG_DWORD, &value, sizeof(value));
    }
    // The size counts the terminating zero, which registry string values are expected to include.
    bool SetText(const char* name, DWORD type, const char* text)
    {
        return Set(name, type, text, DWORD(strlen(text) + 1));
    }
    bool Set(const char* name, DWORD type, const void* data, DWORD size)
    {
        return RegSetValueExA(key_, name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
    }

private:
    HKEY key_ = nullptr;
};

// The entry count is written last, so a catalog cut short is written again.
bool CatalogExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCatalogKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // Only the value's presence is tested, not its number. The key alone proves nothing, because
    // creating the entries key below it creates it too.
    const bool found = RegQueryValueExA(key, "Num_Catalog_Entries", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

// Runs on every start and overwrites the same values. The chain stops at the first failed write
// and leaves the earlier ones in place.
bool RegisterDriverService()
{
    RegKey key;
    return key.Create(HKEY_LOCAL_MACHINE, kServiceKey)
        && key.SetDword("Type", 1)
        && key.SetDword("Start", 2)
        && key.SetDword("ErrorControl", 1)
        && key.SetText("ImagePath", REG_EXPAND_SZ, kDriverImage)
        && key.SetText("DisplayName", REG_SZ, "QLMStandin");
}

struct CatalogEntry {
    DWORD id;
    int family;
    int socketType;
    int protocol;
    // 1 is a base provider, 0 a layered provider by itself, and more than 1 a chain; it must not
    // exceed the size of chain.
    int chainLength;
    DWORD chain[2];
    const wchar_t* name;
};

// Two AF_INET base providers, an AF_INET6 base provider, and a layered provider
// with its chain over the TCP provider: only the first two are AF_INET base entries.
const CatalogEntry kEntries[] = {
    {1001, AF_INET, SOCK_STREAM, IPPROTO_TCP, 1, {1001, 0}, L"MSAFD Tcpip [TCP/IP]"},
    {1002, AF_INET, SOCK_DGRAM, IPPROTO_UDP, 1, {1002, 0}, L"MSAFD Tcpip [UDP/IP]"},
    {1003, AF_INET6, SOCK_STREAM, IPPROTO_TCP, 1, {1003, 0}, L"MSAFD Tcpip [TCP/IPv6]"},
    {1004, AF_INET, SOCK_STREAM, IPPROTO_TCP, 0, {0, 0}, L"Stand-in Layered Provider"},
    {1005, AF_INET, SOCK_STREAM, IPPROTO_TCP, 2, {1004, 1001}, L"Stand-in Layered over [TCP/IP]"},
};

// Expects info zeroed by the caller, since fields not set here keep their old content.
void FillProtocolInfo(const CatalogEntry& entry, WSAPROTOCOL_INFOW& info)
{
    const bool stream = entry.socketType == SOCK_STREAM;
    // The bool acts as a factor of 1 or 0, so a stream entry gets the two guarantee flags and a
    // datagram entry the connectionless and broadcast ones.
    info.dwServiceFlags1 = XP1_GUARANTEED_ORDER * stream | XP1_GUARANTEED_DELIVERY * stream
        | XP1_CONNECTIONLESS * !stream | XP1_SUPPORT_BROADCAST * !stream | XP1_IFS_HANDLES;
    // Hides entries 1004 and 1005, whose chain lengths are 0 and 2.
    info.dwProviderFlags = entry.chainLength == 1 ? 0 : PFL_HIDDEN;
    // Adding the id keeps the GUIDs distinct: 1001 is 0x3E9, giving 0xE70F1E89.
    info.ProviderId.Data1 = 0xE70F1AA0u + entry.id;
    info.ProviderId.Data2 = 0xAB8B;
    info.ProviderId.Data3 = 0x11CF;
    info.dwCatalogEntryId = entry.id;
    info.ProtocolChain.ChainLen = entry.chainLength;
    for (int i = 0; i < entry.chainLength; ++i)
        info.ProtocolChain.ChainEntries[i] = entry.chain[i];
    info.iVersion = 2;
    info.iAddressFamily = entry.family;
    // The sizes of sockaddr_in6 and sockaddr_in.
    info.iMaxSockAddr = entry.family == AF_INET6 ? 28 : 16;
    info.iMinSockAddr = entry.family == AF_INET6 ? 28 : 16;
    info.iSocketType = entry.socketType;
    info.iProtocol = entry.protocol;
    info.dwMessageSize = stream ? 0 : 0xFFBB;
    // szProtocol has one element more than WSAPROTOCOL_LEN, so the zeroed last one still ends a
    // name that fills the limit.
    wcsncpy(info.szProtocol, entry.name, WSAPROTOCOL_LEN);
}

bool WriteCatalogEntry(HKEY entries, const CatalogEntry& entry, int index)
{
    BYTE item[kPackedItemSize] = {};
    // Copies 34 bytes including the terminator; the rest of the 260-byte field stays zero.
    memcpy(item, kProviderPath, sizeof(kProviderPath));
    WSAPROTOCOL_INFOW info = {};
    FillProtocolInfo(entry, info);
    memcpy(item + kPathFieldSize, &info, sizeof(info));

    char name[16];
    // Index 1 becomes "000000000001"; twelve digits and the terminator fit in 16 bytes.
    snprintf(name, sizeof(name), "%012d", index);
    RegKey key;
    return key.Create(entries, name) && key.Set("PackedCatalogItem", REG_BINARY, item, sizeof(item));
}

bool WriteCatalog()
{
    const int count = int(sizeof(kEntries) / sizeof(kEntries[0]));
    RegKey entries;
    if (!entries.Create(HKEY_LOCAL_MACHINE, kEntriesKey))
        return false;
    // Subkey names count from 1, and a failure here returns before the entry count is written.
    for (int i = 0; i < count; ++i)
        if (!WriteCatalogEntry(entries, kEntries[i], i + 1))
            return false;
    RegKey catalog;
    return catalog.Create(HKEY_LOCAL_MACHINE, kCatalogKey)
        && catalog.SetDword("Num_Catalog_Entries", DWORD(count))
        && catalog.SetDword("Next_Catalog_Entry_ID", 1006)
        && catalog.SetDword("Serial_Access_Num", 1);
}

} // namespace

int main()
{
    if (!RegisterDriverService()) {
        fprintf(stderr, "StandinSetup: cannot write HKLM\\%s\n", kServiceKey);
        return 1;
    }
    // WriteCatalog runs only when no catalog is found; an existing one counts as success.
    if (!CatalogExists() && !WriteCatalog()) {
        fprintf(stderr, "StandinSetup: cannot write the Winsock catalog\n");
        return 1;
    }
    return 0;
}
