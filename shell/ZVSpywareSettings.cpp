/*
 * Passes the spyware scan period and backup days straight through, ignoring the library's return
 * values.
 */
#include "ZVSpywareSettings.h"

#include "ZVSystem.h"

void CZVSpywareSettings::GetConfig(int& scanDays, int& backupDays) {
    CZVSystem library;
    library.GetConfig(&scanDays, &backupDays);
}

void CZVSpywareSettings::SetConfig(int scanDays, int backupDays) {
    CZVSystem library;
    library.SetConfig(scanDays, backupDays);
}
