// koSelectDate: the date picker. A modal dialog (template IDD_HL_SELECTDATE,
// "選擇日期") with a month calendar on `date` (today when `date` is not a
// valid time) and OK and Cancel. A click on a day selects it; a
// double-click on a day, OK or Enter takes the selected day; Cancel or
// Escape leaves `date` alone. The date taken is the selected day at 00:00
// local time. Returns TRUE when a date was taken.
#pragma once

#include "afx.h"

BOOL koSelectDate(CTime& date, CWnd* pParent = nullptr);
