/*
 * Shares a call log with the program under test through named memory, and holds back its tasks
 * through a named event. The reader's queries each work on a fresh copy of the entries, and
 * waiting means repeating such a query until enough have appeared.
 */
#include "ZVCallLog.h"

ZVCallLogReader::ZVCallLogReader() {
    // The mapping is backed by the paging file. If the name already exists, the existing memory is
    // opened with its old contents, hence the Clear below.
    m_mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(ZVCallLog),
                                   ZV_CALL_LOG_NAME);
    if (m_mapping) m_log = static_cast<ZVCallLog*>(MapViewOfFile(m_mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    Clear();
}

ZVCallLogReader::~ZVCallLogReader() {
    if (m_log) UnmapViewOfFile(m_log);
    if (m_mapping) CloseHandle(m_mapping);
}

void ZVCallLogReader::Clear() {
    if (!m_log) return;
    m_log->count = 0;
    m_log->capacity = ZV_CALL_LOG_CAPACITY;
}

std::vector<ZVCallEntry> ZVCallLogReader::Entries() const {
    std::vector<ZVCallEntry> entries;
    if (!m_log) return entries;
    const int32_t count = m_log->count;
    // The second bound keeps the read inside the array even if count is larger than the capacity.
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(ZV_CALL_LOG_CAPACITY); ++i)
        entries.push_back(m_log->entries[i]);
    return entries;
}

std::vector<ZVCallEntry> ZVCallLogReader::Calls(ZVOperation operation, ZVPhase phase) const {
    std::vector<ZVCallEntry> calls;
    for (const ZVCallEntry& entry : Entries()) {
        if (entry.operation == operation && entry.phase == phase) calls.push_back(entry);
    }
    return calls;
}

bool ZVCallLogReader::WaitForCalls(ZVOperation operation, size_t count, DWORD timeoutMs, ZVPhase phase) const {
    const DWORD start = GetTickCount();
    // The log is looked at before the clock, so a timeout of 0 still succeeds when the entries are
    // already there.
    while (Calls(operation, phase).size() < count) {
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(10);
    }
    return true;
}

// A manual-reset event, created unsignalled: one SetEvent lets all waiters through and keeps later
// ones from blocking.
ZVTaskHold::ZVTaskHold() : m_event(CreateEventA(nullptr, TRUE, FALSE, ZV_HOLD_EVENT_NAME)) {}

ZVTaskHold::~ZVTaskHold() {
    // Released before the handle is closed, so a test that ends early does not leave tasks
    // waiting.
    Release();
    if (m_event) CloseHandle(m_event);
}

void ZVTaskHold::Release() {
    if (m_event) SetEvent(m_event);
}
