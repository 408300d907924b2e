#include "SkinLabel.h"

#include "../framework/Dc.h"

#include <cstring>

namespace {

const COLORREF AttachedBackColor = 0xEAEAEA;
const COLORREF AttachedTextColor = RGB(21, 21, 21);

}  // namespace

CSkinLabel::CSkinLabel(COLORREF textColor) : m_textColor(textColor) {}

CSkinLabel::~CSkinLabel() { m_font.DeleteObject(); }

BOOL CSkinLabel::Attach(UINT id, CWnd* parent) {
    if (!SubclassDlgItem(id, parent)) return FALSE;
    m_transparent = 0;
    m_backColor = AttachedBackColor;
    SetFont("Arial", -12, FW_NORMAL, FALSE, FALSE, TRUE);
    m_textColor = AttachedTextColor;
    return TRUE;
}

void CSkinLabel::SetFont(LPCSTR faceName, int height, int weight, BOOL italic, BOOL underline, BOOL fromParent) {
    m_font.DeleteObject();
    LOGFONTA font{};
    font.lfCharSet = DEFAULT_CHARSET;
    CWnd* parent = fromParent ? GetParent() : nullptr;
    HGDIOBJ parentFont = parent ? reinterpret_cast<HGDIOBJ>(parent->SendMessage(WM_GETFONT)) : nullptr;
    if (parentFont) GetObjectA(parentFont, sizeof font, &font);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    font.lfUnderline = underline ? 1 : 0;
    lstrcpynA(font.lfFaceName, faceName ? faceName : "", LF_FACESIZE);
    m_font.CreateFontIndirect(&font);
    // The static control draws with the font it was given, not the one CtlColor selects.
    if (m_hWnd) CStatic::SetFont(&m_font, FALSE);
}

HBRUSH CSkinLabel::CtlColor(CDC* dc, UINT) {
    if (m_transparent) {
        dc->SetBkMode(TRANSPARENT);
    } else {
        dc->SetBkColor(m_backColor);
    }
    dc->SetTextColor(m_textColor);
    if (m_font.GetSafeHandle()) dc->SelectObject(&m_font);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CSkinLabel::OnPaint() {
    if (!m_frameMode) {
        CStatic::OnPaint();
        return;
    }
    CPaintDC dc(this);
    PaintFrame(dc);
}

// The group frame leaves a gap in its top line for the text; the gap is estimated
// from the character count (0.6 of the font height per character), not measured.
void CSkinLabel::PaintFrame(CDC& dc) {
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_textColor);
    CSelectObjectGuard selectFont(dc, m_font);
    LOGFONTA font{};
    if (m_font.GetSafeHandle()) m_font.GetLogFont(&font);
    int h = -font.lfHeight;
    int c = static_cast<int>(h * 0.6);
    CString text = GetWindowText();
    dc.TextOut(2 * h, 0, text);

    CRect client;
    GetClientRect(&client);
    int m = h / 2;
    // The right and bottom lines go on the last pixel inside the client area.
    int right = client.right - 1;
    int bottom = client.bottom - 1;
    POINT line[] = {{2 * c, m},
                    {0, m},
                    {0, bottom},
                    {right, bottom},
                    {right, client.top + m},
                    {client.left + c * (text.GetLength() + 2), client.top + m}};
    Polyline(dc, line, static_cast<int>(sizeof line / sizeof line[0]));
}

void CColorPanel::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_fillColor);
}
