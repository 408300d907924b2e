// Equipment of the main window's dialog tests: an application object that answers the
// message boxes and records help requests, modal runs with a step inside the loop, the
// shipped skin read from a copy that the test may write, and a stand-in filter library
// entry point.
#pragma once

#include "framework/Framework.h"
#include "skin/SkinData.h"

#include "../support/TestFolder.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CShellTestApp : public CWinApp {
public:
    struct Help {
        DWORD data;
        UINT command;
    };
    std::vector<std::string> boxes;
    // Answers for the next boxes; IDOK once they run out.
    std::deque<int> answers;
    std::vector<Help> helps;

    int DoMessageBox(LPCSTR text, UINT type, UINT helpId) override;
    void WinHelp(DWORD data, UINT command) override;
    void Reset();
};
CShellTestApp& TestApp();

const UINT WM_TEST_STEP = WM_USER + 100;

// A dialog whose first queued message runs the test's step inside its modal loop; the
// step ends the dialog.
template <class Dialog>
class CScripted : public Dialog {
public:
    template <class... Args>
    explicit CScripted(std::function<void(CScripted&)> step, Args&&... args)
        : Dialog(std::forward<Args>(args)...), m_step(std::move(step)) {}

    BOOL OnInitDialog() override {
        const BOOL result = Dialog::OnInitDialog();
        this->PostMessage(WM_TEST_STEP);
        return result;
    }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message != WM_TEST_STEP) return Dialog::OnMessage(message, wParam, lParam, result);
        m_step(*this);
        return true;
    }

private:
    std::function<void(CScripted&)> m_step;
};

// Dispatches what is queued now, through the framework's dialog keys.
void PumpQueued();

// A button's click as its parent gets it.
void Click(CWnd& parent, UINT id);

// The shipped skin, its face file copied into folder so that the writers may change it,
// and the version file given (created when missing).
void LoadTestSkin(CSkinData& skin, const CTestFolder& folder, const std::string& versionFileText = "");

// Stand-in QyIoControl: records each call and answers 0, except for the calls that
// FailFilterCall names.
struct FilterCall {
    DWORD code;
    BYTE byte0;
    DWORD arg1;
};
std::vector<FilterCall>& FilterCalls();
// The nth call with code from now on (1 the next one) fails.
void FailFilterCall(DWORD code, int nth);
void ResetFilter();
int WINAPI TestQyIoControl(DWORD code, void* block);
