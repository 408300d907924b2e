// How long a program waits for its question: from a session slot filled the filter
// side's way to its query window showing in the screen's corner, 50 times, with the
// real session monitor, program filter view and query window over the stand-in filter
// library. The reference is the monitor's share, from the fill to the view taking the
// slot: its 500 ms poll is the floor of the whole. Prints one line per measure.
#include "BenchStats.h"
#include "engine/AclFile.h"
#include "engine/PacketMonitor.h"
#include "engine/Utility.h"
#include "resources/TessarineRes.h"
#include "skin/SkinData.h"
#include "standins/FilterSide.h"
#include "views/AclAppSub.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 50;
constexpr double kMedianGoalMs = 300;
constexpr double kMaximumGoalMs = 600;
constexpr DWORD kDeadlineMs = 10000;

void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < milliseconds) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
}

BOOL CALLBACK FindShownQuery(HWND window, LPARAM param) {
    RECT rect;
    if (!GetDlgItem(window, IDC_CHECK_REMEMBER) || !IsWindowVisible(window) || !GetWindowRect(window, &rect))
        return TRUE;
    // Shown below the screen at first: visible once its first rise tick brought it up.
    if (rect.top >= GetSystemMetrics(SM_CYSCREEN) || rect.bottom <= rect.top) return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

HWND ShownQuery() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownQuery, reinterpret_cast<LPARAM>(&found));
    return found;
}

void Report(const char* name, double figure, double reference, double goal) {
    std::printf("%-30s %8.1f ms   monitor hand-over %8.1f ms   ratio %5.2f   goal <= %.0f ms   %s\n", name, figure,
                reference, figure / reference, goal, figure <= goal ? "met" : "NOT MET");
}

}  // namespace

int main() {
    HMODULE library = LoadLibraryA("Vantok.dll");
    auto entry = reinterpret_cast<QyIoControlProc>(
        reinterpret_cast<void*>(library ? GetProcAddress(library, "QyIoControl") : nullptr));
    if (!entry) {
        std::printf("the stand-in filter library is missing\n");
        return 3;
    }
    CSkinData skin;
    const CString skinFolder = GetModuleFolder() + "Skins\\default\\";
    skin.SetSkinFolder(skinFolder);
    skin.SetFaceFilePath(skinFolder + "FaceDatas.inf");
    skin.SetButtonFilePath(skinFolder + "ButsData.inf");
    skin.Load();
    skin.SetFaceFilePath("");
    SetSkinStore(&skin);

    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const CString folder = CString(temp) + "QueryBench\\";
    CreateDirectoryA(folder, nullptr);
    DeleteFileA(folder + "QYACL.cfg");
    CAclFile rules;
    rules.SetQyIoControl(entry);
    if (rules.LoadFrom(folder) != ACL_OK || !StartMonitor(entry)) {
        std::printf("the rule store or the session monitor could not start\n");
        return 3;
    }
    standin::SessionMemory memory;
    if (!memory.Open()) return 3;

    CWnd host;
    host.CreateEx(0, nullptr, "query benchmark", WS_POPUP | WS_VISIBLE, 0, 0, 520, 360, nullptr, nullptr);
    CAclAppSub view(&host, &rules);
    if (!view.Create(&host)) return 3;
    SetMonitorTargets({view.m_hWnd, nullptr, nullptr});

    std::vector<double> shown, handOver;
    for (int run = 0; run < kRuns; ++run) {
        standin::SessionRequest request;
        request.appPath = "C:\\Bench\\Program " + std::to_string(run) + ".exe";
        request.remoteAddress = 0x0A000001;
        request.localPort = 1030;
        request.remotePort = 80;
        const double start = Now();
        const int index = memory.FillSlot(request);
        if (index < 0) return 3;
        volatile standin::SessionSlot* slot = memory.Slot(index);
        double taken = 0;
        HWND window = nullptr;
        while (!window && Now() - start < kDeadlineMs) {
            PumpFor(1);
            if (!taken && slot->state == standin::kStateAppQueryTaken) taken = Now();
            window = ShownQuery();
        }
        if (!window) {
            std::printf("no query window within %lu ms\n", kDeadlineMs);
            return 1;
        }
        shown.push_back(Now() - start);
        handOver.push_back((taken ? taken : Now()) - start);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_PASS, BN_CLICKED), 0);
        // The answer comes when the window has sunk, which this thread's timers do.
        const DWORD begin = GetTickCount();
        while (slot->state != standin::kStateOpen && GetTickCount() - begin < kDeadlineMs) PumpFor(5);
        slot->inUse = 0;
        // Fills fall on every point of the monitor's cycle.
        PumpFor(static_cast<DWORD>((run * 97) % 500));
    }
    StopMonitor();
    Report("query window shown, median", Median(shown), Median(handOver), kMedianGoalMs);
    Report("query window shown, maximum", *std::max_element(shown.begin(), shown.end()),
           *std::max_element(handOver.begin(), handOver.end()), kMaximumGoalMs);
    return 0;
}
