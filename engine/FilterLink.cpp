/*
 * Opens the filter driver's device on first use and switches its filtering through a control
 * request; the two open functions keep separate cached handles.
 */
#include "FilterLink.h"

namespace {

const char kFilterDeviceName[] = "\\\\.\\QLMTrans";

// Null, not INVALID_HANDLE_VALUE, means not open. Both live until the process ends.
HANDLE g_controlHandle = nullptr;
HANDLE g_filteringHandle = nullptr;

HANDLE OpenCachedDevice(HANDLE& cache) {
    if (!cache) {
        HANDLE device = CreateFileA(kFilterDeviceName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        // A failed open leaves the cache null, so the next call tries again.
        if (device != INVALID_HANDLE_VALUE) cache = device;
    }
    return cache;
}

} // namespace

HANDLE OpenFilterDevice() {
    return OpenCachedDevice(g_controlHandle);
}

HANDLE OpenFilterDeviceForControl() {
    return OpenCachedDevice(g_filteringHandle);
}

void SetDriverFiltering(DWORD on) {
    HANDLE device = OpenFilterDeviceForControl();
    // Without the driver the request is dropped silently, and callers get no result either way.
    if (!device) return;
    DWORD returned = 0;
    DeviceIoControl(device, FILTER_SET_FILTERING, &on, sizeof on, nullptr, 0, &returned, nullptr);
}
