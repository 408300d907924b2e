// Runs Tessarine.exe from a test's own program folder and watches its windows:
// the message boxes it shows (read and dismissed) and its hidden main window.
#pragma once

#include "../../framework/Platform.h"

#include <string>
#include <vector>

class ProgramRunner {
public:
    ~ProgramRunner();

    // folder: the program's current folder (empty: the test's own).
    bool Start(const std::string& program, const std::string& arguments, const std::string& folder = "");
    // Reads and dismisses every message box until the program ends or the deadline passes.
    // Returns true when the program ended.
    bool WaitForExit(DWORD timeoutMs);
    // Waits for the end without touching any window; true when the program ended.
    bool WaitForEndLeavingBoxes(DWORD timeoutMs);
    // Dismisses boxes until the hidden main window exists and start-up is over; null
    // after the deadline.
    HWND WaitForMainWindow(DWORD timeoutMs);
    // The next message box, left open for the test; null after the deadline or when the
    // program ended first. A later wait reads and dismisses it.
    HWND WaitForOpenBox(DWORD timeoutMs);
    // Dismisses boxes until this many were seen; false after the deadline.
    bool WaitForBoxes(size_t count, DWORD timeoutMs);
    // True while the program shows a top-level window other than a dialog (the splash).
    bool ShowsPopupWindow() const { return PopupWindow() != nullptr; }
    // That window, or null.
    HWND PopupWindow() const;
    // Holds the program's UI thread, its first thread, so that none of its windows
    // changes; Resume lets it go on.
    bool Suspend();
    void Resume();
    // The program's open pop-up menu, or null.
    HWND OpenMenu() const;
    DWORD ProcessId() const { return m_process.dwProcessId; }
    void Kill();

    const std::vector<std::string>& Boxes() const { return m_boxes; }
    DWORD ExitCode() const;

private:
    void DismissBoxes();
    bool Seen(HWND box) const;

    PROCESS_INFORMATION m_process{};
    std::vector<std::string> m_boxes;
    std::vector<HWND> m_seen;
};
