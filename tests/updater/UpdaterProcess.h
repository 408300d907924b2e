// Runs the real UpDate.exe, or finds the one another program started, and drives its
// windows by handle from the test.
#pragma once

#include "../../framework/Platform.h"

#include <functional>
#include <string>
#include <vector>

class UpdaterProcess {
public:
    UpdaterProcess() = default;
    ~UpdaterProcess();
    UpdaterProcess(const UpdaterProcess&) = delete;
    UpdaterProcess& operator=(const UpdaterProcess&) = delete;

    bool Start(const std::string& exePath);
    // Takes the updater that another program started once its update dialog exists;
    // false when none came by the deadline.
    bool Adopt(DWORD timeoutMs);
    bool WaitForExit(DWORD timeoutMs);
    bool HasExited() const;
    DWORD ProcessId() const { return m_process.dwProcessId; }

    // A message box of the program: its text, and a way to press one of its buttons.
    HWND FindMessageBox() const;
    // The update dialog once it has taken its real size.
    HWND FindShownDialog() const;

    // Runs to the end, answering every message box with answer(text); the texts seen
    // are returned in order. False when the program is still running at the deadline.
    bool RunToEnd(const std::function<int(const std::string&)>& answer, std::vector<std::string>& texts,
                  DWORD timeoutMs);

private:
    std::vector<HWND> TopLevelWindows() const;

    PROCESS_INFORMATION m_process = {};
};

std::string WindowText(HWND window);
void PressButton(HWND dialog, int id);

// Waits, serving nothing, until found() or the deadline.
bool WaitUntil(const std::function<bool()>& found, DWORD timeoutMs);
