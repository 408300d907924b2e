/*
 * Plays the program's half of the shared-memory protocols for the filter-side tests. A thread
 * polls the slots about every 5 ms, gives waiting requests the answers fixed at construction and
 * frees closed sessions. A null memory is skipped, and the destructor joins the thread, so the
 * memories must outlive the object.
 */
#include "ProgramSide.h"

#include <cstring>

using namespace standin;

bool CreateEmptyMemories(SessionMemory* session, PopupMemory* popup)
{
    if (!session->Create() || !popup->Create())
        return false;
    // Starts at slot 0 and clears the whole memory, not just one slot.
    memset(const_cast<SessionSlot*>(session->Slot(0)), 0, kSessionMemorySize);
    memset(popup->Header(), 0, kPopupMemorySize);
    return true;
}

ProgramSide::ProgramSide(SessionMemory* session, PopupMemory* popup, BYTE result, DWORD popupAnswer)
    : session_(session), popup_(popup), result_(result), popupAnswer_(popupAnswer), thread_([this] { Run(); })
{
}

ProgramSide::~ProgramSide()
{
    stop_ = true;
    thread_.join();
}

void ProgramSide::Run()
{
    while (!stop_) {
        if (session_)
            ServeSessions();
        if (popup_)
            ServePopups();
        Sleep(5);
    }
}

void ProgramSide::ServeSessions()
{
    for (int i = 0; i < kSessionSlotCount; ++i) {
        volatile SessionSlot* slot = session_->Slot(i);
        if (!slot->inUse)
            continue;
        if (slot->state == kStateAppQuery || slot->state == kStateSiteQuery) {
            slot->state = BYTE(slot->state - 50);
            // Written before kStateOpen, which announces the answer.
            slot->result = result_;
            slot->state = kStateOpen;
        } else if (slot->state == kStateClosed) {
            slot->state = kStateOpen;
            // Cleared last, since it offers the slot to the next request.
            slot->inUse = 0;
        }
    }
}

void ProgramSide::ServePopups()
{
    for (int i = 0; i < kPopupSlotCount; ++i) {
        volatile PopupSlot* slot = popup_->Slot(i);
        if (slot->state == kPopupPlaced) {
            slot->state = kPopupTaken;
            slot->answer = popupAnswer_;
            slot->state = kPopupFree;
        }
    }
}
