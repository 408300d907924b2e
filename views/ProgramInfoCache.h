// What the views show of a program path, its display name and its icon, read from the
// program file once per path. Opening a full log reads thousands of records of a few
// dozen programs; without the cache each row would read the file again.
#pragma once

#include "ProgramIcon.h"

#include <map>
#include <string>

class CProgramInfoCache {
public:
    // Icons are user handles, of which a process has a few thousand: a log of many
    // different programs starts the cache again rather than hold one per program.
    static constexpr size_t MaxEntries = 256;

    struct Entry {
        CString displayName;
        CProgramIcon icon;
        // The icon's place in the owner's image list, -1 until the owner adds it there:
        // adding an icon to an image list is the dearest step of a row.
        int image = -1;
    };
    // The entry of a path, read on its first use; paths differing only in case are one.
    Entry& Lookup(const CString& path);
    size_t GetCount() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    std::map<std::string, Entry> m_entries;
};
