// koExcelAp: the spreadsheet link (quote wizard and table export).
//
// Absent in this build (no spreadsheet program to link to):
// InitExcelServer answers FALSE (the caller logs "ExcelServer init fail"
// and goes on), DDEQuote and DDETABLE answer 0 without exporting anything,
// fnSetZRAppV2 keeps nothing and FiniExcelServer has nothing to end. The
// first call logs once that the library is absent.
#pragma once

#include "base/cstring.h"
#include "base/wintypes.h"

namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;

BOOL InitExcelServer(int enable, int flags);
void FiniExcelServer();
void fnSetZRAppV2(IZRAppV2* app);
// (DDE service, topic, user data folder)
int DDEQuote(const char* service, const char* topic, const char* folder);
// (DDE name, second text, table of lines x columns texts in line order,
//  line count, column count, alignment per column)
int DDETABLE(const char* name, const char* text, const CString* table, int lines, int columns, const int* align);
