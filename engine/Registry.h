// Registry access for installation and settings: one value at a time, every key
// closed by its owner.
#pragma once

#include "../framework/Platform.h"

// An open registry key, closed when the owner goes.
class CRegistryKey {
public:
    CRegistryKey() = default;
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    bool Open(HKEY root, const char* key, REGSAM access);
    // Opens the key, creating it when missing (non-volatile).
    bool Create(HKEY root, const char* key, REGSAM access);
    void Close();

    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

// Reads a value of the expected type into buffer (size bytes). A text value is
// always handed back NUL-terminated, also when it was stored without its NUL; one
// that leaves no room for the NUL is refused. readLength, when given, receives the
// value's length in bytes.
bool ReadRegValue(const char* valueName, void* buffer, DWORD size, HKEY root, const char* key, DWORD expectedType,
                  DWORD* readLength = nullptr);

// Sets a value, opening or creating its key with all access.
bool WriteRegValue(const char* valueName, const void* data, DWORD length, HKEY root, const char* key, DWORD type);

// Sets a REG_SZ (or REG_EXPAND_SZ) value to text, stored without its terminating NUL.
bool WriteRegText(const char* valueName, const char* text, HKEY root, const char* key, DWORD type = REG_SZ);

// Deletes the value, or with a null value name the key itself (which must have no
// subkeys).
bool DeleteRegKeyOrValue(HKEY root, const char* key, const char* valueName);

// Deletes the key with all its subkeys and values; true when it was deleted.
bool DeleteRegKeyTree(HKEY root, const char* key);
