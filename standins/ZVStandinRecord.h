// What the stand-in anti-spyware library ZV.dll records for tests: every call, in
// order, in a named shared memory, and the name of the event that holds its tasks.
#pragma once

#include <stdint.h>

#define ZV_CALL_LOG_NAME "ZV_STANDIN_CALLS"
#define ZV_CALL_LOG_CAPACITY 256u
// While a manual-reset event of this name exists and is not set, every task waits for
// it after recording its start (at most ZV_HOLD_LIMIT_MS), so tests can make tasks overlap.
#define ZV_HOLD_EVENT_NAME "ZV_STANDIN_HOLD"
#define ZV_HOLD_LIMIT_MS 120000u

enum ZVOperation : uint32_t {
    ZV_CONSTRUCT = 1,
    ZV_DESTRUCT,
    ZV_SET_MAIN_STATUS,   // arg1: the flag's value at the call, arg2: 1 when the address was not null
    ZV_INIT_FACE,
    ZV_GET_CONFIG,        // arg1, arg2: the values handed out
    ZV_SET_CONFIG,        // arg1, arg2: the values given
    ZV_AUTO_CLEAR,
    ZV_MANUAL_CLEAR,
    ZV_RESTORE,
    ZV_CLEAR_BACKUP,
    ZV_SET_EXCEPTS,
};

enum ZVPhase : uint32_t {
    ZV_CALLED = 0,  // every call; a task's start
    ZV_TASK_DONE = 1,
};

struct ZVCallEntry {
    uint32_t operation;  // ZVOperation
    uint32_t phase;      // ZVPhase
    int32_t arg1;
    int32_t arg2;
    uint32_t threadId;
    uint32_t processId;
};

struct ZVCallLog {
    volatile int32_t count;  // calls made; entries beyond the capacity are not kept
    uint32_t capacity;
    ZVCallEntry entries[ZV_CALL_LOG_CAPACITY];
};
