// The publisher's side of a release, for tests of the real updater: a key pair, release
// sections written as a publisher writes them, and each one signed for its payload and
// component with the key that the updater is given.
#pragma once

#include "../../framework/Platform.h"

#include <string>
#include <vector>

class CTestFolder;

// One release section of a release description file.
struct ReleaseSection {
    std::string name;
    int mainVersion = 0;
    int miniVersion = 0;
    int action = 0;
    std::string targetFileName;
    std::string downloadUrl;
    std::string beforeInfo;
    std::string afterInfo;
    int verifyMethod = 1;
    // Further "key=value" lines, each ending in a newline.
    std::string extra;

    // The section's text with this "verifycode".
    std::string Text(const std::string& verifyCode) const;
};

class ReleasePublisher {
public:
    // Makes the key pair; false when the platform could not.
    bool MakeKeys();
    // Installs the public key beside the updater in its program folder.
    void InstallKey(const CTestFolder& program) const;

    // The "verifycode" of the payload file for the first release section of releaseText,
    // released for the component, read as the publisher's tool reads the section.
    std::string SignatureOf(const std::string& component, const std::string& releaseText,
                            const std::string& payloadPath) const;
    // The section with the "verifycode" of the payload file for exactly its own fields.
    std::string Signed(const std::string& component, const ReleaseSection& release,
                       const std::string& payloadPath) const;

private:
    std::vector<BYTE> m_private;
    std::vector<BYTE> m_public;
};
