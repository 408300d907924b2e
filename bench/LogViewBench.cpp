// Opening a full log in the log view: a 5 MB application log of about 7,670 records of
// 50 programs is read and shown as rows, against reading the same file with the log
// file alone. Prints one line: name, figure, reference, ratio, goal.
#include "BenchStats.h"
#include "views/LogSub.h"
#include "framework/Framework.h"

#include "engine/Utility.h"
#include "tests/views/DefaultSkin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kPrograms = 50;
const DWORD kLimitMegabytes = 5;
const int kRuns = 5;
const double kGoalMs = 1000.0;

// A folder of 50 real program files (copies of this one), so that every program has a
// file, an icon and version information to read.
std::vector<std::string> MakePrograms(const std::string& folder) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    CreateDirectoryA(folder.c_str(), nullptr);
    std::vector<std::string> paths;
    for (int i = 0; i < kPrograms; ++i) {
        paths.push_back(folder + "\\program" + std::to_string(i) + ".exe");
        CopyFileA(self, paths.back().c_str(), FALSE);
    }
    return paths;
}

// As many records as the log takes before it starts again behind its header.
int WriteFullLog(const std::string& path, const std::vector<std::string>& programs) {
    DeleteFileA(path.c_str());
    CLogFile file;
    file.SetFilePath(path.c_str());
    const int full = static_cast<int>((kLimitMegabytes * 1048576 + 536 - sizeof(LogFileHeader)) / kLogRecordSize) + 1;
    int count = 0;
    for (; count < full; ++count) {
        LogRecord record{};
        record.status = 6;
        record.direction = static_cast<BYTE>(count % 5);
        record.protocol = static_cast<BYTE>(1 + count % 2);
        record.result = static_cast<BYTE>(count % 3 == 0 ? 1 : 10);
        record.flags = 0x80;
        record.kind = 1;
        record.remoteAddress = 0x0A000000u + static_cast<DWORD>(count);
        record.localPort = static_cast<WORD>(1024 + count % 5000);
        record.remotePort = 80;
        record.endTime = 1700000000 + count;
        record.bytesSent = static_cast<DWORD>(count) * 3;
        record.bytesReceived = static_cast<DWORD>(count) * 7;
        strcpy(record.appPath, programs[count % kPrograms].c_str());
        if (count % 4 == 0) strcpy(record.siteName, "www.example.com");
        if (file.Append(&record, kLimitMegabytes) != 0) break;
    }
    return count;
}

}  // namespace

int main() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "log_view_bench";
    const std::vector<std::string> programs = MakePrograms(folder);
    const std::string logPath = folder + "\\QyAppLog.dat";
    const int written = WriteFullLog(logPath, programs);

    CSkinData& skin = DefaultSkin();

    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr);

    std::vector<double> view, reference;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        double start = Now();
        {
            CLogFile file;
            file.SetFilePath(logPath.c_str());
            int count = 0;
            file.ReadAll(count);
        }
        reference.push_back(Now() - start);

        ViewContext context;
        context.skin = &skin;
        context.logFilePath = logPath.c_str();
        CLogSub logView(context);
        start = Now();
        logView.Create(&host);
        logView.ShowWindow(SW_SHOW);
        logView.UpdateWindow();
        view.push_back(Now() - start);
        rows = logView.GetGrid().GetRowCount() - 1;
        logView.DestroyWindow();
    }
    const double figure = Median(view);
    const double base = Median(reference);
    // The goal is the figure itself; the ratio says how much the rows cost over the read.
    std::printf("%-28s %9.2f ms   %s %9.2f ms   ratio %5.2f   goal <= %.0f ms   %s   (%d records, %d rows, %d programs)\n",
                "log_view_open_full_log", figure, "ReadAll", base, base > 0 ? figure / base : 0.0, kGoalMs,
                figure <= kGoalMs ? "met" : "NOT MET", written, rows, kPrograms);
    return 0;
}
