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
    void OnGridDblClick(int row, int column);
    void OnGridRClick(int row, int column);
    void LayoutView();

    ViewContext m_context;
    const ViewFace* m_face = nullptr;
    CLogFile m_logFile;
    CGridCtrl m_grid;
    CImageList m_images;
    CProgramInfoCache m_programs;
    int m_gridHidden = 255;
    int m_rightClickRow = -1;
};
