#include "base/time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/clock.h"

namespace {

constexpr __time64_t kMaxTime = 32535215999LL;  // 3000-12-31 23:59:59 UTC
constexpr __time64_t kTmSlack = 43200;           // twelve hours either side
constexpr int64_t kSecondsPerDay = 86400;
// FILETIME ticks (100 ns) between 1601-01-01 and 1970-01-01.
constexpr int64_t kFileTimeEpoch = 116444736000000000LL;
// Days between 1899-12-30 (OLE day 0) and 1970-01-01.
constexpr int64_t kOleEpochDays = 25569;
constexpr double kMinDate = -657434.0;  // 100-01-01
constexpr double kMaxDate = 2958465.99999999;  // 9999-12-31 23:59:59

int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = floor_div(y, 400);
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = floor_div(z, 146097);
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(int64_t(yoe) + era * 400 + (m <= 2));
}

bool is_leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && is_leap(y) ? 29 : kDays[m - 1];
}

// Weekday of a day count from 1970-01-01 (a Thursday): 0 = Sunday.
int weekday(int64_t days) { return int(((days % 7) + 7 + 4) % 7); }

// Fills a struct tm from a day count and a second of the day.
void fill_tm(int64_t days, int64_t secondOfDay, struct tm& out) {
  std::memset(&out, 0, sizeof out);
  int y, m, d;
  civil_from_days(days, y, m, d);
  out.tm_year = y - 1900;
  out.tm_mon = m - 1;
  out.tm_mday = d;
  out.tm_hour = int(secondOfDay / 3600);
  out.tm_min = int(secondOfDay / 60 % 60);
  out.tm_sec = int(secondOfDay % 60);
  out.tm_wday = weekday(days);
  out.tm_yday = int(days - days_from_civil(y, 1, 1));
  out.tm_isdst = 0;
}

void tm_to_systemtime(const struct tm& t, SYSTEMTIME& st) {
  st.wYear = WORD(t.tm_year + 1900);
  st.wMonth = WORD(t.tm_mon + 1);
  st.wDayOfWeek = WORD(t.tm_wday);
  st.wDay = WORD(t.tm_mday);
  st.wHour = WORD(t.tm_hour);
  st.wMinute = WORD(t.tm_min);
  st.wSecond = WORD(t.tm_sec);
  st.wMilliseconds = 0;
}

// Windows strftime spellings that glibc writes differently.
std::string adapt_format(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    ++p;
    if (*p == '#' && p[1]) {
      ++p;
      if (std::strchr("dHIjmMSUwWyY", *p)) {
        out += "%-";
        out += *p;
      } else if (*p == 'c') {
        out += "%A, %B %d, %Y %H:%M:%S";
      } else if (*p == 'x') {
        out += "%A, %B %d, %Y";
      } else {
        out += '%';
        out += *p;
      }
    } else if (*p == 'c') {
      out += "%m/%d/%y %H:%M:%S";
    } else {
      out += '%';
      out += *p;
    }
  }
  return out;
}

CString format_tm(const char* format, const struct tm& t) {
  if (!format || !*format) return CString();
  std::string fmt = adapt_format(format);
  char buffer[128];
  size_t n = std::strftime(buffer, sizeof buffer, fmt.c_str(), &t);
  if (n == 0) return CString();
  return CString(buffer, int(n));
}

CString load_format(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// OLE dates are not monotonic below zero: -1.25 lies after -1.0. These map
// them to and from a continuous count of days.
double linear_from_date(DATE d) {
  if (d >= 0) return d;
  double whole = std::ceil(d);
  return whole - (d - whole);
}

DATE date_from_linear(double f) {
  if (f >= 0) return f;
  double whole = std::floor(f);
  return whole + (whole - f);
}

// Day count from 1970 and second of the day of an OLE date, rounded to the
// second.
bool split_date(DATE d, int64_t& days, int64_t& secondOfDay) {
  if (!(d >= kMinDate && d <= kMaxDate + 1)) return false;
  int64_t seconds = std::llround(linear_from_date(d) * kSecondsPerDay);
  days = floor_div(seconds, kSecondsPerDay) - kOleEpochDays;
  secondOfDay = seconds - floor_div(seconds, kSecondsPerDay) * kSecondsPerDay;
  return true;
}

bool fields_to_date(int year, int month, int day, int hour, int minute, int second, DATE& out) {
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return false;
  int64_t days = days_from_civil(year, unsigned(month), unsigned(day)) + kOleEpochDays;
  double linear = double(days) + double(hour * 3600 + minute * 60 + second) / kSecondsPerDay;
  out = date_from_linear(linear);
  return true;
}

int64_t current_utc_offset() {
  time_t now = time_t(floor_div(ko::Clock().WallMs(), 1000));
  struct tm t;
  if (!localtime_r(&now, &t)) return 0;
  return t.tm_gmtoff;
}

}  // namespace

// ---- CTimeSpan ----

static CString format_span(const char* format, LONGLONG days, LONG hours, LONG minutes, LONG seconds) {
  CString out;
  if (!format) return out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%' || !p[1]) {
      out += *p;
      continue;
    }
    ++p;
    switch (*p) {
      case 'D': out.AppendFormat("%lld", (long long)days); break;
      case 'H': out.AppendFormat("%02ld", (long)hours); break;
      case 'M': out.AppendFormat("%02ld", (long)minutes); break;
      case 'S': out.AppendFormat("%02ld", (long)seconds); break;
      case '%': out += '%'; break;
      default:
        out += '%';
        out += *p;
        break;
    }
  }
  return out;
}

CString CTimeSpan::Format(LPCSTR format) const {
  return format_span(format, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}

CString CTimeSpan::Format(UINT formatId) const { return Format(load_format(formatId).GetString()); }

// ---- CTime ----

CTime CTime::GetCurrentTime() { return CTime(_time64(nullptr)); }

BOOL CTime::IsValidFILETIME(const FILETIME& ft) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) return FALSE;
  return CTime(st).GetTime() != -1;
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst) : m_time(-1) {
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59)
    return;
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = dst;
  time_t v = mktime(&t);
  if (v < 0 || v > kMaxTime) return;
  m_time = v;
}

CTime::CTime(const SYSTEMTIME& st, int dst) : m_time(0) {
  if (st.wYear < 1900) return;
  *this = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, dst);
}

CTime::CTime(const FILETIME& ft, int dst) : m_time(-1) {
  FILETIME local;
  SYSTEMTIME st;
  if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) return;
  *this = CTime(st, dst);
}

struct tm* CTime::GetLocalTm(struct tm* out) const {
  if (!out || m_time < -kTmSlack || m_time > kMaxTime + kTmSlack) return nullptr;
  time_t t = time_t(m_time);
  return localtime_r(&t, out);
}

struct tm* CTime::GetGmtTm(struct tm* out) const {
  if (!out || m_time < -kTmSlack || m_time > kMaxTime + kTmSlack) return nullptr;
  time_t t = time_t(m_time);
  return gmtime_r(&t, out);
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
  struct tm t;
  if (!GetLocalTm(&t)) return false;
  tm_to_systemtime(t, st);
  return true;
}

int CTime::GetYear() const { struct tm t; return GetLocalTm(&t) ? t.tm_year + 1900 : 0; }
int CTime::GetMonth() const { struct tm t; return GetLocalTm(&t) ? t.tm_mon + 1 : 0; }
int CTime::GetDay() const { struct tm t; return GetLocalTm(&t) ? t.tm_mday : 0; }
int CTime::GetHour() const { struct tm t; return GetLocalTm(&t) ? t.tm_hour : -1; }
int CTime::GetMinute() const { struct tm t; return GetLocalTm(&t) ? t.tm_min : -1; }
int CTime::GetSecond() const { struct tm t; return GetLocalTm(&t) ? t.tm_sec : -1; }
int CTime::GetDayOfWeek() const { struct tm t; return GetLocalTm(&t) ? t.tm_wday + 1 : 0; }

CString CTime::Format(LPCSTR format) const {
  struct tm t;
  return GetLocalTm(&t) ? format_tm(format, t) : CString();
}

CString CTime::FormatGmt(LPCSTR format) const {
  struct tm t;
  return GetGmtTm(&t) ? format_tm(format, t) : CString();
}

CString CTime::Format(UINT formatId) const { return Format(load_format(formatId).GetString()); }
CString CTime::FormatGmt(UINT formatId) const { return FormatGmt(load_format(formatId).GetString()); }

// ---- COleDateTimeSpan ----

void COleDateTimeSpan::SetDateTimeSpan(LONG days, int hours, int minutes, int seconds) {
  m_span = double(days) + double(hours) / 24 + double(minutes) / (24 * 60) + double(seconds) / kSecondsPerDay;
  m_status = valid;
}

namespace {
int64_t span_seconds(double span) { return std::llround(span * kSecondsPerDay); }
}  // namespace

LONG COleDateTimeSpan::GetDays() const { return LONG(span_seconds(m_span) / kSecondsPerDay); }
LONG COleDateTimeSpan::GetHours() const { return LONG(span_seconds(m_span) % kSecondsPerDay / 3600); }
LONG COleDateTimeSpan::GetMinutes() const { return LONG(span_seconds(m_span) % 3600 / 60); }
LONG COleDateTimeSpan::GetSeconds() const { return LONG(span_seconds(m_span) % 60); }

CString COleDateTimeSpan::Format(LPCSTR format) const {
  if (m_status == null) return CString();
  if (m_status != valid) return CString("Invalid DateTimeSpan");
  return format_span(format, GetDays(), GetHours(), GetMinutes(), GetSeconds());
}

COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& s) const {
  COleDateTimeSpan r;
  if (m_status == valid && s.m_status == valid) {
    r.m_span = m_span + s.m_span;
  } else {
    r.m_span = 0;
    r.m_status = (m_status == invalid || s.m_status == invalid) ? invalid : null;
  }
  return r;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& s) const { return *this + (-s); }

COleDateTimeSpan COleDateTimeSpan::operator-() const {
  COleDateTimeSpan r(*this);
  r.m_span = -m_span;
  return r;
}

// ---- COleDateTime ----

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(_time64(nullptr)); }

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st) {
  m_status = SystemTimeToVariantTime(&st, &m_dt) ? valid : invalid;
  if (m_status != valid) m_dt = 0;
  return *this;
}

COleDateTime& COleDateTime::operator=(const FILETIME& ft) {
  FILETIME local;
  SYSTEMTIME st;
  if (FileTimeToLocalFileTime(&ft, &local) && FileTimeToSystemTime(&local, &st)) return *this = st;
  m_dt = 0;
  m_status = invalid;
  return *this;
}

COleDateTime& COleDateTime::operator=(__time64_t t) {
  SYSTEMTIME st;
  if (CTime(t).GetAsSystemTime(st)) return *this = st;
  m_dt = 0;
  m_status = invalid;
  return *this;
}

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  DATE d = 0;
  if (fields_to_date(year, month, day, hour, minute, second, d)) {
    m_dt = d;
    m_status = valid;
  } else {
    m_dt = 0;
    m_status = invalid;
  }
  return m_status;
}

bool COleDateTime::GetAsTm(struct tm& out) const {
  int64_t days, sod;
  if (m_status != valid || !split_date(m_dt, days, sod)) return false;
  fill_tm(days, sod, out);
  return true;
}

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
  struct tm t;
  if (!GetAsTm(t)) return false;
  tm_to_systemtime(t, st);
  return true;
}

int COleDateTime::GetYear() const { struct tm t; return GetAsTm(t) ? t.tm_year + 1900 : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetMonth() const { struct tm t; return GetAsTm(t) ? t.tm_mon + 1 : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetDay() const { struct tm t; return GetAsTm(t) ? t.tm_mday : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetHour() const { struct tm t; return GetAsTm(t) ? t.tm_hour : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetMinute() const { struct tm t; return GetAsTm(t) ? t.tm_min : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetSecond() const { struct tm t; return GetAsTm(t) ? t.tm_sec : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetDayOfWeek() const { struct tm t; return GetAsTm(t) ? t.tm_wday + 1 : AFX_OLE_DATETIME_ERROR; }
int COleDateTime::GetDayOfYear() const { struct tm t; return GetAsTm(t) ? t.tm_yday + 1 : AFX_OLE_DATETIME_ERROR; }

CString COleDateTime::Format(DWORD flags, LCID) const {
  if (m_status == null) return CString();
  struct tm t;
  if (!GetAsTm(t)) return CString("Invalid DateTime");
  bool date = true, time = true;
  if (flags & VAR_DATEVALUEONLY) {
    time = false;
  } else if (flags & VAR_TIMEVALUEONLY) {
    date = false;
  } else {
    if (t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0) time = false;
    if (t.tm_year == -1 && t.tm_mon == 11 && t.tm_mday == 30) date = false;
    if (!date && !time) time = true;
  }
  if (date && time) return format_tm("%Y/%m/%d %H:%M:%S", t);
  return format_tm(date ? "%Y/%m/%d" : "%H:%M:%S", t);
}

CString COleDateTime::Format(LPCSTR format) const {
  if (m_status == null) return CString();
  struct tm t;
  if (!GetAsTm(t)) return CString("Invalid DateTime");
  return format_tm(format, t);
}


namespace {

void skip_spaces(const char*& p) {
  while (*p == ' ' || *p == '\t') ++p;
}

bool read_number(const char*& p, int& value, int& digits) {
  value = 0;
  digits = 0;
  while (*p >= '0' && *p <= '9' && digits < 9) {
    value = value * 10 + (*p - '0');
    ++p;
    ++digits;
  }
  return digits > 0;
}

// Date forms: Y/M/D, Y-M-D, Y.M.D (four-digit year) and YYYYMMDD.
bool parse_date_part(const char*& p, int& year, int& month, int& day) {
  const char* start = p;
  int digits, y, m, d;
  if (!read_number(p, y, digits)) return false;
  if (digits == 8 && (*p == '\0' || *p == ' ' || *p == 'T')) {
    day = y % 100;
    month = y / 100 % 100;
    year = y / 10000;
    return true;
  }
  char sep = *p;
  if ((sep != '/' && sep != '-' && sep != '.') || digits > 4) {
    p = start;
    return false;
  }
  ++p;
  if (!read_number(p, m, digits) || digits > 2 || *p != sep) {
    p = start;
    return false;
  }
  ++p;
  if (!read_number(p, d, digits) || digits > 2) {
    p = start;
    return false;
  }
  year = y;
  month = m;
  day = d;
  return true;
}

bool parse_time_part(const char*& p, int& h, int& mi, int& s) {
  int digits;
  s = 0;
  bool pm = false, am = false;
  skip_spaces(p);
  if (std::strncmp(p, "上午", 6) == 0) { am = true; p += 6; }
  else if (std::strncmp(p, "下午", 6) == 0) { pm = true; p += 6; }
  skip_spaces(p);
  if (!read_number(p, h, digits) || digits > 2 || *p != ':') return false;
  ++p;
  if (!read_number(p, mi, digits) || digits > 2) return false;
  if (*p == ':') {
    ++p;
    if (!read_number(p, s, digits) || digits > 2) return false;
  }
  skip_spaces(p);
  if (strncasecmp(p, "AM", 2) == 0) { am = true; p += 2; }
  else if (strncasecmp(p, "PM", 2) == 0) { pm = true; p += 2; }
  if (am || pm) {
    if (h < 1 || h > 12) return false;
    if (am && h == 12) h = 0;
    if (pm && h != 12) h += 12;
  }
  return true;
}

}  // namespace

bool COleDateTime::ParseDateTime(LPCSTR text, DWORD flags, LCID) {
  int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
  bool ok = false;
  if (text) {
    const char* p = text;
    skip_spaces(p);
    bool haveDate = parse_date_part(p, y, mo, d);
    bool haveTime = false;
    if (haveDate && (*p == 'T' || *p == ' ')) {
      ++p;
      skip_spaces(p);
    }
    if (*p) haveTime = parse_time_part(p, h, mi, s);
    skip_spaces(p);
    ok = (haveDate || haveTime) && *p == '\0';
  }
  if (ok) {
    if (flags & VAR_DATEVALUEONLY) h = mi = s = 0;
    else if (flags & VAR_TIMEVALUEONLY) y = 1899, mo = 12, d = 30;
    ok = SetDateTime(y, mo, d, h, mi, s) == valid;
  }
  if (!ok) {
    m_dt = 0;
    m_status = invalid;
  }
  return ok;
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& s) const {
  COleDateTime r;
  if (m_status == valid && s.m_status == COleDateTimeSpan::valid) {
    r.m_dt = date_from_linear(linear_from_date(m_dt) + s.m_span);
    if (r.m_dt < kMinDate || r.m_dt > kMaxDate) r.m_status = invalid;
  } else {
    r.m_status = (m_status == null || s.m_status == COleDateTimeSpan::null) &&
                         m_status != invalid && s.m_status != COleDateTimeSpan::invalid
                     ? null
                     : invalid;
  }
  return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& s) const { return *this + (-s); }

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
  COleDateTimeSpan r;
  if (m_status == valid && other.m_status == valid) {
    r.m_span = linear_from_date(m_dt) - linear_from_date(other.m_dt);
  } else {
    r.m_status = (m_status == invalid || other.m_status == invalid) ? COleDateTimeSpan::invalid
                                                                   : COleDateTimeSpan::null;
  }
  return r;
}

bool COleDateTime::operator<(const COleDateTime& d) const {
  return linear_from_date(m_dt) < linear_from_date(d.m_dt);
}

// ---- Win32 conversions ----

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, FILETIME* ft) {
  if (!st || !ft || st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
      st->wDay > days_in_month(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
      st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t days = days_from_civil(st->wYear, st->wMonth, st->wDay);
  int64_t ms = ((days * 24 + st->wHour) * 60 + st->wMinute) * 60000LL + st->wSecond * 1000LL + st->wMilliseconds;
  uint64_t ticks = uint64_t(ms * 10000 + kFileTimeEpoch);
  ft->dwLowDateTime = DWORD(ticks & 0xFFFFFFFFu);
  ft->dwHighDateTime = DWORD(ticks >> 32);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* st) {
  if (!ft || !st) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  uint64_t ticks = (uint64_t(ft->dwHighDateTime) << 32) | ft->dwLowDateTime;
  if (ticks >= 0x8000000000000000ULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t ms = (int64_t(ticks) - kFileTimeEpoch) / 10000;
  if (int64_t(ticks) < kFileTimeEpoch && (int64_t(ticks) - kFileTimeEpoch) % 10000) --ms;
  int64_t days = floor_div(ms, kSecondsPerDay * 1000);
  int64_t msOfDay = ms - days * kSecondsPerDay * 1000;
  struct tm t;
  fill_tm(days, msOfDay / 1000, t);
  tm_to_systemtime(t, *st);
  st->wMilliseconds = WORD(msOfDay % 1000);
  return TRUE;
}

static BOOL shift_file_time(const FILETIME* in, FILETIME* out, int64_t seconds) {
  if (!in || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t ticks = int64_t((uint64_t(in->dwHighDateTime) << 32) | in->dwLowDateTime);
  ticks += seconds * 10000000LL;
  if (ticks < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  out->dwLowDateTime = DWORD(uint64_t(ticks) & 0xFFFFFFFFu);
  out->dwHighDateTime = DWORD(uint64_t(ticks) >> 32);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* ft, FILETIME* local) {
  return shift_file_time(ft, local, current_utc_offset());
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* ft) {
  return shift_file_time(local, ft, -current_utc_offset());
}

BOOL FileTimeToDosDateTime(const FILETIME* ft, WORD* date, WORD* time) {
  SYSTEMTIME st;
  if (!ft || !date || !time || !FileTimeToSystemTime(ft, &st)) return FALSE;
  if (st.wYear < 1980 || st.wYear > 2107) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *date = WORD(((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
  *time = WORD((st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
  return TRUE;
}

BOOL DosDateTimeToFileTime(WORD date, WORD time, FILETIME* ft) {
  if (!ft) return FALSE;
  SYSTEMTIME st = {};
  st.wYear = WORD(1980 + (date >> 9));
  st.wMonth = WORD((date >> 5) & 0x0F);
  st.wDay = WORD(date & 0x1F);
  st.wHour = WORD(time >> 11);
  st.wMinute = WORD((time >> 5) & 0x3F);
  st.wSecond = WORD((time & 0x1F) * 2);
  return SystemTimeToFileTime(&st, ft);
}

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  uint64_t x = (uint64_t(a->dwHighDateTime) << 32) | a->dwLowDateTime;
  uint64_t y = (uint64_t(b->dwHighDateTime) << 32) | b->dwLowDateTime;
  return x < y ? -1 : (x > y ? 1 : 0);
}

void GetSystemTimeAsFileTime(FILETIME* ft) {
  if (!ft) return;
  uint64_t ticks = uint64_t(ko::Clock().WallMs() * 10000 + kFileTimeEpoch);
  ft->dwLowDateTime = DWORD(ticks & 0xFFFFFFFFu);
  ft->dwHighDateTime = DWORD(ticks >> 32);
}

INT SystemTimeToVariantTime(const SYSTEMTIME* st, double* vt) {
  if (!st || !vt) return FALSE;
  return fields_to_date(st->wYear, st->wMonth, st->wDay, st->wHour, st->wMinute, st->wSecond, *vt);
}

INT VariantTimeToSystemTime(double vt, SYSTEMTIME* st) {
  int64_t days, sod;
  if (!st || !split_date(vt, days, sod)) return FALSE;
  struct tm t;
  fill_tm(days, sod, t);
  if (t.tm_year + 1900 > 9999) return FALSE;
  tm_to_systemtime(t, *st);
  return TRUE;
}

__time64_t _time64(__time64_t* out) {
  __time64_t t = floor_div(ko::Clock().WallMs(), 1000);
  if (out) *out = t;
  return t;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  count->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = 1000000000LL;
  return TRUE;
}
