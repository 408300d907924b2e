#include "FileReplace.h"

#include "../framework/Handle.h"

#include <vector>

namespace {

ReplaceStepHook g_stepHook = nullptr;

bool Step(ReplaceStep step) {
    return !g_stepHook || g_stepHook(step);
}

bool IsMarked(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

void RemoveTemporary(const CString& temporary) {
    SetFileAttributesA(temporary, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(temporary);
}

bool ReadWhole(const CString& path, std::vector<BYTE>& content) {
    CFileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid()) return false;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
    content.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    return content.empty() ||
           (ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr) &&
            read == content.size());
}

bool WriteAll(HANDLE file, const BYTE* data, DWORD size) {
    DWORD written = 0;
    return size == 0 || (WriteFile(file, data, size, &written, nullptr) && written == size);
}

// Opens the target as its other holders allow (they share reading and writing).
HANDLE OpenForCopy(const CString& target) {
    return CreateFileA(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// Writes the marked temporary file's content over the open target and drops the
// temporary file once the target holds all of it.
bool CopyOver(const CString& temporary, HANDLE target) {
    std::vector<BYTE> content;
    if (!ReadWhole(temporary, content)) return false;
    const DWORD size = static_cast<DWORD>(content.size());
    const DWORD half = size / 2;
    if (SetFilePointer(target, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !WriteAll(target, content.data(), half))
        return false;
    if (!Step(ReplaceStep::CopyHalfDone) || !WriteAll(target, content.data() + half, size - half) ||
        !SetEndOfFile(target) || !FlushFileBuffers(target))
        return false;
    Step(ReplaceStep::CopyDone);
    RemoveTemporary(temporary);
    return true;
}

bool IsHeldElsewhere(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

} // namespace

void SetReplaceStepHook(ReplaceStepHook hook) {
    g_stepHook = hook;
}

bool WriteWholeFile(const CString& path, const void* data, DWORD size) {
    // The mark keeps a pending copy's complete content from being written over: the
    // creation of a read-only file fails.
    CFileHandle file(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    const bool written = Step(ReplaceStep::TemporaryCreated) &&
                         WriteAll(file.Get(), static_cast<const BYTE*>(data), size) && FlushFileBuffers(file.Get());
    file.Close();
    if (!written) DeleteFileA(path);
    return written;
}

ReplaceResult ReplaceFromTemporary(const CString& temporary, const CString& target) {
    if (MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ReplaceResult::Replaced;
    if (!IsHeldElsewhere(GetLastError()) || !SetFileAttributesA(temporary, FILE_ATTRIBUTE_READONLY)) {
        RemoveTemporary(temporary);
        return ReplaceResult::Untouched;
    }
    Step(ReplaceStep::CopyMarked);
    CFileHandle file(OpenForCopy(target));
    if (!file.IsValid()) {
        // Nothing was copied: the target is untouched.
        RemoveTemporary(temporary);
        return ReplaceResult::Untouched;
    }
    // A copy that fails part way stays marked: the next open finishes it.
    return CopyOver(temporary, file.Get()) ? ReplaceResult::Replaced : ReplaceResult::Pending;
}

bool FinishInterruptedReplace(const CString& temporary, const CString& target) {
    const DWORD attributes = GetFileAttributesA(temporary);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    if (!IsMarked(attributes)) {
        RemoveTemporary(temporary);
        return true;
    }
    CFileHandle file(OpenForCopy(target));
    if (file.IsValid()) return CopyOver(temporary, file.Get());
    // The target is gone: the complete copy takes its place. One that cannot be opened
    // at all stays as it is until a later open.
    if (GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES) return false;
    SetFileAttributesA(temporary, FILE_ATTRIBUTE_NORMAL);
    if (MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    SetFileAttributesA(temporary, FILE_ATTRIBUTE_READONLY);
    return false;
}
