// The list windows that show what the query windows add: the program filter view shows
// the application rules, the banned-sites list the sites. A query tells its list of a
// rule only after the store has taken it, with the record as the store holds it.
#pragma once

#include "../engine/AclFormat.h"

class CAppRuleList {
public:
    virtual void AddRuleRow(const AppRuleRecord& rule) = 0;
    virtual void RedrawRules() = 0;

protected:
    ~CAppRuleList() = default;
};

class CSiteRuleList {
public:
    virtual void AddSiteRow(const BannedSiteRecord& site) = 0;
    virtual void RedrawSites() = 0;

protected:
    ~CSiteRuleList() = default;
};
