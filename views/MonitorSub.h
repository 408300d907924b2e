// The net-state view: a row for every live connection that the filter side reports,
// with a Shut button, and the traffic meter above them. It turns the slots' byte counts
// into traffic for the meter and the tray animation, and when the filter side ends a
// connection it builds the log record, raises the block alert and hands the record to
// the log view.
#pragma once

#include "FluxMeter.h"
#include "LogRecord.h"
#include "ProgramInfoCache.h"
#include "TrafficTable.h"
#include "ViewContext.h"
#include "../framework/ImageList.h"
#include "../grid/GridCtrl.h"
#include "../skin/SkinDialog.h"

#include <vector>

enum NetStateColumn { NET_REMOTE, NET_PROGRAM, NET_PROTOCOL, NET_STATUS, NET_ACTION, NET_COLUMNS };

class CMonitorSub : public CSkinDialog {
public:

    explicit CMonitorSub(const ViewContext& context);
    ~CMonitorSub() override;

    BOOL Create(CWnd* parent);
    BOOL DestroyWindow() override;
    void ApplySkin();
    // Frees the information window when one is open.
    void CloseInfoPopup();

    CGridCtrl& GetGrid() { return m_grid; }
    CFluxMeter& GetMeter() { return m_meter; }
    const CTrafficTable& GetTraffic() const { return m_traffic; }
    CImageList& GetImages() { return m_images; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // A page of the main window never ends: Enter and Esc are the main window's.
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void OnSessionUpdate(WPARAM wParam, LPARAM index);
    void OnTrafficDelta(WPARAM kind, DWORD bytes);
    void UpdateSession(const AclEventRecord& slot, LPARAM index);
    void UpdateRow(const AclEventRecord& slot, LPARAM index);
    int AddRow(const AclEventRecord& slot, LPARAM index, const CString& remote);
    // The row of the slot's connection, -1 when it has none.
    int FindRow(const AclEventRecord& slot, LPARAM index);
    bool RowShows(int row, const AclEventRecord& slot) const;
    void CloseSession(const AclEventRecord& slot, LPARAM index);
    void ShowBlockedAlert(const AclEventRecord& slot);
    void LogSession(const LogRecord& record);
    void RemoveRow(int row);
    void ShutSession(int row);
    void AddToBannedSites();
    CString HostOfRow(int row) const;
    void SendRuleActive(LONG rule, LPARAM active);
    void OnGridClick(int row, int column);
    void OnGridDblClick(int row, int column);
    void OnGridRClick(int row, int column);
    // The information window of a row's program: one at a time.
    void OpenInfoPopup(int row);
    HWND InfoWindow() const;
    void LayoutControls();

    ViewContext m_context;
    const ViewFace* m_face = nullptr;
    CFluxMeter m_meter;
    CGridCtrl m_grid;
    CImageList m_images;
    CProgramInfoCache m_programs;
    CTrafficTable m_traffic;
    // The row each slot's connection was last found in, so that an update of a full
    // session memory does not search every row; -1 for none. Checked against the row's
    // identity before use, and kept in step where rows are added and removed.
    std::vector<int> m_slotRows;
    // The host of the row whose menu was opened last.
    CString m_menuHost;
    HWND m_info = nullptr;
    LogRecord m_record{};
};
