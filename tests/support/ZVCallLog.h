// The stand-in anti-spyware library's call log and hold event, seen from a test. Create
// the log before the program starts, so that it outlives the program.
#pragma once

#include "../../framework/Platform.h"
#include "../../standins/ZVStandinRecord.h"

#include <vector>

class ZVCallLogReader {
public:
    // Creates (or opens) the log and empties it.
    ZVCallLogReader();
    ~ZVCallLogReader();
    ZVCallLogReader(const ZVCallLogReader&) = delete;
    ZVCallLogReader& operator=(const ZVCallLogReader&) = delete;

    bool IsOpen() const { return m_log != nullptr; }
    void Clear();
    std::vector<ZVCallEntry> Entries() const;
    // Entries of one operation and phase.
    std::vector<ZVCallEntry> Calls(ZVOperation operation, ZVPhase phase = ZV_CALLED) const;
    // Waits until count entries of operation and phase are recorded; false after the deadline.
    bool WaitForCalls(ZVOperation operation, size_t count, DWORD timeoutMs, ZVPhase phase = ZV_CALLED) const;

private:
    HANDLE m_mapping = nullptr;
    ZVCallLog* m_log = nullptr;
};

// While this object lives and Release has not been called, the library's tasks wait.
class ZVTaskHold {
public:
    ZVTaskHold();
    ~ZVTaskHold();
    ZVTaskHold(const ZVTaskHold&) = delete;
    ZVTaskHold& operator=(const ZVTaskHold&) = delete;
    void Release();

private:
    HANDLE m_event;
};
