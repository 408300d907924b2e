// The framework's message loop against the raw loop of a dialog program, over the work of
// one session-monitor pass: 1,024 messages posted to a view dialog inside the frame of a
// top-level dialog, as the net-state view sits in the main window. The framework's loop
// takes each message, offers it to the window objects of the view's chain and lets the
// view's dialog have it; the raw loop takes it and lets the same dialog have it. Both
// run in turn in one run; the figures are medians.
#include "BenchStats.h"
#include "../engine/WindowMessages.h"
#include "../framework/Framework.h"

#include <vector>

namespace {

const int kMessages = 1024;
const int kRounds = 41;
const double kGoal = 1.1;
const UINT kMainTemplate = 1;
const UINT kViewTemplate = 2;
const UINT kFrameId = 1032;

class CountingView : public CDialog {
public:
    CountingView() : CDialog(kViewTemplate) {}
    int seen = 0;

protected:
    bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        if (message != WM_SESSION_UPDATE) return false;
        ++seen;
        result = 0;
        return true;
    }
};

int g_rawSeen = 0;

INT_PTR CALLBACK RawDialog(HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_SESSION_UPDATE) {
        ++g_rawSeen;
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

// One pass of the session monitor, then the end of the loop once the queue has run dry.
void PostPass(HWND view) {
    for (int i = 0; i < kMessages; ++i) PostMessageA(view, WM_SESSION_UPDATE, 0, i);
    PostQuitMessage(0);
}

double FrameworkPass(HWND view) {
    CWinThread loop;
    PostPass(view);
    const double start = Now();
    loop.Run();
    return Now() - start;
}

double RawPass(HWND view) {
    PostPass(view);
    const double start = Now();
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageA(view, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return Now() - start;
}

}  // namespace

int main() {
    CDialog main(kMainTemplate);
    CStatic frame;
    CountingView view;
    if (!main.Create(kMainTemplate) || !frame.SubclassDlgItem(kFrameId, &main) ||
        !view.Create(kViewTemplate, &frame)) {
        std::fprintf(stderr, "message_loop: the framework's windows cannot be made\n");
        return 1;
    }
    HWND rawMain = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kMainTemplate), nullptr, RawDialog, 0);
    HWND rawView = rawMain ? CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kViewTemplate),
                                                GetDlgItem(rawMain, kFrameId), RawDialog, 0)
                           : nullptr;
    if (!rawView) {
        std::fprintf(stderr, "message_loop: the raw windows cannot be made\n");
        return 1;
    }
    std::vector<double> framework, raw;
    for (int round = 0; round < kRounds; ++round) {
        framework.push_back(FrameworkPass(view.m_hWnd));
        raw.push_back(RawPass(rawView));
    }
    if (view.seen != kRounds * kMessages || g_rawSeen != kRounds * kMessages) {
        std::fprintf(stderr, "message_loop: %d and %d of %d messages arrived\n", view.seen, g_rawSeen,
                     kRounds * kMessages);
        return 1;
    }
    ReportRatio("message loop, 1024 posted", Median(framework), "GetMessage, IsDialogMessage", Median(raw), kGoal);
    DestroyWindow(rawMain);
    view.DestroyWindow();
    main.DestroyWindow();
    return 0;
}
