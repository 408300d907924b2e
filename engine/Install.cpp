#include "Install.h"

#include "Registry.h"
#include "Utility.h"

#include <cstdio>
#include <cstring>

const char kFilterLibraryName[] = "VANTOK.DLL";
// Holds "PathName", "Version" and "SkinName", and for each patched catalog entry a value named by
// the entry's id with the provider path it had before.
const char kFilterServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\OSTREVANE_VANTOK";
const char kDriverServiceKey[] = "SYSTEM\\CurrentControlSet\\Services\\QLMTrans";
const char kDriverVxdKey[] = "SYSTEM\\CurrentControlSet\\Services\\VxD\\QLMTrans";
const char kCatalogEntriesKey[] =
    "SYSTEM\\CurrentControlSet\\Services\\WinSock2\\Parameters\\Protocol_Catalog9\\Catalog_Entries";
const char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kRunValueName[] = "TESSARINE";

namespace {

const char kPathNameValue[] = "PathName";
const char kVersionValue[] = "Version";
const char kSkinNameValue[] = "SkinName";
const char kSkinName[] = "Skins\\Default\\";
const char kCatalogItemValue[] = "PackedCatalogItem";
const char kProgramFileName[] = "Tessarine.exe";

// FormatVersion joins these to "3.0.0". After a change, an existing installation no longer passes
// IsInstalledVersion: start-up refuses to run until "-install" has replaced it.
const unsigned kVersionMajor = 3;
const unsigned kVersionMinor = 0;
const unsigned kVersionBuild = 0;

// One registry value as constant data; length counts bytes, and data points at one of the
// constants here, so the tables own nothing.
struct RegValueData {
    const char* name;
    DWORD type;
    const void* data;
    DWORD length;
};

const DWORD kDriverType = 1;         // kernel driver
const DWORD kDriverStart = 0;        // boot start
const DWORD kDriverErrorControl = 1; // normal
const char kDriverGroup[] = "Extended Base";
const char kDriverImagePath[] = "System32\\QLMTrans.sys";
const char kDriverDisplayName[] = "Tessarine Filter";
// The literals' own NUL gives each multi-string its second terminating NUL.
const char kDriverDependOnService[] = "NDIS\0";
const char kDriverDependOnGroup[] = "NDIS Wrapper\0";

// Texts without their terminating NUL, multi-strings with both of theirs.
const RegValueData kNtDriverValues[] = {
    {"Type", REG_DWORD, &kDriverType, sizeof kDriverType},
    {"Start", REG_DWORD, &kDriverStart, sizeof kDriverStart},
    {"Group", REG_SZ, kDriverGroup, sizeof kDriverGroup - 1},
    {"ErrorControl", REG_DWORD, &kDriverErrorControl, sizeof kDriverErrorControl},
    {"ImagePath", REG_EXPAND_SZ, kDriverImagePath, sizeof kDriverImagePath - 1},
    {"DisplayName", REG_SZ, kDriverDisplayName, sizeof kDriverDisplayName - 1},
    {"DependOnService", REG_MULTI_SZ, kDriverDependOnService, sizeof kDriverDependOnService},
    {"DependOnGroup", REG_MULTI_SZ, kDriverDependOnGroup, sizeof kDriverDependOnGroup},
};

const char kVxdFileName[] = "QLMTrans.vxd";
const BYTE kVxdStart = 0;

// Here "Start" is a single binary byte, while the NT table above stores it as a DWORD.
const RegValueData kVxdDriverValues[] = {
    {"StaticVxD", REG_SZ, kVxdFileName, sizeof kVxdFileName - 1},
    {"Start", REG_BINARY, &kVxdStart, sizeof kVxdStart},
};

// The array's size comes from its type, so a table can grow freely. The first failing write ends
// the loop, and the values written before it stay.
template <size_t N>
bool WriteValues(const char* key, const RegValueData (&values)[N]) {
    for (const RegValueData& value : values) {
        if (!WriteRegValue(value.name, value.data, value.length, HKEY_LOCAL_MACHINE, key, value.type)) return false;
    }
    return true;
}

ServiceValueWriter g_serviceValueWriter = nullptr;

// text must have room for MAX_PATH bytes, the size passed on to the read.
bool ReadServiceText(const char* valueName, char* text) {
    return ReadRegValue(valueName, text, MAX_PATH, HKEY_LOCAL_MACHINE, kFilterServiceKey, REG_SZ);
}

// Only writes go through the replaceable writer; ReadServiceText reads the registry in either
// case.
bool WriteServiceText(const char* valueName, const char* text) {
    if (g_serviceValueWriter) return g_serviceValueWriter(valueName, text);
    return WriteServiceValue(valueName, text);
}

const char* FileNameOf(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    }
    return name;
}

// The filter library of this installation, of an installed one or of any earlier one
// (whatever folder it was installed from): never a provider of the system's own.
bool IsFilterLibraryPath(const char* path, const char* libraryPath) {
    if (lstrcmpiA(FileNameOf(path), kFilterLibraryName) == 0) return true;
    if (libraryPath && lstrcmpiA(path, libraryPath) == 0) return true;
    char installed[MAX_PATH];
    return GetInstalledPath(installed) && lstrcmpiA(path, installed) == 0;
}

void FormatVersion(char (&text)[32]) {
    std::snprintf(text, sizeof text, "%u.%u.%u", kVersionMajor, kVersionMinor, kVersionBuild);
}

// Only base providers of AF_INET whose path is a terminated text can be patched;
// anything else in the catalog is not ours to change.
bool IsPatchable(const PackedCatalogItem& item) {
    return item.protocolInfo.ProtocolChain.ChainLen == BASE_PROTOCOL && item.protocolInfo.iAddressFamily == AF_INET &&
           std::memchr(item.providerPath, '\0', sizeof item.providerPath) != nullptr;
}

// Strictly less, so that the terminating NUL fits too: of the 260 bytes a path may use at most
// 259.
bool FitsProviderPath(const char* path) {
    return std::strlen(path) < sizeof PackedCatalogItem::providerPath;
}

// Clearing the whole field first removes the tail of a longer old path and supplies the
// terminating NUL. The path must be shorter than the field.
void SetProviderPath(PackedCatalogItem& item, const char* path) {
    std::memset(item.providerPath, 0, sizeof item.providerPath);
    std::memcpy(item.providerPath, path, std::strlen(path));
}

// The exact length is required because a shorter value would fill only part of item and leave the
// rest undefined.
bool ReadCatalogItem(HKEY entry, PackedCatalogItem& item) {
    DWORD length = 0;
    return ReadRegValue(kCatalogItemValue, &item, sizeof item, entry, "", REG_BINARY, &length) &&
           length == sizeof item;
}

bool WriteCatalogItem(HKEY entry, const PackedCatalogItem& item) {
    return WriteRegValue(kCatalogItemValue, &item, sizeof item, entry, "", REG_BINARY);
}

// An entry set back to the provider path it had before installation gets the filter
// library again.
void RepairEntry(HKEY entry, PackedCatalogItem& item, const char* savedPath) {
    char libraryPath[MAX_PATH];
    if (lstrcmpiA(savedPath, item.providerPath) != 0 || !GetInstalledPath(libraryPath)) return;
    SetProviderPath(item, libraryPath);
    WriteCatalogItem(entry, item);
}

int InstallEntry(HKEY entry, PackedCatalogItem& item, const char* savedName, const char* savedPath,
                 const char* libraryPath) {
    if (!libraryPath || !FitsProviderPath(libraryPath)) return INSTALL_ITEM_WRITE_FAILED;
    // A saved original stays: the entry may name the filter library of an installation
    // whose "PathName" was lost, from this folder or another. The path saved is always
    // the system's own provider, never a filter library.
    const bool originalSaved = savedPath && !IsFilterLibraryPath(savedPath, libraryPath);
    if (!originalSaved && !IsFilterLibraryPath(item.providerPath, libraryPath) &&
        !WriteServiceText(savedName, item.providerPath))
        return INSTALL_SAVE_PATH_FAILED;
    SetProviderPath(item, libraryPath);
    return WriteCatalogItem(entry, item) ? INSTALL_DONE : INSTALL_ITEM_WRITE_FAILED;
}

// The entry gets its saved original back. One that still names a filter library
// afterwards (no original saved, or the write failed) is not restored.
int RestoreEntry(HKEY entry, PackedCatalogItem& item, const char* savedPath) {
    if (savedPath && !IsFilterLibraryPath(savedPath, nullptr)) {
        SetProviderPath(item, savedPath);
        if (WriteCatalogItem(entry, item)) return INSTALL_DONE;
    }
    return IsFilterLibraryPath(item.providerPath, nullptr) ? INSTALL_RESTORE_INCOMPLETE : INSTALL_DONE;
}

// Takes back what a failed installation wrote, so that the next one starts afresh.
int TakeBackInstallation(int result) {
    if (GetInstalledPath(nullptr)) {
        UninstallFilter();
    } else {
        PatchCatalog(CatalogPatch::Restore);
        RemoveDriverService();
    }
    return result;
}

} // namespace

bool WriteServiceValue(const char* valueName, const char* text) {
    return WriteRegText(valueName, text, HKEY_LOCAL_MACHINE, kFilterServiceKey);
}

void SetServiceValueWriter(ServiceValueWriter writer) {
    g_serviceValueWriter = writer;
}

// WSAStartup can succeed with a lower version than the one asked for: a Winsock that knows only
// 1.1 reports major version 1 in the low byte. That start is then undone by WSACleanup.
bool CheckWinsock2() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return false;
    if (LOBYTE(data.wVersion) == 2) return true;
    WSACleanup();
    return false;
}

// Reads into its own buffer, so a caller can pass null just to ask whether "PathName" exists,
// which is how the code here tests for an installation.
bool GetInstalledPath(char* path) {
    char installed[MAX_PATH];
    if (!ReadServiceText(kPathNameValue, installed)) return false;
    if (path) std::memcpy(path, installed, sizeof installed);
    return true;
}

bool IsInstalledVersion() {
    char installed[MAX_PATH];
    char expected[32];
    FormatVersion(expected);
    return ReadServiceText(kVersionValue, installed) && std::strcmp(installed, expected) == 0;
}

bool GetSkinName(char* name) {
    return ReadServiceText(kSkinNameValue, name);
}

int InstallFilter(const char* libraryPath) {
    if (!RegisterDriverService()) return INSTALL_VALUE_WRITE_FAILED;
    if (GetInstalledPath(nullptr)) {
        if (IsInstalledVersion()) return INSTALL_ALREADY_INSTALLED;
        // Removing the old version also removes the driver service just written.
        UninstallFilter();
        if (!RegisterDriverService()) return INSTALL_VALUE_WRITE_FAILED;
    }
    const int patched = PatchCatalog(CatalogPatch::Install, libraryPath);
    if (patched != INSTALL_DONE) return TakeBackInstallation(patched);
    // "Version" last: only a finished installation says it is installed at this version.
    char version[32];
    FormatVersion(version);
    if (!WriteServiceText(kPathNameValue, libraryPath) || !WriteServiceText(kSkinNameValue, kSkinName) ||
        !WriteServiceText(kVersionValue, version))
        return TakeBackInstallation(INSTALL_VALUE_WRITE_FAILED);
    return INSTALL_DONE;
}

int UninstallFilter() {
    RemoveDriverService();
    if (!GetInstalledPath(nullptr)) return INSTALL_NO_PATH_NAME;
    if (PatchCatalog(CatalogPatch::Restore) != INSTALL_DONE) return INSTALL_RESTORE_INCOMPLETE;
    if (!DeleteRegKeyTree(HKEY_LOCAL_MACHINE, kFilterServiceKey)) return INSTALL_SERVICE_DELETE_FAILED;
    return INSTALL_DONE;
}

bool RegisterDriverService() {
    return IsWin9x() ? WriteValues(kDriverVxdKey, kVxdDriverValues) : WriteValues(kDriverServiceKey, kNtDriverValues);
}

bool RemoveDriverService() {
    // The system adds subkeys of its own to a service key ("Enum", "Security"): a key
    // left behind would still have the driver loaded at every start.
    return DeleteRegKeyTree(HKEY_LOCAL_MACHINE, IsWin9x() ? kDriverVxdKey : kDriverServiceKey);
}

int PatchCatalog(CatalogPatch mode, const char* libraryPath) {
    CRegistryKey catalog;
    if (!catalog.Open(HKEY_LOCAL_MACHINE, kCatalogEntriesKey, KEY_READ)) return INSTALL_CATALOG_KEY_FAILED;
    bool incomplete = false;
    for (DWORD index = 0;; ++index) {
        char name[MAX_PATH];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(catalog, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return incomplete ? INSTALL_RESTORE_INCOMPLETE : INSTALL_DONE;
        const int result = PatchCatalogEntry(catalog, name, mode, libraryPath);
        if (result == INSTALL_DONE) continue;
        // Removal gives back every entry it can, and a check looks at every entry; one
        // that cannot be read is not known to name a filter library.
        if (result == INSTALL_RESTORE_INCOMPLETE || mode == CatalogPatch::Restore) {
            incomplete = true;
            continue;
        }
        if (mode != CatalogPatch::Check) return result;
    }
}

int PatchCatalogEntry(HKEY catalog, const char* entryName, CatalogPatch mode, const char* libraryPath) {
    CRegistryKey entry;
    if (!entry.Open(catalog, entryName, KEY_ALL_ACCESS)) return INSTALL_CATALOG_KEY_FAILED;
    PackedCatalogItem item;
    if (!ReadCatalogItem(entry, item)) return INSTALL_BAD_CATALOG_ITEM;
    if (!IsPatchable(item)) return INSTALL_DONE;

    char savedName[16];
    std::snprintf(savedName, sizeof savedName, "%lu", static_cast<unsigned long>(item.protocolInfo.dwCatalogEntryId));
    char savedPath[MAX_PATH];
    const bool saved = ReadServiceText(savedName, savedPath);

    switch (mode) {
    case CatalogPatch::Repair:
        if (saved) RepairEntry(entry, item, savedPath);
        return INSTALL_DONE;
    case CatalogPatch::Restore:
        return RestoreEntry(entry, item, saved ? savedPath : nullptr);
    case CatalogPatch::Install:
        return InstallEntry(entry, item, savedName, saved ? savedPath : nullptr, libraryPath);
    case CatalogPatch::Check:
        return IsFilterLibraryPath(item.providerPath, nullptr) ? INSTALL_RESTORE_INCOMPLETE : INSTALL_DONE;
    }
    return INSTALL_DONE;
}

// Called at start-up, at exit and from the monitor thread, there about twice a second, since it
// waits 10 steps of 50 ms between rounds. False can also mean that this system needs no repair.
bool RepairCatalog() {
    return GetOsKind() == OS_NT_LATER && GetInstalledPath(nullptr) && PatchCatalog(CatalogPatch::Repair) == INSTALL_DONE;
}

bool CatalogNamesFilterLibrary() {
    return PatchCatalog(CatalogPatch::Check) == INSTALL_RESTORE_INCOMPLETE;
}

// The path is built from the current program folder, so a start with the option on also corrects
// the value after the program was moved.
void SetRunAtStartup(bool on) {
    if (on) {
        const CString program = GetModuleFolder() + kProgramFileName;
        WriteRegText(kRunValueName, program, HKEY_LOCAL_MACHINE, kRunKey);
    } else {
        DeleteRegKeyOrValue(HKEY_LOCAL_MACHINE, kRunKey, kRunValueName);
    }
}
