// The dates of "fileversion.ini" ("%m/%d/%Y", local time) and the rule that says
// when a component's next check is due.
#pragma once

#include <ctime>
#include <string>

std::string FormatProfileDate(std::time_t when);

// Due when at least intervalDays whole days have passed since the check date's
// midnight. An empty or unreadable date is never due, so nothing is written for it.
bool IsCheckDue(const std::string& checkDate, int intervalDays, std::time_t now);
