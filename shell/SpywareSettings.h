// The anti-spyware library's two settings as the options read and write them: the period
// of the automatic scan and how long backups are kept, both in days. The library keeps
// them; the program only passes them through.
#pragma once

class CSpywareSettings {
public:
    virtual ~CSpywareSettings() = default;
    virtual void GetConfig(int& scanDays, int& backupDays) = 0;
    virtual void SetConfig(int scanDays, int backupDays) = 0;
};
