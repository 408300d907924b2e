/*
 * Runs a one-at-a-time start-up window that owns itself and goes down by a single path. Open
 * creates the object and its window, and creation calls OnCreate, which centres the window and
 * starts the timer. The timer and CheckInput both end in Close, whose DestroyWindow leads to
 * PostNcDestroy and the deletion of the object. The destructor clears the shared g_splash pointer,
 * after which presses pass through and Open may run again.
 */
#include "SplashWnd.h"

#include "../engine/Utility.h"
#include "../framework/Dc.h"
#include "SkinData.h"

#include <new>

namespace {

CSplashWnd* g_splash = nullptr;
// False until SetEnabled runs, so an Open before that shows nothing.
bool g_splashAllowed = false;

bool IsPress(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CSplashWnd::SetEnabled(bool allowed) { g_splashAllowed = allowed; }

CSplashWnd* CSplashWnd::Current() { return g_splash; }

void CSplashWnd::Open(CWnd* parent) {
    if (!g_splashAllowed || g_splash) return;
    CSkinData* skin = GetSkinStore();
    CSplashWnd* splash = new (std::nothrow) CSplashWnd(skin ? &skin->Welcome : nullptr);
    if (!splash) return;
    // Set before the window exists, so that the destructor clears it when a failed creation has
    // already deleted the object. The test below then compares pointers without touching the
    // object.
    g_splash = splash;
    if (splash->CreateFromSkin(parent)) {
        splash->UpdateWindow();
    } else if (g_splash == splash) {
        // A window that got as far as WM_NCDESTROY has deleted its object already.
        delete splash;
    }
}

bool CSplashWnd::CheckInput(const MSG* msg) {
    if (!g_splash || !msg || !IsPress(msg->message)) return false;
    g_splash->Close();
    return true;
}

CSplashWnd::CSplashWnd(const CMyFileBitmap* picture) : m_picture(picture) {}

CSplashWnd::~CSplashWnd() {
    Trace("~CSplashWnd()--Start", "SplashWnd");
    if (g_splash == this) g_splash = nullptr;
    Trace("~CSplashWnd()--End", "SplashWnd");
}

BOOL CSplashWnd::CreateFromSkin(CWnd* parent) {
    // Without a picture the window is 0 by 0 but still runs its timer.
    int width = m_picture ? m_picture->Width : 0;
    int height = m_picture ? m_picture->Height : 0;
    LPCSTR windowClass = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(0, windowClass, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, width, height, parent ? parent->m_hWnd : nullptr,
                    nullptr);
}

void CSplashWnd::Close() {
    // Kept in a local because the members are gone once DestroyWindow returns.
    const CMyFileBitmap* picture = m_picture;
    DestroyWindow();  // deletes this object
    // The splash is the only window that shows the Welcome picture, once a run.
    if (picture) picture->DropDecodedCopy();
    // The splash may have covered the main window: repaint it now, not at the next idle.
    if (CWnd* main = AfxGetMainWnd()) main->UpdateWindow();
}

int CSplashWnd::OnCreate(LPCREATESTRUCTA cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CenterWindow();
    SetTimer(CloseTimerId, CloseAfterMs);
    return 0;
}

void CSplashWnd::OnPaint() {
    CPaintDC dc(this);
    if (m_picture) m_picture->Draw(RECT{0, 0, m_picture->Width, m_picture->Height}, &dc, SRCCOPY, 0, 0);
}

void CSplashWnd::OnTimer(UINT_PTR id) {
    if (id == CloseTimerId) Close();
}

void CSplashWnd::PostNcDestroy() { delete this; }
