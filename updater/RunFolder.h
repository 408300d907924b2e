// The updater's own temporary folder. What one run downloads, and the copies of payloads
// it opens, live in "%TEMP%\UpDate.<pid>.<tick>\" and nowhere else; a run removes its
// downloads when it ends, and the next run removes whatever an earlier one left.
#pragma once

#include <string>

class CRunFolder {
public:
    CRunFolder() = default;
    // Removes the run's downloads, and the folder once nothing else is in it: an opened
    // copy may still be in use, so it waits for the next run.
    ~CRunFolder();
    CRunFolder(const CRunFolder&) = delete;
    CRunFolder& operator=(const CRunFolder&) = delete;

    // The folder with a trailing backslash, made on first use; empty when it cannot be made.
    const std::string& Get();

private:
    std::string m_path;
};

// A folder under parent (which ends in a backslash) that did not exist before, named
// prefix and a number; with a trailing backslash.
bool MakeNewFolder(const std::string& parent, const std::string& prefix, std::string& folder);

// Removes the folders that earlier runs left under the temporary folder, with all they
// hold that nothing uses any more. Only folders named as the updater names its own are
// touched, and a link inside one is removed as a name, never followed.
void RemoveEarlierRunFolders();
