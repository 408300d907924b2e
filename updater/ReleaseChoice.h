// Reading and writing a component of "fileversion.ini", and choosing the release
// to install from a release description file.
#pragma once

#include "ProfileFile.h"
#include "ReleaseTypes.h"

#include <string>

constexpr const char* kMainAppSection = "mainapp";
constexpr const char* kCopyrightSection = "copyright";

void ReadComponent(const CProfileFile& versions, const std::string& section, ComponentEntry& component);

// Writes the component's keys in their fixed order, then the file's "lastmodified".
bool SaveComponent(const CProfileFile& versions, const std::string& section, const ComponentEntry& component,
                   const std::string& today);

// Picks the newest applicable release, looking at the last section first. A release
// for another component than the firewall program needs the installed firewall version
// to meet its dependency. On success the component takes the release's next-check data.
bool ChooseRelease(const std::string& releaseFile, bool isMainApp, int installedMain, int installedMini,
                   ComponentEntry& component, ReleaseEntry& release);
