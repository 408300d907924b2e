// Resource ids of the framework tests' dialogs and strings.
#pragma once

#define IDD_TEST_MODAL 201
#define IDD_TEST_MODELESS 202
#define IDC_TEST_EDIT 1001
#define IDC_TEST_CHECK 1002
#define IDC_TEST_TEXT 1003
#define IDS_TEST_TEXT 300
