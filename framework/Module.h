// The module whose resources (strings, dialogs, bitmaps) the framework loads from.
#pragma once

#include "Platform.h"

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// Resources may live in another module than the program (a test, a resource DLL).
void AfxSetResourceHandle(HINSTANCE resources);
void AfxSetInstanceHandle(HINSTANCE instance);
