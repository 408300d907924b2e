#include "DownloadWorker.h"

#include "../framework/Handle.h"
#include "UpdaterMessages.h"

#include <wininet.h>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kUserAgent = "UpDate";
// Every fetch asks the server, and nothing of it goes into the shared cache.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                                INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_COOKIES;
constexpr DWORD kReadChunk = 64 * 1024;

class CInternetHandle {
public:
    explicit CInternetHandle(HINTERNET handle) : m_handle(handle) {}
    ~CInternetHandle() {
        if (m_handle) InternetCloseHandle(m_handle);
    }
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;

    HINTERNET Get() const { return m_handle; }
    bool IsValid() const { return m_handle != nullptr; }

private:
    HINTERNET m_handle;
};

bool IsSuccessCode(DWORD responseCode) { return responseCode >= 200 && responseCode < 300; }

bool QueryNumber(HINTERNET request, DWORD what, DWORD& value) {
    DWORD size = sizeof value;
    return HttpQueryInfoA(request, what | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr) != FALSE;
}

// Tells the dialog how far the download is and looks for a stop: false once stopped.
bool ReportProgress(const DownloadJob& job, ULONG progress, ULONG maximum) {
    ProgressInfo info = {progress, maximum};
    SendMessageA(job.window, WM_DOWNLOAD_PROGRESS, job.serial, reinterpret_cast<LPARAM>(&info));
    if (WaitForSingleObject(job.stopEvent, 0) != WAIT_OBJECT_0)
        return true;
    SendMessageA(job.window, WM_DOWNLOAD_PROGRESS, job.serial, 0);
    return false;
}

// A server need not say how long its answer is, so the limit is kept on what arrives.
// Each read takes what has arrived, so that a slow line still reports often.
bool ReceiveBody(const DownloadJob& job, HINTERNET request, HANDLE file, ULONG announced) {
    std::vector<BYTE> chunk(kReadChunk);
    ULONG received = 0;
    for (;;) {
        DWORD available = 0, got = 0;
        if (!InternetQueryDataAvailable(request, &available, 0, 0))
            return false;
        if (available == 0)
            return true;
        if (!InternetReadFile(request, chunk.data(), std::min(available, kReadChunk), &got) || got == 0)
            return false;
        if (got > job.maxBytes - received)
            return false;
        DWORD written = 0;
        if (!WriteFile(file, chunk.data(), got, &written, nullptr) || written != got)
            return false;
        received += got;
        if (!ReportProgress(job, received, announced))
            return false;
    }
}

bool Fetch(const DownloadJob& job) {
    CInternetHandle session(InternetOpenA(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session.IsValid())
        return false;
    CInternetHandle request(InternetOpenUrlA(session.Get(), job.url.c_str(), nullptr, 0, kRequestFlags, 0));
    DWORD status = 0;
    if (!request.IsValid() || !QueryNumber(request.Get(), HTTP_QUERY_STATUS_CODE, status) || !IsSuccessCode(status))
        return false;
    DWORD announced = 0;
    if (!QueryNumber(request.Get(), HTTP_QUERY_CONTENT_LENGTH, announced))
        announced = 0;
    if (announced > job.maxBytes || !ReportProgress(job, 0, announced))
        return false;
    // Shared for deleting: a dialog that gives up on this download removes the file
    // while the worker may still hold it.
    CFileHandle file(CreateFileA(job.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (!file.IsValid())
        return false;
    return ReceiveBody(job, request.Get(), file.Get(), announced);
}

}  // namespace

DownloadJob::~DownloadJob() {
    // Runs when the last of the dialog's and the worker's references goes, so the event stays open
    // while a worker left behind still polls it.
    if (stopEvent)
        CloseHandle(stopEvent);
}

int ProgressPercent(ULONG progress, ULONG maximum) {
    if (progress == 0 || maximum == 0)
        return -1;
    // The product needs 64 bits: in 32 it would wrap above about 42.9 million bytes. 50 of 200
    // gives 25; 300 of 200 gives 150, cut to 100.
    unsigned long long percent = static_cast<unsigned long long>(progress) * 100 / maximum;
    return percent > 100 ? 100 : static_cast<int>(percent);
}

DWORD WINAPI DownloadThreadProc(LPVOID param) {
    std::unique_ptr<std::shared_ptr<DownloadJob>> job(static_cast<std::shared_ptr<DownloadJob>*>(param));
    bool complete = false;
    try {
        complete = Fetch(**job);
    } catch (...) {
        complete = false;
    }
    if (!complete)
        DeleteFileA((*job)->path.c_str());
    (*job)->complete = complete;
    PostMessageA((*job)->window, WM_DOWNLOAD_DONE, (*job)->serial, 0);
    return 0;
}

HANDLE CreateDownloadThread(const std::shared_ptr<DownloadJob>& job) {
    // The thread parameter is a raw pointer, so a heap copy of the shared_ptr carries the worker's
    // reference; the running thread deletes it.
    auto* reference = new std::shared_ptr<DownloadJob>(job);
    // Suspended, so that the caller can record the job and start times before the first report.
    // The caller must resume it.
    HANDLE thread = CreateThread(nullptr, 0, DownloadThreadProc, reference, CREATE_SUSPENDED, nullptr);
    if (thread == nullptr)
        delete reference;
    return thread;
}
