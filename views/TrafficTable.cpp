/*
 * Remembers the last byte counts of each connection and turns a slot's running counts into the
 * traffic since the previous update. An entry stays until Remove is called with its in-use word
 * and session id.
 */
#include "TrafficTable.h"

#include <algorithm>

namespace {

bool SameConnection(const TrafficEntry& entry, DWORD inUse, DWORD sessionId) {
    return entry.inUse == inUse && entry.sessionId == sessionId;
}

}  // namespace

TrafficDelta CTrafficTable::Update(const AclEventRecord& slot, DWORD slotIndex) {
    const DWORD received = slot.bytesReceived;
    const DWORD sent = slot.bytesSent;
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const TrafficEntry& e) { return SameConnection(e, slot.inUse, slot.sessionId); });
    if (found == m_entries.end()) {
        // A connection seen for the first time reports its whole counts as the delta.
        m_entries.push_back({slotIndex, slot.inUse, slot.sessionId, received, sent});
        return {received, sent};
    }
    // Counts wrap at 2^32: the difference is the traffic all the same.
    const TrafficDelta delta{received - found->received, sent - found->sent};
    found->received = received;
    found->sent = sent;
    return delta;
}

void CTrafficTable::Remove(DWORD inUse, DWORD sessionId) {
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const TrafficEntry& e) { return SameConnection(e, inUse, sessionId); });
    if (found != m_entries.end()) m_entries.erase(found);
}

const TrafficEntry* CTrafficTable::Find(DWORD inUse, DWORD sessionId) const {
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const TrafficEntry& e) { return SameConnection(e, inUse, sessionId); });
    // Remove erases the entry behind this pointer, so it is for use at once.
    return found == m_entries.end() ? nullptr : &*found;
}
