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
    const std::string& GetPath() const { return m_path; }
    HANDLE Get() const { return m_file.Get(); }

private:
    std::string m_path;
    CFileHandle m_file;
};

// The copy and open actions of the release, in that order. A failed step fails the
// whole release: nothing is opened after a failed copy.
ApplyResult ApplyPayloadActions(const ReleaseEntry& release, const PayloadFile& payload,
                                const std::string& programDir);

// Replaces programDir + targetFileName in one step from a complete temporary copy in
// the same folder; a file in use stays as it was and the copy fails.
bool ReplaceProgramFile(const PayloadFile& payload, const std::string& programDir,
                        const std::string& targetFileName);

// Opens the verified payload with the shell's "open" verb, by its full path, from a copy
// in a new folder of its own: not from the shared URL cache, where a file planted
// beside it could be loaded with it.
bool OpenPayload(const PayloadFile& payload);
