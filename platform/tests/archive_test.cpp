#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "afx.h"
#include "testkit/test_env.h"

namespace {

// The bytes a CMemFile holds.
std::string Bytes(CMemFile& f) {
  ULONGLONG len = f.GetLength();
  std::string s(size_t(len), '\0');
  f.SeekToBegin();
  f.Read(s.data(), UINT(len));
  return s;
}

std::string Hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

template <typename Fn>
std::string Stored(Fn fn) {
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    fn(ar);
    ar.Close();
  }
  return Bytes(f);
}

// A loading archive over fixed bytes.
struct Loader {
  explicit Loader(const std::string& bytes) : data(bytes) {
    file.Attach(reinterpret_cast<BYTE*>(data.data()), UINT(data.size()));
  }
  ~Loader() { file.Detach(); }
  std::string data;
  CMemFile file;
};

}  // namespace

// Serialisable classes are registered by name, so they live outside the
// anonymous namespace.
class CArShape : public CObject {
  DECLARE_SERIAL(CArShape)
 public:
  CArShape() = default;
  CArShape(int x, const char* name) : m_x(x), m_name(name) {}
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_x << m_name;
      ar << m_next;
    } else {
      ar >> m_x >> m_name;
      ar >> m_next;
    }
  }
  int m_x = 0;
  CString m_name;
  CObject* m_next = nullptr;
};
IMPLEMENT_SERIAL(CArShape, CObject, 1)

class CArCircle : public CArShape {
  DECLARE_SERIAL(CArCircle)
 public:
  CArCircle() = default;
  void Serialize(CArchive& ar) override {
    CArShape::Serialize(ar);
    if (ar.IsStoring()) ar << m_r;
    else ar >> m_r;
  }
  double m_r = 0;
};
IMPLEMENT_SERIAL(CArCircle, CArShape, VERSIONABLE_SCHEMA | 2)

TEST(ArchiveTest, NumbersRoundTripInWindowsSizes) {
  std::string bytes = Stored([](CArchive& ar) {
    ar << BYTE(0xAB) << WORD(0x1234) << LONG(-2) << DWORD(0xDEADBEEF) << int(7) << UINT(8) << short(-3) << char('z');
    ar << 1.5f << -2.25 << LONGLONG(-5) << ULONGLONG(0x0102030405060708ULL) << true << false;
  });
  EXPECT_EQ(Hex(bytes),
            "AB 34 12 FE FF FF FF EF BE AD DE 07 00 00 00 08 00 00 00 FD FF 7A "
            "00 00 C0 3F 00 00 00 00 00 00 02 C0 FB FF FF FF FF FF FF FF 08 07 06 05 04 03 02 01 01 00");
  Loader l(bytes);
  CArchive ar(&l.file, CArchive::load);
  BYTE b; WORD w; LONG lg; DWORD dw; int i; UINT u; short sh; char ch; float f; double d; LONGLONG q; ULONGLONG uq;
  bool t, fl;
  ar >> b >> w >> lg >> dw >> i >> u >> sh >> ch >> f >> d >> q >> uq >> t >> fl;
  EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(lg, -2);
  EXPECT_EQ(dw, 0xDEADBEEFu);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(u, 8u);
  EXPECT_EQ(sh, -3);
  EXPECT_EQ(ch, 'z');
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -2.25);
  EXPECT_EQ(q, -5);
  EXPECT_EQ(uq, 0x0102030405060708ULL);
  EXPECT_TRUE(t);
  EXPECT_FALSE(fl);
  // Past the end: endOfFile.
  try {
    ar >> b;
    FAIL() << "no exception";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
    e->Delete();
  }
}

TEST(ArchiveTest, StringLengthPrefixes) {
  struct Case {
    size_t length;
    std::string prefix;
  } cases[] = {
      {0, "00"},
      {254, "FE"},
      {255, "FF FF 00"},
      {0xFFFD, "FF FD FF"},
      {0xFFFE, "FF FF FF FE FF 00 00"},
      {0x10000, "FF FF FF 00 00 01 00"},
  };
  for (const Case& c : cases) {
    CString s(std::string(c.length, 'a'));
    std::string bytes = Stored([&](CArchive& ar) { ar << s; });
    size_t plen = (c.prefix.size() + 1) / 3;
    EXPECT_EQ(Hex(bytes.substr(0, plen)), c.prefix) << c.length;
    EXPECT_EQ(bytes.size(), plen + c.length);
    Loader l(bytes);
    CArchive ar(&l.file, CArchive::load);
    CString back;
    ar >> back;
    EXPECT_EQ(back, s) << c.length;
  }
}

TEST(ArchiveTest, StringsAreBig5OnTheWireAndWideWhenBig5CannotHoldThem) {
  // Narrow strings are Big5 bytes, as the Windows program wrote them.
  EXPECT_EQ(Hex(Stored([](CArchive& ar) { ar << CString("台灣A"); })), "05 A5 78 C6 57 41");
  // Text without a Big5 form goes in the wide form (0xFF 0xFFFE, UTF-16LE).
  CString emoji("A😀");
  std::string wide = Stored([&](CArchive& ar) { ar << emoji; });
  EXPECT_EQ(Hex(wide), "FF FE FF 03 41 00 3D D8 00 DE");

  // Bytes in the Windows layout: a Big5 string, a wide one with a 1-byte
  // length, a wide one with a 2-byte length, and an empty wide one.
  std::string longWide("\xFF\xFE\xFF\xFF\x00\x01", 6);
  for (int i = 0; i < 256; ++i) longWide += std::string("\xF0\x53", 2);
  std::string windows = std::string("\x04\xA4\xA4\xA4\xE5", 5) + std::string("\xFF\xFE\xFF\x02\xF0\x53\x41\x00", 8) +
                        longWide + std::string("\xFF\xFE\xFF\x00", 4) + wide;
  Loader l(windows);
  CArchive ar(&l.file, CArchive::load);
  CString a, b, c, d, e;
  ar >> a >> b >> c >> d >> e;
  EXPECT_EQ(a, "中文");
  EXPECT_EQ(b, "台A");
  std::string many;
  for (int i = 0; i < 256; ++i) many += "台";
  EXPECT_EQ(c, many.c_str());
  EXPECT_EQ(d, "");
  EXPECT_EQ(e, emoji);
}

TEST(ArchiveTest, ObjectsClassesAndReferences) {
  CArShape first(1, "一");
  CArCircle second;
  second.m_x = 2;
  second.m_name = "two";
  second.m_r = 0.5;
  CArShape third(3, "three");
  first.m_next = &second;
  second.m_next = &first;  // back to an object already stored
  third.m_next = nullptr;
  std::string bytes = Stored([&](CArchive& ar) {
    ar << &first;
    ar << &third;
    ar << static_cast<CObject*>(nullptr);
  });
  // A new class: 0xFFFF, schema, name length, name; the object follows.
  EXPECT_EQ(Hex(bytes.substr(0, 14)), "FF FF 01 00 08 00 43 41 72 53 68 61 70 65");
  // The third object names its class by reference (0x8000 | index 1).
  const std::string third_tag("\x01\x80\x03\x00\x00\x00\x05three", 12);
  EXPECT_NE(bytes.find(third_tag), std::string::npos);
  EXPECT_EQ(Hex(bytes.substr(bytes.size() - 2)), "00 00");

  Loader l(bytes);
  CArchive ar(&l.file, CArchive::load);
  CObject* a = ar.ReadObject(RUNTIME_CLASS(CArShape));
  CArShape* c = nullptr;
  ar >> c;
  CObject* n = reinterpret_cast<CObject*>(1);
  ar >> n;
  ASSERT_NE(a, nullptr);
  auto* s1 = static_cast<CArShape*>(a);
  EXPECT_EQ(s1->m_x, 1);
  EXPECT_EQ(s1->m_name, "一");
  ASSERT_TRUE(s1->m_next && s1->m_next->IsKindOf(RUNTIME_CLASS(CArCircle)));
  auto* s2 = static_cast<CArCircle*>(s1->m_next);
  EXPECT_EQ(s2->m_r, 0.5);
  EXPECT_EQ(s2->m_next, s1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_name, "three");
  EXPECT_EQ(n, nullptr);
  delete s2;
  delete s1;
  delete c;
}

TEST(ArchiveTest, DamagedArchivesThrow) {
  auto cause_of = [](const std::string& bytes, const CRuntimeClass* want) {
    Loader l(bytes);
    CArchive ar(&l.file, CArchive::load);
    try {
      CObject* p = ar.ReadObject(want);
      delete p;
    } catch (CArchiveException* e) {
      int cause = e->m_cause;
      e->Delete();
      return cause;
    }
    return -1;
  };
  struct Case {
    std::string bytes;
    const CRuntimeClass* want;
    int cause;
  } cases[] = {
      {std::string("\xFF\xFF\x02\x00\x08\x00" "CArShape", 14), nullptr, CArchiveException::badSchema},
      {std::string("\xFF\xFF\x01\x00\x07\x00" "CNobody", 13), nullptr, CArchiveException::badClass},
      {std::string("\xFF\xFF\x01\x00\x08\x00" "CArShape", 14), RUNTIME_CLASS(CArCircle), CArchiveException::badClass},
      {std::string("\x05\x80", 2), nullptr, CArchiveException::badIndex},
      {std::string("\xFF\xFF\x01\x00\x08\x00" "CArShape\x01\x00", 16), nullptr, CArchiveException::endOfFile},
  };
  for (const Case& c : cases) EXPECT_EQ(cause_of(c.bytes, c.want), c.cause) << Hex(c.bytes);
  // A versionable class loads any schema and reports it.
  CArCircle circle;
  std::string bytes = Stored([&](CArchive& ar) { ar << &circle; });
  bytes[2] = 7;
  Loader l(bytes);
  CArchive ar(&l.file, CArchive::load);
  UINT schema = 0;
  EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CArShape), &schema), RUNTIME_CLASS(CArCircle));
  EXPECT_EQ(schema, 7u);
}

TEST(ArchiveTest, CountsClassesLinesAndFiles) {
  struct Case {
    DWORD_PTR count;
    std::string bytes;
  } cases[] = {
      {5, "05 00"},
      {0xFFFE, "FE FF"},
      {0xFFFF, "FF FF FF FF 00 00"},
      {0x12345678, "FF FF 78 56 34 12"},
  };
  for (const Case& c : cases) {
    std::string bytes = Stored([&](CArchive& ar) { ar.WriteCount(c.count); });
    EXPECT_EQ(Hex(bytes), c.bytes);
    Loader l(bytes);
    CArchive ar(&l.file, CArchive::load);
    EXPECT_EQ(ar.ReadCount(), c.count);
  }

  // A file on disk: SerializeClass, lines and a string; then read back.
  std::string path = (kotest::KoHome() / "archive.bin").string();
  {
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    EXPECT_TRUE(ar.IsStoring());
    EXPECT_EQ(ar.GetFile(), &f);
    ar.SerializeClass(RUNTIME_CLASS(CArShape));
    ar.WriteString("first line\r\n");
    ar.WriteString("second\n");
    ar << CString("end");
    try {
      BYTE b;
      ar >> b;
      FAIL() << "no exception";
    } catch (CArchiveException* e) {
      EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
      e->Delete();
    }
    ar.Close();
  }
  CFile f(path.c_str(), CFile::modeRead);
  CArchive ar(&f, CArchive::load);
  ar.SerializeClass(RUNTIME_CLASS(CArShape));
  EXPECT_EQ(ar.GetObjectSchema(), 1u);
  CString line;
  EXPECT_TRUE(ar.ReadString(line));
  EXPECT_EQ(line, "first line");
  char buf[16];
  EXPECT_STREQ(ar.ReadString(buf, 15), "second\n");
  CString end;
  ar >> end;
  EXPECT_EQ(end, "end");
  EXPECT_FALSE(ar.ReadString(line));
  ar.Close();
  // Closing a loading archive gives back what it read ahead.
  EXPECT_EQ(f.GetPosition(), f.GetLength());
}
