/*
 * Builds release section text and signs payloads for it. Signing goes through a temporary profile
 * file, so the signature is made from the entry that ReadRelease parses, not from the fields in
 * memory. Signed renders the section twice, once to sign it and once to carry the code, and the
 * two texts differ only in their verifycode. MakeKeys has to succeed before InstallKey or
 * SignatureOf can be used.
 */
#include "ReleasePublisher.h"

#include "../../updater/ProfileFile.h"
#include "../../updater/ReleaseChoice.h"
#include "../../updater/ReleaseSignature.h"
#include "../../updater/tools/ReleaseSigner.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"

std::string ReleaseSection::Text(const std::string& verifyCode) const {
    return "[" + name + "]\nmainversion=" + std::to_string(mainVersion) + "\nminiversion=" +
           std::to_string(miniVersion) + "\naction=" + std::to_string(action) + "\ntargetfilename=" +
           targetFileName + "\ndownloadurl=" + downloadUrl + "\nbeforeinfo=" + beforeInfo + "\nafterinfo=" +
           afterInfo + "\nverifymethod=" + std::to_string(verifyMethod) + "\nverifycode=" + verifyCode + "\n" +
           extra;
}

bool ReleasePublisher::MakeKeys() { return GenerateKeyPair(kMinimumKeyBits, m_private, m_public); }

void ReleasePublisher::InstallKey(const CTestFolder& program) const {
    program.Write(kPublisherKeyFile, std::string(m_public.begin(), m_public.end()));
}

std::string ReleasePublisher::SignatureOf(const std::string& component, const std::string& releaseText,
                                          const std::string& payloadPath) const {
    // A file name never used before: the profile functions cache files by name.
    static int s_files = 0;
    char folder[MAX_PATH] = {};
    if (!GetTempPathA(MAX_PATH, folder)) return "";
    // The process id keeps parallel test processes apart, and the counter keeps calls within one
    // process apart.
    const std::string path = std::string(folder) + "release-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++s_files) + ".ini";
    std::string code;
    if (WriteFileText(path, releaseText)) {
        CProfileFile file;
        file.SetPath(path);
        const std::vector<std::string> sections = file.GetSectionNames();
        ReleaseEntry release;
        if (!sections.empty()) ReadRelease(file, sections.front(), release);
        // A text without a section and a refused signing both end as an empty code, which callers
        // can test for.
        if (sections.empty() || !SignPayload(m_private, payloadPath, component, release, code)) code.clear();
    }
    DeleteFileA(path.c_str());
    return code;
}

std::string ReleasePublisher::Signed(const std::string& component, const ReleaseSection& release,
                                     const std::string& payloadPath) const {
    return release.Text(SignatureOf(component, release.Text(""), payloadPath));
}
