// The one way the windows play an alert sound: a file of the program's sound folder,
// played asynchronously. Tests put a player of their own in its place.
#pragma once

#include "../framework/String.h"

#include <functional>

void PlayAlertSound(const CString& path);
// A null player restores the system's.
void SetAlertSoundPlayer(std::function<void(const CString& path)> player);
