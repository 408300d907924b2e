/*
 * Stores a cell's attributes and resolves format, margin and font through the grid's default cell
 * when the cell has none of its own. The value -1, or a missing LOGFONT, marks an unset attribute,
 * so a later change to the default cell shows without copying. Fonts of a cell's own come from one
 * list that ReleaseSharedFonts empties, so their CFont pointers must not be kept across that call.
 */
#include "GridCell.h"

#include "GridCtrl.h"
#include "framework/Dc.h"

#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)
IMPLEMENT_DYNCREATE(CGridDefaultCell, CGridCell)

namespace {

// The font objects of cells with a font of their own, one per distinct LOGFONT, shared by
// every cell of the process. The grid empties it when a paint begins, so a font is made
// at most once per paint however many cells use it.
struct SharedFont {
    LOGFONTA logFont;
    std::unique_ptr<CFont> font;
};
std::vector<SharedFont>& SharedFonts() {
    static std::vector<SharedFont> fonts;
    return fonts;
}

CFont* SharedFontFor(const LOGFONTA& logFont) {
    for (SharedFont& shared : SharedFonts()) {
        if (std::memcmp(&shared.logFont, &logFont, sizeof logFont) == 0) return shared.font.get();
    }
    std::unique_ptr<CFont> font(new CFont);
    if (!font->CreateFontIndirect(&logFont)) return nullptr;
    // The list may move its entries as it grows, but the CFont objects stay where they are on the
    // heap, so pointers handed out earlier remain good. A font that cannot be made is not stored,
    // and the next call tries again.
    SharedFonts().push_back({logFont, std::move(font)});
    return SharedFonts().back().font.get();
}

}  // namespace

void CGridCell::ReleaseSharedFonts() { SharedFonts().clear(); }

void CGridCell::SetFont(const LOGFONTA* font) {
    if (!font) {
        m_plfFont.reset();
        return;
    }
    if (!m_plfFont) m_plfFont.reset(new LOGFONTA);
    *m_plfFont = *font;
}

DWORD CGridCell::GetFormat() const {
    if (m_nFormat != static_cast<DWORD>(-1)) return m_nFormat;
    CGridCellBase* defaultCell = GetDefaultCell();
    return defaultCell ? defaultCell->GetFormat() : static_cast<DWORD>(-1);
}

UINT CGridCell::GetMargin() const {
    if (m_nMargin != static_cast<UINT>(-1)) return m_nMargin;
    CGridCellBase* defaultCell = GetDefaultCell();
    return defaultCell ? defaultCell->GetMargin() : static_cast<UINT>(-1);
}

const LOGFONTA* CGridCell::GetFont() const {
    if (m_plfFont) return m_plfFont.get();
    CGridCellBase* defaultCell = GetDefaultCell();
    return defaultCell ? defaultCell->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject() const {
    if (m_plfFont) return SharedFontFor(*m_plfFont);
    CGridCellBase* defaultCell = GetDefaultCell();
    return defaultCell ? defaultCell->GetFontObject() : nullptr;
}

void CGridCell::Reset() {
    CGridCellBase::Reset();
    m_strText.Empty();
    m_nImage = -1;
    m_nFormat = static_cast<DWORD>(-1);
    m_crFgClr = GridColorDefault;
    m_crBkClr = GridColorDefault;
    m_plfFont.reset();
    m_nMargin = static_cast<UINT>(-1);
    m_bEditing = false;
    // Without a grid there is no default cell, so format and margin read -1 until SetGrid is
    // called.
    m_pGrid = nullptr;
    m_pEditWnd = nullptr;
}

void CGridCell::OnEndEdit() {
    m_bEditing = false;
    m_pEditWnd = nullptr;
}

CGridDefaultCell::CGridDefaultCell() {
    m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        // Inside the constructor this reaches CGridDefaultCell's own SetFont, which also measures.
        SetFont(&metrics.lfMessageFont);
    }
}

void CGridDefaultCell::SetFont(const LOGFONTA* font) {
    if (!font) return;
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(font);
    CGridCell::SetFont(font);

    HDC screen = ::GetDC(nullptr);
    if (!screen) {
        m_nMargin = 3;
        m_Size = CSize(40, 16);
        return;
    }
    {
        CDC dc;
        dc.AttachTemporary(screen);
        CSelectObjectGuard selected(screen, m_Font.m_hObject);
        m_nMargin = static_cast<UINT>(dc.GetTextExtent(" ", 1).cx);
        m_Size = dc.GetTextExtent(" XXXXXXXXXXXX ", 14);
        // A text 16 high gives a cell height of 24.
        m_Size.cy = m_Size.cy * 3 / 2;
        // The selection guard works on the raw handle, so it can still restore the old font after
        // this, before ReleaseDC.
        dc.DetachTemporary();
    }
    ::ReleaseDC(nullptr, screen);
}
