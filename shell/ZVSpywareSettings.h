// The anti-spyware library's scan period and backup days for the options, each read or
// write through an instance of the library's class made for that one call.
#pragma once

#include "SpywareSettings.h"

class CZVSpywareSettings : public CSpywareSettings {
public:
    void GetConfig(int& scanDays, int& backupDays) override;
    void SetConfig(int scanDays, int backupDays) override;
};
