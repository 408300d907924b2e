// A system function found in its library at its first call. Printing and sounds are seldom
// used, and their libraries (with the print spooler's behind the common dialogs) would
// otherwise be loaded, relocated and initialised at every start of the program.
#pragma once

#include "Platform.h"

// The function, or null when the library or the name is missing; the library stays loaded.
template <class Function>
Function AfxLateBound(const char* library, const char* name) {
    HMODULE module = ::LoadLibraryA(library);
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}
