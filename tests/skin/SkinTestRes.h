// Resource ids of the skin tests' dialogs.
#pragma once

#define IDD_SKIN_TEST 200
#define IDD_SKIN_PAGE 201
#define IDC_PUSH 1001
#define IDC_DEFPUSH 1002
#define IDC_CHECK 1003
#define IDC_AUTOCHECK 1004
#define IDC_RADIO 1005
#define IDC_AUTORADIO 1006
#define IDC_3STATE 1007
#define IDC_AUTO3STATE 1008
#define IDC_LABEL 1009
#define IDC_LINK_EMPTY 1010
#define IDC_LINK_TEXT 1011
