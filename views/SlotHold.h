// A query window's claim on a session slot. The filter side, another process, may give
// the slot to another request at any time; a window writes into the slot only while the
// slot still holds the request it took: the same in-use word and session identity.
#pragma once

#include "../engine/PacketMonitor.h"

class CSlotHold {
public:
    // Copies the slot's identity, rule number, program path and site name as they are now.
    explicit CSlotHold(AclEventRecord* slot);

    bool IsMine() const;
    // Hands the decision to the filter side, result byte first, then state byte 0;
    // only while the slot is still this request's. True when written.
    bool Answer(BYTE result);
    bool SetRuleNumber(LONG number);

    volatile AclEventRecord* Slot() const { return m_slot; }
    // The slot's rule number when the request was taken: -1 for a program without a rule.
    LONG RuleNumber() const { return m_ruleNumber; }
    // The request's own texts: the filter side may have given the slot to another request
    // since. The path has at most 259 characters.
    const CString& Path() const { return m_path; }
    const CString& SiteName() const { return m_siteName; }

private:
    volatile AclEventRecord* m_slot;
    DWORD m_inUse;
    DWORD m_sessionId;
    LONG m_ruleNumber;
    CString m_path;
    CString m_siteName;
};

// Answers a slot at once, result byte first, then state byte 0.
void AnswerSlot(volatile AclEventRecord& slot, BYTE result);

// A bounded copy of a text field of a slot.
template <size_t N>
CString ReadSlotText(const volatile char (&field)[N]) {
    return ReadSharedText(const_cast<const char*>(field), N);
}
