// Built-in constant tables: list-type/group-type maps, default indicator
// parameters, the environment-test report columns and the bar-pane symbols.
#pragma once

#include <map>

#include "afx.h"

// Symbol-list type -> group type of the symbol-list manager, and back.
extern const std::map<int, int> g_mapListTypeToGroupType;
extern const std::map<int, int> g_mapGroupTypeToListType;

struct IndicatorDefaultParam {
  int nID;
  int nParam[4];
  const char* pszText;  // null: none
  int nReserved;
  int bFlag[4];
};

// 83 records; the last, id 9999, ends the array.
extern const IndicatorDefaultParam g_IndicatorDefaultParams[];
extern const int g_nIndicatorDefaultParamCount;

// The defaults of an indicator id, or null. Ids 1002, 1004, 1030 and 2001
// never take their defaults from the array.
const IndicatorDefaultParam* FindIndicatorDefaultParam(int nID);

// A report column of the environment-test dialog. The column class is named
// (it belongs to the report library) and created by name.
struct EnvTestReportColumn {
  const char* pszClassName;
  int nItem;
  UINT nCaptionID;
  int nWidth;
  int nAlign;     // -1
  int bFlag1;     // 0
  int nIndent;    // 5
  int bFlag2;     // 0
  int bFlag3;     // 1
  int bFlag4;     // 0
};

// Column 1's width is set by the dialog to fill its window.
extern EnvTestReportColumn g_EnvTestReportColumns[3];

// The bar pane's six symbols, by bar number.
extern const char* const g_BarPaneSymbols[6];
