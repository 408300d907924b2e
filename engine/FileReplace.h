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

// Creates path (replacing an old file that is not marked), writes the bytes in one call
// and flushes. On failure nothing is left at path; a marked temporary file, the complete
// content of a copy not yet finished, is never written over.
bool WriteWholeFile(const CString& path, const void* data, DWORD size);

enum class ReplaceResult {
    Replaced,  // the target holds the new content
    Untouched, // the target keeps its old content; the temporary file is gone
    Pending,   // the copy in place failed part way: the target may be a mix until the
               // marked temporary file, kept whole, is copied over it again
};

// Puts the closed, flushed temporary file in the target's place and removes it.
ReplaceResult ReplaceFromTemporary(const CString& temporary, const CString& target);

// Called before a store opens or writes its file: completes a copy that
// ReplaceFromTemporary began and could not end, and removes a temporary file that was
// never complete. False while a copy stays pending: the target is then not whole.
bool FinishInterruptedReplace(const CString& temporary, const CString& target);

// The points at which tests stop a replacement, as if the process died there, or make
// it fail.
enum class ReplaceStep {
    TemporaryCreated, // WriteWholeFile: the file exists, nothing written yet
    CopyMarked,       // the rename was refused; the temporary file is marked
    CopyHalfDone,     // the first half of the new content is over the target
    CopyDone,         // the target holds the new content; the temporary file is still there
};
// Test seam: the hook runs at every step (null for none). A hook that throws leaves the
// files as a process killed at that step would; handles are closed on the way out. One
// that returns false at TemporaryCreated or CopyHalfDone makes the write that follows
// fail, as a full disk would.
typedef bool (*ReplaceStepHook)(ReplaceStep step);
void SetReplaceStepHook(ReplaceStepHook hook);
