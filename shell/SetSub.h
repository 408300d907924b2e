// The options: a modal skinned window with four tabs, each showing one page in the page
// frame. Pages keep their unapplied changes while other tabs are shown; the close button
// offers to save what some page has not applied.
#pragma once

#include "OptionPage.h"
#include "SetFirewallPage.h"
#include "SetPopupPage.h"
#include "SetSpywarePage.h"
#include "SetSystemPage.h"

class CSetSub : public CSkinDialog {
public:
    enum PageIndex { SystemPage = 0, FirewallPage = 1, PopupPage = 2, SpywarePage = 3, PageCount = 4 };

    explicit CSetSub(const OptionStores& stores, CWnd* parent = nullptr);
    ~CSetSub() override;

    // Refuses to open, with the rule store's text, while the store has no rule memory: the
    // System and Firewall pages show and change its header.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL OnCmdMsg(UINT id, int code) override;
    // Tab goes round this window's tabs and the shown page's controls alike: the page's
    // own dialog handling would keep it inside the page. Enter presses a focused tab or
    // title button.
    BOOL PreTranslateMessage(MSG* msg) override;

    void ShowSystemPage() { ShowPage(SystemPage); }
    void ShowFirewallPage() { ShowPage(FirewallPage); }
    void ShowPopupPage() { ShowPage(PopupPage); }
    void ShowSpywarePage() { ShowPage(SpywarePage); }
    void OnCloseButton();
    void OnHelp();

    int GetCurrentPage() const { return m_currentPage; }
    // By PageIndex.
    COptionPage& Page(int index);
    CMyBitmapButton& Tab(int index) { return m_tabs[index]; }

protected:
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    void ShowPage(int index);

    OptionStores m_stores;
    CStatic m_pageFrame;
    CMyFileBitmap m_background;
    CMyBitmapButton m_help, m_close;
    CMyBitmapButton m_tabs[PageCount];
    int m_currentPage = SystemPage;
    CSetSystemPage m_systemPage;
    CSetFirewallPage m_firewallPage;
    CSetSpywarePage m_spywarePage;
    CSetPopupPage m_popupPage;
};
