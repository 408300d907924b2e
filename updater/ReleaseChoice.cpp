/*
 * Moves component and release data between ini sections and memory, and decides which release
 * fits. ChooseRelease tests the sections of a release file and fills the release through
 * ReadRelease only for the one it accepts. TakeNextCheck changes the component in memory alone, so
 * SaveComponent must follow for the change to last. ReadComponent and SaveComponent share their
 * key names: a key renamed in one must be renamed in the other.
 */
#include "ReleaseChoice.h"

#include "PathRules.h"

#include <algorithm>
#include <vector>

void ReadRelease(const CProfileFile& file, const std::string& section, ReleaseEntry& release) {
    release.mainVersion = file.GetInt(section, "mainversion");
    release.miniVersion = file.GetInt(section, "miniversion");
    release.dependMainVersion = file.GetInt(section, "dependmainversion");
    release.dependMiniVersion = file.GetInt(section, "dependminiversion");
    // Addresses and the signature use the long read, because a cut value would name another
    // address or fail to verify.
    release.downloadUrl = file.GetLongString(section, "downloadurl");
    // A name cut to 254 characters is still over the 200 that IsPlainFileName accepts, so a
    // shortened name cannot pass that check.
    release.targetFileName = file.GetString(section, "targetfilename");
    release.action = file.GetInt(section, "action");
    release.beforeInfo = file.GetString(section, "beforeinfo");
    release.afterInfo = file.GetString(section, "afterinfo");
    release.checkUrl = file.GetLongString(section, "checkurl");
    release.updateInterval = file.GetInt(section, "updateinternal");
    release.verifyMethod = file.GetInt(section, "verifymethod");
    release.verifyCode = file.GetLongString(section, "verifycode");
}

void ReadComponent(const CProfileFile& versions, const std::string& section, ComponentEntry& component) {
    component.description = versions.GetString(section, "description");
    component.fileName = versions.GetString(section, "filename");
    component.mainVersion = versions.GetInt(section, "mainversion");
    component.miniVersion = versions.GetInt(section, "miniversion");
    // Only an exact "0" turns updates off; a missing key reads as "" and leaves them on.
    component.autoUpdate = versions.GetString(section, "autoupdate") != "0";
    component.updateTime = versions.GetString(section, "updatetime");
    component.checkTime = versions.GetString(section, "checktime");
    component.checkUrl = versions.GetLongString(section, "checkurl");
    component.checkInterval = versions.GetInt(section, "checkinternal");
}

bool SaveComponent(const CProfileFile& versions, const std::string& section, const ComponentEntry& component,
                   const std::string& today) {
    bool written = versions.WriteString(section, "description", component.description);
    // &= evaluates its right side even after a failure, so one failed key does not keep the later
    // ones from being written.
    written &= versions.WriteString(section, "filename", component.fileName);
    written &= versions.WriteInt(section, "mainversion", component.mainVersion);
    written &= versions.WriteInt(section, "miniversion", component.miniVersion);
    written &= versions.WriteString(section, "autoupdate", component.autoUpdate ? "1" : "0");
    written &= versions.WriteString(section, "updatetime", component.updateTime);
    written &= versions.WriteString(section, "checktime", component.checkTime);
    written &= versions.WriteString(section, "checkurl", component.checkUrl);
    written &= versions.WriteInt(section, "checkinternal", component.checkInterval);
    written &= versions.WriteString(kCopyrightSection, "lastmodified", today);
    return written;
}

bool ChooseRelease(const std::string& releaseFile, bool isMainApp, int installedMain, int installedMini,
                   const ComponentEntry& component, ReleaseEntry& release) {
    CProfileFile file;
    file.SetPath(releaseFile);
    std::vector<std::string> sections = file.GetSectionNames();
    // The first section that passes wins, so the file's order decides, not a comparison between
    // releases. With 2.4, 2.6 and 3.0 in that order and 2.5 installed, 3.0 is taken; if its
    // dependency is not met, 2.6 is tried next.
    for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
        int main = file.GetInt(*section, "mainversion");
        int mini = file.GetInt(*section, "miniversion");
        // An equal version is skipped too, so an installed release is not offered again.
        if (!IsVersionLower(component.mainVersion, component.miniVersion, main, mini))
            continue;
        int dependMain = file.GetInt(*section, "dependmainversion");
        int dependMini = file.GetInt(*section, "dependminiversion");
        // An installed version equal to the dependency is enough. The main program skips this
        // test.
        if (!isMainApp && IsVersionLower(installedMain, installedMini, dependMain, dependMini))
            continue;
        ReadRelease(file, *section, release);
        return true;
    }
    // The caller's release is untouched when nothing fits.
    return false;
}

void TakeNextCheck(const ReleaseEntry& release, ComponentEntry& component) {
    // A release may move the next check elsewhere, but never to nowhere or to a scheme
    // the updater does not fetch.
    if (IsDownloadUrl(release.checkUrl))
        component.checkUrl = release.checkUrl;
    // The interval is taken even when the address above was refused. 400 becomes 365 and -5
    // becomes 0.
    component.checkInterval = std::max(0, std::min(release.updateInterval, kMaxCheckInterval));
}
