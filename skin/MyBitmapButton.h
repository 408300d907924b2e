// The image button of the skinned windows: push button, check box or radio button
// drawn from a strip of the skin's Buttons sheet (four frames: normal, hover, pressed,
// disabled; a second row for a two-state button), transparently through the same strip
// of the ButtonsMask sheet.
#pragma once

#include "../framework/Controls.h"
#include "../framework/Dc.h"
#include "../framework/Gdi.h"
#include "MyFileBitmap.h"

#include <initializer_list>

// A button's own copy of one strip, selected into a memory context for painting. The
// copy is made when the button first needs it: many windows are made hidden and never
// shown, and cut nothing.
class CStripCopy {
public:
    CStripCopy() = default;
    ~CStripCopy() { Release(); }
    CStripCopy(const CStripCopy&) = delete;
    CStripCopy& operator=(const CStripCopy&) = delete;

    // Drops the copy held and remembers rect of sheet for the next Cut.
    void Set(CBitmap* sheet, const RECT& rect);
    void Set(const CMyFileBitmap* sheet, const RECT& rect);
    // Copies the remembered rect of the sheet into a new bitmap compatible with dc; the
    // context exists afterwards even when the sheet has no picture (it then holds none).
    // Nothing when no strip waits.
    void Cut(CDC* dc);
    bool IsWaiting() const { return m_waiting; }
    void Release();
    bool HasContext() const { return m_dc.GetSafeHdc() != nullptr; }
    bool HasPicture() const { return m_bitmap.GetSafeHandle() != nullptr; }
    CDC* Context() { return &m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_previous = nullptr;
    // The strip waiting to be cut: from a skin picture or from any bitmap.
    const CMyFileBitmap* m_picture = nullptr;
    CBitmap* m_sheet = nullptr;
    RECT m_rect{};
    bool m_waiting = false;
};

class CMyBitmapButton : public CButton {
public:
    enum Frame { FrameNormal = 0, FrameHover = 1, FramePressed = 2, FrameDisabled = 3 };

    CMyBitmapButton() = default;
    ~CMyBitmapButton() override;

    // Binds the parent's control id, moves it to rect and gives it its strip of sheet
    // (and of mask, when there is one): how a skinned window sets up each image button.
    void Place(CWnd* parent, UINT id, const RECT& rect, const CMyFileBitmap* sheet, const RECT& strip,
               const CMyFileBitmap* mask = nullptr);
    // The strip from a skin picture (cut from its file without decoding the whole
    // sheet) or from any bitmap. The strips are cut at the first drawing, so the sheets
    // must live as long as the button (the skin store's do).
    void SetImage(const CMyFileBitmap* sheet, const RECT& strip);
    void SetImage(CBitmap* sheet, const RECT& strip);
    void SetMask(const CMyFileBitmap* sheet, const RECT& strip);
    void SetMask(CBitmap* sheet, const RECT& strip);
    // A bitmap compatible with dc holding rect of sheet at (0, 0); nothing when the
    // sheet has no picture or the rectangle is empty.
    static void CopySheetRect(CDC* dc, CBitmap& destination, CBitmap* sheet, const RECT& rect);

    void SetDisabled(int disabled);
    void SetToggle() { m_toggle = 1; }
    // For a two-state button 0 shows the second row.
    void SetState(int state);
    int GetToggleState() const { return m_state; }
    // Keyboard focus shows the hover frame and keeps it when the mouse leaves.
    void SetHoverOnFocus(int on) { m_hoverOnFocus = on; }
    bool IsHovering() const { return m_hovering != 0; }

    // The frame and row the button shows now.
    Frame ChooseFrame(bool pressed) const;
    int ChooseRow() const { return m_toggle && m_state == 0 ? 1 : 0; }
    void DrawFrame(CDC* dc, const RECT& item, bool pressed);

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnSetFocus(CWnd* oldWindow) override;
    void OnKillFocus(CWnd* newWindow) override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    // Cuts the strips that wait, against this button's DC.
    void CutStrips();
    void InvalidateInParent();

    int m_disabled = 0;
    int m_hoverOnFocus = 0;
    int m_focused = 0;
    int m_hovering = 0;
    CStripCopy m_image;
    CStripCopy m_mask;
    int m_state = 0;
    int m_toggle = 0;
};

// One row of a window's skin table of image buttons: the button, its control id, where
// it goes and its strip; a masked button takes the same strip of the mask sheet.
struct SkinButtonPlace {
    CMyBitmapButton& button;
    UINT id;
    const RECT& rect;
    const RECT& strip;
    bool masked;
};
// CMyBitmapButton::Place for every row of the table.
void PlaceSkinButtons(CWnd* parent, std::initializer_list<SkinButtonPlace> buttons, const CMyFileBitmap* sheet,
                      const CMyFileBitmap* mask);
