#include "Registry.h"

#include <cstring>

namespace {

bool IsTextType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Terminates a text of length bytes in a buffer of size bytes; false when it fills
// the buffer without a NUL of its own.
bool TerminateText(char* text, DWORD length, DWORD size) {
    // With size 8, a 7-byte text gets its NUL at index 7, while an 8-byte one passes only if its
    // last byte is already NUL.
    if (length < size) {
        text[length] = '\0';
        return true;
    }
    return length > 0 && text[length - 1] == '\0';
}

} // namespace

CRegistryKey::~CRegistryKey() {
    Close();
}

bool CRegistryKey::Open(HKEY root, const char* key, REGSAM access) {
    Close();
    if (RegOpenKeyExA(root, key, 0, access, &m_key) == ERROR_SUCCESS) return true;
    // Close hands any non-null m_key to RegCloseKey, so a failed open must leave it null.
    m_key = nullptr;
    return false;
}

bool CRegistryKey::Create(HKEY root, const char* key, REGSAM access) {
    Close();
    if (RegCreateKeyExA(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &m_key, nullptr) ==
        ERROR_SUCCESS)
        return true;
    m_key = nullptr;
    return false;
}

void CRegistryKey::Close() {
    if (m_key) RegCloseKey(m_key);
    m_key = nullptr;
}

bool ReadRegValue(const char* valueName, void* buffer, DWORD size, HKEY root, const char* key, DWORD expectedType,
                  DWORD* readLength) {
    CRegistryKey regKey;
    if (!buffer || size == 0 || !regKey.Open(root, key, KEY_READ)) return false;
    DWORD type = REG_NONE;
    DWORD length = size;
    if (RegQueryValueExA(regKey, valueName, nullptr, &type, static_cast<BYTE*>(buffer), &length) != ERROR_SUCCESS ||
        type != expectedType)
        return false;
    if (IsTextType(type) && !TerminateText(static_cast<char*>(buffer), length, size)) return false;
    // A NUL added by TerminateText is not counted here.
    if (readLength) *readLength = length;
    return true;
}

bool WriteRegValue(const char* valueName, const void* data, DWORD length, HKEY root, const char* key, DWORD type) {
    CRegistryKey regKey;
    return regKey.Create(root, key, KEY_ALL_ACCESS) &&
           RegSetValueExA(regKey, valueName, 0, type, static_cast<const BYTE*>(data), length) == ERROR_SUCCESS;
}

bool WriteRegText(const char* valueName, const char* text, HKEY root, const char* key, DWORD type) {
    return WriteRegValue(valueName, text, static_cast<DWORD>(std::strlen(text)), root, key, type);
}

bool DeleteRegKeyOrValue(HKEY root, const char* key, const char* valueName) {
    // RegDeleteKeyA takes the parent and the key's name, so nothing has to be opened.
    if (!valueName) return RegDeleteKeyA(root, key) == ERROR_SUCCESS;
    CRegistryKey regKey;
    return regKey.Open(root, key, KEY_SET_VALUE) && RegDeleteValueA(regKey, valueName) == ERROR_SUCCESS;
}

bool DeleteRegKeyTree(HKEY root, const char* key) {
    CRegistryKey opened;
    if (opened.Open(root, key, KEY_READ | DELETE)) {
        // Each deletion renumbers the rest, so the first subkey is always the next one.
        char name[MAX_PATH];
        DWORD length = sizeof name;
        while (RegEnumKeyExA(opened, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
               DeleteRegKeyTree(opened, name))
            length = sizeof name;
    }
    opened.Close();
    return RegDeleteKeyA(root, key) == ERROR_SUCCESS;
}
