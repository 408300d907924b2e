// What the query window tests share: a rule store in a test folder, the session memory filled the filter side's way, a stand-in
// program filter view that records what reaches it, and ways to find and answer the
// windows the queries open.
#pragma once

#include "DefaultSkin.h"
#include "engine/AclFile.h"
#include "engine/PacketMonitor.h"
#include "skin/SkinData.h"
#include "standins/FilterSide.h"
#include "tests/skin/SkinTestWindows.h"
#include "tests/support/TestFolder.h"
#include "views/RuleLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

const DWORD kWindowDeadlineMs = 20000;

// Records the rows and redraws the queries ask for.
class CRecordingRuleList : public CAppRuleList, public CSiteRuleList {
public:
    void AddRuleRow(const AppRuleRecord& rule) override { rules.push_back(rule); }
    void RedrawRules() override { ++ruleRedraws; }
    void AddSiteRow(const BannedSiteRecord& site) override { sites.push_back(site); }
    void RedrawSites() override { ++siteRedraws; }

    std::vector<AppRuleRecord> rules;
    std::vector<BannedSiteRecord> sites;
    int ruleRedraws = 0;
    int siteRedraws = 0;
};

// A rule store, a session memory and a recording view for each test.
class QueryFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Fills a slot as the filter side does and takes it as the program filter view does
    // (state minus 50); the slot's index.
    int FillTaken(const standin::SessionRequest& request);
    AclEventRecord* Slot(int index) const;
    // The query or alert window of this thread that has control id, once it exists.
    HWND WaitForWindowWith(int controlId) const;
    void Click(HWND window, int controlId) const;
    // Waits until the window has freed itself.
    bool WaitForClosed(HWND window) const;
    // Pumps until the window has freed itself; the highest top edge it showed at, the
    // screen's height when it was never shown.
    int HighestShownTopUntilClosed(HWND window) const;
    // The filter side gives the slot to another request of the state, with a new identity
    // and a result byte of its own, 0xEE; the slot.
    volatile standin::SessionSlot* GiveToAnotherRequest(int index, BYTE state);
    std::string Text(HWND window, int controlId) const;
    bool Shown(HWND window, int controlId) const;
    CRect ControlRect(HWND window, int controlId) const;
    std::vector<AppRuleRecord> AppRules() const;

    CTestFolder folder;
    CAclFile rules;
    standin::SessionMemory memory;
    CRecordingWindow view{TestHost()->m_hWnd, WS_CHILD};
    CWnd viewWnd;
    CRecordingRuleList list;
};

standin::SessionRequest AppRequest(const std::string& path);
