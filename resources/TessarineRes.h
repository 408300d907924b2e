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

// The blocked-connection alert; its port and address controls are the query window's.
#define IDD_APP_BLOCK_MSG      128
#define IDC_LABEL_LOCAL_PORT   1011
#define IDC_LABEL_REMOTE_SITE  1012
#define IDC_LABEL_REMOTE_PORT  1013
#define IDC_LOCAL_PORT         1022
#define IDC_REMOTE_SITE        1023
#define IDC_REMOTE_PORT        1024
