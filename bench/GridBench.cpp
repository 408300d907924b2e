// The grid against the system's list view in report mode, in one process: filling 10,000
// rows of 6 columns and painting them, then scrolling one page. Prints one line per measure
// (name, figure, reference, ratio, goal) with the median of several rounds.
#include "BenchStats.h"
#include "views/ListHelpers.h"

#include "framework/Wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

int g_rows = 10000;  // the first argument may change it
constexpr int kCols = 6;
constexpr int kRounds = 3;
// Each page is a sample of its own, so three rounds give 60 page figures per list but only three
// fill figures.
constexpr int kPages = 20;
constexpr int kWidth = 640;
constexpr int kHeight = 400;

const char* const kTitles[kCols] = {"Remote Address / Port", "Local Application / Port", "Time", "Action",
                                    "Status", "Protocol"};
const int kWidths[kCols] = {120, 125, 112, 40, 45, 50};

std::string CellText(int row, int col) {
    char text[64];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d:%d", 10 + col, row / 256 % 256, row % 256, col, 1000 + row);
    return text;
}

// Only what happens before work returns is counted, so the measured functions must finish their
// painting themselves.
double Milliseconds(const std::function<void()>& work) {
    const double start = Now();
    work();
    return Now() - start;
}

// UpdateWindow has WM_PAINT handled at once instead of from the message loop, and GdiFlush pushes
// out the drawing calls GDI has batched. Without both, part of the painting would fall outside the
// timed span.
void PaintNow(HWND window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    GdiFlush();
}

// Empties the message queue and returns. It is called between timed spans, so that messages left
// by one measure do not run inside the next.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// The two lists, each filled, painted and scrolled the way its users do it.
class GridSubject {
public:
    explicit GridSubject(CWnd* host) { m_grid.Create(CRect(0, 0, kWidth, kHeight), host, 1165); }
    void Fill() {
        // From the second round on the grid is still full. Emptying it counts as part of the fill,
        // as it does for the list view.
        m_grid.DeleteAllCells();
        SetGridColumns(&m_grid, kTitles, kCols, kWidths);
        m_grid.SetListMode(TRUE);
        for (int row = 0; row < g_rows; ++row) {
            // Column 0 gets its text with the insertion. The returned index, not the loop's row,
            // addresses the new row from here on.
            const int index = m_grid.InsertRow(CellText(row, 0).c_str(), 1, -1);
            for (int col = 1; col < kCols; ++col) m_grid.SetItemText(index, col, CellText(row, col).c_str());
            // The flag is added to the state read back, so the cell's other state bits stay set.
            m_grid.SetItemState(index, 1, m_grid.GetItemState(index, 1) | GVIS_READONLY);
        }
        PaintNow(m_grid);
    }
    void ScrollPage() {
        m_grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        UpdateWindow(m_grid);
        GdiFlush();
    }
    void Top() { m_grid.SendMessage(WM_VSCROLL, SB_TOP); }

private:
    CGridCtrl m_grid;
};

// Offers the same Fill, ScrollPage and Top as GridSubject, which is all that Measure asks of a
// subject; there is no common base class. It owns its window, and main declares it after the host
// so that it is destroyed while its parent still exists.
class ListViewSubject {
public:
    explicit ListViewSubject(CWnd* host) {
        m_list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0,
                                 kHeight + 10, kWidth, kHeight, host->m_hWnd, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
        // The columns are made once here, because Fill deletes only the items; the grid sets its
        // columns anew in each fill.
        for (int col = 0; col < kCols; ++col) {
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            // The field is not const because the same structure also serves for reading a column
            // back; inserting only reads the text.
            column.pszText = const_cast<char*>(kTitles[col]);
            column.cx = kWidths[col];
            SendMessageA(m_list, LVM_INSERTCOLUMNA, col, reinterpret_cast<LPARAM>(&column));
        }
    }
    ~ListViewSubject() { DestroyWindow(m_list); }
    void Fill() {
        // Filled as a list view is best filled: room made at once and no redraw until the end.
        SendMessageA(m_list, LVM_DELETEALLITEMS, 0, 0);
        SendMessageA(m_list, WM_SETREDRAW, FALSE, 0);
        SendMessageA(m_list, LVM_SETITEMCOUNT, g_rows, 0);
        for (int row = 0; row < g_rows; ++row) {
            std::string text = CellText(row, 0);
            LVITEMA item = {};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = &text[0];
            const int index = static_cast<int>(SendMessageA(m_list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
            // An insertion can carry only the item's own text, so columns 1 to 5 follow as
            // subitems, one message each. The strings need to live only until SendMessageA
            // returns.
            for (int col = 1; col < kCols; ++col) {
                std::string cell = CellText(row, col);
                LVITEMA sub = {};
                sub.iSubItem = col;
                sub.pszText = &cell[0];
                SendMessageA(m_list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&sub));
            }
        }
        // Redraw must be on again before PaintNow, or the list would not paint and the figure
        // would lack that cost.
        SendMessageA(m_list, WM_SETREDRAW, TRUE, 0);
        PaintNow(m_list);
    }
    void ScrollPage() {
        SendMessageA(m_list, WM_VSCROLL, SB_PAGEDOWN, 0);
        UpdateWindow(m_list);
        GdiFlush();
    }
    void Top() { SendMessageA(m_list, WM_VSCROLL, SB_TOP, 0); }

private:
    HWND m_list = nullptr;
};

// Adds one fill sample and kPages page samples. Top runs untimed, so every round scrolls the same
// rows from the start. Twenty pages of a 400 pixel window cover at most 8,000 pixels, which 10,000
// rows exceed; with a small row count the later scrolls may reach the end and have less to paint.
template <class Subject>
void Measure(Subject& subject, std::vector<double>& fills, std::vector<double>& pages) {
    fills.push_back(Milliseconds([&] { subject.Fill(); }));
    Pump();
    subject.Top();
    for (int page = 0; page < kPages; ++page) pages.push_back(Milliseconds([&] { subject.ScrollPage(); }));
    Pump();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::atoi(argv[1]) > 0) g_rows = std::atoi(argv[1]);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    CWnd host;
    host.CreateEx(0, AfxRegisterWndClass(0), "grid benchmark", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 20,
                  2 * kHeight + 20, nullptr, nullptr);
    GridSubject grid(&host);
    ListViewSubject list(&host);
    Pump();

    // Rounds alternate between the two so that the machine's load falls on both alike.
    std::vector<double> gridFills, gridPages, listFills, listPages;
    for (int round = 0; round < kRounds; ++round) {
        Measure(grid, gridFills, gridPages);
        Measure(list, listFills, listPages);
    }
    const std::string fillName = "grid fill+paint " + std::to_string(g_rows) + "x6";
    ReportRatio(fillName.c_str(), Median(gridFills), "list view", Median(listFills), 1.5);
    ReportRatio("grid page scroll", Median(gridPages), "list view", Median(listPages), 1.5);
    return 0;
}
