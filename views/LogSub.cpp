/*
 * Shows log records as grid rows from two sources: the log file, read once while the dialog
 * initialises, and the WM_LOG_ENTRY messages that come after. Both go through AddRecordRow, which
 * leaves out passes and sets the program's image. A message's record goes to the file only once
 * its row has been made. LoadLog works out where the oldest rows of a wrapped file stand, and
 * DropOldestRowsBeyond uses that to make room before a message's row is added.
 */
#include "LogSub.h"

#include "ListHelpers.h"
#include "ViewPage.h"
#include "../engine/Utility.h"
#include "../engine/WindowMessages.h"
#include "../resources/TessarineRes.h"

#include <algorithm>

namespace {

const char kLogFileName[] = "QyAppLog.dat";
// The rule header's default log size, for a log written while no rule base is loaded.
const DWORD kDefaultLogLimitMegabytes = 5;

}  // namespace

CLogSub::CLogSub(const ViewContext& context) : CSkinDialog(IDD_LOG_VIEW, context.mainWindow), m_context(context) {}

CLogSub::~CLogSub() {
    Trace("~CLogSub()--Start", "LogSub");
    Trace("~CLogSub()--End", "LogSub");
}

BOOL CLogSub::Create(CWnd* parent) {
    return CDialog::Create(IDD_LOG_VIEW, parent);
}

void CLogSub::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, IDC_GRID, m_grid);
}

// The file name or path, the columns and the image list must be in place before LoadLog, whose
// rows use them all.
BOOL CLogSub::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_context.skin) m_face = &m_context.skin->Face.LogDlg;
    m_grid.SetSkinnedDraw(TRUE);
    SetRowList(&m_grid);
    if (m_face) m_grid.SetGridBkColor(m_face->List_Bk_Color);
    SetGridColumns(&m_grid, kLogViewColumns);
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 50);
    m_grid.SetImageList(&m_images);
    if (m_context.logFilePath.IsEmpty())
        m_logFile.SetFileName(kLogFileName);
    else
        m_logFile.SetFilePath(m_context.logFilePath);
    ApplySkin();
    // m_gridHidden starts at 255, so this first call differs from it and does show the grid.
    ShowGrid(0);
    LoadLog();
    return TRUE;
}

// m_face is set in OnInitDialog whenever there is a skin, so call this only after that.
void CLogSub::ApplySkin() {
    if (!m_context.skin) return;
    ApplyGridSkin(m_grid, *m_context.skin, m_face->List_Bk_Color);
    Invalidate();
}

void CLogSub::ShowGrid(int hidden) {
    if (hidden == m_gridHidden) return;
    m_gridHidden = hidden;
    m_grid.ShowWindow(hidden == 0 ? SW_SHOW : SW_HIDE);
}

void CLogSub::LoadLog() {
    int count = 0;
    if (!m_logFile.ReadAll(count)) return;
    m_loadedRecords = count;
    const BYTE* records = m_logFile.GetRecords();
    // The next record overwrites the one at the end offset, the oldest after a wrap.
    const DWORD end = m_logFile.GetHeader().endOffset;
    // The number of records before the end offset is the index of the record at it: an end four
    // records past the header gives 4. An offset smaller than the header gives 0, and all rows
    // then count as old.
    const int oldest = end < sizeof(LogFileHeader) ? 0 : static_cast<int>((end - sizeof(LogFileHeader)) / kLogRecordSize);
    int newerRows = 0;
    // One repaint at the end rather than one per cell of thousands of rows.
    m_grid.SetRedraw(FALSE);
    for (int i = 0; i < count; ++i) {
        // Passes get no row and are counted on neither side, so newerRows and m_oldRowsLeft count
        // rows, not records.
        if (!AddRecordRow(ReadLogRecord(records + static_cast<size_t>(i) * kLogRecordSize))) continue;
        if (i < oldest)
            ++newerRows;
        else
            ++m_oldRowsLeft;
    }
    // In a wrapped file of ten records without passes, with the end offset at record 4, records 0
    // to 3 fill rows 1 to 4 and records 4 to 9 fill rows 5 to 10: m_oldestRow is 5 and
    // m_oldRowsLeft is 6.
    m_oldestRow = newerRows + 1;
    m_grid.SetRedraw(TRUE, TRUE);
    m_grid.Refresh();
}

int CLogSub::RowLimit() const {
    const AclFileHeader* header = m_context.RuleHeader();
    const DWORD held = CLogFile::RecordsWithin(header ? header->logSizeLimit : kDefaultLogLimitMegabytes);
    // A file written under a larger limit keeps its records behind the new wrap.
    return static_cast<int>(std::max<DWORD>(held, static_cast<DWORD>(m_loadedRecords)));
}

void CLogSub::DropOldestRowsBeyond(int rows) {
    if (m_grid.GetRowCount() - 1 <= rows) return;
    while (m_grid.GetRowCount() - 1 > rows) {
        // Each deletion moves the next old row up into the same position, so m_oldestRow stays put
        // until m_oldRowsLeft runs out. With 5 and 6 from a wrapped file, six deletions at row 5
        // take the old records, and the next one is at row 1.
        m_grid.DeleteRow(std::min(m_oldestRow, m_grid.GetRowCount() - 1));
        // Once the records behind the wrap are gone, the top row is the oldest.
        if (m_oldRowsLeft > 0 && --m_oldRowsLeft > 0) continue;
        m_oldestRow = 1;
    }
    m_grid.Invalidate();
}

int CLogSub::FallbackImage(const CProgramIcon& icon) {
    if (m_fallbackImage < 0) m_fallbackImage = m_images.Add(icon.Get());
    return m_fallbackImage;
}

bool CLogSub::AddRecordRow(const LogRecord& record) {
    if (IsPassResult(record.result)) return false;
    CProgramInfoCache::Entry& program = m_programs.Lookup(record.appPath);
    const LogRowTexts row = MakeLogRowTexts(record, program.displayName);
    // The rows of one program share its image.
    if (program.image < 0)
        program.image = program.icon.IsFallback() ? FallbackImage(program.icon) : m_images.Add(program.icon.Get());
    const int r = m_grid.InsertRow(row.texts[LOG_REMOTE], 1, -1);
    if (r < 0) return false;
    for (int column = 0; column < LOG_COLUMNS; ++column) {
        m_grid.SetItemState(r, column, m_grid.GetItemState(r, column) | GVIS_READONLY);
        m_grid.SetItemText(r, column, row.texts[column]);
        if (column == LOG_PROGRAM) {
            if (CGridCellBase* cell = m_grid.GetCell(r, column)) cell->SetImage(program.image);
        }
        if (column == LOG_ACTION && row.actionColoured) m_grid.SetItemFgColour(r, column, row.actionColour);
        m_grid.RedrawCell(r, column);
    }
    return true;
}

bool CLogSub::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_LOG_ENTRY) return CSkinDialog::OnMessage(message, wParam, lParam, result);
    // The record is valid only during the send: the view works on its own copy.
    if (lParam) OnLogEntry(wParam, ReadLogRecord(reinterpret_cast<const void*>(lParam)));
    result = 0;
    return true;
}

void CLogSub::OnLogEntry(WPARAM log, const LogRecord& record) {
    if (log != kApplicationLog || IsPassResult(record.result)) return;
    // Leaves room for one: at a limit of 100 with 100 rows, one is deleted to make 99, and the new
    // row brings it back to 100.
    DropOldestRowsBeyond(RowLimit() - 1);
    if (!AddRecordRow(record)) return;
    const AclFileHeader* header = m_context.RuleHeader();
    m_logFile.Append(&record, header ? header->logSizeLimit : kDefaultLogLimitMegabytes);
}

BOOL CLogSub::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const GridCellNotify* notify = reinterpret_cast<const GridCellNotify*>(lParam);
    if (notify && notify->hdr.idFrom == IDC_GRID) {
        switch (notify->hdr.code) {
        case NM_DBLCLK: OnGridDblClick(notify->iRow, notify->iColumn); return TRUE;
        case NM_RCLICK: OnGridRClick(notify->iRow, notify->iColumn); return TRUE;
        default: break;
        }
    }
    return CSkinDialog::OnNotify(wParam, lParam, result);
}

void CLogSub::OnGridDblClick(int row, int column) {
    if (row != 0 || column != 0) return;
    for (int i = 0; i < LOG_COLUMNS; ++i) m_grid.SetColumnWidth(i, kLogViewColumns.widths[i]);
    m_grid.Refresh();
}

void CLogSub::OnGridRClick(int row, int) {
    m_rightClickRow = row;
    if (row <= 0) {
        m_grid.ClearSelection();
        return;
    }
    m_grid.SelectRange(CGridCellRange(row, 0, row, m_grid.GetColumnCount() - 1));
}

void CLogSub::LayoutView() {
    if (m_face) LayOutViewPage(*this, m_grid, *m_face, m_context.Expanded());
}

void CLogSub::OnPaint() {
    LayoutView();
    CSkinDialog::OnPaint();
}

// TRUE tells Windows that the background needs no erasing, which avoids a flash before OnPaint
// draws.
BOOL CLogSub::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CLogSub::OnLButtonDown(UINT flags, CPoint point) {
    CDialog::OnLButtonDown(flags, point);
}
