// The program's sounds: wave files played in the background.
#pragma once

#include "Platform.h"

// Starts playing the file and returns at once (PlaySound with SND_FILENAME | SND_ASYNC |
// SND_NODEFAULT: a missing file or audio device stays silent, without the default beep)
// and returns PlaySound's answer, which says little for a sound played in the background. With a
// hook set, the hook is called in place of playing. When the environment variable
// TESSARINE_SOUND_LOG names a file, each path is also appended to it as a line, so that
// tests of a whole program can see what it played.
BOOL AfxPlaySound(LPCSTR path);

typedef BOOL (*AFX_SOUNDHOOK)(LPCSTR path);
// Returns the previous hook; null plays again.
AFX_SOUNDHOOK AfxSetSoundHook(AFX_SOUNDHOOK hook);
