// Test equipment: keeps a registry key tree as it was before a test and puts it back
// afterwards, so tests can write real keys of the shared Wine prefix.
#pragma once

#include "../../framework/Platform.h"

#include <string>
#include <utility>
#include <vector>

struct RegistryValueCopy {
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
};

struct RegistryTreeCopy {
    std::vector<RegistryValueCopy> values;
    std::vector<std::pair<std::string, RegistryTreeCopy>> subkeys;
};

// Deletes a key with all its subkeys; true when it is gone (also when it never was).
bool DeleteRegistryTree(HKEY root, const std::string& key);

// Reads one raw value; false when the key or the value is missing.
bool ReadRawValue(HKEY root, const std::string& key, const char* name, DWORD& type, std::vector<BYTE>& data);

class CRegistrySnapshot {
public:
    CRegistrySnapshot(HKEY root, std::string key);
    ~CRegistrySnapshot();
    CRegistrySnapshot(const CRegistrySnapshot&) = delete;
    CRegistrySnapshot& operator=(const CRegistrySnapshot&) = delete;

    // Empties the key for a test that starts from nothing.
    void Clear() const { DeleteRegistryTree(m_root, m_key); }

private:
    HKEY m_root;
    std::string m_key;
    bool m_existed;
    RegistryTreeCopy m_tree;
};
