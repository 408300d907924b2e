// What the update walk holds in memory about one component and its chosen release.
#pragma once

#include <string>

// One component section of "fileversion.ini".
struct ComponentEntry {
    std::string description;
    std::string fileName;
    int mainVersion = 0;
    int miniVersion = 0;
    bool autoUpdate = true;
    std::string updateTime;
    std::string checkTime;
    std::string checkUrl;
    int checkInterval = 0;

    void Clear() { *this = ComponentEntry(); }
};

// Bits of a release's "action".
enum ReleaseAction : int {
    kActionCopy = 2,
    kActionOpen = 4,
    kActionShowInfo = 8,
};

// The release chosen from a release description file.
struct ReleaseEntry {
    std::string targetFileName;
    int updateInterval = 0;
    int mainVersion = 0;
    int miniVersion = 0;
    int dependMainVersion = 0;
    int dependMiniVersion = 0;
    std::string downloadUrl;
    std::string checkUrl;
    int action = 0;
    int verifyMethod = 0;
    std::string verifyCode;
    std::string beforeInfo;
    std::string afterInfo;

    void Clear() { *this = ReleaseEntry(); }
};

// A version is lower when its main number is, or the main numbers tie and its mini number is.
inline bool IsVersionLower(int main, int mini, int otherMain, int otherMini) {
    return main < otherMain || (main == otherMain && mini < otherMini);
}
