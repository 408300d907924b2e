// The one place where the Windows headers are included and their version macros set.
// The program targets Windows XP's headers so structures keep the sizes older systems accept.
#pragma once

#ifndef WINVER
#define WINVER 0x0501
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0501
#endif
#ifndef _WIN32_IE
#define _WIN32_IE 0x0501
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif

#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
