// The download worker: one URL fetched into the platform's URL cache on a thread of
// its own, reporting progress to the update dialog and stopping on its stop event.
#pragma once

#include "../framework/Platform.h"

#include <urlmon.h>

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
    std::string cacheFileName;  // empty until a download succeeds
};

struct ProgressInfo {
    ULONG progress;
    ULONG maximum;
    ULONG statusCode;
    LPCWSTR statusText;
};

// The whole percentage of progress in maximum, never above 100; -1 when either is 0
// (such a report carries no progress).
int ProgressPercent(ULONG progress, ULONG maximum);

// The bind-status callback of one download call. It lives on the worker's stack; the
// reference count only counts.
class CDownloadStatusSink : public IBindStatusCallback, public IHttpNegotiate {
public:
    CDownloadStatusSink(HWND window, HANDLE stopEvent, UINT serial)
        : m_window(window), m_stopEvent(stopEvent), m_serial(serial) {}

    // The server's answer code, 0 until one arrived.
    DWORD GetResponseCode() const { return m_responseCode; }

    STDMETHODIMP QueryInterface(REFIID riid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP OnStartBinding(DWORD reserved, IBinding* binding) override;
    STDMETHODIMP GetPriority(LONG* priority) override;
    STDMETHODIMP OnLowResource(DWORD reserved) override;
    STDMETHODIMP OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) override;
    STDMETHODIMP OnStopBinding(HRESULT result, LPCWSTR error) override;
    STDMETHODIMP GetBindInfo(DWORD* bindFlags, BINDINFO* bindInfo) override;
    STDMETHODIMP OnDataAvailable(DWORD flags, DWORD size, FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP OnObjectAvailable(REFIID riid, IUnknown* object) override;

    STDMETHODIMP BeginningTransaction(LPCWSTR url, LPCWSTR headers, DWORD reserved, LPWSTR* additionalHeaders) override;
    STDMETHODIMP OnResponse(DWORD responseCode, LPCWSTR responseHeaders, LPCWSTR requestHeaders,
                            LPWSTR* additionalRequestHeaders) override;

private:
    LONG m_refCount = 1;
    HWND m_window;
    HANDLE m_stopEvent;
    UINT m_serial;
    DWORD m_responseCode = 0;
};

// Fetches job->url; an answer other than 2xx, a failure or a stop leaves the cache file
// name empty. Takes over the reference that CreateDownloadThread handed it.
DWORD WINAPI DownloadThreadProc(LPVOID job);

// The worker thread for job, created suspended; nullptr when it cannot be created.
HANDLE CreateDownloadThread(const std::shared_ptr<DownloadJob>& job);
