/*
 * Draws a button from a strip of equal frames laid side by side: the disabled, hover and pressed
 * states pick the column, the toggle state picks the row. Setting a strip only records the sheet
 * and rectangle; the first draw or background erase cuts the private copy that later paints use.
 * Mouse and focus messages change the hover and focus fields and ask for a repaint, and DrawItem
 * turns those fields into a frame. Hover changes by mouse and loss of focus invalidate the
 * parent's area, because a masked button lets the parent's background show through.
 */
#include "MyBitmapButton.h"

#include "../engine/Utility.h"

namespace {

const int kFocusCueInset = 2;

// A dotted frame inside the button, as the system marks a focused push button, but of
// black and white pixels drawn opaque: drawing it again over itself changes nothing, as
// a transparent button redraws over what it showed before.
void DrawFocusCue(CDC* dc, const RECT& item) {
    static const WORD kChecker[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    CRect cue(item);
    cue.DeflateRect(kFocusCueInset, kFocusCueInset);
    // The inset takes 4 pixels from each dimension, so a button 4 pixels wide or high (4 - 2 * 2 =
    // 0) gets no cue.
    if (cue.IsRectEmpty()) return;
    CBitmap pattern;
    CBrush brush;
    if (!pattern.CreateBitmap(8, 8, 1, 1, kChecker) || !brush.CreatePatternBrush(&pattern)) return;
    // A monochrome pattern brush takes its two colours from the DC, so they are set before
    // FrameRect and put back for the caller.
    const COLORREF text = dc->SetTextColor(RGB(0, 0, 0));
    const COLORREF back = dc->SetBkColor(RGB(255, 255, 255));
    dc->FrameRect(&cue, &brush);
    dc->SetTextColor(text);
    dc->SetBkColor(back);
}

}  // namespace

void CStripCopy::Set(CBitmap* sheet, const RECT& rect) {
    // Release also clears the sheet pointers and the waiting flag, so it must run before the new
    // values are stored.
    Release();
    m_sheet = sheet;
    m_rect = rect;
    m_waiting = true;
}

void CStripCopy::Set(const CMyFileBitmap* sheet, const RECT& rect) {
    Release();
    m_picture = sheet;
    m_rect = rect;
    m_waiting = true;
}

void CStripCopy::Cut(CDC* dc) {
    if (!m_waiting) return;
    // Cleared before any step that can fail: a strip is tried once, and after a failure the button
    // draws nothing until the next Set.
    m_waiting = false;
    if (!m_dc.CreateCompatibleDC(dc)) return;
    // A null skin picture takes the other branch, where the null m_sheet is turned down and no
    // bitmap is made.
    if (m_picture)
        m_picture->CopyRect(dc, m_bitmap, m_rect);
    else
        CMyBitmapButton::CopySheetRect(dc, m_bitmap, m_sheet, m_rect);
    if (m_bitmap.GetSafeHandle()) m_previous = ::SelectObject(m_dc, m_bitmap);
}

void CStripCopy::Release() {
    // GDI does not delete a bitmap that is still selected into a context, so the original one goes
    // back first.
    if (m_previous) ::SelectObject(m_dc, m_previous);
    m_previous = nullptr;
    m_dc.DeleteDC();
    m_bitmap.DeleteObject();
    m_picture = nullptr;
    m_sheet = nullptr;
    m_waiting = false;
}

CMyBitmapButton::~CMyBitmapButton() {
    Trace("~CMyBitmapButton()--Start", "MyBitmapButton");
    m_image.Release();
    m_mask.Release();
    Trace("~CMyBitmapButton()--End", "MyBitmapButton");
}

void CMyBitmapButton::CopySheetRect(CDC* dc, CBitmap& destination, CBitmap* sheet, const RECT& rect) {
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (!sheet || !sheet->GetSafeHandle() || width <= 0 || height <= 0) return;
    CDC sheetDc, copyDc;
    if (!sheetDc.CreateCompatibleDC(dc) || !copyDc.CreateCompatibleDC(dc)) return;
    destination.DeleteObject();
    // Made compatible with dc, not copyDc: a new memory context holds a monochrome bitmap, and the
    // copy would lose its colours.
    if (!destination.CreateCompatibleBitmap(dc, width, height)) return;
    CSelectObjectGuard selectSheet(sheetDc, *sheet);
    CSelectObjectGuard selectCopy(copyDc, destination);
    copyDc.BitBlt(0, 0, width, height, &sheetDc, rect.left, rect.top, SRCCOPY);
}

void CMyBitmapButton::CutStrips() {
    if (!m_image.IsWaiting() && !m_mask.IsWaiting()) return;
    CClientDC dc(this);
    m_image.Cut(&dc);
    m_mask.Cut(&dc);
}

void CMyBitmapButton::Place(CWnd* parent, UINT id, const RECT& rect, const CMyFileBitmap* sheet, const RECT& strip,
                            const CMyFileBitmap* mask) {
    // Subclassing happens only once, so Place can run again to move the button and swap its
    // strips.
    if (!m_hWnd) SubclassDlgItem(id, parent);
    MoveWindow(&rect);
    SetImage(sheet, strip);
    if (mask) SetMask(mask, strip);
}

void PlaceSkinButtons(CWnd* parent, std::initializer_list<SkinButtonPlace> buttons, const CMyFileBitmap* sheet,
                      const CMyFileBitmap* mask) {
    for (const SkinButtonPlace& b : buttons) b.button.Place(parent, b.id, b.rect, sheet, b.strip, b.masked ? mask : nullptr);
}

void CMyBitmapButton::SetImage(const CMyFileBitmap* sheet, const RECT& strip) { m_image.Set(sheet, strip); }

void CMyBitmapButton::SetImage(CBitmap* sheet, const RECT& strip) { m_image.Set(sheet, strip); }

void CMyBitmapButton::SetMask(const CMyFileBitmap* sheet, const RECT& strip) { m_mask.Set(sheet, strip); }

void CMyBitmapButton::SetMask(CBitmap* sheet, const RECT& strip) { m_mask.Set(sheet, strip); }

void CMyBitmapButton::SetDisabled(int disabled) {
    m_disabled = disabled;
    EnableWindow(disabled == 0);
    Invalidate();
}

void CMyBitmapButton::SetState(int state) {
    m_state = state;
    Invalidate();
}

// A press counts only while m_hovering is set: dragging off the button with the left button held
// brings back the normal frame.
CMyBitmapButton::Frame CMyBitmapButton::ChooseFrame(bool pressed) const {
    if (m_disabled) return FrameDisabled;
    if (m_hovering) return pressed ? FramePressed : FrameHover;
    return FrameNormal;
}

void CMyBitmapButton::DrawFrame(CDC* dc, const RECT& item, bool pressed) {
    CutStrips();
    if (!m_image.HasPicture()) return;
    int width = item.right - item.left;
    int height = item.bottom - item.top;
    // The frame size is the button's own size. A 20 x 10 toggle button in state 0 under the mouse
    // copies from (1 * 20, 1 * 10) = (20, 10).
    int sourceX = ChooseFrame(pressed) * width;
    int sourceY = ChooseRow() * height;
    if (m_mask.HasPicture()) {
        // The AND blackens the pixels the image will fill and keeps those where the mask is white;
        // the XOR then adds the image, which must be black there to leave the background
        // unchanged.
        dc->BitBlt(0, 0, width, height, m_mask.Context(), sourceX, sourceY, SRCAND);
        dc->BitBlt(0, 0, width, height, m_image.Context(), sourceX, sourceY, SRCINVERT);
    } else {
        dc->BitBlt(0, 0, width, height, m_image.Context(), sourceX, sourceY, SRCCOPY);
    }
}

void CMyBitmapButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    // A change of focus alone is drawn whole by the repaint that OnSetFocus and
    // OnKillFocus ask for.
    if (drawItem->itemAction == ODA_FOCUS) return;
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    DrawFrame(dc, drawItem->rcItem, (drawItem->itemState & ODS_SELECTED) != 0);
    // Until the user works the window with the keyboard, the system hides the cue.
    if ((drawItem->itemState & (ODS_FOCUS | ODS_NOFOCUSRECT)) == ODS_FOCUS) DrawFocusCue(dc, drawItem->rcItem);
}

void CMyBitmapButton::PreSubclassWindow() {
    // The button type is a value in the low bits, not a flag: OR-ing BS_OWNERDRAW into
    // a check box or radio button gives another type. Replace the type instead.
    DWORD style = (GetStyle() & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
    SendMessage(BM_SETSTYLE, style & 0xFFFF, TRUE);
    CButton::PreSubclassWindow();
}

void CMyBitmapButton::InvalidateInParent() {
    CWnd* parent = GetParent();
    if (!parent) return;
    CRect rect;
    GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    // The parent repaints the background that shows through a transparent button.
    parent->InvalidateRect(&rect, TRUE);
}

void CMyBitmapButton::OnMouseMove(UINT flags, CPoint point) {
    CButton::OnMouseMove(flags, point);
    bool leftDown = (flags & MK_LBUTTON) != 0;
    // A drag that began elsewhere does not light the button up.
    if (leftDown && !m_hovering) return;
    if (::GetCapture() != m_hWnd && GetParent()) {
        m_hovering = 1;
        // With the capture held, moves outside the button still arrive here, which is how leaving
        // it is noticed.
        SetCapture();
        InvalidateInParent();
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) return;
    if (!(m_hovering && m_focused && m_hoverOnFocus)) {
        m_hovering = 0;
        InvalidateInParent();
    }
    // While the left button is down, the capture also serves the system's own press tracking, so
    // it is kept.
    if (!leftDown) ReleaseCapture();
}

void CMyBitmapButton::OnSetFocus(CWnd* oldWindow) {
    CButton::OnSetFocus(oldWindow);
    m_focused = 1;
    if (m_hoverOnFocus) m_hovering = 1;
    Invalidate(FALSE);
}

void CMyBitmapButton::OnKillFocus(CWnd* newWindow) {
    CButton::OnKillFocus(newWindow);
    m_focused = 0;
    m_hovering = 0;
    // The parent paints the background over the focus cue where the button is transparent.
    InvalidateInParent();
}

BOOL CMyBitmapButton::OnEraseBkgnd(CDC*) {
    // Erasing comes before drawing, so the mask must be cut by now for the answer to be right.
    // TRUE leaves the parent's pixels in place for the masked drawing.
    CutStrips();
    return m_mask.HasPicture() ? TRUE : FALSE;
}
