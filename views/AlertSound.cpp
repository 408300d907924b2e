#include "AlertSound.h"

#include <mmsystem.h>

namespace {

std::function<void(const CString&)>& Player() {
    static std::function<void(const CString&)> player;
    return player;
}

}  // namespace

void PlayAlertSound(const CString& path) {
    if (Player()) {
        Player()(path);
        return;
    }
    // Without an audio device the call fails quietly, which is all an alert can do.
    PlaySoundA(path, nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

void SetAlertSoundPlayer(std::function<void(const CString& path)> player) {
    Player() = std::move(player);
}
