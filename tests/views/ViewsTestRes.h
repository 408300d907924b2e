// Resource ids of the views tests' own dialogs.
#pragma once

#define IDD_CORNER_TEST 300
#define IDC_CORNER_TEXT 1301
