#include "Utility.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Index of the first character of the file name: after the last separator, or after
// a drive letter's colon.
int FileNameStart(const CString& path) {
    const int length = path.GetLength();
    int start = (length >= 2 && path[1] == ':') ? 2 : 0;
    for (int i = length - 1; i >= start; --i) {
        if (IsSeparator(path[i])) return i + 1;
    }
    return start;
}

// The world may use the shared memories but not change their security or owner.
const DWORD kWorldMemoryRights = SECTION_QUERY | SECTION_MAP_READ | SECTION_MAP_WRITE;

struct OpenSecurity {
    DWORD sid[4];  // a SID with one sub-authority needs 12 bytes
    DWORD acl[16]; // one ACE for that SID needs 28 bytes
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_ATTRIBUTES attributes;
};

SECURITY_ATTRIBUTES* BuildOpenSecurity() {
    static OpenSecurity security;
    SID_IDENTIFIER_AUTHORITY worldAuthority = SECURITY_WORLD_SID_AUTHORITY;
    PSID world = security.sid;
    if (!InitializeSid(world, &worldAuthority, 1)) return nullptr;
    *GetSidSubAuthority(world, 0) = SECURITY_WORLD_RID;

    PACL acl = reinterpret_cast<PACL>(security.acl);
    if (!InitializeAcl(acl, sizeof security.acl, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, kWorldMemoryRights, world) ||
        !InitializeSecurityDescriptor(&security.descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&security.descriptor, TRUE, acl, FALSE))
        return nullptr;

    security.attributes.nLength = sizeof security.attributes;
    security.attributes.lpSecurityDescriptor = &security.descriptor;
    security.attributes.bInheritHandle = FALSE;
    return &security.attributes;
}

} // namespace

CString GetModuleFolder(HMODULE module) {
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // A full buffer means the path was cut short: its folder would be wrong.
    if (length == 0 || length >= MAX_PATH) return CString();
    return GetFolderOfPath(path);
}

CString GetFolderOfPath(const CString& path) {
    CString folder = path.Left(FileNameStart(path));
    if (!folder.IsEmpty() && !IsSeparator(folder[folder.GetLength() - 1])) folder += '\\';
    return folder;
}

CString IpToString(const DWORD* address) {
    CString text;
    if (!address) return text;
    const DWORD value = *address;
    text.Format("%d.%d.%d.%d", static_cast<int>((value >> 24) & 0xFF), static_cast<int>((value >> 16) & 0xFF),
                static_cast<int>((value >> 8) & 0xFF), static_cast<int>(value & 0xFF));
    return text;
}

CString GetFileTitleText(const CString& path, bool withExtension) {
    const CString name = path.Mid(FileNameStart(path));
    if (withExtension) return name;
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

OsKind GetOsKindOf(DWORD platformId, DWORD majorVersion, DWORD minorVersion) {
    switch (platformId) {
    case VER_PLATFORM_WIN32_WINDOWS:
        return OS_WIN9X;
    case VER_PLATFORM_WIN32_NT:
        if (majorVersion == 4) return OS_NT4;
        if (majorVersion == 5 && minorVersion == 0) return OS_WIN2000;
        return OS_NT_LATER;
    default:
        return OS_OTHER;
    }
}

OsKind GetOsKind() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return OS_OTHER;
    return GetOsKindOf(version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion);
}

bool IsWin9x() {
    return GetOsKind() == OS_WIN9X;
}

SECURITY_ATTRIBUTES* GetOpenSecurityAttributes() {
    if (IsWin9x()) return nullptr;
    // A function-local static is built exactly once, also when threads race here.
    static SECURITY_ATTRIBUTES* const attributes = BuildOpenSecurity();
    return attributes;
}

void Trace(CString, CString) {}
