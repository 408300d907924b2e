// Resource ids of the firewall program.
#pragma once

#define IDD_MAIN_DIALOG 100
#define IDC_VIEW_FRAME  1032
