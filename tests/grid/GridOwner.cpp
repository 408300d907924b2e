/*
 * Drives a grid with sent mouse and key messages and writes down what it reports back. The
 * constructor builds parent and child windows, fills the grid and drains the queue. The input
 * helpers then send to the grid, whose notifications and commands come back to the parent's
 * handlers; these append to the event list that Record joins and Forget empties. Both pump the
 * message queue first, so reports still queued are counted in. A separate type changes the
 * thread's keyboard state for the time a test needs held keys.
 */
#include "GridOwner.h"

#include "tests/skin/SkinTestWindows.h"

#include <map>

namespace {

std::string CodeName(int code) {
    static const std::map<int, std::string> names = {
        {int(NM_CLICK), "CLICK"},           {int(NM_DBLCLK), "DBLCLK"},
        {int(NM_RCLICK), "RCLICK"},         {int(LVN_ITEMCHANGING), "CHANGING"},
        {int(LVN_ITEMCHANGED), "CHANGED"},  {int(LVN_BEGINLABELEDIT), "BEGINEDIT"},
        {int(LVN_ENDLABELEDIT), "ENDEDIT"}, {int(LVN_BEGINDRAG), "BEGINDRAG"},
    };
    const auto found = names.find(code);
    return found != names.end() ? found->second : std::to_string(code);
}

}  // namespace

CGridOwner::CGridOwner(int dataRows, int cols) {
    CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300,
             TestHost()->GetSafeHwnd(), nullptr);
    grid.Create(CRect(0, 0, 400, 300), this, kGridId);
    grid.SetRowCount(dataRows + 1);
    grid.SetColumnCount(cols);
    grid.SetFixedRowCount(1);
    grid.SetListMode(TRUE);
    for (int r = 0; r <= dataRows; ++r) {
        // Centre computes its points from these fixed sizes without asking the grid, so the rows
        // and columns must keep them: Centre(2, 1) is (60 + 30, 40 + 10), or (90, 50).
        grid.SetRowHeight(r, kRowHeight);
        for (int c = 0; c < cols; ++c) {
            grid.SetItemText(r, c, r == 0 ? "title" : "text");
            if (r > 0) grid.SetItemState(r, c, grid.GetItemState(r, c) | GVIS_READONLY);
        }
    }
    for (int c = 0; c < cols; ++c) grid.SetColumnWidth(c, kColWidth);
    grid.EnableTitleTips(FALSE);
    PumpPending();
}

CGridOwner::~CGridOwner() {
    grid.DestroyWindow();
    DestroyWindow();
}

void CGridOwner::Press(CPoint point, UINT keys) {
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(point.x, point.y));
}

void CGridOwner::Release(CPoint point, UINT keys) {
    grid.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
}

void CGridOwner::Click(CPoint point, UINT keys) {
    Press(point, keys);
    Release(point, keys);
}

// Sends the order Windows uses: down, up, the double click in place of the second down, up.
void CGridOwner::DoubleClick(CPoint point) {
    Click(point);
    grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    Release(point);
}

void CGridOwner::RightClick(CPoint point) {
    grid.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    grid.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

void CGridOwner::Move(CPoint point, UINT keys) {
    grid.SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(point.x, point.y));
}

void CGridOwner::Key(UINT key) {
    grid.SendMessage(WM_KEYDOWN, key, 1);
}

std::string CGridOwner::Record() {
    PumpPending();
    std::string text;
    for (const std::string& event : m_events) text += (text.empty() ? "" : "; ") + event;
    return text;
}

void CGridOwner::Forget() {
    PumpPending();
    m_events.clear();
}

std::vector<int> CGridOwner::SelectedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < const_cast<CGridCtrl&>(grid).GetRowCount(); ++r) {
        // Looks at column 0 alone, so a row counts as selected by its first cell.
        if (grid.IsCellSelected(r, 0)) rows.push_back(r);
    }
    return rows;
}

BOOL CGridOwner::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* notify = reinterpret_cast<const GridCellNotify*>(lParam);
    if (wParam != kGridId || notify->hdr.hwndFrom != grid.GetSafeHwnd()) return CWnd::OnNotify(wParam, lParam, result);
    const int code = static_cast<int>(notify->hdr.code);
    m_events.push_back(CodeName(code) + " " + std::to_string(notify->iRow) + "," + std::to_string(notify->iColumn));
    // The callback runs before the answers are read, so it can set answerBeginEdit or
    // answerEndEdit for the very notification being handled.
    if (onNotify) onNotify(code, notify->iRow, notify->iColumn);
    *result = code == static_cast<int>(LVN_BEGINLABELEDIT) ? answerBeginEdit
              : code == static_cast<int>(LVN_ENDLABELEDIT) ? answerEndEdit
                                                            : 0;
    return TRUE;
}

BOOL CGridOwner::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kGridId && HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == grid.GetSafeHwnd()) {
        m_events.push_back("COMMAND");
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

CHeldKeys::CHeldKeys(std::initializer_list<int> keys) {
    ::GetKeyboardState(m_saved);
    BYTE state[256];
    memcpy(state, m_saved, sizeof(state));
    // The high bit marks a key as down; the low bit, the toggle state, is left as it was.
    for (int key : keys) state[key] |= 0x80;
    ::SetKeyboardState(state);
}

CHeldKeys::~CHeldKeys() {
    ::SetKeyboardState(m_saved);
}
