// The log view: a row for every ended connection that was not a plain pass, read back
// from the application log at start and added as the net-state view sends records,
// each of which it also appends to the log file.
#pragma once

#include "LogRecord.h"
#include "ProgramInfoCache.h"
#include "ViewContext.h"
#include "../engine/XLogFile.h"
#include "../framework/ImageList.h"
#include "../grid/GridCtrl.h"
#include "../skin/SkinDialog.h"

class CLogSub : public CSkinDialog {
public:

    explicit CLogSub(const ViewContext& context);
    ~CLogSub() override;

    BOOL Create(CWnd* parent);
    // Colours and skin pointers of the grid, again after a change of skin.
    void ApplySkin();
    // 0 shows the grid, anything else hides it.
    void ShowGrid(int hidden);
    // Adds every record of the log file as a row.
    void LoadLog();

    CGridCtrl& GetGrid() { return m_grid; }
    CLogFile& GetLogFile() { return m_logFile; }
    int GetRightClickRow() const { return m_rightClickRow; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // A page of the main window never ends: Enter and Esc are the main window's.
    void OnOK() override {}
    void OnCancel() override {}
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    // The view is a page of the main window: a press never drags it.
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void OnLogEntry(WPARAM log, const LogRecord& record);
    // False for a "Pass" record, which gets no row.
    bool AddRecordRow(const LogRecord& record);
    // The view holds no more rows than the log file holds records: while it is full, the
    // row of the oldest record goes, as the file overwrites that record with the next.
    void DropOldestRowsBeyond(int rows);
    int RowLimit() const;
    int FallbackImage(const CProgramIcon& icon);
    void OnGridDblClick(int row, int column);
    void OnGridRClick(int row, int column);
    void LayoutView();

    ViewContext m_context;
    const ViewFace* m_face = nullptr;
    CLogFile m_logFile;
    CGridCtrl m_grid;
    CImageList m_images;
    CProgramInfoCache m_programs;
    // Programs without an icon of their own share one image, so paths that name no file
    // add no images.
    int m_fallbackImage = -1;
    // The rows are in file order from the start, and after a wrap the records behind the
    // file's end offset are the oldest: their rows go first, from m_oldestRow on.
    int m_loadedRecords = 0;
    int m_oldestRow = 1;
    int m_oldRowsLeft = 0;
    int m_gridHidden = 255;
    int m_rightClickRow = -1;
};
