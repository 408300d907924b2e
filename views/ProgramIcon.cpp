/*
 * Finds a display name and an icon for a program path, with a substitute for each when the file
 * itself yields none.
 */
#include "ProgramIcon.h"

#include "../engine/AppFileInfo.h"
#include "../engine/Utility.h"
#include "../framework/Module.h"
#include "../resources/TessarineRes.h"

#include <shellapi.h>

CString GetProgramDisplayName(const CString& path) {
    CAppFileInfo info;
    if (info.Load(path) == 0) return info.GetDescription();
    if (path.Left(1) == "*") return "*";
    return GetFileTitleText(path, false);
}

void CProgramIcon::Load(const CString& path) {
    // Frees the icon of an earlier Load, so that one object can be loaded again without a leak.
    Release();
    HICON icon = IsLocalPlainFile(path) ? ExtractIconA(AfxGetInstanceHandle(), path, 0) : nullptr;
    // ExtractIcon answers 1 for a file that is not a program.
    if (icon == reinterpret_cast<HICON>(1)) icon = nullptr;
    m_fallback = icon == nullptr;
    if (m_fallback) {
        // Loaded without LR_SHARED, this icon is the object's own, and Release may destroy it like
        // an extracted one.
        icon = static_cast<HICON>(
            LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    }
    m_icon = icon;
}

void CProgramIcon::Release() {
    if (m_icon) DestroyIcon(m_icon);
    m_icon = nullptr;
    m_fallback = false;
}
