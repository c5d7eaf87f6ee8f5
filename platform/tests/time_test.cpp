#include <gtest/gtest.h>

#include <cmath>

#include "afx.h"
#include "testkit/test_env.h"

namespace {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { m_clock = kotest::InstallDefaultVirtualClock(); }
  void TearDown() override { kotest::InstallDefaultVirtualClock(); }
  std::shared_ptr<ko::VirtualClock> m_clock;
};

}  // namespace

TEST_F(TimeTest, CTimeFromLocalFieldsInTaipei) {
  struct Case {
    int y, mo, d, h, mi, s;
    __time64_t expected;
  };
  const Case cases[] = {
      {2026, 12, 17, 10, 0, 0, 1797472800},   // the test clock's start
      {1970, 1, 1, 8, 0, 0, 0},               // the epoch in UTC+8
      {2024, 2, 29, 0, 0, 0, 1709136000},     // leap day
      {2000, 2, 29, 23, 59, 59, 951839999},   // leap century
      {2026, 4, 31, 0, 0, 0, 1777564800},     // rolls into 1 May
      {2026, 7, 1, 12, 0, 0, 1782878400},     // summer: no daylight saving
      {3000, 12, 31, 23, 59, 59, 32535187199},
  };
  for (const auto& c : cases) {
    CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.GetTime(), c.expected) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_FALSE(t.IsError());
  }
  CTime may1(2026, 4, 31, 0, 0, 0);
  EXPECT_EQ(may1.GetMonth(), 5);
  EXPECT_EQ(may1.GetDay(), 1);
}

TEST_F(TimeTest, CTimeBadFieldsGiveErrorState) {
  struct Case {
    int y, mo, d, h, mi, s;
  };
  const Case cases[] = {
      {2026, 13, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 1, 0, 0, 0, 0},  {2026, 1, 32, 0, 0, 0},
      {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, -1, 0, 0}, {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, 60},
      {1899, 1, 1, 0, 0, 0},  {1969, 12, 31, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0},  // 1969-12-31 16:00 UTC: before the epoch
      {3001, 1, 1, 12, 0, 0},
  };
  for (const auto& c : cases) {
    CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.GetTime(), -1) << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    EXPECT_TRUE(t.IsError());
  }
}

TEST_F(TimeTest, CTimeFieldsWeekdayAndFormat) {
  CTime t(2026, 12, 17, 9, 5, 7);
  EXPECT_EQ(t.GetYear(), 2026);
  EXPECT_EQ(t.GetMonth(), 12);
  EXPECT_EQ(t.GetDay(), 17);
  EXPECT_EQ(t.GetHour(), 9);
  EXPECT_EQ(t.GetMinute(), 5);
  EXPECT_EQ(t.GetSecond(), 7);
  EXPECT_EQ(t.GetDayOfWeek(), 5);  // Thursday
  EXPECT_EQ(CTime(2026, 12, 20, 0, 0, 0).GetDayOfWeek(), 1);  // Sunday
  EXPECT_EQ(CTime(2026, 12, 19, 0, 0, 0).GetDayOfWeek(), 7);  // Saturday

  struct Case {
    const char* format;
    const char* local;
    const char* gmt;
  };
  const Case cases[] = {
      {"%Y/%m/%d %H:%M:%S", "2026/12/17 09:05:07", "2026/12/17 01:05:07"},
      {"%Y%m%d", "20261217", "20261217"},
      {"%Y%m%d%H%M%S", "20261217090507", "20261217010507"},
      {" %H:%M:%S ", " 09:05:07 ", " 01:05:07 "},
      {"%#m/%#d %#H", "12/17 9", "12/17 1"},
      {"%a %b %j", "Thu Dec 351", "Thu Dec 351"},
      {"%c", "12/17/26 09:05:07", "12/17/26 01:05:07"},
      {"100%%", "100%", "100%"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(t.Format(c.format), c.local) << c.format;
    EXPECT_EQ(t.FormatGmt(c.format), c.gmt) << c.format;
  }
  // Over 128 bytes of output: empty, as the Windows run time gives.
  EXPECT_EQ(t.Format(std::string(70, 'x').append("%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y%Y").c_str()), "");
}

TEST_F(TimeTest, CTimeOutsideBrokenDownRange) {
  // The missing-time sentinel has no local form, as on Windows.
  CTime sentinel(__time64_t(-2147483648LL));
  struct tm out;
  EXPECT_EQ(sentinel.GetLocalTm(&out), nullptr);
  EXPECT_EQ(sentinel.GetYear(), 0);
  EXPECT_EQ(sentinel.GetHour(), -1);
  EXPECT_EQ(sentinel.Format("%Y"), "");
  SYSTEMTIME st;
  EXPECT_FALSE(sentinel.GetAsSystemTime(st));
  // The zero time is 1970-01-01 08:00 in Taipei.
  EXPECT_EQ(CTime(0).Format("%Y%m%d %H"), "19700101 08");
  EXPECT_TRUE(CTime(0) < CTime(1));
  EXPECT_FALSE(CTime(0) > 0);
}

TEST_F(TimeTest, CTimeFromSystemTimeAndFileTime) {
  SYSTEMTIME st = {2026, 12, 4, 17, 10, 30, 15, 500};
  CTime t(st);
  EXPECT_EQ(t.GetTime(), 1797474615);
  SYSTEMTIME back = {};
  ASSERT_TRUE(t.GetAsSystemTime(back));
  EXPECT_EQ(back.wYear, 2026);
  EXPECT_EQ(back.wMonth, 12);
  EXPECT_EQ(back.wDay, 17);
  EXPECT_EQ(back.wDayOfWeek, 4);
  EXPECT_EQ(back.wHour, 10);
  EXPECT_EQ(back.wMinute, 30);
  EXPECT_EQ(back.wSecond, 15);

  // A year before 1900 gives the zero time, not the error state.
  SYSTEMTIME old = {1899, 12, 0, 31, 0, 0, 0, 0};
  EXPECT_EQ(CTime(old).GetTime(), 0);
  SYSTEMTIME zeroed = {};
  EXPECT_EQ(CTime(zeroed).GetTime(), 0);
  SYSTEMTIME badMonth = {2026, 13, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(CTime(badMonth).GetTime(), -1);

  // FILETIME is UTC; CTime reads it as local fields.
  SYSTEMTIME utc = {2026, 12, 4, 17, 2, 30, 15, 0};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
  EXPECT_EQ(CTime(ft).GetTime(), 1797474615);
}

TEST_F(TimeTest, CTimeArithmeticAndSpans) {
  CTime a(2024, 2, 28, 23, 0, 0);
  CTime b = a + CTimeSpan(1, 2, 0, 0);
  EXPECT_EQ(b.Format("%Y-%m-%d %H:%M"), "2024-03-01 01:00");  // over the leap day
  CTimeSpan d = b - a;
  EXPECT_EQ(d.GetDays(), 1);
  EXPECT_EQ(d.GetHours(), 2);
  EXPECT_EQ(d.GetTotalHours(), 26);
  EXPECT_EQ(d.GetTotalMinutes(), 26 * 60);
  EXPECT_EQ(d.GetTotalSeconds(), 26 * 3600);
  EXPECT_EQ(CTimeSpan(3, 4, 5, 6).Format("%D days %H:%M:%S %%"), "3 days 04:05:06 %");
  EXPECT_EQ(CTimeSpan(0, 0, 0, 59).GetSeconds(), 59);
  EXPECT_EQ(CTimeSpan(0, 0, 0, 61).GetMinutes(), 1);
  b -= CTimeSpan(86400);
  EXPECT_EQ(b.Format("%m/%d"), "02/29");
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a != b);
}

TEST_F(TimeTest, CurrentTimeFollowsPlatformClock) {
  EXPECT_EQ(CTime::GetCurrentTime().GetTime(), kotest::kDefaultWallMs / 1000);
  m_clock->Advance(90 * 1000 + 999);
  EXPECT_EQ(CTime::GetCurrentTime().Format("%H:%M:%S"), "10:01:30");
  EXPECT_EQ(_time64(nullptr), kotest::kDefaultWallMs / 1000 + 90);
  COleDateTime now = COleDateTime::GetCurrentTime();
  EXPECT_EQ(now.Format("%Y/%m/%d %H:%M:%S"), "2026/12/17 10:01:30");
  FILETIME ft;
  GetSystemTimeAsFileTime(&ft);
  SYSTEMTIME st;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &st));
  EXPECT_EQ(st.wHour, 2);
  EXPECT_EQ(st.wMinute, 1);
  EXPECT_EQ(st.wSecond, 30);
  EXPECT_EQ(st.wMilliseconds, 999);
}

TEST_F(TimeTest, OleDateValuesAroundTheEpochDay) {
  struct Case {
    DATE dt;
    int y, mo, d, h, mi, s;
    int dayOfWeek;
  };
  const Case cases[] = {
      {0.0, 1899, 12, 30, 0, 0, 0, 7},
      {1.0, 1899, 12, 31, 0, 0, 0, 1},
      {2.5, 1900, 1, 1, 12, 0, 0, 2},
      {-1.0, 1899, 12, 29, 0, 0, 0, 6},
      {-1.25, 1899, 12, 29, 6, 0, 0, 6},  // fraction counts forward from midnight
      {-0.5, 1899, 12, 30, 12, 0, 0, 7},  // same moment as 0.5, which the fields give back
      {60.0, 1900, 2, 28, 0, 0, 0, 4},
      {61.0, 1900, 3, 1, 0, 0, 0, 5},  // 1900 is not a leap year
      {36526.0, 2000, 1, 1, 0, 0, 0, 7},
      {46373.75, 2026, 12, 17, 18, 0, 0, 5},
      {45351.0, 2024, 2, 29, 0, 0, 0, 5},
      {-657434.0, 100, 1, 1, 0, 0, 0, 6},
      {2958465.0, 9999, 12, 31, 0, 0, 0, 6},
  };
  for (const auto& c : cases) {
    COleDateTime t(c.dt);
    EXPECT_EQ(t.GetYear(), c.y) << c.dt;
    EXPECT_EQ(t.GetMonth(), c.mo) << c.dt;
    EXPECT_EQ(t.GetDay(), c.d) << c.dt;
    EXPECT_EQ(t.GetHour(), c.h) << c.dt;
    EXPECT_EQ(t.GetMinute(), c.mi) << c.dt;
    EXPECT_EQ(t.GetSecond(), c.s) << c.dt;
    EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek) << c.dt;
    COleDateTime built(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(built.GetStatus(), COleDateTime::valid);
    EXPECT_DOUBLE_EQ(built.m_dt, c.dt == -0.5 ? 0.5 : c.dt) << c.y << "-" << c.mo << "-" << c.d;
  }
}

TEST_F(TimeTest, OleDateSettersValidate) {
  struct Case {
    int y, mo, d, h, mi, s;
    int result;
  };
  const Case cases[] = {
      {2024, 2, 29, 0, 0, 0, 0}, {2026, 2, 29, 0, 0, 0, 1}, {1900, 2, 29, 0, 0, 0, 1}, {2000, 2, 29, 0, 0, 0, 0},
      {2026, 4, 31, 0, 0, 0, 1}, {2026, 13, 1, 0, 0, 0, 1}, {2026, 1, 0, 0, 0, 0, 1},  {2026, 1, 1, 24, 0, 0, 1},
      {2026, 1, 1, 0, 60, 0, 1}, {2026, 1, 1, 0, 0, 60, 1}, {99, 1, 1, 0, 0, 0, 1},    {10000, 1, 1, 0, 0, 0, 1},
      {100, 1, 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    COleDateTime t;
    EXPECT_EQ(t.SetDateTime(c.y, c.mo, c.d, c.h, c.mi, c.s), c.result) << c.y << "-" << c.mo << "-" << c.d;
    EXPECT_EQ(t.GetStatus(), c.result ? COleDateTime::invalid : COleDateTime::valid);
    if (c.result) {
      EXPECT_EQ(t.GetYear(), AFX_OLE_DATETIME_ERROR);
    }
  }
  COleDateTime t;
  EXPECT_EQ(t.SetDate(2026, 12, 17), 0);
  EXPECT_EQ(t.Format(), "2026/12/17");
  EXPECT_EQ(t.GetDayOfYear(), 351);
  EXPECT_EQ(t.SetTime(13, 45, 0), 0);
  EXPECT_EQ(t.Format(), "13:45:00");
  EXPECT_DOUBLE_EQ(t.m_dt, (13 * 60 + 45) / 1440.0);
  EXPECT_EQ(COleDateTime(2024, 12, 31, 0, 0, 0).GetDayOfYear(), 366);
  EXPECT_EQ(COleDateTime(2026, 1, 1, 0, 0, 0).GetDayOfYear(), 1);
}

TEST_F(TimeTest, OleDateFormats) {
  COleDateTime t(2026, 12, 17, 9, 5, 7);
  EXPECT_EQ(t.Format(), "2026/12/17 09:05:07");
  EXPECT_EQ(t.Format(VAR_DATEVALUEONLY), "2026/12/17");
  EXPECT_EQ(t.Format(VAR_TIMEVALUEONLY), "09:05:07");
  EXPECT_EQ(t.Format("%Y%m%d %H%M%S %A"), "20261217 090507 Thursday");
  EXPECT_EQ(COleDateTime(0.0).Format(), "00:00:00");
  COleDateTime bad;
  bad.SetStatus(COleDateTime::invalid);
  EXPECT_EQ(bad.Format(), "Invalid DateTime");
  EXPECT_EQ(bad.Format("%Y"), "Invalid DateTime");
  COleDateTime none;
  none.SetStatus(COleDateTime::null);
  EXPECT_EQ(none.Format(), "");
}

TEST_F(TimeTest, OleDateConversions) {
  // time_t and CTime are local time.
  COleDateTime fromTime(CTime(2026, 12, 17, 10, 0, 0).GetTime());
  EXPECT_EQ(fromTime.GetStatus(), COleDateTime::valid);
  EXPECT_EQ(fromTime.Format("%Y-%m-%d %H:%M:%S"), "2026-12-17 10:00:00");
  EXPECT_EQ(COleDateTime(__time64_t(0)).Format("%Y-%m-%d %H:%M"), "1970-01-01 08:00");

  SYSTEMTIME st = {2024, 2, 0, 29, 23, 59, 59, 999};
  COleDateTime fromSt(st);
  EXPECT_EQ(fromSt.Format(), "2024/02/29 23:59:59");  // milliseconds dropped
  SYSTEMTIME back = {};
  ASSERT_TRUE(fromSt.GetAsSystemTime(back));
  EXPECT_EQ(back.wYear, 2024);
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wDayOfWeek, 4);
  EXPECT_EQ(back.wSecond, 59);
  EXPECT_EQ(back.wMilliseconds, 0);
  // An OLE date reaches CTime through SYSTEMTIME.
  EXPECT_EQ(CTime(back).GetTime(), CTime(2024, 2, 29, 23, 59, 59).GetTime());

  SYSTEMTIME badSt = {2026, 2, 0, 30, 0, 0, 0, 0};
  EXPECT_EQ(COleDateTime(badSt).GetStatus(), COleDateTime::invalid);

  double vt = 0;
  SYSTEMTIME vst = {1899, 12, 0, 30, 6, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToVariantTime(&vst, &vt));
  EXPECT_DOUBLE_EQ(vt, 0.25);
  SYSTEMTIME early = {1899, 12, 0, 29, 18, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToVariantTime(&early, &vt));
  EXPECT_DOUBLE_EQ(vt, -1.75);
  ASSERT_TRUE(VariantTimeToSystemTime(46373.5 + 0.4 / 86400, &back));  // rounds to the second
  EXPECT_EQ(back.wHour, 12);
  EXPECT_EQ(back.wSecond, 0);
  ASSERT_TRUE(VariantTimeToSystemTime(46373.5 + 0.6 / 86400, &back));
  EXPECT_EQ(back.wSecond, 1);
  EXPECT_FALSE(VariantTimeToSystemTime(3000000.0, &back));
}

TEST_F(TimeTest, OleDateArithmeticAcrossNegativeDates) {
  COleDateTime t(-1.25);  // 1899-12-29 06:00
  COleDateTime later = t + COleDateTimeSpan(0, 20, 0, 0);
  EXPECT_EQ(later.Format("%Y-%m-%d %H:%M"), "1899-12-30 02:00");
  EXPECT_NEAR(later.m_dt, 2.0 / 24, 1e-9);
  COleDateTimeSpan diff = later - t;
  EXPECT_NEAR(diff.GetTotalHours(), 20, 1e-9);
  EXPECT_TRUE(t < later);
  EXPECT_TRUE(COleDateTime(-1.75) > COleDateTime(-1.25));  // 18:00 after 06:00

  COleDateTime a(2024, 2, 28, 12, 0, 0);
  COleDateTime b = a + COleDateTimeSpan(1, 13, 30, 15);
  EXPECT_EQ(b.Format(), "2024/03/01 01:30:15");
  COleDateTimeSpan s = b - a;
  EXPECT_EQ(s.GetDays(), 1);
  EXPECT_EQ(s.GetHours(), 13);
  EXPECT_EQ(s.GetMinutes(), 30);
  EXPECT_EQ(s.GetSeconds(), 15);
  EXPECT_EQ(s.Format("%D:%H:%M:%S"), "1:13:30:15");
  b -= COleDateTimeSpan(2.0);
  EXPECT_EQ(b.Format(VAR_DATEVALUEONLY), "2024/02/28");

  COleDateTime bad;
  bad.SetStatus(COleDateTime::invalid);
  EXPECT_EQ((bad + COleDateTimeSpan(1.0)).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ((a - bad).GetStatus(), COleDateTimeSpan::invalid);
}

TEST_F(TimeTest, OleDateParse) {
  struct Case {
    const char* text;
    DWORD flags;
    bool ok;
    const char* formatted;
  };
  const Case cases[] = {
      {"2026/12/17", 0, true, "2026/12/17 00:00:00"},
      {"2026-12-17 09:30", 0, true, "2026/12/17 09:30:00"},
      {"2026/1/5 9:05:07", 0, true, "2026/01/05 09:05:07"},
      {"2026-12-17T23:59:59", 0, true, "2026/12/17 23:59:59"},
      {"20261217", 0, true, "2026/12/17 00:00:00"},
      {"2026.12.17 01:02:03 PM", 0, true, "2026/12/17 13:02:03"},
      {"2026/12/17 下午 01:02:03", 0, true, "2026/12/17 13:02:03"},
      {"12:00:00 AM", 0, true, "1899/12/30 00:00:00"},
      {"13:45", 0, true, "1899/12/30 13:45:00"},
      {"2026/12/17 13:45:10", VAR_DATEVALUEONLY, true, "2026/12/17 00:00:00"},
      {"2026/12/17 13:45:10", VAR_TIMEVALUEONLY, true, "1899/12/30 13:45:10"},
      {"2026/02/30", 0, false, ""},
      {"2026/12/17 25:00", 0, false, ""},
      {"yesterday", 0, false, ""},
      {"2026/12/17 x", 0, false, ""},
      {"", 0, false, ""},
  };
  for (const auto& c : cases) {
    COleDateTime t(5.0);
    EXPECT_EQ(t.ParseDateTime(c.text, c.flags), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(t.Format("%Y/%m/%d %H:%M:%S"), c.formatted) << c.text;
    } else {
      EXPECT_EQ(t.GetStatus(), COleDateTime::invalid) << c.text;
      EXPECT_EQ(t.m_dt, 0.0);
    }
  }
  COleDateTime t;
  EXPECT_FALSE(t.ParseDateTime(nullptr));
}

TEST_F(TimeTest, FileTimeConversions) {
  struct Case {
    SYSTEMTIME st;
    ULONGLONG ticks;
  };
  const Case cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0ULL},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL},
      {{2026, 12, 4, 17, 2, 0, 0, 123}, 134419464001230000ULL},
      {{2024, 2, 4, 29, 12, 0, 0, 0}, 133536816000000000ULL},
  };
  for (const auto& c : cases) {
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
    EXPECT_EQ((ULONGLONG(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, c.ticks) << c.st.wYear;
    SYSTEMTIME back = {};
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(back.wYear, c.st.wYear);
    EXPECT_EQ(back.wMonth, c.st.wMonth);
    EXPECT_EQ(back.wDay, c.st.wDay);
    EXPECT_EQ(back.wDayOfWeek, c.st.wDayOfWeek);
    EXPECT_EQ(back.wHour, c.st.wHour);
    EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
  }
  SYSTEMTIME bad = {2026, 2, 0, 29, 0, 0, 0, 0};
  FILETIME ft;
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

  SYSTEMTIME utc = {2026, 12, 4, 17, 20, 0, 0, 0};
  FILETIME u, local, again;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &u));
  ASSERT_TRUE(FileTimeToLocalFileTime(&u, &local));
  SYSTEMTIME ls;
  ASSERT_TRUE(FileTimeToSystemTime(&local, &ls));
  EXPECT_EQ(ls.wDay, 18);  // UTC+8 crosses midnight
  EXPECT_EQ(ls.wHour, 4);
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &again));
  EXPECT_EQ(CompareFileTime(&again, &u), 0);
  EXPECT_EQ(CompareFileTime(&u, &local), -1);
  EXPECT_EQ(CompareFileTime(&local, &u), 1);
}
