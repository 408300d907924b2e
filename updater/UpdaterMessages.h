// The updater's own window messages, all handled by the update dialog.
#pragma once

#include "../framework/Platform.h"

// Posted by the download worker when its download call has returned; wParam is the
// download's serial number.
constexpr UINT WM_DOWNLOAD_DONE = WM_USER + 1;
// Sent by the download worker after each piece it received; wParam is the download's
// serial number, lParam a ProgressInfo*, or 0 once the worker has seen the stop event.
constexpr UINT WM_DOWNLOAD_PROGRESS = WM_USER + 2;
// Posted to resume the walk over the components.
constexpr UINT WM_NEXT_STEP = WM_USER + 3;
