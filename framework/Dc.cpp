/*
 * Draws by passing calls on to GDI with the held device context handle, and keeps track of who
 * must give that handle back. Attach marks a handle as owned, and the destructor deletes it
 * through DeleteDC; a temporary's handle is merely dropped. The paint, client and window DCs get
 * theirs in the constructor and must detach it in their own destructors, before the base
 * destructor could delete it. Typed selections return the previous object, which callers select
 * back before deleting their own.
 */
#include "Dc.h"

#include "ThreadState.h"
#include "Wnd.h"

#include <cstring>

namespace {

// The unchecked cast relies on GDI replacing an object with one of the same kind: selecting a pen
// gives back a pen. A null object changes nothing and returns null.
template <class Object>
Object* SelectTyped(HDC dc, const CGdiObject* object) {
    if (!object) return nullptr;
    return static_cast<Object*>(CGdiObject::FromHandle(::SelectObject(dc, object->m_hObject)));
}

}  // namespace

CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC dc) {
    // Refusing a second handle keeps the first from being lost; the caller still has the refused
    // one.
    if (m_hDC || !dc) return FALSE;
    m_hDC = dc;
    m_owned = true;
    return TRUE;
}

HDC CDC::Detach() {
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_owned = false;
    return dc;
}

// A new memory DC starts with a one-pixel monochrome bitmap, so select a real bitmap before
// drawing into it.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
    HDC created = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!created) return FALSE;
    // Attach fails when this object already holds a DC; the new one would then have no owner, so
    // it is deleted here.
    if (!Attach(created)) {
        ::DeleteDC(created);
        return FALSE;
    }
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // Read before Detach, which resets the flag.
    const bool owned = m_owned;
    HDC dc = Detach();
    return owned ? ::DeleteDC(dc) : TRUE;
}

// The result belongs to this thread's temporary map, so do not delete it or keep it past
// DeleteTempMap.
CDC* CDC::FromHandle(HDC dc) { return dc ? AfxThreadTempMaps().dcs.Get(dc) : nullptr; }

void CDC::DeleteTempMap() { AfxThreadTempMaps().dcs.Clear(); }

CPen* CDC::SelectObject(CPen* pen) { return SelectTyped<CPen>(m_hDC, pen); }
CBrush* CDC::SelectObject(CBrush* brush) { return SelectTyped<CBrush>(m_hDC, brush); }
CFont* CDC::SelectObject(CFont* font) { return SelectTyped<CFont>(m_hDC, font); }
CBitmap* CDC::SelectObject(CBitmap* bitmap) { return SelectTyped<CBitmap>(m_hDC, bitmap); }
CGdiObject* CDC::SelectObject(CGdiObject* object) { return SelectTyped<CGdiObject>(m_hDC, object); }

// A region becomes the clipping area, so the result is the kind of region, not an earlier object.
// GDI works on a copy, and the region may be deleted afterwards.
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return object ? ::SelectObject(m_hDC, object) : nullptr; }

// Stock objects need no deletion. Selecting one is a way to free the DC's current object so that
// it can be deleted.
CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

// A null region removes the clipping.
int CDC::SelectClipRgn(CRgn* region) {
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(*region) : nullptr);
}

// A null source suits only raster operations that read no source, such as BLACKNESS or PATCOPY.
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSource, ySource, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int widthSource, int heightSource, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, xSource, ySource,
                        widthSource, heightSource, rop);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    return ::PatBlt(m_hDC, x, y, width, height, rop);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    // An opaque empty text paints the rectangle without making a brush; the DC's own
    // background colour is put back afterwards.
    const COLORREF previous = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    // The right and bottom edges lie outside the fill: (10, 20) with size 30 by 5 becomes 10, 20,
    // 40, 25 and covers x 10 to 39.
    const CRect rect(x, y, x + width, y + height);
    FillSolidRect(&rect, color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (brush) ::FillRect(m_hDC, rect, *brush);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (brush) ::FrameRect(m_hDC, rect, *brush);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
               bottomRight);
}

// For a 10 by 6 box at 0, 0, the first colour covers x 0 to 8 on top and y 0 to 4 on the left. The
// second takes column 9 and row 5 in full, so it owns the top right and bottom left corners.
void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, width - 1, 1, topLeft);
    FillSolidRect(x, y, 1, height - 1, topLeft);
    FillSolidRect(x + width - 1, y, 1, height, bottomRight);
    FillSolidRect(x, y + height - 1, width, 1, bottomRight);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
    return region && brush && ::FillRgn(m_hDC, *region, *brush);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }

BOOL CDC::Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }

// x3 and y3 are the full width and height of the corner ellipse, not its radii.
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT rect, POINT corner) {
    return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
}

BOOL CDC::Ellipse(LPCRECT rect) { return ::Ellipse(m_hDC, rect->left, rect->top, rect->right, rect->bottom); }

CPoint CDC::MoveTo(int x, int y) {
    // Preset so that a failed call returns 0, 0 rather than undefined values; the origin functions
    // below do the same.
    POINT previous = {0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

// The end point itself is not drawn, but it becomes the current position.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }

// Returns the text height. With DT_CALCRECT it draws nothing and resizes rect instead; a count of
// -1 means the text ends at its terminator.
int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text, text.GetLength(), rect, format);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    SIZE size = {0, 0};
    // A negative count means text up to its terminator, measured here because the GDI call needs a
    // real length. Null text gives 0 by 0.
    if (text && count < 0) count = static_cast<int>(strlen(text));
    if (text) ::GetTextExtentPoint32A(m_hDC, text, count, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

CPoint CDC::SetWindowOrg(int x, int y) {
    POINT previous = {0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

CPoint CDC::GetWindowOrg() const {
    POINT origin = {0, 0};
    ::GetWindowOrgEx(m_hDC, &origin);
    return CPoint(origin);
}

CPoint CDC::SetViewportOrg(int x, int y) {
    POINT previous = {0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return CPoint(previous);
}

CPoint CDC::GetViewportOrg() const {
    POINT origin = {0, 0};
    ::GetViewportOrgEx(m_hDC, &origin);
    return CPoint(origin);
}

BOOL CDC::GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }

// The window must not be null. Its handle is kept because EndPaint needs the same one; BeginPaint
// also clears the update region, which ends the repeated WM_PAINT.
CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window->GetSafeHwnd()) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    // Leaves the base destructor nothing to delete; EndPaint finds the DC in m_ps.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

// A null window gives the DC of the whole screen.
CClientDC::CClientDC(CWnd* window) : m_hWnd(window ? window->GetSafeHwnd() : nullptr) {
    Attach(::GetDC(m_hWnd));
}

// Detach hands over the handle and clears it in one step, so this DC is released and not deleted.
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

// Covers the title bar and borders too, with 0, 0 at the window's top left corner.
CWindowDC::CWindowDC(CWnd* window) : m_hWnd(window ? window->GetSafeHwnd() : nullptr) {
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
