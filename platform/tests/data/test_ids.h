// Ids of the test resources. C++ content is skipped by the resource compiler.
#pragma once

#include <cstdint>

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define IDS_BLOCK0_LAST 15
#define IDS_BLOCK1_FIRST 16
#define IDS_CJK 100
#define IDS_ESCAPES 101
#define IDS_WIDE 102
#define IDS_JOINED 103
#define IDS_IF_TAKEN 200
#define IDS_IF_SKIPPED 201
#define IDS_UNDEF 202

#define IDD_ALL 1000
#define IDD_OLD 1001
#define IDD_PLAIN 1002
#define IDR_MAIN 2000
#define IDR_EX 2001
#define IDR_ACCEL 2002
#define IDR_TOOLBAR 2003
#define IDR_DATA 2004
#define IDI_TEST 2005
#define IDC_POINTER 2006
#define IDR_ANIGIF 1000
#define IDR_COLORS 141
#define IDR_BIG5_LIST 142
#define IDR_HTML 2007
#define IDR_WAVE 825

#define IDC_LTEXT 1100
#define IDC_RTEXT 1101
#define IDC_CTEXT 1102
#define IDC_PUSH 1103
#define IDC_EDIT 1104
#define IDC_COMBO 1105
#define IDC_LIST 1106
#define IDC_GROUP 1107
#define IDC_CHECK 1108
#define IDC_AUTOCHECK 1109
#define IDC_STATE3 1110
#define IDC_AUTO3STATE 1111
#define IDC_RADIO 1112
#define IDC_AUTORADIO 1113
#define IDC_SCROLL 1114
#define IDC_ICON 1115
#define IDC_ICON_NAMED 1116
#define IDC_REPORT 1117
#define IDC_PICTURE 1118
#define IDC_CTRL_CHECK 1119
#define IDC_CUSTOM 1120

// A function-like macro in an id.
#define ID_FILE_CMD(n) (6000 + (n))

namespace test_ids {
template <typename T>
struct Holder {
  T value;  // "not a string" /* nor a comment end
};
inline int32_t Twice(int32_t v) { return v * 2; }
}  // namespace test_ids
