// How the windows show a program: by its display name and by its icon.
#pragma once

#include "../framework/Platform.h"
#include "../framework/String.h"

// The description of the program file (its version resource's, else its file title)
// when the file can be opened; otherwise "*" for a path that begins with "*";
// otherwise the file name of the path without its extension.
CString GetProgramDisplayName(const CString& path);

// The first icon of a program file, or the firewall program's own icon when the file
// has none or is not a program. The icon belongs to this object.
class CProgramIcon {
public:
    CProgramIcon() = default;
    explicit CProgramIcon(const CString& path) { Load(path); }
    ~CProgramIcon() { Release(); }
    CProgramIcon(const CProgramIcon&) = delete;
    CProgramIcon& operator=(const CProgramIcon&) = delete;

    void Load(const CString& path);
    HICON Get() const { return m_icon; }
    // True when the icon is the program's own, not the file's.
    bool IsFallback() const { return m_fallback; }

private:
    void Release();

    HICON m_icon = nullptr;
    bool m_fallback = false;
};
