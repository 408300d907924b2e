/*
 * A request is logged first and then goes to the hook or, without one, to PlaySoundA, so hooked
 * sounds are logged too.
 */
#include "Sound.h"

#include "LateBound.h"

#include <mmsystem.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<AFX_SOUNDHOOK> g_hook{nullptr};

void AppendToSoundLog(LPCSTR path) {
    char log[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableA("TESSARINE_SOUND_LOG", log, sizeof(log));
    // Zero means unset or empty; a result of sizeof(log) or more is the size needed, and the
    // buffer then holds no usable path.
    if (length == 0 || length >= sizeof(log)) return;
    HANDLE file = ::CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, path, static_cast<DWORD>(std::strlen(path)), &written, nullptr);
    ::WriteFile(file, "\r\n", 2, &written, nullptr);
    ::CloseHandle(file);
}

}  // namespace

BOOL AfxPlaySound(LPCSTR path) {
    if (!path) return FALSE;
    AppendToSoundLog(path);
    // Loaded once, so another thread clearing the hook between test and call cannot cause a null
    // call.
    const AFX_SOUNDHOOK hook = g_hook.load();
    if (hook) return hook(path);
    static const auto playSound = AfxLateBound<decltype(&::PlaySoundA)>("winmm.dll", "PlaySoundA");
    return playSound && playSound(path, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

AFX_SOUNDHOOK AfxSetSoundHook(AFX_SOUNDHOOK hook) { return g_hook.exchange(hook); }
