#include "../../engine/Install.h"
#include "../../engine/Registry.h"
#include "../../engine/Utility.h"

#include "RegistrySnapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const char kLibrary[] = "C:\\Program Files\\Tessarine\\VANTOK.DLL";
// The variable stays unexpanded: the saved path is compared with this text character by character.
const char kSystemProvider[] = "%SystemRoot%\\system32\\mswsock.dll";

// Both differ from AF_INET, so entries of these families must come through an installation byte
// for byte.
const int kInet6 = 23;
const int kNetbios = 17;

// The name is the entry's subkey, and the id in decimal names the value that saves its path.
// Family and chain length together decide whether the installer may patch it.
struct CatalogEntry {
    const char* name;
    DWORD catalogId;
    int family;
    // Winsock counts 1 for a base provider, 0 for a layered protocol and more than 1 for a chain,
    // so the entry with 3 is a chain.
    int chainLength;
};

// Two base providers of AF_INET, and entries that are never ours to patch.
const CatalogEntry kCatalog[] = {
    {"000000000001", 1001, AF_INET, BASE_PROTOCOL},
    {"000000000002", 1002, AF_INET, BASE_PROTOCOL},
    {"000000000003", 1003, kInet6, BASE_PROTOCOL},
    {"000000000004", 1004, AF_INET, LAYERED_PROTOCOL},
    {"000000000005", 1005, AF_INET, 3},
    {"000000000006", 1006, kNetbios, BASE_PROTOCOL},
};

typedef std::vector<BYTE> Bytes;

// The path must fit into providerPath together with its NUL; a path that fills the field has to be
// set by hand afterwards.
PackedCatalogItem MakeItem(const char* path, DWORD catalogId, int family, int chainLength) {
    PackedCatalogItem item;
    // Items are compared as raw bytes, so padding and unused fields need a fixed value.
    std::memset(&item, 0, sizeof item);
    std::strcpy(item.providerPath, path);
    item.protocolInfo.dwCatalogEntryId = catalogId;
    item.protocolInfo.iAddressFamily = family;
    item.protocolInfo.ProtocolChain.ChainLen = chainLength;
    item.protocolInfo.iSocketType = SOCK_STREAM;
    std::wcscpy(item.protocolInfo.szProtocol, L"Test provider");
    return item;
}

// Takes the whole structure, including what follows the path's NUL, so a comparison also notices
// changes that the path text would not show.
Bytes ItemBytes(const PackedCatalogItem& item) {
    const BYTE* begin = reinterpret_cast<const BYTE*>(&item);
    return Bytes(begin, begin + sizeof item);
}

std::string EntryKey(const char* name) {
    return std::string(kCatalogEntriesKey) + "\\" + name;
}

// Creates the key if it is missing, so it serves both to add an entry and to overwrite one. The
// item may have any length, which lets tests store malformed ones. A failed ASSERT here leaves
// only this helper; the calling test goes on.
void WriteEntry(const char* name, const Bytes& item) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, EntryKey(name).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "PackedCatalogItem", 0, REG_BINARY, item.data(), static_cast<DWORD>(item.size()));
    RegCloseKey(key);
}

void WriteEntry(const CatalogEntry& entry, const char* path = kSystemProvider) {
    WriteEntry(entry.name, ItemBytes(MakeItem(path, entry.catalogId, entry.family, entry.chainLength)));
}

Bytes ReadEntry(const char* name) {
    DWORD type = 0;
    Bytes data;
    ReadRawValue(HKEY_LOCAL_MACHINE, EntryKey(name), "PackedCatalogItem", type, data);
    return data;
}

// An item too short to hold the path field gives an empty string. Otherwise the text is read up to
// its first NUL, so the item must contain one.
std::string ProviderPath(const Bytes& item) {
    return item.size() < MAX_PATH ? std::string() : std::string(reinterpret_cast<const char*>(item.data()));
}

// Reads only the names in kCatalog. An entry that a test adds, such as 000000000007, is not part
// of the result and needs its own check.
std::map<std::string, Bytes> ReadCatalog() {
    std::map<std::string, Bytes> catalog;
    for (const CatalogEntry& entry : kCatalog) catalog[entry.name] = ReadEntry(entry.name);
    return catalog;
}

bool HasValue(const char* key, const char* name) {
    DWORD type = 0;
    Bytes data;
    return ReadRawValue(HKEY_LOCAL_MACHINE, key, name, type, data);
}

bool KeyExists(const std::string& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    // A key deleted while a handle is open does not go away until that handle is closed, so none
    // may be left behind.
    RegCloseKey(handle);
    return true;
}

// A text is written without its NUL; the system may add one when it stores it.
void ExpectText(const char* key, const char* name, DWORD expectedType, const std::string& text) {
    DWORD type = 0;
    Bytes data;
    ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, key, name, type, data)) << name;
    EXPECT_EQ(type, expectedType) << name;
    // Drops one NUL at most: "3.0.0" matches whether it is stored in 5 or 6 bytes, but a second
    // NUL would fail.
    if (!data.empty() && data.back() == 0) data.pop_back();
    EXPECT_EQ(std::string(data.begin(), data.end()), text) << name;
}

void ExpectBytes(const char* key, const char* name, DWORD expectedType, const Bytes& bytes) {
    DWORD type = 0;
    Bytes data;
    ASSERT_TRUE(ReadRawValue(HKEY_LOCAL_MACHINE, key, name, type, data)) << name;
    EXPECT_EQ(type, expectedType) << name;
    EXPECT_EQ(data, bytes) << name;
}

// Gives the bytes in memory order, as REG_DWORD stores them: Dword(1) is 01 00 00 00.
Bytes Dword(DWORD value) {
    const BYTE* begin = reinterpret_cast<const BYTE*>(&value);
    return Bytes(begin, begin + sizeof value);
}

// Builds a list of one string: its own NUL, then the NUL that ends the list. "NDIS" becomes 6
// bytes.
Bytes MultiString(const char* text) {
    Bytes bytes(text, text + std::strlen(text));
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Every test writes the real keys of the prefix and puts back what was there.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_catalog.Clear();
        m_service.Clear();
        m_driver.Clear();
        m_vxd.Clear();
        for (const CatalogEntry& entry : kCatalog) WriteEntry(entry);
        // Read back from the registry, so later comparisons set stored bytes against stored bytes.
        m_original = ReadCatalog();
    }

    // The snapshots are members, so they are built before SetUp clears the keys and destroyed
    // after the test body has ended.
    CRegistrySnapshot m_catalog{HKEY_LOCAL_MACHINE, kCatalogEntriesKey};
    CRegistrySnapshot m_service{HKEY_LOCAL_MACHINE, kFilterServiceKey};
    CRegistrySnapshot m_driver{HKEY_LOCAL_MACHINE, kDriverServiceKey};
    CRegistrySnapshot m_vxd{HKEY_LOCAL_MACHINE, kDriverVxdKey};
    // SetUp does not clear this key, so the startup values of other programs stay in place during
    // a test.
    CRegistrySnapshot m_run{HKEY_LOCAL_MACHINE, kRunKey};
    std::map<std::string, Bytes> m_original;
};

TEST_F(InstallTest, PatchesOnlyInetBaseProvidersAndSavesTheirPaths) {
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);

    for (const CatalogEntry& entry : kCatalog) {
        const Bytes item = ReadEntry(entry.name);
        // Both conditions must hold, which leaves 1001 and 1002: 1003 and 1006 fail on the family,
        // 1004 and 1005 on the chain length.
        const bool ours = entry.family == AF_INET && entry.chainLength == BASE_PROTOCOL;
        if (!ours) {
            EXPECT_EQ(item, m_original[entry.name]) << entry.name;
            EXPECT_FALSE(HasValue(kFilterServiceKey, std::to_string(entry.catalogId).c_str()));
            continue;
        }
        ASSERT_EQ(item.size(), sizeof(PackedCatalogItem));
        EXPECT_EQ(ProviderPath(item), kLibrary) << entry.name;
        // The library path has 37 characters, so bytes 37 to 259 of the path field must be zero.
        EXPECT_TRUE(std::all_of(item.begin() + std::strlen(kLibrary), item.begin() + MAX_PATH,
                                [](BYTE b) { return b == 0; }))
            << "no trace of the old path in " << entry.name;
        // Behind the path field lies the protocol information with the catalog id, which patching
        // must not touch.
        EXPECT_TRUE(std::equal(item.begin() + MAX_PATH, item.end(), m_original[entry.name].begin() + MAX_PATH))
            << "protocol information of " << entry.name << " unchanged";
        ExpectText(kFilterServiceKey, std::to_string(entry.catalogId).c_str(), REG_SZ, kSystemProvider);
    }

    ExpectText(kFilterServiceKey, "PathName", REG_SZ, kLibrary);
    ExpectText(kFilterServiceKey, "Version", REG_SZ, "3.0.0");
    ExpectText(kFilterServiceKey, "SkinName", REG_SZ, "Skins\\Default\\");
    char text[MAX_PATH];
    ASSERT_TRUE(GetInstalledPath(text));
    EXPECT_STREQ(text, kLibrary);
    ASSERT_TRUE(GetSkinName(text));
    EXPECT_STREQ(text, "Skins\\Default\\");
    EXPECT_TRUE(IsInstalledVersion());
}

TEST_F(InstallTest, RegistersTheDriverService) {
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    ExpectBytes(kDriverServiceKey, "Type", REG_DWORD, Dword(1));
    ExpectBytes(kDriverServiceKey, "Start", REG_DWORD, Dword(0));
    ExpectText(kDriverServiceKey, "Group", REG_SZ, "Extended Base");
    ExpectBytes(kDriverServiceKey, "ErrorControl", REG_DWORD, Dword(1));
    ExpectText(kDriverServiceKey, "ImagePath", REG_EXPAND_SZ, "System32\\QLMTrans.sys");
    ExpectText(kDriverServiceKey, "DisplayName", REG_SZ, "Tessarine Filter");
    ExpectBytes(kDriverServiceKey, "DependOnService", REG_MULTI_SZ, MultiString("NDIS"));
    ExpectBytes(kDriverServiceKey, "DependOnGroup", REG_MULTI_SZ, MultiString("NDIS Wrapper"));
    // SetUp cleared this key, so finding it here would mean that the installation had created it.
    EXPECT_FALSE(KeyExists(kDriverVxdKey));
}

TEST_F(InstallTest, SecondInstallAtTheSameVersionChangesNothing) {
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    const std::map<std::string, Bytes> installed = ReadCatalog();
    // A different path is passed on purpose: if the second call rewrote anything, it would show in
    // the entries or in "PathName".
    EXPECT_EQ(InstallFilter("C:\\Elsewhere\\VANTOK.DLL"), INSTALL_ALREADY_INSTALLED);
    EXPECT_EQ(ReadCatalog(), installed);
    ExpectText(kFilterServiceKey, "PathName", REG_SZ, kLibrary);
    ExpectText(kFilterServiceKey, "1001", REG_SZ, kSystemProvider);
}

TEST_F(InstallTest, InstallOverAnotherVersionKeepsTheOriginalPathsAndTheDriver) {
    ASSERT_EQ(InstallFilter("C:\\Old\\VANTOK.DLL"), INSTALL_DONE);
    // A version other than the current one makes the next call install again instead of reporting
    // INSTALL_ALREADY_INSTALLED.
    ASSERT_TRUE(WriteRegText("Version", "2.9.0", HKEY_LOCAL_MACHINE, kFilterServiceKey));
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    EXPECT_EQ(ProviderPath(ReadEntry("000000000001")), kLibrary);
    // Before the second installation the entry held the old library's path. Saving that as the
    // original would lose the system provider for good.
    ExpectText(kFilterServiceKey, "1001", REG_SZ, kSystemProvider);
    ExpectText(kFilterServiceKey, "Version", REG_SZ, "3.0.0");
    ExpectBytes(kDriverServiceKey, "Type", REG_DWORD, Dword(1));
}

// The system adds subkeys of its own to a driver's service key.
TEST_F(InstallTest, UninstallRestoresTheCatalogAndRemovesTheKeys) {
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    for (const char* subkey : {"\\Enum", "\\Security", "\\Enum\\Root"}) {
        ASSERT_TRUE(WriteRegText("Name", "value", HKEY_LOCAL_MACHINE, (std::string(kDriverServiceKey) + subkey).c_str()))
            << subkey;
    }

    EXPECT_EQ(UninstallFilter(), INSTALL_DONE);
    EXPECT_EQ(ReadCatalog(), m_original);
    EXPECT_FALSE(KeyExists(kFilterServiceKey));
    EXPECT_FALSE(KeyExists(kDriverServiceKey));
}

TEST_F(InstallTest, UninstallWithoutPathNameLeavesCatalogAndServiceKey) {
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    ASSERT_TRUE(DeleteRegKeyOrValue(HKEY_LOCAL_MACHINE, kFilterServiceKey, "PathName"));
    const std::map<std::string, Bytes> installed = ReadCatalog();

    // Without "PathName" the removal stops short of the catalog and keeps the saved paths, yet it
    // still removes the driver service.
    EXPECT_EQ(UninstallFilter(), INSTALL_NO_PATH_NAME);
    EXPECT_EQ(ReadCatalog(), installed);
    ExpectText(kFilterServiceKey, "1001", REG_SZ, kSystemProvider);
    EXPECT_FALSE(KeyExists(kDriverServiceKey));
}

TEST_F(InstallTest, EntryAddedAfterInstallationIsLeftByRemoval) {
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    const CatalogEntry added = {"000000000007", 1007, AF_INET, BASE_PROTOCOL};
    WriteEntry(added, "C:\\Later\\provider.dll");
    const Bytes before = ReadEntry(added.name);

    // The new entry qualifies by family and chain length but does not hold the filter library, so
    // it does not make the removal incomplete.
    EXPECT_EQ(UninstallFilter(), INSTALL_DONE);
    EXPECT_EQ(ReadEntry(added.name), before);
    EXPECT_EQ(ReadCatalog(), m_original);
}

// A removal that cannot restore every entry keeps the service key, and with it the
// saved paths that a later removal needs.
TEST_F(InstallTest, UninstallThatCannotRestoreEveryEntryKeepsTheSavedPaths) {
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    WriteEntry("000000000001a", Bytes(10, 0));

    EXPECT_EQ(UninstallFilter(), INSTALL_RESTORE_INCOMPLETE);
    EXPECT_TRUE(GetInstalledPath(nullptr));
    ExpectText(kFilterServiceKey, "1001", REG_SZ, kSystemProvider);
    ExpectText(kFilterServiceKey, "1002", REG_SZ, kSystemProvider);
    EXPECT_EQ(ReadCatalog(), m_original) << "the entries behind the unreadable one are restored too";

    ASSERT_TRUE(DeleteRegKeyOrValue(HKEY_LOCAL_MACHINE, EntryKey("000000000001a").c_str(), nullptr));
    EXPECT_EQ(UninstallFilter(), INSTALL_DONE);
    EXPECT_EQ(ReadCatalog(), m_original);
    EXPECT_FALSE(KeyExists(kFilterServiceKey));
}

// A reinstall after "PathName" was lost finds the entries holding the filter library:
// their original paths stay saved, and removal gives the providers back.
TEST_F(InstallTest, ReinstallWithoutPathNameKeepsTheOriginalPaths) {
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    ASSERT_TRUE(DeleteRegKeyOrValue(HKEY_LOCAL_MACHINE, kFilterServiceKey, "PathName"));
    // With "PathName" gone this runs as a fresh installation, though the entries already hold
    // kLibrary, which must not be saved as their original path.
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    ExpectText(kFilterServiceKey, "1001", REG_SZ, kSystemProvider);
    ExpectText(kFilterServiceKey, "1002", REG_SZ, kSystemProvider);

    EXPECT_EQ(UninstallFilter(), INSTALL_DONE);
    EXPECT_EQ(ReadCatalog(), m_original);
}

// An entry that holds the filter library with no saved path cannot be given back; the
// others are restored all the same and the removal says it is incomplete.
TEST_F(InstallTest, RemovalRestoresWhatItCanAndReportsAnEntryWithoutItsSavedPath) {
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    ASSERT_TRUE(DeleteRegKeyOrValue(HKEY_LOCAL_MACHINE, kFilterServiceKey, "1001"));

    EXPECT_EQ(UninstallFilter(), INSTALL_RESTORE_INCOMPLETE);
    EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[0].name)), kLibrary);
    EXPECT_EQ(ReadEntry(kCatalog[1].name), m_original[kCatalog[1].name]);
    EXPECT_TRUE(GetInstalledPath(nullptr));
}

// Must be set before FailOneValue is called, since strcmp cannot take a null pointer.
const char* g_failingValue = nullptr;

// Fails for the one name without writing it and hands the others to the real writer, so the
// installation gets exactly as far as that value.
bool FailOneValue(const char* name, const char* text) {
    return std::strcmp(name, g_failingValue) != 0 && WriteServiceValue(name, text);
}

// An installation in which the service value of that name cannot be written.
int InstallFailingToWrite(const char* value) {
    g_failingValue = value;
    SetServiceValueWriter(FailOneValue);
    const int result = InstallFilter(kLibrary);
    SetServiceValueWriter(nullptr);
    return result;
}

// Once the catalog is patched, a value that cannot be written would leave an
// installation that no removal could undo: the patched entries are restored.
TEST_F(InstallTest, FailedValueWriteAfterPatchingRestoresTheCatalog) {
    for (const char* value : {"PathName", "Version", "SkinName"}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(InstallFailingToWrite(value), INSTALL_VALUE_WRITE_FAILED);
        EXPECT_EQ(ReadCatalog(), m_original);
        m_service.Clear();
    }
}

// A failed installation leaves nothing that makes the next one think it is done: the
// retry does the whole work.
TEST_F(InstallTest, InstallationRetriedAfterAFailedValueWriteFinishesTheWork) {
    for (const char* value : {"PathName", "Version", "SkinName"}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(InstallFailingToWrite(value), INSTALL_VALUE_WRITE_FAILED);
        EXPECT_FALSE(IsInstalledVersion());

        ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
        EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[0].name)), kLibrary);
        EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[1].name)), kLibrary);
        ExpectText(kFilterServiceKey, "SkinName", REG_SZ, "Skins\\Default\\");
        EXPECT_TRUE(IsInstalledVersion());
        ASSERT_EQ(UninstallFilter(), INSTALL_DONE);
        EXPECT_EQ(ReadCatalog(), m_original);
    }
}

// What an installation cut short (the process killed) can leave behind: the catalog
// patched, and none or some of the service values, which are written in this order.
const std::vector<std::string> kValuesLeftByAnInstallCutShort[] = {
    {}, {"PathName"}, {"PathName", "SkinName"},
};

// The entries then hold the first installation's filter library: an installation
// from another folder keeps their saved original paths, and removal restores them.
TEST_F(InstallTest, InstallationFromAnotherFolderAfterOneCutShortKeepsTheOriginalPaths) {
    for (const std::vector<std::string>& kept : kValuesLeftByAnInstallCutShort) {
        SCOPED_TRACE(kept.empty() ? "no values" : kept.back());
        ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
        for (const char* value : {"PathName", "Version", "SkinName"}) {
            if (std::find(kept.begin(), kept.end(), std::string(value)) == kept.end())
                DeleteRegKeyOrValue(HKEY_LOCAL_MACHINE, kFilterServiceKey, value);
        }

        ASSERT_EQ(InstallFilter("C:\\Other Folder\\VANTOK.DLL"), INSTALL_DONE);
        ExpectText(kFilterServiceKey, "1001", REG_SZ, kSystemProvider);
        ExpectText(kFilterServiceKey, "1002", REG_SZ, kSystemProvider);
        EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[0].name)), "C:\\Other Folder\\VANTOK.DLL");

        EXPECT_EQ(UninstallFilter(), INSTALL_DONE);
        EXPECT_EQ(ReadCatalog(), m_original);
        EXPECT_FALSE(CatalogNamesFilterLibrary());
    }
}

// A filter library's path is never an original: an entry that names one without a saved
// path (or with a filter library saved for it) cannot be given back, and removal says so.
TEST_F(InstallTest, AFilterLibraryIsNeverSavedOrRestoredAsTheOriginalProvider) {
    const char kOldLibrary[] = "C:\\Old Folder\\Vantok.dll";
    WriteEntry(kCatalog[0], kOldLibrary);
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    EXPECT_FALSE(HasValue(kFilterServiceKey, "1001"));
    ExpectText(kFilterServiceKey, "1002", REG_SZ, kSystemProvider);

    EXPECT_EQ(UninstallFilter(), INSTALL_RESTORE_INCOMPLETE);
    EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[0].name)), kLibrary);
    EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[1].name)), kSystemProvider);
    EXPECT_TRUE(CatalogNamesFilterLibrary());

    // A filter library saved as an entry's original (by an earlier installation).
    WriteEntry(kCatalog[0]);
    ASSERT_TRUE(DeleteRegistryTree(HKEY_LOCAL_MACHINE, kFilterServiceKey));
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    ASSERT_TRUE(WriteRegText("1001", kOldLibrary, HKEY_LOCAL_MACHINE, kFilterServiceKey));
    EXPECT_EQ(UninstallFilter(), INSTALL_RESTORE_INCOMPLETE);
    EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[0].name)), kLibrary) << "not the old library's path";
    EXPECT_EQ(ReadEntry(kCatalog[1].name), m_original[kCatalog[1].name]);
}

TEST_F(InstallTest, RemovalWithoutPathNameLeavesTheCatalogNamingTheFilterLibrary) {
    EXPECT_FALSE(CatalogNamesFilterLibrary());
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    EXPECT_TRUE(CatalogNamesFilterLibrary());
    ASSERT_TRUE(DeleteRegKeyOrValue(HKEY_LOCAL_MACHINE, kFilterServiceKey, "PathName"));
    EXPECT_EQ(UninstallFilter(), INSTALL_NO_PATH_NAME);
    EXPECT_TRUE(CatalogNamesFilterLibrary());
}

// The path another program might put back into a patched entry, and whether repair should replace
// it with the library or leave it.
struct RepairCase {
    const char* setBackPath;
    bool repaired;
};

// An entry is repaired when its path equals the saved one, ignoring case. The last case is one
// letter short, so a matching beginning is not enough.
TEST_F(InstallTest, RepairUndoesEntriesSetBackInAnyLetterCase) {
    const RepairCase cases[] = {
        {kSystemProvider, true},
        {"%SYSTEMROOT%\\SYSTEM32\\MSWSOCK.DLL", true},
        {"%systemroot%\\system32\\mswsock.dll", true},
        {"C:\\Other\\provider.dll", false},
        {"%SystemRoot%\\system32\\mswsock.dl", false},
    };
    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    for (const RepairCase& c : cases) {
        WriteEntry(kCatalog[0], c.setBackPath);
        // The result is true even when no entry needed repair; it is false when nothing is
        // installed, as the next test shows.
        EXPECT_TRUE(RepairCatalog());
        EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[0].name)), c.repaired ? kLibrary : c.setBackPath) << c.setBackPath;
        EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[1].name)), kLibrary);
    }
}

TEST_F(InstallTest, RepairDoesNothingWhenNotInstalled) {
    EXPECT_FALSE(RepairCatalog());
    EXPECT_EQ(ReadCatalog(), m_original);
}

TEST_F(InstallTest, ItemOfAnotherLengthStopsInstallationAndUndoesIt) {
    // One byte short, one byte long and empty: the length must match exactly. Each pass overwrites
    // the same extra entry, whose name sorts after 000000000001, so in name order that entry comes
    // first and its patch has to be undone.
    for (size_t length : {sizeof(PackedCatalogItem) - 1, sizeof(PackedCatalogItem) + 1, size_t(0)}) {
        WriteEntry("000000000001a", Bytes(length, 0));
        EXPECT_EQ(InstallFilter(kLibrary), INSTALL_BAD_CATALOG_ITEM) << length;
        EXPECT_EQ(ReadCatalog(), m_original) << length;
        EXPECT_FALSE(GetInstalledPath(nullptr));
    }
}

TEST_F(InstallTest, ItemWhosePathHasNoNulIsLeftUnchanged) {
    const CatalogEntry unterminated = {"000000000007", 1007, AF_INET, BASE_PROTOCOL};
    PackedCatalogItem item = MakeItem("", unterminated.catalogId, AF_INET, BASE_PROTOCOL);
    // Fills all 260 bytes and leaves no room for a NUL. Family and chain length would otherwise
    // qualify the entry, so only the path can be the reason for skipping it.
    std::memset(item.providerPath, 'A', sizeof item.providerPath);
    WriteEntry(unterminated.name, ItemBytes(item));

    ASSERT_EQ(InstallFilter(kLibrary), INSTALL_DONE);
    EXPECT_EQ(ReadEntry(unterminated.name), ItemBytes(item));
    EXPECT_FALSE(HasValue(kFilterServiceKey, "1007"));
    EXPECT_EQ(ProviderPath(ReadEntry(kCatalog[1].name)), kLibrary);
}

TEST_F(InstallTest, FailuresBeforeAnyChangeReportTheirCode) {
    // 3 + 260 + 11 = 274 characters, more than the path field can hold.
    const std::string tooLong = "C:\\" + std::string(MAX_PATH, 'x') + "\\VANTOK.DLL";
    EXPECT_EQ(InstallFilter(tooLong.c_str()), INSTALL_ITEM_WRITE_FAILED);
    EXPECT_EQ(ReadCatalog(), m_original);
    EXPECT_FALSE(GetInstalledPath(nullptr));

    // Takes away the entries written by SetUp, so the installation fails at the catalog key
    // itself.
    m_catalog.Clear();
    EXPECT_EQ(InstallFilter(kLibrary), INSTALL_CATALOG_KEY_FAILED);
    EXPECT_FALSE(GetInstalledPath(nullptr));
}

TEST_F(InstallTest, RunValueFollowsTheOption) {
    SetRunAtStartup(true);
    // The folder already ends with a backslash, so the file name is appended directly.
    ExpectText(kRunKey, kRunValueName, REG_SZ, std::string(GetModuleFolder()) + "Tessarine.exe");
    SetRunAtStartup(false);
    EXPECT_FALSE(HasValue(kRunKey, kRunValueName));
}

// Stands outside the fixture, so no registry keys are cleared for it.
TEST(CheckWinsock2, StartsWinsockTwo) {
    EXPECT_TRUE(CheckWinsock2());
}

} // namespace
