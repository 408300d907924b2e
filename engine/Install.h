// Installation and removal of the filter side's registry entries, the repair of the
// Winsock catalog entries, the component checks of start-up and the Run value.
// Every key lies under HKEY_LOCAL_MACHINE.
#pragma once

#include "../framework/Platform.h"

#include <cstddef>

// Results of installation and removal.
enum InstallResult : int {
    INSTALL_DONE                  = 0,
    INSTALL_RESTORE_INCOMPLETE    = 1,    // removal: a catalog entry could not be restored (unreadable, or it
                                          // names a filter library and has no original path saved for it); the
                                          // service key stays
    INSTALL_NO_PATH_NAME          = -801, // removal: the service key holds no "PathName"
    INSTALL_ALREADY_INSTALLED     = -802, // installation: already at this version (not a failure)
    INSTALL_CATALOG_KEY_FAILED    = -803, // a catalog key cannot be opened
    INSTALL_VALUE_WRITE_FAILED    = -804, // a driver or service value cannot be written
    INSTALL_BAD_CATALOG_ITEM      = -805, // "PackedCatalogItem" cannot be read or is not 888 bytes
    INSTALL_SAVE_PATH_FAILED      = -806, // installation: a previous provider path cannot be saved
    INSTALL_ITEM_WRITE_FAILED     = -807, // installation: a patched item cannot be written
    INSTALL_SERVICE_DELETE_FAILED = -808, // removal: the service key cannot be deleted
};

// The filter library's file name, in the program folder at installation.
extern const char kFilterLibraryName[];
extern const char kFilterServiceKey[];
extern const char kDriverServiceKey[];
extern const char kDriverVxdKey[];
extern const char kCatalogEntriesKey[];
extern const char kRunKey[];
extern const char kRunValueName[];

// A catalog entry's "PackedCatalogItem": the provider's library path, then the
// entry's protocol information.
struct PackedCatalogItem {
    char providerPath[MAX_PATH];
    WSAPROTOCOL_INFOW protocolInfo;
};
static_assert(offsetof(PackedCatalogItem, protocolInfo) == MAX_PATH, "the protocol information follows the path");
static_assert(sizeof(WSAPROTOCOL_INFOW) == 628, "the catalog stores the 628-byte protocol information");
static_assert(sizeof(PackedCatalogItem) == 888, "a catalog item is 888 bytes");

enum class CatalogPatch {
    Install, // save each provider path and put the filter library in its place
    Restore, // put the saved provider paths back
    Repair,  // undo entries that were set back to their saved provider path
    Check,   // change nothing; find entries that still name a filter library
};

// True when Winsock 2 could be started (it then stays started).
bool CheckWinsock2();

// The filter library's installed path ("PathName"); path, when given, holds MAX_PATH bytes.
bool GetInstalledPath(char* path);
// True when the installed "Version" is this program's.
bool IsInstalledVersion();
// The skin folder relative to the program folder ("SkinName"); name holds MAX_PATH bytes.
bool GetSkinName(char* name);

int InstallFilter(const char* libraryPath);
int UninstallFilter();

bool RegisterDriverService();
bool RemoveDriverService();

// Walks every catalog entry; libraryPath is used only to install.
int PatchCatalog(CatalogPatch mode, const char* libraryPath = nullptr);
int PatchCatalogEntry(HKEY catalog, const char* entryName, CatalogPatch mode, const char* libraryPath);
// Repairs the catalog on the NT versions after Windows 2000 while installed.
bool RepairCatalog();
// True when an AF_INET base provider of the catalog names a filter library: a removal
// that leaves one has not given the system its providers back.
bool CatalogNamesFilterLibrary();

void SetRunAtStartup(bool on);

// Writes a text value of the filter library's service key.
bool WriteServiceValue(const char* valueName, const char* text);
// Test seam: installation writes the service key's values through this writer (null:
// WriteServiceValue), so that a test can make one of them fail.
typedef bool (*ServiceValueWriter)(const char* valueName, const char* text);
void SetServiceValueWriter(ServiceValueWriter writer);
