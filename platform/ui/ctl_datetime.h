// The date-time picker ("SysDateTimePick32": fields from a format edited
// with the keys, a drop-down month calendar or up-down arrows, an optional
// check box for "no date", a range; DTN_DATETIMECHANGE, DTN_DROPDOWN and
// DTN_CLOSEUP) with CDateTimeCtrl, and the month calendar ("SysMonthCal32":
// a month of days with navigation, single or range selection, today;
// MCN_SELCHANGE and MCN_SELECT) with CMonthCalCtrl.
#pragma once

#include "base/time.h"
#include "ui/ctl_commctrl.h"
#include "ui/wnd.h"

class CMonthCalCtrl;

class CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)
 public:
  CDateTimeCtrl() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // GDT_VALID or GDT_NONE (the check box is cleared).
  DWORD GetTime(CTime& timeDest) const;
  BOOL GetTime(COleDateTime& timeDest) const;
  DWORD GetTime(LPSYSTEMTIME pTimeDest) const {
    return DWORD(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest)));
  }
  // A null time clears the check box (DTS_SHOWNONE).
  BOOL SetTime(const CTime* pTimeNew);
  BOOL SetTime(const COleDateTime& timeNew);
  BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr);
  BOOL SetFormat(LPCTSTR pstrFormat) { return BOOL(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(pstrFormat))); }
  DWORD GetRange(CTime* pMinTime, CTime* pMaxTime) const;
  DWORD GetRange(COleDateTime* pMinTime, COleDateTime* pMaxTime) const;
  BOOL SetRange(const CTime* pMinTime, const CTime* pMaxTime);
  BOOL SetRange(const COleDateTime* pMinTime, const COleDateTime* pMaxTime);
  // The calendar while it is dropped down, else null.
  CMonthCalCtrl* GetMonthCalCtrl() const;
  COLORREF GetMonthCalColor(int iColor) const { return COLORREF(SendMessage(DTM_GETMCCOLOR, WPARAM(iColor))); }
  COLORREF SetMonthCalColor(int iColor, COLORREF ref) {
    return COLORREF(SendMessage(DTM_SETMCCOLOR, WPARAM(iColor), LPARAM(ref)));
  }
  CFont* GetMonthCalFont() const;
  void SetMonthCalFont(HFONT hFont, BOOL bRedraw = TRUE) {
    SendMessage(DTM_SETMCFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(bRedraw, 0));
  }
};

class CMonthCalCtrl : public CWnd {
  DECLARE_DYNAMIC(CMonthCalCtrl)
 public:
  CMonthCalCtrl() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // At a point, sized to show one month.
  virtual BOOL Create(DWORD dwStyle, const POINT& pt, CWnd* pParentWnd, UINT nID);

  BOOL GetMinReqRect(RECT* pRect) const { return BOOL(SendMessage(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(pRect))); }
  BOOL SizeMinReq(BOOL bRepaint = TRUE);
  BOOL GetCurSel(COleDateTime& refDateTime) const;
  BOOL GetCurSel(CTime& refDateTime) const;
  BOOL GetCurSel(LPSYSTEMTIME pDateTime) const {
    return BOOL(SendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
  }
  BOOL SetCurSel(const COleDateTime& refDateTime);
  BOOL SetCurSel(const CTime& refDateTime);
  BOOL SetCurSel(const LPSYSTEMTIME pDateTime) {
    return BOOL(SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(pDateTime)));
  }
  BOOL GetToday(COleDateTime& refDateTime) const;
  BOOL GetToday(CTime& refDateTime) const;
  BOOL GetToday(LPSYSTEMTIME pDateTime) const {
    return BOOL(SendMessage(MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime)));
  }
  void SetToday(const COleDateTime& refDateTime);
  void SetToday(const CTime* pDateTime);
  void SetToday(const LPSYSTEMTIME pDateTime) { SendMessage(MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(pDateTime)); }
  // 0 Monday .. 6 Sunday.
  int GetFirstDayOfWeek(BOOL* pbLocal = nullptr) const;
  BOOL SetFirstDayOfWeek(int iDay, int* lpnOld = nullptr);
  COLORREF GetColor(int nRegion) const { return COLORREF(SendMessage(MCM_GETCOLOR, WPARAM(nRegion))); }
  COLORREF SetColor(int nRegion, COLORREF ref) { return COLORREF(SendMessage(MCM_SETCOLOR, WPARAM(nRegion), LPARAM(ref))); }
  int GetMaxSelCount() const { return int(SendMessage(MCM_GETMAXSELCOUNT)); }
  BOOL SetMaxSelCount(int nMax) { return BOOL(SendMessage(MCM_SETMAXSELCOUNT, WPARAM(nMax))); }
  BOOL GetSelRange(COleDateTime& refMinRange, COleDateTime& refMaxRange) const;
  BOOL GetSelRange(CTime& refMinRange, CTime& refMaxRange) const;
  BOOL GetSelRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
  BOOL SetSelRange(const COleDateTime& pMinRange, const COleDateTime& pMaxRange);
  BOOL SetSelRange(const CTime& pMinRange, const CTime& pMaxRange);
  BOOL SetSelRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange);
  DWORD GetRange(COleDateTime* pMinRange, COleDateTime* pMaxRange) const;
  DWORD GetRange(CTime* pMinRange, CTime* pMaxRange) const;
  DWORD GetRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange) const;
  BOOL SetRange(const COleDateTime* pMinRange, const COleDateTime* pMaxRange);
  BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
  BOOL SetRange(const LPSYSTEMTIME pMinRange, const LPSYSTEMTIME pMaxRange);
  int GetMonthRange(COleDateTime& refMinRange, COleDateTime& refMaxRange, DWORD dwFlags) const;
  int GetMonthRange(LPSYSTEMTIME pMinRange, LPSYSTEMTIME pMaxRange, DWORD dwFlags) const;
  DWORD HitTest(PMCHITTESTINFO pMCHitTest) {
    return DWORD(SendMessage(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(pMCHitTest)));
  }
};
