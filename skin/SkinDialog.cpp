/*
 * Gives skinned dialogs their shared behaviour, which derived windows call from their own
 * handlers. The caption is the same text in two labels, so text changes go through SetCaptionText
 * to keep both alike. Dragging is left to the system: a client press is passed on as a press on a
 * title bar. SetRoundRegion measures the window as it is when called, so a later change of size
 * needs another call.
 */
#include "SkinDialog.h"

#include "../framework/Gdi.h"

#include <algorithm>

namespace {

const COLORREF CaptionColor = 0xFFFFFF;
const COLORREF CaptionShadowColor = 0x000000;

}  // namespace

CSkinDialog::CSkinDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CSkinDialog::~CSkinDialog() {
    m_captionShadow.DestroyWindow();
    m_caption.DestroyWindow();
}

BOOL CSkinDialog::OnInitDialog() { return CDialog::OnInitDialog(); }

void CSkinDialog::DoDataExchange(CDataExchange*) {}

void CSkinDialog::OnOK() { EndDialog(IDOK); }

void CSkinDialog::OnCancel() { EndDialog(IDCANCEL); }

void CSkinDialog::SetCaption(LPCSTR text) {
    if (!text) return;
    // A window that applies its skin again keeps the labels it has.
    if (m_caption.m_hWnd) {
        SetCaptionText(text);
        return;
    }
    struct Caption {
        CSkinLabel& label;
        CRect rect;
        COLORREF color;
    } captions[] = {{m_caption, CRect(10, 8, 360, 24), CaptionColor},
                    {m_captionShadow, CRect(9, 7, 360, 24), CaptionShadowColor}};
    // The black copy starts one pixel further left and up, at (9, 7) against (10, 8). Each label
    // must exist before SetFont, which asks the label's parent for the font to build on.
    for (Caption& caption : captions) {
        caption.label.Create(text, WS_CHILD | WS_VISIBLE, caption.rect, this, 0xFFFF);
        caption.label.SetTextColor(caption.color);
        caption.label.SetFont("Arial", -14, FW_BOLD, FALSE, FALSE, TRUE);
    }
}

// Both labels are hidden before either text changes: they draw transparently with a null brush, so
// the old letters go only when the window repaints what was under them.
void CSkinDialog::SetCaptionText(LPCSTR text) {
    CSkinLabel* labels[] = {&m_caption, &m_captionShadow};
    for (CSkinLabel* label : labels) {
        if (label->m_hWnd) label->ShowWindow(SW_HIDE);
    }
    for (CSkinLabel* label : labels) {
        if (label->m_hWnd) label->SetWindowText(text);
    }
    for (CSkinLabel* label : labels) {
        if (label->m_hWnd) label->ShowWindow(SW_SHOW);
    }
}

void CSkinDialog::SetRoundRegion(int top, int bottom) {
    CRect client;
    GetClientRect(&client);
    // A radius beyond half the window would turn the bands inside out.
    int limit = std::min(client.Width(), client.Height()) / 2;
    // In a 400 by 300 client area the limit is 150, so radii 10 and 200 become 10 and 150. The
    // full-width band then covers rows 10 to 150, and circles of diameter 2a and 2b fill the
    // corners beside the two inset bands.
    int a = std::max(0, std::min(top, limit));
    int b = std::max(0, std::min(bottom, limit));
    int L = client.left, T = client.top, R = client.right, B = client.bottom;

    CRgn region, topBand, bottomBand;
    CRgn corners[4];
    region.CreateRectRgn(L, T + a, R, B - b);
    topBand.CreateRectRgn(L + a, T, R - a, T + a);
    bottomBand.CreateRectRgn(L + b, B - b, R - b, B);
    corners[0].CreateEllipticRgn(L, T, L + 2 * a, T + 2 * a);
    corners[1].CreateEllipticRgn(R - 2 * a + 1, T, R + 1, T + 2 * a);
    corners[2].CreateEllipticRgn(L, B - 2 * b + 1, L + 2 * b, B + 1);
    corners[3].CreateEllipticRgn(R - 2 * b + 1, B - 2 * b + 1, R + 1, B + 1);
    region.CombineRgn(&region, &topBand, RGN_OR);
    region.CombineRgn(&region, &bottomBand, RGN_OR);
    for (CRgn& corner : corners) region.CombineRgn(&region, &corner, RGN_OR);
    // The system owns the region from here on.
    if (SetWindowRgn(static_cast<HRGN>(region.GetSafeHandle()), TRUE)) region.Detach();
}

void CSkinDialog::OnLButtonDown(UINT flags, CPoint point) {
    CDialog::OnLButtonDown(flags, point);
    LPARAM packed = MAKELPARAM(point.x, point.y);
    if (!m_dragStrip) {
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, packed);
        return;
    }
    if (point.y >= DragStripHeight) return;
    CWnd* parent = m_dragParent ? GetParent() : nullptr;
    (parent ? parent : static_cast<CWnd*>(this))->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, packed);
}

void CSkinDialog::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // The default handling still runs afterwards, so an OnCancel override must not delete this
    // object.
    if (m_routeKeyDown && key == VK_ESCAPE) OnCancel();
    CDialog::OnKeyDown(key, repeat, flags);
}

bool CSkinDialog::PressOnEnter(const MSG& msg, std::initializer_list<const CWnd*> buttons) {
    for (const CWnd* button : buttons) {
        if (PressIfEnterOn(msg, *button)) return true;
    }
    return false;
}

bool CSkinDialog::PressIfEnterOn(const MSG& msg, const CWnd& button) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN) return false;
    if (!button.m_hWnd || button.m_hWnd != msg.hwnd || !button.IsWindowEnabled()) return false;
    // Sent, not posted, so the click handler has finished, and may have ended the dialog, before
    // true is returned.
    SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(msg.hwnd));
    return true;
}

BOOL CSkinDialog::EraseWithPicture(CDC* dc, const CMyFileBitmap& picture) {
    CRect client;
    GetClientRect(&client);
    // Draw takes right and bottom as width and height, which fits because a client rectangle
    // starts at (0, 0).
    picture.Draw(client, dc, SRCCOPY, 0, 0);
    return TRUE;
}
