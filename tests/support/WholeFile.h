// A file's whole contents in one call, as text or as bytes.
#pragma once

#include "../../framework/Platform.h"

#include <string>
#include <vector>

// The contents, or empty when the file cannot be read.
std::string ReadFileText(const std::string& path);
std::vector<BYTE> ReadFileBytes(const std::string& path);

// Replaces the file with exactly these contents; false when it cannot be written.
bool WriteFileText(const std::string& path, const std::string& text);
bool WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes);
