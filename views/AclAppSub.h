// The program filter view: one of the main window's views. It lists the application
// rules of the rule base with their icons and lets the user change a rule's access and
// net-lock rights in place. It takes the filter side's access queries from the session
// monitor and opens the query windows for them, lights the "Active" lamp of a rule
// while its program has an allowed connection, and deletes a rule when the information
// window asks.
#pragma once

#include "QueryLine.h"
#include "RuleLists.h"
#include "../engine/AclFile.h"
#include "../framework/ImageList.h"
#include "../grid/GridCtrl.h"
#include "../skin/SkinDialog.h"
#include "../skin/SkinRecords.h"

class CAclAppSub : public CSkinDialog, public CAppRuleList {
public:
    enum Column { ColActive = 0, ColApplication = 1, ColAccess = 2, ColPassLock = 3 };
    // The state bits that make the pass-lock check drawn disabled and deaf to clicks.
    static constexpr UINT PassLockDisabled = GVIS_FIXED | GVIS_FIXEDCOL;

    // rules: the rule store whose list 6 the view shows and changes.
    CAclAppSub(CWnd* parent, CAclFile* rules);
    ~CAclAppSub() override;

    // The view as a child of parent's window, from its template.
    BOOL Create(CWnd* parent);
    // The banned-sites list, which shows the sites that the site queries add.
    void SetSiteList(CSiteRuleList* sites) { m_sites = sites; }
    // The main window's flag: non-zero while its views are expanded.
    void SetViewsExpanded(const DWORD* expanded) { m_expanded = expanded; }

    // Also after a change of skin.
    void ApplySkin();
    // Closes the information window, if one is open.
    void CloseInfoPopup();

    void AddRuleRow(const AppRuleRecord& rule) override;
    void RedrawRules() override;

    // What the grid's click notifications do, by the cell clicked (-1 for none).
    void OnGridClick(int row, int col);
    void OnGridDblClick(int row, int col);
    void OnGridRClick(int row, int col);

    CGridCtrl& Grid() { return m_grid; }
    CImageList& Images() { return m_images; }
    HWND InfoWindow() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // The grid's click notifications.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    // The view is a page of the main window: no dragging, and Enter and Esc end nothing.
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    void OnQuery(WPARAM wParam, LPARAM index);
    void OnRuleActive(WPARAM number, LPARAM active);
    void OnRuleDeleted(LPARAM number);
    void LayoutView();
    void FillGrid();
    void SetRowCells(int row, const AppRuleRecord& rule, const CString& name);
    AppRuleRecord* FindRule(int row) const;
    void AddState(int row, int col, UINT bits);
    void ClearSelection();

    CAclFile* m_rules;
    CSiteRuleList* m_sites = nullptr;
    const DWORD* m_expanded = nullptr;
    const ViewFace* m_face = nullptr;
    CGridCtrl m_grid;
    CImageList m_images;
    // The one open information window; it frees itself, so only its handle is kept.
    HWND m_info = nullptr;
    // The queries taken while the corner was full.
    CQueryLine m_queries;
};
