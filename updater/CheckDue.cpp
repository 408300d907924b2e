/*
 * Turns a stored date into its local midnight and counts the whole days since then to decide
 * whether a check is due. FormatProfileDate writes the same form that ParseProfileDate reads.
 */
#include "CheckDue.h"

#include <cstdio>

namespace {

constexpr long long kSecondsPerDay = 24 * 60 * 60;

bool ParseProfileDate(const std::string& text, std::time_t& midnight) {
    int month = 0, day = 0, year = 0;
    char rest = 0;
    // The last conversion catches text after the year: it would make the count 4, and the date is
    // refused.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &month, &day, &year, &rest) != 3)
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1970)
        return false;
    std::tm parts = {};
    parts.tm_mday = day;
    parts.tm_mon = month - 1;
    parts.tm_year = year - 1900;
    // Lets mktime work out whether daylight saving time applies on that day.
    parts.tm_isdst = -1;
    midnight = std::mktime(&parts);
    return midnight != static_cast<std::time_t>(-1);
}

}  // namespace

std::string FormatProfileDate(std::time_t when) {
    char text[16] = {};
    const std::tm* local = std::localtime(&when);
    if (local == nullptr || std::strftime(text, sizeof text, "%m/%d/%Y", local) == 0)
        return std::string();
    return text;
}

bool IsCheckDue(const std::string& checkDate, int intervalDays, std::time_t now) {
    std::time_t midnight = 0;
    if (!ParseProfileDate(checkDate, midnight))
        return false;
    // The division drops part days: 47 hours count as 1 day, due for an interval of 1 but not of
    // 2.
    long long wholeDays = (static_cast<long long>(now) - static_cast<long long>(midnight)) / kSecondsPerDay;
    return wholeDays >= intervalDays;
}
