// The program's side of the binding to the outside filter side: the packet-filter
// device and its control codes, the block the driver maps into the program, and the
// filter library's one entry point with its codes.
#pragma once

#include "../framework/Platform.h"

// Device control codes of \\.\QLMTrans (buffered).
enum : DWORD {
    FILTER_HANDSHAKE     = 0x804D2184,
    FILTER_MAP_SHARED    = 0x804D218C,
    FILTER_UNMAP_SHARED  = 0x804D2188,
    FILTER_SET_FILTERING = 0x804D2154,
};

// Mapped by the driver into the program; the program writes, the driver reads.
struct DriverSharedState {
    WORD hideComputer; // 1 on, 0 off
    WORD workMode;     // 1 normal, 2 net lock
};

// QyIoControl(code, 16-byte block) of the filter library; 0 is success.
typedef int (WINAPI *QyIoControlProc)(DWORD code, void* block);

enum : DWORD {
    QYIO_SET_WORK_MODE     = 0,
    QYIO_PAUSE_FILTER      = 1,
    QYIO_PUBLISH_RULES     = 3,
    QYIO_SESSION_READY     = 4,
    QYIO_SESSION_COUNT     = 5,
    QYIO_REGISTER_PROCESS  = 6,
    QYIO_SET_RULE_MAPPING  = 8,
};

// The 16-byte block every QyIoControl call takes.
struct QyIoBlock {
    BYTE  byte0;       // work mode, pause flag
    BYTE  reserved[3];
    DWORD arg1;        // +4
    DWORD arg2;        // +8
    DWORD arg3;        // +12
};
static_assert(sizeof(QyIoBlock) == 16, "QyIoControl takes a 16-byte block");

// Control handle: the device handle used at start-up and exit (null when not open).
HANDLE OpenFilterDevice();
// Filtering handle: a second handle of the device, used only to switch filtering.
HANDLE OpenFilterDeviceForControl();
// Switches the driver's filtering (0 off, 1 on); does nothing without the device.
void SetDriverFiltering(DWORD on);
