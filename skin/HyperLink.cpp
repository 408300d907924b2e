/*
 * Makes a static control behave as a link. Subclassing prepares the address, the underlined font,
 * the cursor and the tooltip in one pass. Afterwards mouse moves and clicks change only the hover
 * and visited flags, and each change forces a redraw in which CtlColor takes the text colour from
 * those flags.
 */
#include "HyperLink.h"

#include "../engine/Utility.h"
#include "../framework/Dc.h"

namespace {

const UINT TooltipToolId = 1;
const WORD HandCursorResource = 106;

}  // namespace

CHyperLink::~CHyperLink() {
    Trace("~CHyperLink()--Start", "HyperLink");
    if (m_handCursor) DestroyCursor(m_handCursor);
    m_font.DeleteObject();
    Trace("~CHyperLink()--End", "HyperLink");
}

// Hovering wins over visited, so a visited link still lights up under the mouse.
COLORREF CHyperLink::TextColor() const {
    if (m_hovering) return m_hoverColor;
    return m_visited ? m_visitedColor : m_linkColor;
}

void CHyperLink::PreSubclassWindow() {
    // Without SS_NOTIFY a static control reports no STN_CLICKED, and OnChildNotify would have no
    // click to act on.
    ModifyStyle(0, SS_NOTIFY);
    CString text = GetWindowText();
    if (m_address.IsEmpty()) m_address = text;
    if (text.IsEmpty()) SetWindowText(m_address);

    LOGFONTA font{};
    HGDIOBJ current = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    GetObjectA(current ? current : GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfUnderline = m_underline ? 1 : 0;
    m_font.DeleteObject();
    // WM_SETFONT hands over the handle, not a copy, so the font stays in a member for as long as
    // the control draws with it.
    if (m_font.CreateFontIndirect(&font)) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE);

    LoadHandCursor();
    CreateTooltip();
    CStatic::PreSubclassWindow();
}

void CHyperLink::CreateTooltip() {
    if (!m_tooltip.Create(this)) return;
    CRect client;
    GetClientRect(&client);
    m_tooltip.AddTool(this, m_address, &client, TooltipToolId);
}

// The hand cursor comes from the help program of the Windows folder, which every
// version carries; it is loaded as data only, never run.
void CHyperLink::LoadHandCursor() {
    if (m_handCursor) return;
    char folder[MAX_PATH] = {};
    UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return;
    CString path = CString(folder) + "\\winhlp32.exe";
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return;
    HCURSOR cursor = LoadCursorA(module, MAKEINTRESOURCEA(HandCursorResource));
    // The loaded cursor belongs to the module freed below; the copy outlives it and is destroyed
    // in the destructor.
    if (cursor) m_handCursor = CopyCursor(cursor);
    FreeLibrary(module);
}

void CHyperLink::OnClicked() {
    ShellExecuteA(nullptr, "open", m_address, nullptr, nullptr, SW_SHOWNORMAL);
    m_visited = 1;
    RedrawNow();
}

BOOL CHyperLink::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
        OnClicked();
        if (result) *result = 0;
        return TRUE;
    }
    return CStatic::OnChildNotify(message, wParam, lParam, result);
}

HBRUSH CHyperLink::CtlColor(CDC* dc, UINT) {
    dc->SetTextColor(TextColor());
    dc->SetBkMode(TRANSPARENT);
    // The empty brush with transparent text mode leaves the parent's background visible behind the
    // text.
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CHyperLink::RedrawNow() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void CHyperLink::OnMouseMove(UINT flags, CPoint point) {
    CStatic::OnMouseMove(flags, point);
    if (!m_hovering) {
        m_hovering = 1;
        RedrawNow();
        // Capture keeps the moves coming once the mouse is outside the control, which is how the
        // test below notices that it has left.
        SetCapture();
        return;
    }
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
        m_hovering = 0;
        ReleaseCapture();
        RedrawNow();
    }
}

BOOL CHyperLink::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (!m_handCursor) return CStatic::OnSetCursor(window, hitTest, message);
    ::SetCursor(m_handCursor);
    return TRUE;
}

BOOL CHyperLink::PreTranslateMessage(MSG* msg) {
    // The tooltip sees the mouse only through messages relayed here, before they are dispatched.
    if (m_tooltip.m_hWnd) m_tooltip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}
