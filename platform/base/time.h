// Calendar time: CTime and CTimeSpan (seconds since 1970), COleDateTime and
// COleDateTimeSpan (OLE dates: days since 1899-12-30), and the Win32
// SYSTEMTIME / FILETIME / variant-time conversions. "Now" always comes from
// the platform clock (ko::Clock()), so a virtual clock moves all of them.
//
// Local time is the process time zone (TZ); tests run in Asia/Taipei.
#pragma once

#include <time.h>

#include "base/cstring.h"
#include "base/wintypes.h"

// The 64-bit time type of the Windows run time (time_t is 64-bit here).
#ifndef __time64_t
typedef time_t __time64_t;
#endif
typedef double DATE;
typedef DWORD LCID;

#define LANG_USER_DEFAULT 0x0400
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_NOUSEROVERRIDE 0x80000000u
#define VAR_TIMEVALUEONLY 0x00000001u
#define VAR_DATEVALUEONLY 0x00000002u

// Value of the COleDateTime getters when the date is not valid.
#define AFX_OLE_DATETIME_ERROR (-1)

class CTimeSpan {
 public:
  CTimeSpan() : m_span(0) {}
  CTimeSpan(__time64_t seconds) : m_span(seconds) {}
  CTimeSpan(LONG days, int hours, int minutes, int seconds)
      : m_span(((__time64_t(days) * 24 + hours) * 60 + minutes) * 60 + seconds) {}

  // Whole days, and the hour/minute/second components of what is left.
  LONGLONG GetDays() const { return m_span / (24 * 3600); }
  LONGLONG GetTotalHours() const { return m_span / 3600; }
  LONG GetHours() const { return LONG(GetTotalHours() - GetDays() * 24); }
  LONGLONG GetTotalMinutes() const { return m_span / 60; }
  LONG GetMinutes() const { return LONG(GetTotalMinutes() - GetTotalHours() * 60); }
  LONGLONG GetTotalSeconds() const { return m_span; }
  LONG GetSeconds() const { return LONG(GetTotalSeconds() - GetTotalMinutes() * 60); }
  __time64_t GetTimeSpan() const { return m_span; }

  // %D whole days, %H %M %S two-digit components, %% a percent sign; other
  // characters are copied.
  CString Format(LPCSTR format) const;
  CString Format(UINT formatId) const;

  CTimeSpan operator+(CTimeSpan s) const { return CTimeSpan(m_span + s.m_span); }
  CTimeSpan operator-(CTimeSpan s) const { return CTimeSpan(m_span - s.m_span); }
  CTimeSpan& operator+=(CTimeSpan s) { m_span += s.m_span; return *this; }
  CTimeSpan& operator-=(CTimeSpan s) { m_span -= s.m_span; return *this; }
  bool operator==(CTimeSpan s) const { return m_span == s.m_span; }
  bool operator!=(CTimeSpan s) const { return m_span != s.m_span; }
  bool operator<(CTimeSpan s) const { return m_span < s.m_span; }
  bool operator>(CTimeSpan s) const { return m_span > s.m_span; }
  bool operator<=(CTimeSpan s) const { return m_span <= s.m_span; }
  bool operator>=(CTimeSpan s) const { return m_span >= s.m_span; }

 private:
  __time64_t m_span;
};

// A moment in seconds since 1970-01-01 UTC.
//
// Building one from local fields follows the Windows run time: the year must be
// 1900 or later, month 1-12, day 1-31, hour 0-23, minute and second 0-59, and
// the result must lie between 1970-01-01 00:00:00 UTC and 3000-12-31 23:59:59
// UTC. A day past the month's end rolls into the next month (April 31 is
// May 1). Fields outside those rules give the error state GetTime() == -1
// (where MFC would throw); IsError() tests for it.
//
// Local and GMT broken-down times are available for -43200 .. 3001-01-01 12:00
// UTC, as on Windows; outside that GetLocalTm/GetGmtTm return nullptr,
// GetYear/GetMonth/GetDay/GetDayOfWeek return 0, GetHour/GetMinute/GetSecond
// return -1 and Format returns an empty text.
class CTime {
 public:
  static CTime GetCurrentTime();
  static BOOL IsValidFILETIME(const FILETIME& ft);

  CTime() : m_time(0) {}
  CTime(__time64_t t) : m_time(t) {}
  CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);
  // A year before 1900 gives the zero time.
  CTime(const SYSTEMTIME& st, int dst = -1);
  // A UTC file time, turned into local fields and built as above.
  CTime(const FILETIME& ft, int dst = -1);

  CTime& operator=(__time64_t t) { m_time = t; return *this; }

  bool IsError() const { return m_time == -1; }
  __time64_t GetTime() const { return m_time; }

  struct tm* GetLocalTm(struct tm* out) const;
  struct tm* GetGmtTm(struct tm* out) const;
  bool GetAsSystemTime(SYSTEMTIME& st) const;

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  // 1 = Sunday .. 7 = Saturday.
  int GetDayOfWeek() const;

  // strftime codes on local (Format) or UTC (FormatGmt) time. "%#d" style
  // codes drop leading zeros; "%c" is "%m/%d/%y %H:%M:%S". A result over 128
  // bytes, or a time without a broken-down form, gives an empty text.
  CString Format(LPCSTR format) const;
  CString FormatGmt(LPCSTR format) const;
  CString Format(UINT formatId) const;
  CString FormatGmt(UINT formatId) const;

  CTime& operator+=(CTimeSpan s) { m_time += s.GetTimeSpan(); return *this; }
  CTime& operator-=(CTimeSpan s) { m_time -= s.GetTimeSpan(); return *this; }
  CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTimeSpan()); }
  CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTimeSpan()); }
  CTimeSpan operator-(CTime t) const { return CTimeSpan(m_time - t.m_time); }
  bool operator==(CTime t) const { return m_time == t.m_time; }
  bool operator!=(CTime t) const { return m_time != t.m_time; }
  bool operator<(CTime t) const { return m_time < t.m_time; }
  bool operator>(CTime t) const { return m_time > t.m_time; }
  bool operator<=(CTime t) const { return m_time <= t.m_time; }
  bool operator>=(CTime t) const { return m_time >= t.m_time; }

 private:
  __time64_t m_time;
};

class COleDateTimeSpan {
 public:
  enum DateTimeSpanStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  COleDateTimeSpan() : m_span(0), m_status(valid) {}
  COleDateTimeSpan(double days) : m_span(days), m_status(valid) {}
  COleDateTimeSpan(LONG days, int hours, int minutes, int seconds) { SetDateTimeSpan(days, hours, minutes, seconds); }

  void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds);
  void SetStatus(DateTimeSpanStatus s) { m_status = s; }
  DateTimeSpanStatus GetStatus() const { return m_status; }

  double GetTotalDays() const { return m_span; }
  double GetTotalHours() const { return m_span * 24; }
  double GetTotalMinutes() const { return m_span * 24 * 60; }
  double GetTotalSeconds() const { return m_span * 24 * 60 * 60; }
  // Whole days (toward zero) and the components of what is left, rounded to
  // the second.
  LONG GetDays() const;
  LONG GetHours() const;
  LONG GetMinutes() const;
  LONG GetSeconds() const;

  // %D days, %H %M %S components, %% a percent sign. Invalid: "Invalid
  // DateTimeSpan"; null: empty.
  CString Format(LPCSTR format) const;

  COleDateTimeSpan operator+(const COleDateTimeSpan& s) const;
  COleDateTimeSpan operator-(const COleDateTimeSpan& s) const;
  COleDateTimeSpan& operator+=(const COleDateTimeSpan& s) { return *this = *this + s; }
  COleDateTimeSpan& operator-=(const COleDateTimeSpan& s) { return *this = *this - s; }
  COleDateTimeSpan operator-() const;
  bool operator==(const COleDateTimeSpan& s) const { return m_status == s.m_status && m_span == s.m_span; }
  bool operator!=(const COleDateTimeSpan& s) const { return !(*this == s); }
  bool operator<(const COleDateTimeSpan& s) const { return m_span < s.m_span; }
  bool operator>(const COleDateTimeSpan& s) const { return m_span > s.m_span; }
  bool operator<=(const COleDateTimeSpan& s) const { return m_span <= s.m_span; }
  bool operator>=(const COleDateTimeSpan& s) const { return m_span >= s.m_span; }
  operator double() const { return m_span; }

  double m_span;
  DateTimeSpanStatus m_status;
};

// An OLE date: whole days since 1899-12-30 plus the time of day as a
// fraction. Before that day the fraction still counts forward from midnight
// (-1.25 is 1899-12-29 06:00). Valid dates run from 100-01-01 to 9999-12-31.
class COleDateTime {
 public:
  enum DateTimeStatus { error = -1, valid = 0, invalid = 1, null = 2 };

  // Local time from the platform clock, to the second.
  static COleDateTime GetCurrentTime();

  COleDateTime() : m_dt(0), m_status(valid) {}
  COleDateTime(DATE dt) : m_dt(dt), m_status(valid) {}
  COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
  }
  COleDateTime(const SYSTEMTIME& st) { *this = st; }
  // A UTC file time, shown as local time.
  COleDateTime(const FILETIME& ft) { *this = ft; }
  // Seconds since 1970, as local time (CTime::GetTime() converts too).
  COleDateTime(__time64_t t) { *this = t; }

  COleDateTime& operator=(DATE dt) { m_dt = dt; m_status = valid; return *this; }
  COleDateTime& operator=(const SYSTEMTIME& st);
  COleDateTime& operator=(const FILETIME& ft);
  COleDateTime& operator=(__time64_t t);

  // Each returns 0 (valid) or 1 (invalid; the status becomes invalid).
  // Fields must form a real calendar date in 100..9999 and a time of day.
  // SetDate sets midnight; SetTime sets the day 1899-12-30.
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
  int SetTime(int hour, int minute, int second) { return SetDateTime(1899, 12, 30, hour, minute, second); }
  void SetStatus(DateTimeStatus s) { m_status = s; }
  DateTimeStatus GetStatus() const { return m_status; }

  bool GetAsSystemTime(SYSTEMTIME& st) const;
  // Broken-down fields (tm_year counts from 1900, may be negative).
  bool GetAsTm(struct tm& out) const;

  // AFX_OLE_DATETIME_ERROR when not valid.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  // 1 = Sunday .. 7 = Saturday.
  int GetDayOfWeek() const;
  // 1 = 1 January.
  int GetDayOfYear() const;

  // Without a format: "%Y/%m/%d %H:%M:%S", the time left out at midnight
  // and the date left out on 1899-12-30 (0.0 shows "00:00:00");
  // VAR_DATEVALUEONLY and VAR_TIMEVALUEONLY force one part. Invalid gives "Invalid DateTime",
  // null an empty text. With a format: strftime codes.
  CString Format(DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT) const;
  // (There is no Format(UINT id) here: DWORD and UINT are one type, so it
  // would collide with the flags form; load the format text first.)
  CString Format(LPCSTR format) const;

  // Reads "Y/M/D", "Y-M-D", "Y.M.D" or "YYYYMMDD" and/or a time "H:M[:S]"
  // with an optional AM/PM (or 上午/下午) marker; a missing date is
  // 1899-12-30 and a missing time midnight. VAR_DATEVALUEONLY and
  // VAR_TIMEVALUEONLY drop the other part. On failure the value becomes 0
  // with status invalid and the result is false.
  bool ParseDateTime(LPCSTR text, DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT);

  COleDateTime operator+(const COleDateTimeSpan& s) const;
  COleDateTime operator-(const COleDateTimeSpan& s) const;
  COleDateTime& operator+=(const COleDateTimeSpan& s) { return *this = *this + s; }
  COleDateTime& operator-=(const COleDateTimeSpan& s) { return *this = *this - s; }
  COleDateTimeSpan operator-(const COleDateTime& d) const;
  // Comparisons order the moments (negative dates are not monotonic as
  // numbers).
  bool operator==(const COleDateTime& d) const { return m_status == d.m_status && m_dt == d.m_dt; }
  bool operator!=(const COleDateTime& d) const { return !(*this == d); }
  bool operator<(const COleDateTime& d) const;
  bool operator>(const COleDateTime& d) const { return d < *this; }
  bool operator<=(const COleDateTime& d) const { return !(d < *this); }
  bool operator>=(const COleDateTime& d) const { return !(*this < d); }
  operator DATE() const { return m_dt; }

  DATE m_dt;
  DateTimeStatus m_status;
};

// Win32 conversions. FILETIME counts 100 ns since 1601-01-01 UTC. The
// local-file-time pair applies the zone offset in force now (by the platform
// clock), as Windows does. Variant times drop milliseconds and round to the
// second; SystemTimeToVariantTime fails on fields that are not a real date
// and time of day in the years 100..9999.
BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft);
BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st);
BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft);
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
void GetSystemTimeAsFileTime(FILETIME* ft);
// MS-DOS date and time (two-second steps, years 1980..2107), taken as they
// stand: callers convert to or from local file time themselves.
BOOL FileTimeToDosDateTime(const FILETIME* ft, WORD* date, WORD* time);
BOOL DosDateTimeToFileTime(WORD date, WORD time, FILETIME* ft);
INT SystemTimeToVariantTime(const SYSTEMTIME* st, double* vt);
INT VariantTimeToSystemTime(double vt, SYSTEMTIME* st);

// Seconds since 1970 from the platform clock.
__time64_t _time64(__time64_t* out);
// A high-resolution monotonic counter for measuring durations (real time,
// nanoseconds; the frequency is 1e9).
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
