/*
 * Fetches one URL per thread and tells the dialog's window how it goes. CreateDownloadThread hands
 * a shared job to a suspended thread; once resumed, DownloadThreadProc runs the blocking fetch,
 * during which the platform calls the sink back. The sink sends progress, polls the stop event and
 * keeps the answer code, which decides whether the cache file name is stored in the job. A done
 * message follows success, failure and stop alike, carrying the job's serial.
 */
#include "DownloadWorker.h"

#include "UpdaterMessages.h"

namespace {

bool IsSuccessCode(DWORD responseCode) { return responseCode >= 200 && responseCode < 300; }

void FetchIntoCache(DownloadJob& job) {
    CDownloadStatusSink sink(job.window, job.stopEvent, job.serial);
    char cacheFile[MAX_PATH] = {};
    HRESULT result = URLDownloadToCacheFileA(nullptr, job.url.c_str(), cacheFile, MAX_PATH, 0, &sink);
    // The platform hands back an error page as if it were the file: only a 2xx answer counts.
    if (SUCCEEDED(result) && IsSuccessCode(sink.GetResponseCode()))
        job.cacheFileName = cacheFile;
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

STDMETHODIMP CDownloadStatusSink::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr)
        return E_POINTER;
    // Each interface has its own base subobject, so the cast matters; IUnknown gets the same
    // pointer each time, as COM identity demands.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IBindStatusCallback))
        *object = static_cast<IBindStatusCallback*>(this);
    else if (IsEqualIID(riid, IID_IHttpNegotiate))
        *object = static_cast<IHttpNegotiate*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CDownloadStatusSink::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_refCount)); }

STDMETHODIMP_(ULONG) CDownloadStatusSink::Release() { return static_cast<ULONG>(InterlockedDecrement(&m_refCount)); }

STDMETHODIMP CDownloadStatusSink::OnStartBinding(DWORD, IBinding*) { return S_OK; }

STDMETHODIMP CDownloadStatusSink::GetPriority(LONG*) { return E_NOTIMPL; }

STDMETHODIMP CDownloadStatusSink::OnLowResource(DWORD) { return S_OK; }

STDMETHODIMP CDownloadStatusSink::OnProgress(ULONG progress, ULONG maximum, ULONG statusCode, LPCWSTR statusText) {
    if (m_window != nullptr) {
        ProgressInfo info = {progress, maximum, statusCode, statusText};
        // SendMessage returns only after the dialog has handled the report, so info can live on
        // this stack.
        SendMessageA(m_window, WM_DOWNLOAD_PROGRESS, m_serial, reinterpret_cast<LPARAM>(&info));
    }
    // A zero wait only polls. It consumes the auto-reset signal, and E_ABORT makes the platform
    // cancel the fetch.
    if (WaitForSingleObject(m_stopEvent, 0) == WAIT_OBJECT_0) {
        if (m_window != nullptr)
            SendMessageA(m_window, WM_DOWNLOAD_PROGRESS, m_serial, 0);
        return E_ABORT;
    }
    return S_OK;
}

STDMETHODIMP CDownloadStatusSink::OnStopBinding(HRESULT, LPCWSTR) { return S_OK; }

STDMETHODIMP CDownloadStatusSink::GetBindInfo(DWORD*, BINDINFO*) { return S_OK; }

STDMETHODIMP CDownloadStatusSink::OnDataAvailable(DWORD, DWORD, FORMATETC*, STGMEDIUM*) { return S_OK; }

STDMETHODIMP CDownloadStatusSink::OnObjectAvailable(REFIID, IUnknown*) { return S_OK; }

STDMETHODIMP CDownloadStatusSink::BeginningTransaction(LPCWSTR, LPCWSTR, DWORD, LPWSTR* additionalHeaders) {
    if (additionalHeaders != nullptr)
        *additionalHeaders = nullptr;
    return S_OK;
}

STDMETHODIMP CDownloadStatusSink::OnResponse(DWORD responseCode, LPCWSTR, LPCWSTR, LPWSTR* additionalRequestHeaders) {
    m_responseCode = responseCode;
    if (additionalRequestHeaders != nullptr)
        *additionalRequestHeaders = nullptr;
    return S_OK;
}

DWORD WINAPI DownloadThreadProc(LPVOID param) {
    std::unique_ptr<std::shared_ptr<DownloadJob>> job(static_cast<std::shared_ptr<DownloadJob>*>(param));
    try {
        // Exceptions must not leave a thread procedure; one caught here becomes an ordinary failed
        // download with an empty name.
        FetchIntoCache(**job);
    } catch (...) {
        (*job)->cacheFileName.clear();
    }
    // Posted after the last write to the job, so the dialog reads a settled cacheFileName.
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
