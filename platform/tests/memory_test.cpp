#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "afx.h"

TEST(MemoryTest, GlobalBlocksLockResizeAndFree) {
  struct Case {
    UINT flags;
    bool moveable;
    bool zeroed;
  } cases[] = {{GMEM_FIXED, false, false}, {GPTR, false, true}, {GMEM_MOVEABLE, true, false}, {GHND, true, true}};
  for (const auto& c : cases) {
    HGLOBAL h = GlobalAlloc(c.flags, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p == h, !c.moveable) << c.flags;  // a fixed block's handle is its address
    EXPECT_EQ(GlobalHandle(p), h);
    if (c.zeroed) {
      for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
    }
    std::memcpy(p, "0123456789abcdef", 16);
    if (c.moveable) {
      EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
      EXPECT_FALSE(GlobalUnlock(h));
      EXPECT_EQ(GetLastError(), DWORD(NO_ERROR));
      EXPECT_FALSE(GlobalUnlock(h));
      EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));
    }
    // Grow with zero fill: a moveable block keeps its handle, a fixed one moves only when allowed.
    HGLOBAL h2 = GlobalReAlloc(h, 32, GMEM_ZEROINIT | (c.moveable ? 0 : GMEM_MOVEABLE));
    ASSERT_NE(h2, nullptr);
    if (c.moveable) {
      EXPECT_EQ(h2, h);
    }
    EXPECT_EQ(GlobalSize(h2), 32u);
    auto* q = static_cast<unsigned char*>(GlobalLock(h2));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(q), 16), "0123456789abcdef");
    for (int i = 16; i < 32; ++i) EXPECT_EQ(q[i], 0);
    GlobalUnlock(h2);
    EXPECT_EQ(GlobalFree(h2), nullptr);
    EXPECT_EQ(GlobalSize(h2), 0u);
  }
  HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
  EXPECT_EQ(GlobalReAlloc(fixed, 64, 0), nullptr);  // a fixed block does not move unasked
  EXPECT_EQ(GlobalReAlloc(fixed, 4, 0), fixed);
  EXPECT_EQ(GlobalSize(fixed), 4u);
  EXPECT_EQ(LocalFree(fixed), nullptr);
  int notABlock = 0;
  EXPECT_EQ(GlobalFree(&notABlock), &notABlock);
  EXPECT_EQ(GlobalFlags(&notABlock), UINT(GMEM_INVALID_HANDLE));
  HLOCAL l = LocalAlloc(LPTR, 4);
  EXPECT_EQ(*static_cast<int*>(LocalLock(l)), 0);
  EXPECT_EQ(LocalFree(l), nullptr);
}

TEST(MemoryTest, MemoryStatus) {
  MEMORYSTATUSEX ex{};
  EXPECT_FALSE(GlobalMemoryStatusEx(&ex));  // dwLength not set
  ex.dwLength = sizeof ex;
  EXPECT_EQ(sizeof ex, 64u);
  ASSERT_TRUE(GlobalMemoryStatusEx(&ex));
  EXPECT_GT(ex.ullTotalPhys, 0u);
  EXPECT_LE(ex.ullAvailPhys, ex.ullTotalPhys);
  EXPECT_LE(ex.dwMemoryLoad, 100u);
  MEMORYSTATUS ms{};
  GlobalMemoryStatus(&ms);
  EXPECT_EQ(ms.dwTotalPhys, ex.ullTotalPhys);
}

TEST(MemoryTest, SecureCopiesAndPrintf) {
  struct Case {
    const char* src;
    size_t size;
    size_t count;
    errno_t result;
    const char* dst;
  } cases[] = {
      {"abc", 4, 3, 0, "abc"},
      {"abc", 3, 3, ERANGE, ""},
      {"abcdef", 4, _TRUNCATE, STRUNCATE, "abc"},
      {"abcdef", 4, 2, 0, "ab"},
      {"ab", 4, _TRUNCATE, 0, "ab"},
      {"", 1, _TRUNCATE, 0, ""},
  };
  for (const auto& c : cases) {
    char buf[8] = "zzzzzzz";
    EXPECT_EQ(strncpy_s(buf, c.size, c.src, c.count), c.result) << c.src << " " << c.size;
    EXPECT_STREQ(buf, c.dst) << c.src << " " << c.size;
  }
  char id[20];
  EXPECT_EQ(strncpy_s(id, "SYMBOL-ID-LONGER-THAN-TWENTY", _TRUNCATE), STRUNCATE);
  EXPECT_STREQ(id, "SYMBOL-ID-LONGER-TH");
  EXPECT_EQ(strcpy_s(id, nullptr), EINVAL);
  EXPECT_EQ(strcpy_s(nullptr, 0, "x"), EINVAL);
  char small[6] = "ab";
  EXPECT_EQ(strcat_s(small, "cd"), 0);
  EXPECT_STREQ(small, "abcd");
  EXPECT_EQ(strcat_s(small, "ef"), ERANGE);
  EXPECT_STREQ(small, "");

  char out[8];
  EXPECT_EQ(sprintf_s(out, "%d", 1234567), 7);
  EXPECT_STREQ(out, "1234567");
  EXPECT_EQ(sprintf_s(out, "%d", 12345678), -1);
  EXPECT_STREQ(out, "");
  char raw[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(_snprintf(raw, 4, "%s", "ab"), 2);
  EXPECT_STREQ(raw, "ab");
  EXPECT_EQ(_snprintf(raw, 4, "%s", "abcd"), 4);   // fills the buffer, no terminator
  EXPECT_EQ(std::string(raw, 4), "abcd");
  EXPECT_EQ(_snprintf(raw, 4, "%s", "abcdef"), -1);
  EXPECT_EQ(std::string(raw, 4), "abcd");
  EXPECT_EQ(_snprintf_s(out, _TRUNCATE, "%s", "abcdefghij"), -1);
  EXPECT_STREQ(out, "abcdefg");
  EXPECT_EQ(_snprintf_s(out, 3, "%s", "abcdefghij"), -1);
  EXPECT_STREQ(out, "abc");
}

TEST(MemoryTest, TextHelpers) {
  struct Cmp {
    const char* a;
    const char* b;
    int sign;
  } cmps[] = {{"abc", "ABC", 0}, {"abc", "abd", -1}, {"b", "A", 1}, {"", "", 0}, {"台", "台", 0}, {"a", "", 1}};
  for (const auto& c : cmps) {
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    EXPECT_EQ(sign(_stricmp(c.a, c.b)), c.sign) << c.a << " " << c.b;
    EXPECT_EQ(sign(lstrcmpi(c.a, c.b)), c.sign) << c.a << " " << c.b;
    EXPECT_EQ(sign(_tcsicmp(c.a, c.b)), c.sign) << c.a << " " << c.b;
  }
  EXPECT_EQ(_strnicmp("abcX", "ABCy", 3), 0);
  EXPECT_EQ(_wcsicmp(L"Abc", L"aBC"), 0);

  struct Num {
    long long v;
    int radix;
    const char* text;
  } nums[] = {{0, 10, "0"},       {-42, 10, "-42"},  {255, 16, "ff"},
              {5, 2, "101"},      {-1, 16, "ffffffff"}, {2147483647, 36, "zik0zj"}};
  for (const auto& n : nums) {
    char buf[80];
    EXPECT_STREQ(_itoa(int(n.v), buf, n.radix), n.text) << n.v << " r" << n.radix;
  }
  char buf[80];
  EXPECT_STREQ(_i64toa(-9000000000LL, buf, 10), "-9000000000");
  EXPECT_STREQ(_ui64toa(18446744073709551615ULL, buf, 16), "ffffffffffffffff");
  EXPECT_EQ(_atoi64("  -9000000000x"), -9000000000LL);
  EXPECT_EQ(_ttoi("12abc"), 12);
  EXPECT_DOUBLE_EQ(_tstof("1.5e2"), 150.0);
  char tiny[3];
  EXPECT_EQ(_itoa_s(123, tiny, 10), ERANGE);
  EXPECT_STREQ(tiny, "");

  char dst[80];
  EXPECT_STREQ(lstrcpyn(dst, "tooltip text", 8), "tooltip");
  EXPECT_STREQ(lstrcpyn(dst, "ab", 80), "ab");
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrlen("台"), 3);
  char up[] = "aB台c";
  EXPECT_STREQ(_strupr(up), "AB台C");
  char mem[4] = {1, 2, 3, 4};
  ZeroMemory(mem, 2);
  FillMemory(mem + 2, 2, 9);
  EXPECT_EQ(mem[0] + mem[1] + mem[2] + mem[3], 18);
  SecureZeroMemory(mem, sizeof mem);
  EXPECT_EQ(mem[3], 0);
}
