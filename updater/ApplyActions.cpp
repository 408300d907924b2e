#include "ApplyActions.h"

#include "PathRules.h"

#include <vector>

namespace {

constexpr DWORD kCopyChunk = 64 * 1024;

bool CopyContents(HANDLE from, HANDLE to) {
    if (SetFilePointer(from, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    std::vector<BYTE> chunk(kCopyChunk);
    for (;;) {
        DWORD got = 0, written = 0;
        if (!ReadFile(from, chunk.data(), kCopyChunk, &got, nullptr))
            return false;
        if (got == 0)
            break;
        if (!WriteFile(to, chunk.data(), got, &written, nullptr) || written != got)
            return false;
    }
    return FlushFileBuffers(to) != FALSE &&
           SetFilePointer(from, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

bool WriteTemporaryCopy(const PayloadFile& payload, const std::string& tempPath) {
    CFileHandle temp(CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    return temp.IsValid() && CopyContents(payload.Get(), temp.Get());
}

}  // namespace

bool PayloadFile::Open(const std::string& path) {
    m_path = path;
    m_file.Attach(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    return m_file.IsValid();
}

bool ReplaceProgramFile(const PayloadFile& payload, const std::string& programDir,
                        const std::string& targetFileName) {
    if (!IsPlainFileName(targetFileName))
        return false;
    std::string target = programDir + targetFileName;
    char tempPath[MAX_PATH] = {};
    if (target.size() >= MAX_PATH || !GetTempFileNameA(programDir.c_str(), "upd", 0, tempPath))
        return false;
    if (WriteTemporaryCopy(payload, tempPath) &&
        MoveFileExA(tempPath, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(tempPath);
    return false;
}

bool StartPayload(const PayloadFile& payload, const std::string& programDir) {
    std::string commandLine = "\"" + payload.GetPath() + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(payload.GetPath().c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        programDir.c_str(), &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

ApplyResult ApplyPayloadActions(const ReleaseEntry& release, const PayloadFile& payload,
                                const std::string& programDir) {
    ApplyResult result = kApplyNothing;
    if (release.action & kActionCopy) {
        if (!ReplaceProgramFile(payload, programDir, release.targetFileName))
            return kApplyFailed;
        result = kApplyCopied;
    }
    if (release.action & kActionOpen) {
        if (!StartPayload(payload, programDir))
            return kApplyFailed;
        result = kApplyOpened;
    }
    return result;
}
