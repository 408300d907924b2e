/*
 * Frees or shuts slots that another process shares, and sorts block results into alert kinds.
 */
#include "SessionSlots.h"

void FreeSessionSlot(volatile AclEventRecord& slot) {
    slot.state = SESSION_OPEN;
    // The filter side takes a slot whose in-use word is 0: it goes last.
    __atomic_store_n(&slot.inUse, 0, __ATOMIC_SEQ_CST);
}

bool ShutSessionSlot(volatile AclEventRecord& slot) {
    BYTE open = SESSION_OPEN;
    // When the state is no longer open, the slot stays untouched and only the local copy receives
    // the current state.
    return __atomic_compare_exchange_n(&slot.state, &open, static_cast<BYTE>(SESSION_SHUT), false, __ATOMIC_SEQ_CST,
                                       __ATOMIC_SEQ_CST);
}

bool BlockAlertKindOf(BYTE result, AlertKind& kind) {
    switch (result) {
    case 1:
    case 7: kind = ALERT_APP_BLOCKED; return true;
    case 4:
    case 8: kind = ALERT_SITE_BLOCKED; return true;
    default: return false;
    }
}
