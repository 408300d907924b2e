// Shots of the whole screen as 24-bit BMP files, for a person to look at after a test
// run of the real programs.
#pragma once

#include <string>

// The build tree's folder of shots for one test area (created when missing), with a
// trailing backslash: beside the program folder, "<build>\shots\<area>\".
std::string ShotFolder(const std::string& area);
// Saves the screen once it has settled (at most a few seconds); false when it could not
// be read or written.
bool SaveScreenShot(const std::string& path);
