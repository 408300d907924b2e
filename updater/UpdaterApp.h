// The updater's application object: one run of the update dialog per start.
#pragma once

#include "../framework/Framework.h"

class CUpdaterApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    CHandle m_mutex;
};
