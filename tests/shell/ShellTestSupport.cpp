/*
 * Records what the dialogs and switches ask of the application and the filter library, and drives
 * windows by sending or pumping messages. Message boxes take their replies from a queue filled
 * beforehand, and filter calls fail where a plan was laid. Both records live in function-local
 * statics that outlast a single test, so Reset and ResetFilter must run before each test that
 * counts on them being empty.
 */
#include "ShellTestSupport.h"

#include "engine/FilterLink.h"

#include "../support/WholeFile.h"


int CShellTestApp::DoMessageBox(LPCSTR text, UINT, UINT) {
    boxes.push_back(text ? text : "");
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void CShellTestApp::WinHelp(DWORD data, UINT command) { helps.push_back(Help{data, command}); }

void CShellTestApp::Reset() {
    boxes.clear();
    answers.clear();
    helps.clear();
}

CShellTestApp& TestApp() {
    static CShellTestApp app;
    return app;
}

void PumpQueued() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (AfxPreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Sent rather than posted, so the parent's handler has finished when this returns. An id without a
// control still arrives as a command, with a null window handle.
void Click(CWnd& parent, UINT id) {
    HWND button = ::GetDlgItem(parent.m_hWnd, static_cast<int>(id));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void LoadTestSkin(CSkinData& skin, const CTestFolder& folder, const std::string& versionFileText) {
    const std::string shipped = BuildFolder() + "Skins\\default\\";
    const std::string face = folder.File("FaceDatas.inf");
    CopyFileA((shipped + "FaceDatas.inf").c_str(), face.c_str(), FALSE);
    const std::string version = folder.File("fileversion.ini");
    // Empty text leaves an existing version file alone and only creates a missing one.
    if (!versionFileText.empty() || !folder.Exists("fileversion.ini")) WriteFileText(version, versionFileText);
    // Load comes last because it reads from the paths set here.
    skin.SetSkinFolder(shipped.c_str());
    skin.SetFaceFilePath(face.c_str());
    skin.SetButtonFilePath((shipped + "ButsData.inf").c_str());
    skin.SetVersionFilePath(version.c_str());
    skin.Load();
}

std::vector<FilterCall>& FilterCalls() {
    static std::vector<FilterCall> calls;
    return calls;
}

namespace {

struct PlannedFailure {
    DWORD code;
    int callsLeft;
};

std::vector<PlannedFailure>& PlannedFailures() {
    static std::vector<PlannedFailure> failures;
    return failures;
}

}  // namespace

void FailFilterCall(DWORD code, int nth) { PlannedFailures().push_back(PlannedFailure{code, nth}); }

void ResetFilter() {
    FilterCalls().clear();
    PlannedFailures().clear();
}

int WINAPI TestQyIoControl(DWORD code, void* block) {
    const QyIoBlock& io = *static_cast<const QyIoBlock*>(block);
    // Recorded before the plans are looked at, so a call that fails is counted too.
    FilterCalls().push_back(FilterCall{code, io.byte0, io.arg1});
    int result = 0;
    auto& failures = PlannedFailures();
    for (auto failure = failures.begin(); failure != failures.end();) {
        // Only calls with the planned code count down. With nth 2 the first such call goes from 2
        // to 1 and answers 0; the second reaches 0, answers -1 and uses up the plan.
        if (failure->code == code && --failure->callsLeft == 0) {
            result = -1;
            failure = failures.erase(failure);
        } else {
            ++failure;
        }
    }
    return result;
}
