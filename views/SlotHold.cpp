/*
 * Snapshots a slot's identity and texts at construction, then compares that identity again before
 * each write through the hold.
 */
#include "SlotHold.h"

namespace {

const int kPathLimit = 259;

}  // namespace

// The texts are read through m_slot, so it must stay declared before them.
CSlotHold::CSlotHold(AclEventRecord* slot)
    : m_slot(slot), m_inUse(slot->inUse), m_sessionId(slot->sessionId), m_ruleNumber(slot->ruleNumber),
      m_path(ReadSlotText(m_slot->appPath).Left(kPathLimit)),
      m_siteName(ReadSlotText(m_slot->siteName)) {}

bool CSlotHold::IsMine() const {
    // Without the zero test, a hold taken on a slot with in-use word 0 would match itself.
    return m_slot->inUse != 0 && m_slot->inUse == m_inUse && m_slot->sessionId == m_sessionId;
}

bool CSlotHold::Answer(BYTE result) {
    if (!IsMine()) return false;
    AnswerSlot(*m_slot, result);
    return true;
}

bool CSlotHold::SetRuleNumber(LONG number) {
    if (!IsMine()) return false;
    m_slot->ruleNumber = number;
    return true;
}

// Does not check whose request the slot holds; Answer does that first.
void AnswerSlot(volatile AclEventRecord& slot, BYTE result) {
    slot.result = result;
    // The filter side reads the result once the state byte says answered.
    MemoryBarrier();
    slot.state = SESSION_OPEN;
}
