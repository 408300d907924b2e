// Applying a verified release payload to the program folder.
#pragma once

#include "../framework/Handle.h"
#include "ReleaseTypes.h"

#include <string>

// What applying a release did; the values are those the update walk records.
enum ApplyResult : int {
    kApplyNothing = 0,
    kApplyFailed = 2,
    kApplyCopied = 7,
    kApplyOpened = 8,
};

// A downloaded payload held open against writers from its verification until it has
// been applied, so the file that was checked is the file that is used.
class PayloadFile {
public:
    bool Open(const std::string& path);
    HANDLE Get() const { return m_file.Get(); }

private:
    CFileHandle m_file;
};

// The name the opened copy takes when the release names no "targetfilename".
constexpr const char* kDefaultOpenedName = "Setup.exe";

// The copy and open actions of the release, in that order; an opened copy goes into a
// new folder under openFolder. A failed step fails the whole release: nothing is opened
// after a failed copy.
ApplyResult ApplyPayloadActions(const ReleaseEntry& release, const PayloadFile& payload,
                                const std::string& programDir, const std::string& openFolder);

// Replaces programDir + targetFileName in one step from a complete temporary copy in
// the same folder; a file in use stays as it was and the copy fails.
bool ReplaceProgramFile(const PayloadFile& payload, const std::string& programDir,
                        const std::string& targetFileName);

// Opens the verified payload with the shell's "open" verb, by its full path, from a copy
// named name in a new folder of its own under parent, where nothing planted beside it
// can be loaded with it. The name decides the file type, so it comes from the signed
// release or from the updater, never from the download's address.
bool OpenPayload(const PayloadFile& payload, const std::string& name, const std::string& parent);
