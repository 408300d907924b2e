#include "AppFileInfo.h"

#include "../framework/LateBound.h"

#include <commdlg.h>

#include <cctype>
#include <cstring>
#include <vector>

namespace {

// Laid over the resource's translation array as it is, so it must stay two adjacent WORDs.
struct Translation {
    WORD language;
    WORD codePage;
};

// The title of a path as the shell shows names.
CString ShellFileTitle(const CString& path) {
    static const auto fileTitle = AfxLateBound<decltype(&::GetFileTitleA)>("comdlg32.dll", "GetFileTitleA");
    char title[MAX_PATH] = {};
    // GetFileTitleA returns 0 on success; any other result, or a missing function, gives an empty
    // title.
    if (!fileTitle || fileTitle(path, title, sizeof title) != 0) return CString();
    return title;
}

CString QueryVersionText(const std::vector<BYTE>& data, const Translation& t, const char* name) {
    CString query;
    query.Format("\\StringFileInfo\\%04x%04x\\%s", t.language, t.codePage, name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), query, &value, &length) || !value || length == 0) return CString();
    // The buffer carries a terminator behind the resource, so the text ends inside it.
    return static_cast<const char*>(value);
}

// Attributes of a file whose data a read may have to wait for: it is not on the disk
// itself, or it is not file data at all.
const DWORD kAttributeRecallOnOpen = 0x00040000;
const DWORD kAttributeRecallOnDataAccess = 0x00400000;
const DWORD kNotPlainData = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT |
                            FILE_ATTRIBUTE_OFFLINE | kAttributeRecallOnOpen | kAttributeRecallOnDataAccess;

// A name that opens a device in any folder, whatever its extension ("COM1.exe", "nul ").
bool IsDeviceName(const char* name) {
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    size_t length = strcspn(name, ".:");
    while (length > 0 && name[length - 1] == ' ') --length;
    const CString base = CString(name, static_cast<int>(length)).MakeUpper();
    for (const char* device : kDevices) {
        if (base == device) return true;
    }
    return base.GetLength() == 4 && (base.Left(3) == "COM" || base.Left(3) == "LPT") && base[3] >= '1' &&
           base[3] <= '9';
}

CString FormatTime(const FILETIME& fileTime) {
    FILETIME local;
    SYSTEMTIME time;
    if (!FileTimeToLocalFileTime(&fileTime, &local) || !FileTimeToSystemTime(&local, &time)) return CString();
    CString text;
    text.Format("%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                time.wSecond);
    return text;
}

} // namespace

bool IsLocalPlainFile(const CString& path) {
    char full[MAX_PATH] = {};
    char* name = nullptr;
    const DWORD length = GetFullPathNameA(path, sizeof full, full, &name);
    if (length == 0 || length >= sizeof full || !name) return false;
    // A drive letter's path: "\\server\share", "\\.\device" and "\\?\" paths are not read.
    if (!isalpha(static_cast<unsigned char>(full[0])) || full[1] != ':' || full[2] != '\\') return false;
    const char root[] = {full[0], ':', '\\', '\0'};
    const UINT drive = GetDriveTypeA(root);
    if (drive != DRIVE_FIXED && drive != DRIVE_RAMDISK) return false;
    if (IsDeviceName(name)) return false;
    const DWORD attributes = GetFileAttributesA(full);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotPlainData) == 0;
}

CString FormatGroupedBytes(DWORD size) {
    CString digits;
    digits.Format("%lu", static_cast<unsigned long>(size));
    CString grouped;
    const int length = digits.GetLength();
    for (int i = 0; i < length; ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1200000 has seven, so
        // before indexes 1 and 4. The i > 0 test keeps 100000 from starting with one.
        if (i > 0 && (length - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped + " bytes";
}

CAppFileInfo::CAppFileInfo() = default;

CAppFileInfo::~CAppFileInfo() {
    if (IsOpen()) Close();
}

int CAppFileInfo::Load(const CString& path) {
    if (IsOpen()) Close();
    if (!IsLocalPlainFile(path) || !Open(path, modeRead | typeBinary | shareDenyNone)) return -1;

    FILETIME created = {};
    GetFileTime(m_hFile, &created, nullptr, nullptr);
    m_creationTime = FormatTime(created);
    m_size = static_cast<DWORD>(GetLength());
    m_sizeText.Format("%lu", static_cast<unsigned long>(m_size));

    m_description.Empty();
    m_productVersion.Empty();
    ReadVersionTexts(path);
    if (m_description.IsEmpty()) m_description = ShellFileTitle(path);
    Close();
    return 0;
}

void CAppFileInfo::ReadVersionTexts(const CString& path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0) return;
    // The extra zero byte ends a text that runs to the end of the resource.
    std::vector<BYTE> data(size + 1, 0);
    if (!GetFileVersionInfoA(path, 0, size, data.data())) return;
    void* list = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &list, &length) || !list) return;
    const Translation* translations = static_cast<const Translation*>(list);
    for (UINT i = 0; i < length / sizeof(Translation); ++i) {
        // Each pass overwrites both texts, so with several translations the last one decides, even
        // if its product version is empty.
        m_productVersion = QueryVersionText(data, translations[i], "ProductVersion");
        m_description = QueryVersionText(data, translations[i], "FileDescription");
        if (m_description.IsEmpty()) m_description = ShellFileTitle(path);
    }
}

CString CAppFileInfo::GetSizeText(const CString& unit) {
    CString upper = unit;
    upper.MakeUpper();
    if (upper == "B") {
        m_sizeText = FormatGroupedBytes(m_size);
    } else if (upper == "K") {
        // The number is padded to eight characters: 1536 bytes give three spaces and then 1.500 K.
        m_sizeText.Format("%8.3f K", m_size / 1024.0);
    } else if (upper == "M") {
        m_sizeText.Format("%8.3f M", m_size / 1048576.0);
    } else if (upper == "G") {
        m_sizeText.Format("%8.3f G", m_size / 1073741824.0);
    }
    return m_sizeText;
}
