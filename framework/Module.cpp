/*
 * Keeps the instance and resource module handles; an unset resource module falls back to the
 * instance, and that to the executable's module.
 */
#include "Module.h"

namespace {
HINSTANCE g_instance = nullptr;
HINSTANCE g_resources = nullptr;
}  // namespace

HINSTANCE AfxGetInstanceHandle() {
    return g_instance ? g_instance : GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() {
    return g_resources ? g_resources : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE resources) { g_resources = resources; }

void AfxSetInstanceHandle(HINSTANCE instance) { g_instance = instance; }
