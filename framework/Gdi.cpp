/*
 * Wraps GDI handles in objects that delete them. The create calls pass their new handle to Own,
 * which stores it or, when the object is already occupied, deletes the newcomer and reports FALSE;
 * Attach takes a handle made elsewhere and Detach lets one go. An object must therefore be emptied
 * with DeleteObject or Detach before it can be filled again. Wrappers from FromHandle come from a
 * per-thread map that DeleteTempMap clears.
 */
#include "Gdi.h"

#include "Dc.h"
#include "Module.h"
#include "ThreadState.h"

#include <cstring>

// Deletes whatever is still held, so a wrapper set by AttachTemporary needs DetachTemporary first,
// or it would destroy a handle it does not own.
CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (m_hObject || !object) return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach runs first, so the object is empty whatever GDI answers. A handle still selected into
    // a device context must be selected out beforehand.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, void* buffer) const {
    return m_hObject ? ::GetObjectA(m_hObject, size, buffer) : 0;
}

BOOL CGdiObject::CreateStockObject(int index) {
    // Deleting a stock object does nothing, so this object may hold one like any other.
    return Own(::GetStockObject(index));
}

BOOL CGdiObject::Own(HGDIOBJ created) {
    if (!created) return FALSE;
    if (m_hObject) {  // a second Create on one object would otherwise leak
        ::DeleteObject(created);
        return FALSE;
    }
    m_hObject = created;
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) { return object ? AfxThreadTempMaps().objects.Get(object) : nullptr; }

void CGdiObject::DeleteTempMap() { AfxThreadTempMaps().objects.Clear(); }

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    return Own(::CreatePen(style, width, color));
}

BOOL CBrush::CreateSolidBrush(COLORREF color) { return Own(::CreateSolidBrush(color)); }

BOOL CBrush::CreateSysColorBrush(int index) { return Own(::GetSysColorBrush(index)); }

BOOL CBrush::CreatePatternBrush(CGdiObject* bitmap) {
    return bitmap ? Own(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* font) {
    return font ? Own(::CreateFontIndirectA(font)) : FALSE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                       BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
    return Own(::CreateFontA(height, width, escapement, orientation, weight, italic, underline,
                                strikeOut, charSet, outPrecision, clipPrecision, quality,
                                pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc) {
    LOGFONTA font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    if (faceName) lstrcpynA(font.lfFaceName, faceName, LF_FACESIZE);
    HDC screen = dc ? nullptr : ::GetDC(nullptr);
    HDC target = dc ? dc->m_hDC : screen;
    // Tenths of a point to logical units: points are 1/72 inch.
    POINT height = {0, MulDiv(GetDeviceCaps(target, LOGPIXELSY), pointSize, 720)};
    // For pointSize 120 at 96 dots per inch the height is 96 * 120 / 720 = 16 device units.
    // Converting the origin too and subtracting it cancels any window or viewport offset, leaving
    // only the scale.
    POINT origin = {0, 0};
    DPtoLP(target, &height, 1);
    DPtoLP(target, &origin, 1);
    // A negative height asks for character height without internal leading; abs covers mapping
    // modes whose y axis points up.
    font.lfHeight = -abs(height.y - origin.y);
    if (screen) ::ReleaseDC(nullptr, screen);
    return CreateFontIndirect(&font);
}

BOOL CBitmap::LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEA(id)); }

BOOL CBitmap::LoadBitmap(LPCSTR name) { return Own(::LoadBitmapA(AfxGetResourceHandle(), name)); }

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Own(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return dc ? Own(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

CSize CBitmap::GetBitmapDimension() const {
    // The zeroed structure makes the result 0 by 0 when no bitmap is held.
    BITMAP info = {};
    GetBitmap(&info);
    return CSize(info.bmWidth, info.bmHeight);
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Own(::CreateRectRgn(x1, y1, x2, y2)); }

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) { return rect ? Own(::CreateRectRgnIndirect(rect)) : FALSE; }

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Own(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
    return Own(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT rect) {
    return rect ? Own(::CreateEllipticRgnIndirect(rect)) : FALSE;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    // The receiver must already hold a region, even an empty one, because GDI overwrites it
    // instead of creating one; b may be null for RGN_COPY.
    if (!m_hObject || !a) return ERROR;
    return ::CombineRgn(*this, *a, b ? static_cast<HRGN>(*b) : nullptr, mode);
}

BOOL CRgn::PtInRegion(int x, int y) const { return m_hObject && ::PtInRegion(*this, x, y); }

int CRgn::GetRgnBox(LPRECT rect) const { return m_hObject ? ::GetRgnBox(*this, rect) : ERROR; }
