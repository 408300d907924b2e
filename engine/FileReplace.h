// Replacing a store's file by a complete temporary file so that, whatever happens
// (a failure, the process killed at any point), the file holds either its old or its
// new content, never a mix.
//
// The one-step rename is refused while another process holds the file (the pop-up
// exception file is opened sharing reading and writing). The new content is then
// copied over the file in place. Before that copy starts the temporary file is made
// read-only: the mark that it is complete and that a copy from it may be under way.
// The next open of the store finishes a marked copy and drops an unmarked temporary
// file, which is all a process killed before the mark can leave.
#pragma once

#include "../framework/Platform.h"
#include "../framework/String.h"

// Creates path (replacing an old file), writes the bytes in one call and flushes.
// On failure nothing is left at path.
bool WriteWholeFile(const CString& path, const void* data, DWORD size);

// Puts the closed, flushed temporary file in the target's place and removes it.
// False when neither the rename nor the copy in place could start; the target then
// keeps its old content and the temporary file is removed.
bool ReplaceFromTemporary(const CString& temporary, const CString& target);

// Called before a store opens its file: completes a copy that ReplaceFromTemporary
// began and could not end, and removes a temporary file that was never complete.
void FinishInterruptedReplace(const CString& temporary, const CString& target);

// The points at which tests stop a replacement, as if the process died there.
enum class ReplaceStep {
    TemporaryCreated, // WriteWholeFile: the file exists, nothing written yet
    CopyMarked,       // the rename was refused; the temporary file is marked
    CopyHalfDone,     // the first half of the new content is over the target
    CopyDone,         // the target holds the new content; the temporary file is still there
};
typedef void (*ReplaceStepHook)(ReplaceStep step);
// Test seam: the hook runs at every step (null for none). A hook that throws leaves
// the files as a process killed at that step would; handles are closed on the way out.
void SetReplaceStepHook(ReplaceStepHook hook);
