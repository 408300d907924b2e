/* What the stand-in filter side records for tests: the stand-in driver's record
 * (read with its query control code) and the stand-in filter library's log of
 * QyIoControl calls (a named shared memory).
 *
 * Plain C: the driver is built as C and includes this header too. */
#ifndef STANDIN_RECORD_H
#define STANDIN_RECORD_H

#include <stdint.h>

/* Test control codes of \\.\QLMTrans: device type 0x804D, buffered, functions
 * 0x870 to 0x872, which the firewall program never sends. */
#define STANDIN_QUERY_RECORD 0x804D21C0u /* out: StandinDriverRecord */
#define STANDIN_REFUSE_OPENS 0x804D21C4u /* in: 32-bit 1 refuse further opens, 0 accept;
                                           open handles keep working */
#define STANDIN_RESET_RECORD 0x804D21C8u /* no data: zero the record, accept opens */

/* lastFiltering before the first FILTER_SET_FILTERING */
#define STANDIN_FILTERING_NEVER_SET 0xFFFFFFFFu

typedef struct StandinDriverRecord {
    uint32_t handshakeCount;   /* FILTER_HANDSHAKE calls with the value 8 */
    uint32_t mapCount;         /* successful FILTER_MAP_SHARED */
    uint32_t unmapCount;       /* FILTER_UNMAP_SHARED calls */
    uint32_t filteringSwitches;/* FILTER_SET_FILTERING calls */
    uint32_t lastFiltering;    /* last value switched to, or STANDIN_FILTERING_NEVER_SET */
    uint16_t sharedWord0;      /* hide computer, as the driver's own view shows it now */
    uint16_t sharedWord1;      /* work mode, as the driver's own view shows it now */
    uint32_t activeMappings;   /* views mapped into callers and not yet released */
    uint32_t openHandles;      /* file objects opened and not yet closed */
    uint32_t refusingOpens;    /* 1 while STANDIN_REFUSE_OPENS is on */
    uint32_t badRequests;      /* known codes with wrong input or output lengths or values */
} StandinDriverRecord;

/* The stand-in filter library's call log: a named mapping that the library opens,
 * or creates when no test made it first. A test that must read the log after the
 * firewall program has ended creates the mapping itself beforehand. */
#define VANTOK_CALL_LOG_NAME "VANTOK_STANDIN_CALLS"
#define VANTOK_CALL_LOG_CAPACITY 256u
#define VANTOK_CALL_TEXT_SIZE 260u

typedef struct VantokCallEntry {
    uint32_t code;
    int32_t  result;      /* what QyIoControl returned */
    uint8_t  block[16];   /* the block as it was when the call returned */
    uint32_t value;       /* code 3: the size at +12; code 8: 1 when the handle maps */
    char     text[VANTOK_CALL_TEXT_SIZE]; /* code 6: the program path; code 3: the
                                             rule memory's signature as the view shows it */
} VantokCallEntry;

typedef struct VantokCallLog {
    volatile int32_t count; /* calls made; entries beyond the capacity are not kept */
    uint32_t capacity;
    VantokCallEntry entries[VANTOK_CALL_LOG_CAPACITY];
} VantokCallLog;

#endif
