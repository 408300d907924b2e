#include "ThreadState.h"

namespace {
thread_local CThreadTempMaps* t_maps = nullptr;
}  // namespace

CThreadTempMaps& AfxThreadTempMaps() {
    if (!t_maps) t_maps = new CThreadTempMaps;
    return *t_maps;
}

void AfxTermThreadTempMaps() {
    delete t_maps;
    t_maps = nullptr;
}

void AfxDeleteTempObjects() {
    if (!t_maps) return;
    t_maps->windows.Clear();
    t_maps->dcs.Clear();
    t_maps->objects.Clear();
    t_maps->menus.Clear();
}
