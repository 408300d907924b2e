// Resource ids of the firewall program.
#pragma once

// Built-in cell images of the grid (resources/grid/GridCells.rc)
#define IDB_GRID_RADIO_CANVAS         217
#define IDB_GRID_STATUS_IMAGE         218
#define IDB_GRID_CHECK_IMAGE          219
#define IDB_GRID_RADIO_IMAGE          221
#define IDB_GRID_STATUS_MASK          222
#define IDB_GRID_RADIO_MASK           223
#define IDB_GRID_RADIO_MASK_CANVAS    224
#define IDB_GRID_CHECK_MASK           225
#define IDB_GRID_CHECK_IMAGE_DISABLED 226
#define IDB_GRID_RADIO_IMAGE_DISABLED 227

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

// Options frame (CSetSub), its four pages, the tips, the stealth warning and the About box.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
#define IDD_TIPS                         3
#define IDD_STEALTH_WARNING              4
#define IDD_OPTIONS_SYSTEM               102
#define IDD_ABOUT                        103
#define IDD_OPTIONS_FIREWALL             121
#define IDD_OPTIONS                      122
#define IDD_OPTIONS_SPYWARE              123
#define IDD_OPTIONS_POPUP                124
#define IDC_OPTIONS_CLOSE                1021
#define IDC_OPTIONS_HELP                 1031
#define IDC_OPTIONS_PAGE_FRAME           1032
#define IDC_OPTIONS_TAB_FIREWALL         1142
#define IDC_OPTIONS_TAB_SYSTEM           1176
#define IDC_OPTIONS_TAB_SPYWARE          1177
#define IDC_OPTIONS_TAB_POPUP            1178
#define IDC_OPTION_APPLY                 1124
#define IDC_SYSTEM_AUTOSTART             1021
#define IDC_SYSTEM_WELCOME               1024
#define IDC_SYSTEM_UPDATE                1025
#define IDC_SYSTEM_UPDATE_SPYWARE        1026
#define IDC_SYSTEM_AUTOSTART_LABEL       1182
#define IDC_SYSTEM_WELCOME_LABEL         1183
#define IDC_SYSTEM_UPDATE_LABEL          1184
#define IDC_SYSTEM_UPDATE_SPYWARE_LABEL  1185
#define IDC_FIREWALL_LOG                 1019
#define IDC_FIREWALL_LOG_SIZE            1020
#define IDC_FIREWALL_SOUND               1022
#define IDC_FIREWALL_MESSAGE             1023
#define IDC_FIREWALL_STEALTH             1027
#define IDC_FIREWALL_LOG_LABEL           1183
#define IDC_FIREWALL_SOUND_LABEL         1184
#define IDC_FIREWALL_MESSAGE_LABEL       1185
#define IDC_FIREWALL_LOG_UNIT_LABEL      1186
#define IDC_FIREWALL_STEALTH_LABEL       1187
#define IDC_POPUP_SOUND                  1022
#define IDC_POPUP_MESSAGE                1181
#define IDC_POPUP_SOUND_LABEL            1184
#define IDC_POPUP_MESSAGE_LABEL          1185
#define IDC_SPYWARE_SCAN                 1172
#define IDC_SPYWARE_BACKUP               1173
#define IDC_SPYWARE_SCAN_LABEL           1174
#define IDC_SPYWARE_BACKUP_LABEL         1176
#define IDC_TIPS_CLOSE                   1021
#define IDC_TIPS_SHOW                    1194
#define IDC_TIPS_SHOW_LABEL              1196
#define IDC_TIPS_NEXT                    32260
#define IDC_TIPS_TEXT                    32261
#define IDC_TIPS_QUESTION                32262
#define IDC_STEALTH_DONT_SHOW            1194
#define IDC_ABOUT_WEB_LINK               1013
#define IDC_ABOUT_OK                     1142
#define IDC_ABOUT_FAMILY                 1220
#define IDC_ABOUT_PRODUCT                1221
#define IDC_ABOUT_UPDATE_INFO            1222
#define IDC_ABOUT_COPYRIGHT              1223
#define IDC_ABOUT_COMPANY                1224
#define IDC_ABOUT_VERSION                1225
#define IDC_ABOUT_SPYWARE                1226
#define IDC_ABOUT_SPYWARE_VERSION        1227

// The grid control of every list view.
#define IDC_GRID 1165

// Application query window; its port and address controls are the alert's
#define IDD_ACL_APP_QUERY        117
#define IDC_PASS                 1156
#define IDC_BLOCK                1157
#define IDC_CHECK_NET_LOCK       1194
#define IDC_CHECK_REMEMBER       1195
#define IDC_LABEL_NET_LOCK       1196
#define IDC_LABEL_REMEMBER       1197

// Site query window ("New Site Found"); Pass and Block as in the application query
#define IDD_ACL_WEB_QUERY        118
#define IDC_SITE_LABEL           1160
#define IDC_SITE                 1161

// Application information window
#define IDD_APP_INFO             129
#define IDC_INFO_VERSION_LABEL   1007
#define IDC_INFO_VERSION         1008
#define IDC_INFO_CREATED_LABEL   1009
#define IDC_INFO_CREATED         1010
#define IDC_INFO_GROUP_RIGHTS    1167
#define IDC_INFO_GROUP_MEMO      1168
#define IDC_INFO_DELETE          1197
#define IDC_INFO_ACCESS_LABEL    1198
#define IDC_INFO_LOCK_LABEL      1199
#define IDC_INFO_FILE_LABEL      1200
#define IDC_INFO_PRODUCT         1201
#define IDC_INFO_FILE_LINE1      1202
#define IDC_INFO_SIZE_LABEL      1203
#define IDC_INFO_SIZE            1204
#define IDC_INFO_ACCESS          1205
#define IDC_INFO_LOCK            1206
#define IDC_INFO_GROUP_FILE      1207
#define IDC_INFO_FILE_LINE2      1208
#define IDC_INFO_MEMO            1225

// Main window (CMainDlg), its tray icon and the tray menu.
#define IDD_MAIN_DIALOG         100
#define IDR_TRAY_MENU           300
#define IDI_TESSARINE           300
#define IDI_TRAY_DARK           310
#define IDI_TRAY_NORMAL         315
#define IDI_TRAY_NET_LOCK       316
#define IDI_TRAY_SITE_BLOCKED   322
#define IDI_TRAY_POPUP_STOPPED  323
#define IDI_TRAY_APP_BLOCKED    324
#define IDC_HELP_BUTTON         9
#define IDC_STOP_POPUP          701
#define IDC_CLEAN_SPYWARE       702
#define IDC_NET_STATE_TAB       1013
#define IDC_LOGS_TAB            1014
#define IDC_PROGRAM_FILTER_TAB  1015
#define IDC_NET_LOCK            1016
#define IDC_OPTIONS             1018
#define IDC_STEALTH             1019
#define IDC_ABOUT               1020
#define IDC_HIDE_WINDOW         1021
#define IDC_MINIMIZE            1022
#define IDC_I_WANT              1026
#define IDC_TOPMOST             1027
#define IDC_SKIN                1030
#define IDC_VIEW_HELP           1031
#define IDC_VIEW_FRAME          1032
#define IDC_BLOCK_SITE          1042
#define IDC_POPUP_EXCEPTIONS    1043
#define IDC_SPYWARE_EXCEPTIONS  1044
#define IDC_RESTORE_SPYWARES    1045
#define ID_TRAY_OPEN            32779
#define ID_TRAY_NET_LOCK        32780
#define ID_SYSTEM_TOPMOST       32783
#define ID_TRAY_STOP_POPUP      32784
#define ID_ADD_BANNED_SITE      32785
#define ID_TRAY_CLEAN_SPYWARES  32786
#define ID_TRAY_SHOW_TIPS       32789
#define ID_TRAY_HIDE_COMPUTER   32790
#define ID_APP_EXIT             57665

// Program filter view; its one control is the grid
#define IDD_ACL_APP_SUB          109
// The net-state view with its traffic meter, and the log view.
#define IDD_NET_STATE_VIEW 107
#define IDD_LOG_VIEW       108
#define IDC_FLUX_METER     1126
// The banned-sites list and the pop-up exceptions list (one control set), the rule
// editor with its application-rule page and its two site pages, and the stopped-pop-up
// alert.
#define IDD_ACL_WEB              112
#define IDD_ACL_SET              113
#define IDD_ACL_ADD              114
#define IDD_ACL_WEB_SET          116
#define IDD_ACL_POPUP            126
#define IDD_ACL_POPUP_SET        127
#define IDD_POPUP_BLOCK_MSG      133
#define IDC_RADIO_DONT_FILTER    1018
#define IDC_RADIO_FILTER         1019
#define IDC_LIST_CLOSE           1021
#define IDC_LIST_HELP            1031
#define IDC_DEFAULT_ANSWER       1044
#define IDC_LABEL_DONT_FILTER    1049
#define IDC_LABEL_FILTER         1051
#define IDC_LABEL_DEFAULT        1052
#define IDC_LIST_ADD             1122
#define IDC_LIST_DELETE          1212
#define IDC_EDIT_CLOSE           1021
#define IDC_EDIT_ACCESS          1024
#define IDC_EDIT_MEMO            1029
#define IDC_EDIT_FRAME           1032
#define IDC_WEB_ACCESS_LABEL     1035
#define IDC_EDIT_PROMPT          1097
#define IDC_EDIT_URL             1100
#define IDC_WEB_URL_LABEL        1163
#define IDC_EDIT_MEMO_LABEL      1164
#define IDC_POPUP_URL_LABEL      1192
#define IDC_POPUP_ACCESS_LABEL   1193
#define IDC_POPUP_SOURCE         1162
#define IDC_POPUP_ADDRESS_LABEL  1209
#define IDC_POPUP_ADDRESS        1210
#define IDC_APP_BROWSE           1001
#define IDC_APP_PATH             1021
#define IDC_APP_PASS_LOCK        1025
#define IDC_APP_PATH_LABEL       1163
#define IDC_APP_ACCESS_LABEL     1035
#define IDC_APP_PASS_LOCK_LABEL  1164
