// Resource ids of the firewall program.
#pragma once

#define IDD_MAIN_DIALOG 100
#define IDC_VIEW_FRAME  1032

// The program's own icon, and the controls that the corner windows and the application
// information window share.
#define IDI_PROGRAM      301
#define IDC_PRODUCT      1006
#define IDC_PROGRAM_ICON 1120
#define IDC_GROUP_INFO   1166
