// Resource ids of the grid tests' own dialogs.
#pragma once

#define IDD_GRID_TEST 320
#define IDD_GRID_DEMO 321
#define IDC_GRID_TEST_EDIT 1321
