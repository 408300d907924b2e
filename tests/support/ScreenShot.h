// Shots of the whole screen as 24-bit BMP files, for a person to look at after a test
// run of the real programs.
#pragma once

#include <string>
#include <vector>

// The build tree's folder of shots for one test area (created when missing), with a
// trailing backslash: beside the program folder, "<build>\shots\<area>\".
std::string ShotFolder(const std::string& area);
// The screen as a BMP file's bytes, now; empty when it could not be read.
std::vector<unsigned char> CaptureScreen();
// The screen once it has settled (at most a few seconds).
std::vector<unsigned char> SettledScreen();
// Saves the settled screen; false when it could not be read or written.
bool SaveScreenShot(const std::string& path);
