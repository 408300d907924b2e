// Small helpers the whole firewall program shares: the program folder, address and
// file-name texts, the platform kind, the security of the shared memories and the
// trace hook.
#pragma once

#include "../framework/Platform.h"
#include "../framework/String.h"

// The folder of the module's file (the program's file for none), with a trailing
// backslash; empty when the module's path cannot be read.
CString GetModuleFolder(HMODULE module = nullptr);
// The folder part (drive and directory) of a full path, with a trailing backslash;
// empty for a path without drive or directory.
CString GetFolderOfPath(const CString& path);

// "%d.%d.%d.%d" of an IPv4 address held in host byte order, most significant byte
// first; empty for a null pointer.
CString IpToString(const DWORD* address);

// The file name of a path: name and extension, or the name alone. A path ending
// with a backslash has an empty name.
CString GetFileTitleText(const CString& path, bool withExtension);

enum OsKind {
    OS_OTHER     = 0,
    OS_WIN2000   = 1, // NT 5.0
    OS_NT_LATER  = 2, // every other NT version: 5.1 and later, and older than 4
    OS_WIN9X     = 3,
    OS_NT4       = 4,
};
OsKind GetOsKind();
OsKind GetOsKindOf(DWORD platformId, DWORD majorVersion, DWORD minorVersion);
bool IsWin9x();

// Attributes for creating and opening the shared memories: the world may query and
// map them for reading and writing, and nothing more. Null on the Windows 9x family
// or when the descriptor cannot be built (the system's default security applies).
// Built once and shared; callers must not change it.
SECURITY_ATTRIBUTES* GetOpenSecurityAttributes();

// Hook called by destructors and stop functions; it has no effect.
void Trace(CString text, CString sourceFile);
