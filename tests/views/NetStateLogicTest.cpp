// What the net-state view keeps and decides about the session slots, apart from its
// window: the traffic table, the slot hand-over and the alert kind of a result.
#include "views/SessionSlots.h"
#include "views/TrafficTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Takes the received count before the sent count. Both are DWORD, so swapped arguments compile
// without a complaint.
AclEventRecord Slot(DWORD inUse, DWORD sessionId, DWORD received, DWORD sent) {
    AclEventRecord slot;
    memset(&slot, 0, sizeof slot);
    slot.inUse = inUse;
    slot.sessionId = sessionId;
    slot.bytesReceived = received;
    slot.bytesSent = sent;
    return slot;
}

// A connection is known by inUse and sessionId together, and a delta is the new count minus the
// one kept from the last update. Here 90 - 40 gives 50 sent.
TEST(TrafficTable, DeltasOfNewAndKnownConnections) {
    CTrafficTable table;
    TrafficDelta d = table.Update(Slot(1, 10, 500, 40), 3);
    EXPECT_EQ(d.received, 500u) << "a new connection posts its full counts";
    EXPECT_EQ(d.sent, 40u);
    d = table.Update(Slot(1, 10, 500, 90), 3);
    EXPECT_EQ(d.received, 0u) << "an unchanged count gives no delta";
    EXPECT_EQ(d.sent, 50u);
    d = table.Update(Slot(1, 11, 7, 7), 3);
    EXPECT_EQ(d.received, 7u) << "another session in the same slot is another connection";
    EXPECT_EQ(table.GetCount(), 2u);
    d = table.Update(Slot(1, 10, 3, 90), 3);
    // The count fell from 500 to 3. In unsigned arithmetic 3 - 500 is 2^32 - 497, or 4294966799,
    // and the table passes that on without clamping it.
    EXPECT_EQ(d.received, 0xFFFFFFFFu - 496u) << "counts wrap at 2^32";
}

// After the entry (2, 102) goes, (3, 103) takes its place in the table but keeps slotIndex 3, so
// an entry's position says nothing about its slot.
TEST(TrafficTable, RemovalMovesTheLaterEntriesUp) {
    CTrafficTable table;
    for (DWORD i = 1; i <= 3; ++i) table.Update(Slot(i, 100 + i, i, i), i);
    table.Remove(2, 102);
    table.Remove(2, 999);  // not there: nothing happens
    EXPECT_EQ(table.GetCount(), 2u);
    EXPECT_EQ(table.Find(2, 102), nullptr);
    ASSERT_NE(table.Find(3, 103), nullptr);
    EXPECT_EQ(table.Find(3, 103)->slotIndex, 3u);
    EXPECT_EQ(table.Find(3, 102), nullptr) << "both halves of the identity must match";
}

TEST(SessionSlots, ShutOnlyAnOpenConnection) {
    const struct {
        BYTE state;
        bool shut;
        BYTE after;
    } cases[] = {
        {SESSION_OPEN, true, SESSION_SHUT},
        // The filter side ended it first: its end must still be logged and the slot freed.
        {SESSION_CLOSED, false, SESSION_CLOSED},
        {SESSION_SHUT, false, SESSION_SHUT},
        {SESSION_APP_QUERY, false, SESSION_APP_QUERY},
    };
    for (const auto& c : cases) {
        AclEventRecord slot = Slot(1, 2, 0, 0);
        slot.state = c.state;
        EXPECT_EQ(ShutSessionSlot(slot), c.shut) << int(c.state);
        EXPECT_EQ(slot.state, c.after) << int(c.state);
    }
}

TEST(SessionSlots, FreeingClearsStateAndInUse) {
    AclEventRecord slot = Slot(5, 2, 0, 0);
    slot.state = SESSION_CLOSED;
    FreeSessionSlot(slot);
    // A free slot carries the same state as an open connection, so inUse being zero is what tells
    // them apart.
    EXPECT_EQ(slot.state, SESSION_OPEN);
    EXPECT_EQ(slot.inUse, 0u);
}

TEST(SessionSlots, AlertKindOfEachResult) {
    for (int result = 0; result < 256; ++result) {
        // Starts from a kind that neither branch expects, so a function that returns true without
        // setting the kind fails. Codes 12 and 14 also read "Block" in the log, yet they raise no
        // alert.
        AlertKind kind = ALERT_POPUP_STOPPED;
        const bool alerts = BlockAlertKindOf(static_cast<BYTE>(result), kind);
        const bool app = result == 1 || result == 7;
        const bool site = result == 4 || result == 8;
        EXPECT_EQ(alerts, app || site) << result;
        if (app) {
            EXPECT_EQ(kind, ALERT_APP_BLOCKED) << result;
        }
        if (site) {
            EXPECT_EQ(kind, ALERT_SITE_BLOCKED) << result;
        }
    }
}

}  // namespace
