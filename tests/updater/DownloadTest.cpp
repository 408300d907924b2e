// The download worker against a real HTTP server on 127.0.0.1.
#include "../../updater/DownloadWorker.h"
#include "../../updater/UpdaterMessages.h"
#include "../support/WholeFile.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>


namespace {

// Stands in for the update dialog: takes the worker's messages on the test thread.
class ReportWindow {
public:
    // Creates a message-only window, which is never shown. Each test builds its own, so within one
    // process later registrations fail because the class name is taken, and the class registered
    // first goes on serving.
    ReportWindow() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = &ReportWindow::Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "UpdaterDownloadTestWindow";
        RegisterClassA(&windowClass);
        m_window = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   windowClass.hInstance, nullptr);
        // Messages that arrive during CreateWindowExA come before this pointer is stored, which is
        // why Procedure checks self for null.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ReportWindow() { DestroyWindow(m_window); }

    HWND Get() const { return m_window; }

    // Serves messages until the worker reports its end or the deadline passes.
    bool WaitForDone(DWORD timeoutMs) {
        DWORD start = GetTickCount();
        while (!m_done && GetTickCount() - start < timeoutMs) {
            // Sleeps until a message comes, but at most 50 ms, so the deadline is checked even
            // when the worker is silent. The test thread must pump here, because a window's
            // messages are handled only on the thread that created it.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
        }
        return m_done;
    }

    bool m_done = false;
    int m_progressReports = 0;
    int m_stopReports = 0;
    ULONG m_lastMaximum = 0;
    ULONG m_lastProgress = 0;
    // When set, this event is signalled once, at the first report with progress above 0, and the
    // pointer is then cleared. The window does not own the handle.
    HANDLE m_stopAfterFirstReport = nullptr;
    // Every report must carry the download's serial.
    UINT m_serial = 0;
    int m_otherSerials = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ReportWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self != nullptr && message == WM_DOWNLOAD_DONE)
            self->m_done = true;
        if (self != nullptr && message == WM_DOWNLOAD_PROGRESS) {
            // Adds 1 for a foreign serial and 0 for the right one. It runs before OnProgress, so
            // stop reports are checked too.
            self->m_otherSerials += wParam != self->m_serial;
            self->OnProgress(reinterpret_cast<const ProgressInfo*>(lParam));
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    // A null info is the worker's report that it was stopped; it counts separately from progress.
    void OnProgress(const ProgressInfo* info) {
        if (info == nullptr) {
            ++m_stopReports;
            return;
        }
        ++m_progressReports;
        // A report without a known maximum is counted but leaves the last values alone, so the
        // stored progress and maximum come from the same report.
        if (info->maximum != 0) {
            m_lastMaximum = info->maximum;
            m_lastProgress = info->progress;
        }
        if (m_stopAfterFirstReport != nullptr && info->progress > 0) {
            SetEvent(m_stopAfterFirstReport);
            m_stopAfterFirstReport = nullptr;
        }
    }

    HWND m_window = nullptr;
};

// Runs one download at a time against a local server, with the job and the window sharing the
// serial and the job posting its reports to that window.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start());
        m_job = std::make_shared<DownloadJob>();
        m_job->window = m_window.Get();
        // An auto-reset event: the wait that sees the signal also clears it, which the stop test
        // checks at its end.
        m_job->stopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        m_job->serial = m_window.m_serial = 7;
    }

    // Starts the worker and returns after its end, so the tests can look at the job's results
    // straight afterwards.
    void Run(const std::string& path) {
        m_job->url = m_server.Url(path);
        HANDLE thread = CreateDownloadThread(m_job);
        ASSERT_NE(thread, nullptr);
        ResumeThread(thread);
        EXPECT_TRUE(m_window.WaitForDone(20000));
        // The done message can arrive while the thread is still finishing, so the thread itself is
        // awaited before the job is read.
        EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
        CloseHandle(thread);
    }

    TestHttpServer m_server;
    ReportWindow m_window;
    std::shared_ptr<DownloadJob> m_job;
};

}  // namespace

TEST_F(DownloadTest, FileArrivesInTheCacheWithProgress) {
    std::string body(200000, 'p');
    m_server.Serve("/payload.bin", {200, body, TestHttpServer::Delivery::Whole});
    Run("/payload.bin");
    ASSERT_FALSE(m_job->cacheFileName.empty());
    EXPECT_LT(m_job->cacheFileName.size(), static_cast<size_t>(MAX_PATH));
    EXPECT_EQ(ReadFileText(m_job->cacheFileName), body);
    EXPECT_GT(m_window.m_progressReports, 0);
    // The last report with a known size must show the download complete.
    EXPECT_EQ(m_window.m_lastProgress, m_window.m_lastMaximum);
    EXPECT_EQ(m_window.m_stopReports, 0);
    EXPECT_EQ(m_window.m_otherSerials, 0) << "every progress report names its download";
}

TEST_F(DownloadTest, AnswersOtherThan2xxAreFailures) {
    const int statuses[] = {404, 500, 403};
    for (int status : statuses) {
        // The platform's cache download fails before asking when the address's last
        // part has no extension, so every address here carries one.
        std::string path = "/error" + std::to_string(status) + ".ini";
        m_server.Serve(path, {status, "<html>error page</html>", TestHttpServer::Delivery::Whole});
        // Job and window serve all three statuses. Without this reset a leftover m_done would end
        // the next wait at once, and an old file name would look like a result.
        m_job->cacheFileName.clear();
        m_window.m_done = false;
        Run(path);
        EXPECT_TRUE(m_job->cacheFileName.empty()) << status;
        // Exactly one request shows that the server was really asked, so the failure comes from
        // its answer, and that the worker did not try again.
        EXPECT_EQ(m_server.RequestCount(path), 1) << status;
    }
}

TEST_F(DownloadTest, StopEndsASlowDownloadWithoutAFile) {
    m_server.Serve("/slow.bin", {200, std::string(400000, 's'), TestHttpServer::Delivery::Slow});
    // The stop is raised from inside the first report with data, so it strikes in the middle of
    // the transfer and not before it.
    m_window.m_stopAfterFirstReport = m_job->stopEvent;
    DWORD start = GetTickCount();
    Run("/slow.bin");
    EXPECT_TRUE(m_job->cacheFileName.empty());
    EXPECT_EQ(m_window.m_stopReports, 1);
    EXPECT_EQ(m_window.m_otherSerials, 0) << "the stop report names its download too";
    EXPECT_LT(GetTickCount() - start, 8000u) << "the whole slow transfer takes about 16 s";
    // A timeout of 0 only polls the event: WAIT_TIMEOUT means it is no longer signalled.
    EXPECT_EQ(WaitForSingleObject(m_job->stopEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the sink consumes the stop";
}
