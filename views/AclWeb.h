// The banned-sites list: a topmost top-level window that lists the sites of the rule
// base's banned-site list, adds sites through the editor and deletes them, and switches
// site filtering and the default answer for sites. The net-state view sends it host
// texts to add, and the site queries show here the sites they store.
#pragma once

#include "AclListDlg.h"
#include "RuleLists.h"
#include "../engine/AclFile.h"

#include <functional>

class CAclWeb : public CAclListDlg, public CSiteRuleList {
public:
    CAclWeb(CWnd* parent, CAclFile* rules);

    // Creates the window hidden; it stays until it is deleted.
    BOOL Create();

    // Appends the site's row unless a data row shows its host text already; true when
    // added. The row keeps the record's number.
    bool AddRow(const BannedSiteRecord& site);
    // The number the editor's new site starts with: the last row's number plus 1; the
    // store gives the number the site keeps.
    DWORD NextSiteNumber() const;

    void AddSiteRow(const BannedSiteRecord& site) override { AddRow(site); }
    void RedrawSites() override { m_grid.Invalidate(FALSE); }

    // Called when the window hides, to give the main window back its topmost state.
    std::function<void()> OnHidden;

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    const AclListFace& Face() const override;
    const AclListImages& Images() const override;
    void LoadSettings() override;
    void OnAdd() override;
    void OnDelete() override;
    void OnHide() override;
    void OnDontFilter() override;
    void OnFilter() override;
    void OnDefaultChanged() override;

    // Runs the editor for a new site into record; false when it was cancelled.
    virtual bool RunEditor(BannedSiteRecord& record);

private:
    void OnAddSite(const CString& host);
    // Adds the site to list 7 and, once the store holds it, its row; the store's result.
    int StoreSite(const BannedSiteRecord& site);
    void FillGrid();
    void WriteOption(size_t offset, BYTE value);

    CAclFile* m_rules;
};
