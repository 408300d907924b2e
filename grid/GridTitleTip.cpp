#include "GridTitleTip.h"

#include "framework/Dc.h"
#include "framework/Exception.h"

namespace {

const char kTitleTipClass[] = "ZTitleTip";

void RegisterTitleTipClass() {
    WNDCLASSA existing = {};
    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    // The class belongs to the whole program, so the second and later tips find it here and skip
    // registration.
    if (::GetClassInfoA(instance, kTitleTipClass, &existing)) return;
    WNDCLASSA wc = {};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_INFOBK + 1);
    wc.lpszClassName = kTitleTipClass;
    if (!::RegisterClassA(&wc)) AfxThrowResourceException();
}

bool ProgramHasFocus() {
    // GetFocus sees only windows of the calling thread, so null also means that another program is
    // active.
    return ::GetFocus() != nullptr;
}

}  // namespace

CGridTitleTip::CGridTitleTip() : m_dwDblClickMsecs(::GetDoubleClickTime()) {
    RegisterTitleTipClass();
}

CGridTitleTip::~CGridTitleTip() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CGridTitleTip::Create(CWnd* parent) {
    if (m_bCreated && GetSafeHwnd()) return TRUE;
    // Remembered even if creation fails, so that Show can try again with the same parent.
    m_pParentWnd = parent;
    m_bCreated = CreateEx(WS_EX_TOOLWINDOW, kTitleTipClass, nullptr, WS_BORDER | WS_POPUP, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent ? parent->GetSafeHwnd() : nullptr,
                          nullptr) != FALSE;
    return m_bCreated;
}

BOOL CGridTitleTip::DestroyWindow() {
    m_bCreated = false;
    return CWnd::DestroyWindow();
}

void CGridTitleTip::Show(CRect rect, LPCSTR text, int xOffset, LPCRECT hover, const LOGFONTA* font,
                         COLORREF textColour, COLORREF backColour) {
    if (!GetSafeHwnd() && !Create(m_pParentWnd)) return;
    if (rect.IsRectEmpty() || IsWindowVisible()) return;

    m_rectHover = hover ? CRect(*hover) : rect;
    // PtInRect leaves out the right and bottom edges; one more pixel each way brings them in.
    m_rectHover.right++;
    m_rectHover.bottom++;
    m_pParentWnd->ClientToScreen(&m_rectHover);
    ScreenToClient(&m_rectHover);

    if (!ProgramHasFocus()) return;

    m_strText = CString(" ") + text + " ";
    // The previous tip's font has to go before a new one is created in the same object. With no
    // font given it stays empty, and both Show and OnPaint fall back to the parent's.
    m_font.DeleteObject();
    if (font) m_font.CreateFontIndirect(font);
    const HFONT chosen = m_font.GetSafeHandle() ? static_cast<HFONT>(m_font.GetSafeHandle())
                                                 : reinterpret_cast<HFONT>(m_pParentWnd->SendMessage(WM_GETFONT));
    int width = 0;
    {
        CClientDC dc(this);
        CSelectObjectGuard select(dc.m_hDC, chosen);
        TEXTMETRICA metrics = {};
        dc.GetTextMetrics(&metrics);
        width = dc.GetTextExtent(m_strText).cx + metrics.tmOverhang;
    }

    m_pParentWnd->ClientToScreen(&rect);
    // xOffset counts on both sides. For a cell from 100 to 180 with offset 5, a text 60 wide ends
    // at 170, within 175, and no tip appears; one 90 wide ends at 200, so the tip spans 105 to
    // 200.
    CRect display(rect.left + xOffset, rect.top, rect.left + xOffset + width + xOffset, rect.bottom);
    if (display.right <= rect.right - xOffset) return;  // the text fits

    m_crText = textColour;
    m_crBack = backColour;
    // Showing without activation leaves the keyboard focus where it was.
    SetWindowPos(&wndTop, display.left, display.top, display.Width(), display.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // With the capture, mouse moves outside the tip still reach OnMouseMove, which is how it
    // notices the pointer leaving.
    SetCapture();
}

void CGridTitleTip::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_crBack != GridColorDefault) dc.FillSolidRect(&client, m_crBack);
    if (m_crText != GridColorDefault) dc.SetTextColor(m_crText);
    dc.SetBkMode(TRANSPARENT);
    const HFONT chosen = m_font.GetSafeHandle() ? static_cast<HFONT>(m_font.GetSafeHandle())
                                                 : reinterpret_cast<HFONT>(m_pParentWnd->SendMessage(WM_GETFONT));
    CSelectObjectGuard select(dc.m_hDC, chosen);
    dc.TextOut(0, 0, m_strText);
}

void CGridTitleTip::Hide() {
    if (!GetSafeHwnd()) return;
    // Only the tip's own capture is released; another window may have taken it since.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ShowWindow(SW_HIDE);
}

CWnd* CGridTitleTip::TargetAt(CPoint screen) const {
    const HWND under = ::WindowFromPoint(screen);
    if (!under) return nullptr;
    return under == m_hWnd ? m_pParentWnd : CWnd::FromHandle(under);
}

void CGridTitleTip::PostMouse(CPoint screen, UINT clientMessage, UINT nonClientMessage, WPARAM keys,
                              UINT clientRelease) {
    CWnd* target = TargetAt(screen);
    if (!target) return;
    const LRESULT hit = target->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTCLIENT) {
        CPoint client = screen;
        target->ScreenToClient(&client);
        target->PostMessage(clientMessage, keys, MAKELPARAM(client.x, client.y));
        if (clientRelease) target->PostMessage(clientRelease, keys & ~MK_LBUTTON, MAKELPARAM(client.x, client.y));
    } else {
        target->PostMessage(nonClientMessage, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    }
}

void CGridTitleTip::ForwardButton(const MSG& msg, CPoint screen) {
    switch (msg.message) {
    case WM_LBUTTONDOWN: {
        const bool doubleClick =
            m_dwLastLButtonDown != 0xFFFFFFFF && msg.time - m_dwLastLButtonDown <= m_dwDblClickMsecs;
        m_dwLastLButtonDown = msg.time;
        PostMouse(screen, doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, msg.wParam);
        break;
    }
    case WM_RBUTTONDOWN:
        // A right press reaches a client area as a left click, posted with its release: the
        // right button's release would end no left press. Elsewhere it stays a right press,
        // as a left one would drag a scroll bar or a window until a left release.
        PostMouse(screen, WM_LBUTTONDOWN, WM_NCRBUTTONDOWN, (msg.wParam & ~MK_RBUTTON) | MK_LBUTTON, WM_LBUTTONUP);
        break;
    case WM_MBUTTONDOWN:
        PostMouse(screen, WM_MBUTTONDOWN, WM_NCMBUTTONDOWN, msg.wParam);
        break;
    // The window under the tip hears of a release as it would without the tip.
    case WM_LBUTTONUP:
        PostMouse(screen, WM_LBUTTONUP, WM_NCLBUTTONUP, msg.wParam);
        break;
    case WM_RBUTTONUP:
        PostMouse(screen, WM_RBUTTONUP, WM_NCRBUTTONUP, msg.wParam);
        break;
    case WM_MBUTTONUP:
        PostMouse(screen, WM_MBUTTONUP, WM_NCMBUTTONUP, msg.wParam);
        break;
    default:
        break;
    }
}

void CGridTitleTip::OnMouseMove(UINT flags, CPoint point) {
    if (m_rectHover.PtInRect(point)) return;
    // Hidden before the move is passed on, so that the search for the window under the pointer
    // sees past the tip.
    Hide();
    CPoint screen = point;
    ClientToScreen(&screen);
    PostMouse(screen, WM_MOUSEMOVE, WM_NCMOUSEMOVE, flags);
}

BOOL CGridTitleTip::PreTranslateMessage(MSG* msg) {
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        Hide();
        if (m_pParentWnd) m_pParentWnd->PostMessage(msg->message, msg->wParam, msg->lParam);
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        CPoint screen(msg->lParam);
        ClientToScreen(&screen);
        if (!TargetAt(screen)) break;
        Hide();
        ForwardButton(*msg, screen);
        return TRUE;
    }
    default:
        if (ProgramHasFocus()) break;
        Hide();
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}
