// Window equipment for the skin tests: message pumping with deadlines, a plain window
// that records what reaches it, and solid-colour sheets in memory.
#pragma once

#include "framework/Dc.h"
#include "framework/Gdi.h"
#include "framework/Wnd.h"

#include <functional>
#include <string>
#include <vector>

// Dispatches the thread's messages until done() holds or timeoutMs pass; each message
// is first offered to filter, which may consume it. Returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs,
               const std::function<bool(const MSG&)>& filter = nullptr);
// Dispatches what is queued now.
void PumpPending();

// A dialog control's text, whether its own style shows it, and its rectangle in the
// dialog's client area; dialogs of other processes too.
std::string DialogItemText(HWND dialog, int id);
bool IsDialogItemShown(HWND dialog, int id);
CRect DialogItemRect(HWND dialog, int id);

// A visible top-level window that lives as long as the test program, shown without
// taking the activation from other programs. Test windows are its children: under Wine
// without a window manager, hiding or destroying a visible top-level window waits two
// seconds for the manager's answer.
CWnd* TestHost();

// A top-level or child window of its own class that records the messages it gets and
// never starts the system's move loop for a caption press.
class CRecordingWindow {
public:
    explicit CRecordingWindow(HWND parent = nullptr, DWORD style = WS_POPUP);
    ~CRecordingWindow();
    CRecordingWindow(const CRecordingWindow&) = delete;
    CRecordingWindow& operator=(const CRecordingWindow&) = delete;

    HWND Handle() const { return m_hwnd; }
    int Count(UINT message) const;
    const MSG* Last(UINT message) const;
    void Clear() { m_messages.clear(); }

    // Intercepts caption presses of another window (for windows that drag themselves).
    static void RecordCaptionPressesOf(HWND window, std::vector<MSG>* into);

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd = nullptr;
    std::vector<MSG> m_messages;
};

// While it lives, the calling thread's windows of one class cannot be made: their
// creation fails as it does when the system is out of resources. For the windows that
// must go on sensibly when another window cannot open.
class CRefusedWindowClass {
public:
    explicit CRefusedWindowClass(const char* className);
    ~CRefusedWindowClass();
    CRefusedWindowClass(const CRefusedWindowClass&) = delete;
    CRefusedWindowClass& operator=(const CRefusedWindowClass&) = delete;

    int Refused() const { return m_refused; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    std::string m_className;
    HHOOK m_hook = nullptr;
    int m_refused = 0;
};

// A memory context with a bitmap of its own, compatible with the screen.
class CMemoryCanvas {
public:
    CMemoryCanvas(int width, int height, COLORREF fill);
    ~CMemoryCanvas();
    CMemoryCanvas(const CMemoryCanvas&) = delete;
    CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;
    CDC& Dc() { return m_dc; }
    CBitmap& Bitmap() { return m_bitmap; }
    COLORREF Pixel(int x, int y) const { return m_dc.GetPixel(x, y); }
    void Fill(int x, int y, int width, int height, COLORREF color) { m_dc.FillSolidRect(x, y, width, height, color); }
    // Takes the bitmap out of the context, so that it can be selected elsewhere.
    void ReleaseBitmap();

private:
    CBitmap m_bitmap;
    CDC m_dc;
    HGDIOBJ m_previous = nullptr;
};
