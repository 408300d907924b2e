// The download worker: one URL fetched into a file of the updater's own on a thread of
// its own, reporting progress to the update dialog and stopping on its stop event.
#pragma once

#include "../framework/Platform.h"

#include <memory>
#include <string>

// What one download needs and gives back. The dialog and the worker share it; the
// worker keeps its own reference, so a worker given up on never writes freed memory.
struct DownloadJob {
    DownloadJob() = default;
    DownloadJob(const DownloadJob&) = delete;
    DownloadJob& operator=(const DownloadJob&) = delete;
    ~DownloadJob();

    HWND window = nullptr;
    // This download's own stop event (auto-reset): a download given up on keeps its
    // event, so it can never take a stop meant for the download after it.
    HANDLE stopEvent = nullptr;
    UINT serial = 0;  // carried by every report of this download
    std::string url;
    // Where the answer is written: a name the dialog chose, in its own folder, so
    // nothing about the file comes from the address.
    std::string path;
    // A longer answer is refused, whether announced or not.
    ULONG maxBytes = 0;
    // Set by the worker once the whole answer is in path; until then, and after any
    // failure, there is no file at path.
    bool complete = false;
};

struct ProgressInfo {
    ULONG progress;
    ULONG maximum;  // 0 when the server did not say
};

// The whole percentage of progress in maximum, never above 100; -1 when either is 0
// (such a report carries no progress).
int ProgressPercent(ULONG progress, ULONG maximum);

// Fetches job->url; an answer other than 2xx, one longer than job->maxBytes, a failure
// or a stop leaves no file. Takes over the reference that CreateDownloadThread handed it.
DWORD WINAPI DownloadThreadProc(LPVOID job);

// The worker thread for job, created suspended; nullptr when it cannot be created.
HANDLE CreateDownloadThread(const std::shared_ptr<DownloadJob>& job);
