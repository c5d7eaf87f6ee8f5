// Ids of the frame, document/view and toolkit test resources.
#pragma once

#define IDR_TESTDOC 7000
#define IDR_TESTMAIN 7001
#define IDD_TESTBAR 7002
#define IDD_TESTFORM 7003
#define IDR_TESTTOOLBAR 7004
#define IDR_TESTMENUBAR 7005
#define IDD_TESTRESIZE 7006

#define ID_TEST_CMD1 7101
#define ID_TEST_CMD2 7102
#define ID_TEST_CMD3 7103
#define ID_TEST_BARBTN 7104
#define ID_TEST_ACCEL 7105
#define ID_TEST_MENU_A 7106
#define ID_TEST_MENU_B 7107
#define ID_TEST_MENU_C 7108
#define ID_INDICATOR_TEST 7110
#define IDC_TEST_STATIC 7111
#define IDC_TEST_EDIT 7112
#define IDC_RESIZE_LIST 7113
#define IDC_RESIZE_OK 7114
#define IDC_RESIZE_EDIT 7115

// The print preview's bar (the class library's template id).
#define AFX_IDD_PREVIEW_TOOLBAR 30721
