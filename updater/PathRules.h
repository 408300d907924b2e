// What the updater accepts from a release description file as a file name or an address.
#pragma once

#include <string>

// A name that can only mean a file directly inside the program folder: no folder
// part, no drive or stream, no "." or "..", no device name, no reserved character, and
// not in the form of a short name, which may stand for another file.
bool IsPlainFileName(const std::string& name);

// An http or https address with a host; the platform's own check accepts anything.
bool IsDownloadUrl(const std::string& url);
