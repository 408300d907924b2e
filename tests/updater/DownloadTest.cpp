// The download worker against a real HTTP server on 127.0.0.1.
#include "../../updater/DownloadWorker.h"
#include "../../updater/UpdaterMessages.h"
#include "../support/TestFolder.h"
#include "../support/WholeFile.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <wininet.h>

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

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_server.Start());
        m_job = std::make_shared<DownloadJob>();
        m_job->window = m_window.Get();
        m_job->stopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        m_job->serial = m_window.m_serial = 7;
        m_job->maxBytes = kLimit;
    }

    // Fetches path into a new file of the test folder.
    void Run(const std::string& path) {
        m_job->url = m_server.Url(path);
        m_job->path = m_folder.NewFile("tmp");
        m_job->complete = false;
        m_window.m_done = false;
        HANDLE thread = CreateDownloadThread(m_job);
        ASSERT_NE(thread, nullptr);
        ResumeThread(thread);
        EXPECT_TRUE(m_window.WaitForDone(20000));
        EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
        CloseHandle(thread);
    }

    bool Failed() const { return !m_job->complete && GetFileAttributesA(m_job->path.c_str()) == INVALID_FILE_ATTRIBUTES; }

    static constexpr ULONG kLimit = 1024 * 1024;

    TestHttpServer m_server;
    ReportWindow m_window;
    CTestFolder m_folder;
    std::shared_ptr<DownloadJob> m_job;
};

}  // namespace

TEST_F(DownloadTest, FileArrivesWholeWithProgress) {
    std::string body(200000, 'p');
    m_server.Serve("/payload.bin", {200, body, TestHttpServer::Delivery::Whole});
    Run("/payload.bin");
    ASSERT_TRUE(m_job->complete);
    EXPECT_EQ(ReadFileText(m_job->path), body);
    EXPECT_GT(m_window.m_progressReports, 0);
    EXPECT_EQ(m_window.m_lastProgress, body.size());
    EXPECT_EQ(m_window.m_lastMaximum, body.size());
    EXPECT_EQ(m_window.m_stopReports, 0);
    EXPECT_EQ(m_window.m_otherSerials, 0) << "every progress report names its download";
    EXPECT_EQ(GetUrlCacheEntryInfoA(m_job->url.c_str(), nullptr, nullptr), FALSE)
        << "nothing is kept in the shared cache";
}

TEST_F(DownloadTest, AnswersOtherThan2xxAreFailures) {
    const int statuses[] = {404, 500, 403};
    for (int status : statuses) {
        std::string path = "/error" + std::to_string(status) + ".ini";
        m_server.Serve(path, {status, "<html>error page</html>", TestHttpServer::Delivery::Whole});
        Run(path);
        EXPECT_TRUE(Failed()) << status << ": the error page is no file";
        EXPECT_EQ(m_server.RequestCount(path), 1) << status;
    }
}

// A server that says how long its answer is, or says nothing and never stops: either
// way no more than the limit is taken, and nothing of it stays.
TEST_F(DownloadTest, AnswersLongerThanTheLimitAreFailuresAndLeaveNoFile) {
    struct Case { const char* what; size_t size; TestHttpServer::Delivery delivery; bool complete; } cases[] = {
        {"exactly the limit", kLimit, TestHttpServer::Delivery::Whole, true},
        {"announced one byte more", kLimit + 1, TestHttpServer::Delivery::Whole, false},
        {"never ending", 64 * 1024, TestHttpServer::Delivery::Endless, false},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("/") + std::to_string(c.size) + (c.complete ? "whole" : "long") + ".bin";
        m_server.Serve(path, {200, std::string(c.size, 'x'), c.delivery});
        DWORD start = GetTickCount();
        Run(path);
        EXPECT_EQ(m_job->complete, c.complete) << c.what;
        EXPECT_EQ(GetFileAttributesA(m_job->path.c_str()) != INVALID_FILE_ATTRIBUTES, c.complete) << c.what;
        EXPECT_LE(m_window.m_lastProgress, kLimit) << c.what;
        EXPECT_LT(GetTickCount() - start, 10000u) << c.what;
    }
}

TEST_F(DownloadTest, StopEndsADownloadWithoutAFile) {
    const TestHttpServer::Delivery deliveries[] = {TestHttpServer::Delivery::Slow, TestHttpServer::Delivery::Endless};
    for (TestHttpServer::Delivery delivery : deliveries) {
        const std::string path = delivery == TestHttpServer::Delivery::Slow ? "/slow.bin" : "/endless.bin";
        m_server.Serve(path, {200, std::string(400000, 's'), delivery});
        m_window.m_stopAfterFirstReport = m_job->stopEvent;
        m_window.m_stopReports = 0;
        DWORD start = GetTickCount();
        Run(path);
        EXPECT_TRUE(Failed()) << path;
        EXPECT_EQ(m_window.m_stopReports, 1) << path;
        EXPECT_EQ(m_window.m_otherSerials, 0) << "the stop report names its download too";
        EXPECT_LT(GetTickCount() - start, 8000u) << path << ": the whole slow transfer takes about 16 s";
        EXPECT_EQ(WaitForSingleObject(m_job->stopEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT))
            << path << ": the worker consumes the stop";
    }
}

// A slow line reports each piece as it arrives, so the dialog never takes it for a
// stalled one while bytes still come.
TEST_F(DownloadTest, SlowAnswerReportsAsItArrives) {
    m_server.Serve("/slow.bin", {200, std::string(20 * 1024, 's'), TestHttpServer::Delivery::Slow});
    Run("/slow.bin");
    EXPECT_TRUE(m_job->complete);
    EXPECT_GE(m_window.m_progressReports, 20) << "20 KB arrive in 40 pieces";
}
