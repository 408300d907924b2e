// What the net-state view does to a session slot, which the filter side shares without
// a lock: the view writes only the seen mark, the state byte and, when it frees the
// slot, the in-use word last.
#pragma once

#include "../engine/PacketMonitor.h"
#include "../engine/WindowMessages.h"

// The filter side has ended the connection: the slot becomes free.
void FreeSessionSlot(volatile AclEventRecord& slot);
// Marks an open connection shut by the user, in one step with the test that it is still
// open: a slot that the filter side ended meanwhile stays ended, so its end is logged
// and the slot freed. False when the slot was no longer open.
bool ShutSessionSlot(volatile AclEventRecord& slot);

// The block alert a result raises: results 1 and 7 for a program, 4 and 8 for a banned
// site; false for any other result.
bool BlockAlertKindOf(BYTE result, AlertKind& kind);
