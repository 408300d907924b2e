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

// Every key of one release section of a release description file.
void ReadRelease(const CProfileFile& file, const std::string& section, ReleaseEntry& release);

// Picks the newest applicable release, looking at the last section first. A release
// for another component than the firewall program needs the installed firewall version
// to meet its dependency. The component is not changed.
bool ChooseRelease(const std::string& releaseFile, bool isMainApp, int installedMain, int installedMini,
                   const ComponentEntry& component, ReleaseEntry& release);

// The longest check interval a release may set, in days.
constexpr int kMaxCheckInterval = 365;

// The component takes the next-check address and interval of a release whose payload
// verified: an unverified answer must not move or silence later checks.
void TakeNextCheck(const ReleaseEntry& release, ComponentEntry& component);
