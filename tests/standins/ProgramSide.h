// Plays the firewall program's half of the slot protocol on a thread, for tests of
// the filter side's half: answers every query with one result, frees closed slots
// and decides every pop-up request with one answer.
#pragma once

#include "FilterSide.h"

#include <atomic>
#include <thread>

// Creates both memories as the program and its filter library would, all zero:
// nothing is left from an earlier test of the prefix.
bool CreateEmptyMemories(standin::SessionMemory* session, standin::PopupMemory* popup);

class ProgramSide {
public:
    // Either memory may be null.
    ProgramSide(standin::SessionMemory* session, standin::PopupMemory* popup, BYTE result, DWORD popupAnswer);
    ~ProgramSide();
    ProgramSide(const ProgramSide&) = delete;
    ProgramSide& operator=(const ProgramSide&) = delete;

private:
    void Run();
    void ServeSessions();
    void ServePopups();

    standin::SessionMemory* session_;
    standin::PopupMemory* popup_;
    BYTE result_;
    DWORD popupAnswer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
