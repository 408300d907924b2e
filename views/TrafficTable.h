// The net-state view's table of the connections it has seen active: per connection the
// byte counts of its last update, so that each update yields the traffic since then.
// A connection is known by its slot's in-use word and session identity together.
#pragma once

#include "../engine/PacketMonitor.h"

#include <vector>

struct TrafficEntry {
    DWORD slotIndex;
    DWORD inUse;
    DWORD sessionId;
    DWORD received;  // at the last update
    DWORD sent;
};

struct TrafficDelta {
    DWORD received;
    DWORD sent;
};

class CTrafficTable {
public:
    // The traffic of the slot's connection since its last update (its full counts when
    // it is new), remembering the new counts.
    TrafficDelta Update(const AclEventRecord& slot, DWORD slotIndex);
    // Forgets a connection; the entries behind it move up one place.
    void Remove(DWORD inUse, DWORD sessionId);
    const TrafficEntry* Find(DWORD inUse, DWORD sessionId) const;
    size_t GetCount() const { return m_entries.size(); }

private:
    std::vector<TrafficEntry> m_entries;
};
