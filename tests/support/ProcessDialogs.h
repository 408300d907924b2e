// The top-level dialog windows of one process, for tests that drive another program's
// windows by their handles.
#pragma once

#include "../../framework/Platform.h"

#include <vector>

std::vector<HWND> ProcessDialogs(DWORD processId);
