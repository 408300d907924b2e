/*
 * Keeps names and icons by lower-cased path and fills an entry on its first lookup.
 */
#include "ProgramInfoCache.h"

#include <algorithm>
#include <cctype>

CProgramInfoCache::Entry& CProgramInfoCache::Lookup(const CString& path) {
    std::string key(path.GetString());
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    auto found = m_entries.find(key);
    if (found != m_entries.end()) return found->second;
    // A new path at 256 entries empties the map, which ends all references handed out before.
    if (m_entries.size() >= MaxEntries) Clear();
    Entry& entry = m_entries[key];
    entry.displayName = GetProgramDisplayName(path);
    entry.icon.Load(path);
    return entry;
}
