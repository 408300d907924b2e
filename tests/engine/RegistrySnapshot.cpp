/*
 * Copies a registry key tree into memory when a CRegistrySnapshot is constructed and puts that
 * copy in place of the live tree when it is destroyed. CopyTree and WriteTree recurse over the
 * same RegistryTreeCopy structure, one filling it and the other replaying it, while
 * DeleteRegistryTree clears what a test left behind before the copy goes back. ScopedKey closes
 * the handles these functions open, also on an early return. A snapshot has to be constructed
 * before the test's first write, because what the key holds at that moment is what comes back.
 */
#include "RegistrySnapshot.h"

namespace {

class ScopedKey {
public:
    ScopedKey(HKEY root, const std::string& key, REGSAM access, bool create = false) {
        const LONG status = create ? RegCreateKeyExA(root, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                                     nullptr, &m_key, nullptr)
                                   : RegOpenKeyExA(root, key.c_str(), 0, access, &m_key);
        // A null handle is how the callers recognise a key that could not be opened.
        if (status != ERROR_SUCCESS) m_key = nullptr;
    }
    ~ScopedKey() {
        if (m_key) RegCloseKey(m_key);
    }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;
    operator HKEY() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

RegistryTreeCopy CopyTree(HKEY key) {
    RegistryTreeCopy tree;
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        DWORD length = 0;
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, nullptr, &length) != ERROR_SUCCESS) break;
        std::vector<BYTE> data(length);
        // The first call replaced nameLength with the length of the name, so the full buffer size
        // must be set again before the data is fetched.
        nameLength = sizeof name;
        RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data.data(), &length);
        tree.values.push_back({name, type, data});
    }
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        ScopedKey subkey(key, name, KEY_READ);
        tree.subkeys.emplace_back(name, CopyTree(subkey));
    }
    return tree;
}

void WriteTree(HKEY root, const std::string& key, const RegistryTreeCopy& tree) {
    ScopedKey target(root, key, KEY_ALL_ACCESS, true);
    for (const RegistryValueCopy& value : tree.values) {
        RegSetValueExA(target, value.name.c_str(), 0, value.type, value.data.data(),
                       static_cast<DWORD>(value.data.size()));
    }
    for (const auto& subkey : tree.subkeys) WriteTree(target, subkey.first, subkey.second);
}

} // namespace

bool DeleteRegistryTree(HKEY root, const std::string& key) {
    {
        ScopedKey parent(root, key, KEY_ALL_ACCESS);
        if (!parent) return true;
        char name[256];
        DWORD nameLength = sizeof name;
        // Index 0 is asked for each time because deleting a subkey moves the next one into its
        // place; counting up would skip keys.
        while (RegEnumKeyExA(parent, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
            if (!DeleteRegistryTree(parent, name)) return false;
            nameLength = sizeof name;
        }
    }
    // RegDeleteKeyA refuses a key that still has subkeys, so the children go first and the handle
    // is closed by the inner scope.
    return RegDeleteKeyA(root, key.c_str()) == ERROR_SUCCESS;
}

bool ReadRawValue(HKEY root, const std::string& key, const char* name, DWORD& type, std::vector<BYTE>& data) {
    ScopedKey source(root, key, KEY_READ);
    DWORD length = 0;
    if (!source || RegQueryValueExA(source, name, nullptr, &type, nullptr, &length) != ERROR_SUCCESS) return false;
    data.resize(length);
    return RegQueryValueExA(source, name, nullptr, &type, data.data(), &length) == ERROR_SUCCESS;
}

CRegistrySnapshot::CRegistrySnapshot(HKEY root, std::string key) : m_root(root), m_key(std::move(key)) {
    ScopedKey source(m_root, m_key, KEY_READ);
    m_existed = source != nullptr;
    if (m_existed) m_tree = CopyTree(source);
}

CRegistrySnapshot::~CRegistrySnapshot() {
    // Deleting first removes values and subkeys the test added; a key that did not exist before
    // simply stays deleted.
    DeleteRegistryTree(m_root, m_key);
    if (m_existed) WriteTree(m_root, m_key, m_tree);
}
