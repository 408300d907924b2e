#include "ApplyActions.h"

#include "PathRules.h"
#include "RunFolder.h"

#include <shellapi.h>

#include <vector>

namespace {

constexpr DWORD kCopyChunk = 64 * 1024;
constexpr const char* kOpenedFolderPrefix = "open.";

bool CopyContents(HANDLE from, HANDLE to) {
    // Earlier reads through the shared handle may have left its position anywhere, so the copy
    // starts from the beginning.
    if (SetFilePointer(from, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    std::vector<BYTE> chunk(kCopyChunk);
    for (;;) {
        DWORD got = 0, written = 0;
        if (!ReadFile(from, chunk.data(), kCopyChunk, &got, nullptr))
            return false;
        // A successful read of 0 bytes is the end of the file. An empty payload therefore gives an
        // empty copy and counts as success.
        if (got == 0)
            break;
        if (!WriteFile(to, chunk.data(), got, &written, nullptr) || written != got)
            return false;
    }
    // The data is flushed before success is reported, so a caller does not move or open a copy
    // that is still partly in the cache.
    return FlushFileBuffers(to) != FALSE &&
           SetFilePointer(from, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

bool WriteCopy(const PayloadFile& payload, const std::string& path, DWORD disposition) {
    // Share mode 0 keeps others from opening the copy while it is written. A failure midway can
    // leave a partial file behind, which the caller has to deal with.
    CFileHandle copy(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    return copy.IsValid() && CopyContents(payload.Get(), copy.Get());
}

// The opened copy's name, and so its file type: the one the release signed, never the
// download's.
std::string OpenedCopyName(const ReleaseEntry& release) {
    return release.targetFileName.empty() ? kDefaultOpenedName : release.targetFileName;
}

}  // namespace

bool PayloadFile::Open(const std::string& path) {
    m_file.Attach(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    return m_file.IsValid();
}

bool ReplaceProgramFile(const PayloadFile& payload, const std::string& programDir,
                        const std::string& targetFileName) {
    if (!IsPlainFileName(targetFileName))
        return false;
    // The parts are joined as they are, so programDir must end with a backslash.
    std::string target = programDir + targetFileName;
    char tempPath[MAX_PATH] = {};
    // With 0 as its number, GetTempFileNameA creates the file itself, which is why the copy below
    // uses CREATE_ALWAYS. The shared folder lets the move be a rename on one volume.
    if (target.size() >= MAX_PATH || !GetTempFileNameA(programDir.c_str(), "upd", 0, tempPath))
        return false;
    if (WriteCopy(payload, tempPath, CREATE_ALWAYS) &&
        MoveFileExA(tempPath, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(tempPath);
    return false;
}

bool OpenPayload(const PayloadFile& payload, const std::string& name, const std::string& parent) {
    std::string folder;
    if (!IsPlainFileName(name) || !MakeNewFolder(parent, kOpenedFolderPrefix, folder))
        return false;
    const std::string openedPath = folder + name;
    if (!WriteCopy(payload, openedPath, CREATE_NEW))
        return false;
    SHELLEXECUTEINFOA open = {};
    open.cbSize = sizeof open;
    open.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    open.lpVerb = "open";
    open.lpFile = openedPath.c_str();
    open.lpDirectory = folder.c_str();
    open.nShow = SW_SHOWNORMAL;
    return ShellExecuteExA(&open) != FALSE;
}

ApplyResult ApplyPayloadActions(const ReleaseEntry& release, const PayloadFile& payload,
                                const std::string& programDir, const std::string& openFolder) {
    ApplyResult result = kApplyNothing;
    if (release.action & kActionCopy) {
        if (!ReplaceProgramFile(payload, programDir, release.targetFileName))
            return kApplyFailed;
        result = kApplyCopied;
    }
    if (release.action & kActionOpen) {
        if (!OpenPayload(payload, OpenedCopyName(release), openFolder))
            return kApplyFailed;
        result = kApplyOpened;
    }
    return result;
}
