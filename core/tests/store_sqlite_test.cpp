#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "core_test_util.h"
#include "store/CppSQLite3.h"
#include "store/SqlCloth.h"

namespace {

std::string Cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

std::string ExceptionText(const std::function<void()>& f, int* code = nullptr) {
  try {
    f();
  } catch (CppSQLite3Exception& e) {
    if (code) *code = e.ErrorCode();
    return e.ErrorMessage();
  }
  return "<no exception>";
}

// --- wrapper -------------------------------------------------------------

TEST(SqliteWrapper, OpenKeepsTheCurrentDirectoryAndCreatesTheFile) {
  auto dir = coretest::FreshDir();
  std::string before = Cwd();
  CppSQLite3DB db;
  db.Open((dir.string() + "\\x.db").c_str());
  EXPECT_EQ(Cwd(), before);
  db.RunStatement("create table t(a int);");
  db.Close();
  EXPECT_TRUE(std::filesystem::exists(dir / "x.db"));

  CppSQLite3DB bad;
  int code = -1;
  ExceptionText([&] { bad.Open((dir / "missing" / "sub").string().c_str(), "y.db"); }, &code);
  EXPECT_EQ(code, 14);  // SQLITE_CANTOPEN
  EXPECT_EQ(Cwd(), before);
}

TEST(SqliteWrapper, ErrorsCarryCodeNameAndDetail) {
  auto dir = coretest::FreshDir();
  CppSQLite3DB db;
  int code = -1;
  EXPECT_EQ(ExceptionText([&] { db.RunQuery("select 1"); }, &code), "CPPSQLITE_ERROR[1000]: Database not open");
  db.Open(dir.string().c_str(), "e.db");

  std::string msg = ExceptionText([&] { db.RunQuery("selec 1"); }, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(msg.rfind("SQLITE_OK[0]: ", 0), 0u) << msg;
  EXPECT_NE(msg.find("syntax error"), std::string::npos) << msg;

  msg = ExceptionText([&] { db.RunStatement("insert into nothere values(1)"); }, &code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(msg, "SQLITE_ERROR[1]: no such table: nothere");

  EXPECT_STREQ(CppSQLite3Exception::CodeName(101), "SQLITE_DONE");
  EXPECT_STREQ(CppSQLite3Exception::CodeName(266), "UNKNOWN_ERROR");  // extended codes stay unnamed

  CppSQLite3Exception a(5, "busy");
  CppSQLite3Exception b(a);
  EXPECT_STREQ(b.ErrorMessage(), "SQLITE_BUSY[5]: busy");
}

TEST(SqliteWrapper, ScalarsAndTableChecks) {
  auto dir = coretest::FreshDir();
  CppSQLite3DB db;
  db.Open(dir.string().c_str(), "s.db");
  db.RunStatement("create table t(a int); create view v as select * from t; create index i on t(a);");
  EXPECT_EQ(db.RunScalar("select count(*) from t"), 0);
  EXPECT_EQ(db.RunScalar("select null", -7), -7);
  int code = 0;
  EXPECT_EQ(ExceptionText([&] { db.RunScalar("select a from t"); }, &code),
            "CPPSQLITE_ERROR[1000]: Invalid scalar query");
  EXPECT_TRUE(db.HasTable("t"));
  EXPECT_FALSE(db.HasTable("v"));
  EXPECT_FALSE(db.HasTable("i"));
  // The name is bound, so quoting in it cannot widen the question.
  EXPECT_FALSE(db.HasTable("x' or '1'='1"));
  EXPECT_TRUE(db.IsAutoCommit());
}

TEST(SqliteWrapper, QueriesStatementsAndTables) {
  auto dir = coretest::FreshDir();
  CppSQLite3DB db;
  db.Open(dir.string().c_str(), "q.db");
  db.RunStatement("create table t(n int, s text, f real, b blob);");
  CppSQLite3Statement st = db.PrepareStatement("insert into t values(:n, :s, :f, :b)");
  for (int i = 0; i < 3; ++i) {
    st.BindInt(":n", i);
    st.BindString(":s", i == 1 ? "one" : "x");
    st.BindFloat(":f", i + 0.5);
    const unsigned char blob[] = {0, 1, 2};
    if (i == 2) {
      st.BindNull(":b");
    } else {
      st.BindBlob(":b", blob, 3);
    }
    EXPECT_EQ(st.RunStatement(), 1);
  }
  EXPECT_EQ(db.LastRowId(), 3);
  EXPECT_NE(ExceptionText([&] { st.BindInt(":missing", 1); }).find("Parameter ':missing' is not valid"),
            std::string::npos);

  CppSQLite3Query q = db.RunQuery("select n, s, f, b from t order by n");
  EXPECT_EQ(q.FieldCount(), 4);
  EXPECT_EQ(q.FieldIndex("s"), 1);
  EXPECT_STRCASEEQ(q.FieldDeclType(1), "text");
  int rows = 0;
  while (!q.IsEof()) {
    int len = -1;
    q.GetBlob("b", len);
    EXPECT_EQ(len, rows == 2 ? 0 : 3);
    EXPECT_EQ(q.IsNull("b"), rows == 2);
    EXPECT_DOUBLE_EQ(q.GetFloat("f"), rows + 0.5);
    ++rows;
    q.NextRow();
  }
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(ExceptionText([&] { q.FieldValue(4); }), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
  EXPECT_EQ(ExceptionText([&] { q.FieldValue("S"); }), "CPPSQLITE_ERROR[1000]: Invalid field name requested");
  CppSQLite3Query empty;
  EXPECT_EQ(ExceptionText([&] { empty.IsEof(); }), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");

  CppSQLite3Table table = db.LoadTable("select n, s from t order by n");
  EXPECT_EQ(table.RowCount(), 3);
  table.SetRow(1);
  EXPECT_STREQ(table.GetString("s"), "one");
  EXPECT_EQ(table.GetInt(0), 1);
  EXPECT_EQ(ExceptionText([&] { table.SetRow(3); }), "CPPSQLITE_ERROR[1000]: Invalid row index requested");
  CppSQLite3Table moved(table);
  EXPECT_EQ(ExceptionText([&] { table.RowCount(); }), "CPPSQLITE_ERROR[1000]: Null Results pointer");
  EXPECT_EQ(moved.FieldCount(), 2);
}

// --- codec ---------------------------------------------------------------

std::vector<unsigned char> RoundTrip(const std::vector<unsigned char>& in, std::string* encoded) {
  CppSQLite3BlobCodec enc;
  enc.SetBinary(in.data(), int(in.size()));
  *encoded = enc.GetEncoded();
  CppSQLite3BlobCodec dec;
  dec.SetEncoded(encoded->c_str());
  const unsigned char* p = dec.GetBinary();
  return std::vector<unsigned char>(p, p + dec.GetBinaryLength());
}

TEST(SqliteBlobCodec, RoundTripsAnyBytesWithoutApostropheOrNul) {
  std::mt19937 rng(7);
  std::vector<std::vector<unsigned char>> inputs = {{}, {0x00, 0x01, 0x27}, {0x27, 0x27}, {}};
  inputs[3].resize(256);
  for (int i = 0; i < 256; ++i) inputs[3][i] = static_cast<unsigned char>(i);
  std::vector<unsigned char> rnd(5000);
  for (auto& b : rnd) b = static_cast<unsigned char>(rng());
  inputs.push_back(rnd);
  for (const auto& in : inputs) {
    std::string encoded;
    EXPECT_EQ(RoundTrip(in, &encoded), in);
    EXPECT_EQ(encoded.find('\''), std::string::npos);
    EXPECT_EQ(encoded.size(), std::strlen(encoded.c_str()));
    if (in.empty()) {
      EXPECT_EQ(encoded, "x");
    }
  }
}

// Byte by byte, as the stored format reads: the reference for the decoders.
std::vector<unsigned char> SlowDecode(const std::string& text, bool* bad) {
  std::vector<unsigned char> out;
  *bad = false;
  if (text.empty()) return out;
  int e = (unsigned char)text[0];
  for (size_t k = 1; k < text.size() && text[k]; ++k) {
    int c = (unsigned char)text[k];
    if (c == 1) {
      c = k + 1 < text.size() ? (unsigned char)text[++k] : 0;
      if (c < 1 || c > 3) {
        *bad = true;
        return {};
      }
      c = c == 1 ? 0 : c == 2 ? 1 : '\'';
    }
    out.push_back((unsigned char)((c + e) & 0xff));
  }
  return out;
}

TEST(SqliteBlobCodec, DecodersAgreeAtEveryLengthAndEscapePlace) {
  std::mt19937 rng(11);
  for (int n = 0; n < 80; ++n) {
    for (int round = 0; round < 20; ++round) {
      // Bytes that need escapes often, so they fall on every place of a chunk.
      std::vector<unsigned char> in(static_cast<size_t>(n));
      for (auto& b : in) b = static_cast<unsigned char>(rng() % 5 == 0 ? rng() % 3 : rng());
      std::vector<unsigned char> enc(size_t(CppSQLite3BlobCodec::EncodedBound(n)));
      int len = CppSQLite3BlobCodec::Encode(in.data(), n, enc.data());
      std::string text(reinterpret_cast<char*>(enc.data()), size_t(len));
      bool bad = true;
      ASSERT_EQ(SlowDecode(text, &bad), in);
      ASSERT_FALSE(bad);
      std::vector<unsigned char> out(size_t(len) + 1, 0xEE);
      ASSERT_EQ(CppSQLite3BlobCodec::Decode(enc.data(), size_t(len), out.data()), n);
      EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin())) << n;
      ASSERT_EQ(CppSQLite3BlobCodec::Decode(enc.data(), out.data()), n);
      EXPECT_TRUE(std::equal(in.begin(), in.end(), out.begin())) << n;
      // In place.
      std::vector<unsigned char> same(enc.begin(), enc.begin() + len + 1);
      ASSERT_EQ(CppSQLite3BlobCodec::Decode(same.data()), n);
      EXPECT_TRUE(std::equal(in.begin(), in.end(), same.begin())) << n;
    }
  }
}

TEST(SqliteBlobCodec, BadEscapesAndEarlyEndsAnywhereInAChunk) {
  // A bad escape, an escape before a NUL, a NUL ending the text early, a
  // good escape.
  const std::string tails[] = {std::string("\x01\x04", 2), std::string("\x01\x00", 2), std::string(1, '\0'),
                               std::string("\x01\x02", 2)};
  for (size_t at = 1; at < 40; ++at) {
    std::string head(at, 'a');
    head[0] = 5;
    for (const std::string& tail : tails) {
      std::string t = head + tail + std::string(20, 'b');
      bool bad = false;
      std::vector<unsigned char> want = SlowDecode(t, &bad);
      std::vector<unsigned char> out(t.size(), 0);
      int n = CppSQLite3BlobCodec::Decode(reinterpret_cast<const unsigned char*>(t.data()), t.size(), out.data());
      if (bad) {
        EXPECT_EQ(n, -1) << at;
      } else {
        ASSERT_EQ(n, int(want.size())) << at;
        EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin())) << at;
      }
    }
    // An escape as the text's last byte.
    std::string t = head + "\x01";
    std::vector<unsigned char> out(t.size(), 0);
    EXPECT_EQ(CppSQLite3BlobCodec::Decode(reinterpret_cast<const unsigned char*>(t.data()), t.size(), out.data()), -1);
  }
}

TEST(SqliteBlobCodec, PicksTheSmallestOffsetWithoutEscapes) {
  // "BCD": offset 1 maps nothing to 0, 1 or the apostrophe.
  std::string encoded;
  RoundTrip({'B', 'C', 'D'}, &encoded);
  EXPECT_EQ(encoded, std::string("\x01" "ABC"));
}

TEST(SqliteBlobCodec, BadEscapeRaises) {
  CppSQLite3BlobCodec dec;
  dec.SetEncoded("\x05\x01\x04");
  int code = 0;
  EXPECT_EQ(ExceptionText([&] { dec.GetBinary(); }, &code), "CPPSQLITE_ERROR[1000]: Cannot decode binary");
  EXPECT_EQ(code, 1000);
}

// --- key-to-blob store -----------------------------------------------------

class SqlClothTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = coretest::FreshDir();
    ASSERT_TRUE(cloth.Open(dir.string().c_str(), "cloth.db"));
    db = dir / "cloth.db";
  }
  static CMemFile* Mem(const std::string& bytes) {
    auto* f = new CMemFile;
    f->Write(bytes.data(), UINT(bytes.size()));
    f->SeekToBegin();
    return f;
  }
  static std::string Bytes(CMemFile& f) {
    std::string s(size_t(f.GetLength()), '\0');
    f.SeekToBegin();
    f.Read(s.data(), UINT(s.size()));
    return s;
  }
  std::filesystem::path dir, db;
  CSqlCloth cloth;
};

TEST_F(SqlClothTest, NewFileGetsTheTableAndMissingKeysFailWithTheQuery) {
  ASSERT_TRUE(cloth.EnsureTable());
  EXPECT_EQ(coretest::SqliteCli(db, ".schema"), "CREATE TABLE tn_string_data(id char(128), FileContent blob);\n");
  CMemFile out;
  CString err;
  EXPECT_FALSE(cloth.Load("nope", out, err));
  EXPECT_EQ(err, "sqlcloth err : sqlcmd: select FileContent from tn_string_data where trim(id) = 'nope' fail");
}

TEST_F(SqlClothTest, LoadWithoutTableDoesNotCreateIt) {
  CMemFile out;
  CString err;
  EXPECT_FALSE(cloth.Load("k", out, err));
  EXPECT_EQ(err, "sqlcloth err : table not exists");
  EXPECT_EQ(coretest::SqliteCli(db, ".tables"), "");
}

TEST_F(SqlClothTest, ContentAndQuotedKeysRoundTripAndReadBackFromOutside) {
  ASSERT_TRUE(cloth.EnsureTable());
  const std::string content("\x00\x01\x27zz\xff", 6);
  struct Case { const char* key; const char* sqlKey; } cases[] = {
      {"a'b", "'a''b'"},
      {"x'; drop table tn_string_data; --", "'x''; drop table tn_string_data; --'"},
      {"\xe9\xa0\x81\xe9\x9d\xa2", "'\xe9\xa0\x81\xe9\x9d\xa2'"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CMemFile> in(Mem(content));
    in->Seek(2, CFile::begin);
    CString err = "untouched";
    ASSERT_TRUE(cloth.Save(c.key, *in, err)) << c.key;
    EXPECT_EQ(err, "untouched");
    EXPECT_EQ(Bytes(*in), content);  // the caller's file keeps its bytes
    CMemFile out;
    ASSERT_TRUE(cloth.Load(c.key, out, err));
    EXPECT_EQ(out.GetPosition(), 0u);
    EXPECT_EQ(Bytes(out), content);
    EXPECT_EQ(cloth.Exists(c.key), 1);
    // Stored as text in the codec's form: the offset byte and 6 bytes, none escaped.
    EXPECT_EQ(coretest::SqliteCli(db, std::string("select typeof(FileContent), length(CAST(FileContent AS BLOB)) "
                                                  "from tn_string_data where id=") + c.sqlKey + ";"),
              "text|7\n");
  }
  EXPECT_EQ(coretest::SqliteCli(db, "select count(*) from tn_string_data;"), "3\n");
}

TEST_F(SqlClothTest, ReadsRowsWrittenInTheStoredFormatByOthers) {
  ASSERT_TRUE(cloth.EnsureTable());
  coretest::SqliteCli(db,
                      "insert into tn_string_data values('pad  ', char(1)||'ABC');"
                      "insert into tn_string_data values('two', 'x');"
                      "insert into tn_string_data values('two', char(1)||'ABC');");
  CMemFile out;
  CString err;
  ASSERT_TRUE(cloth.Load("pad", out, err));  // trailing blanks of the stored id are trimmed
  EXPECT_EQ(Bytes(out), "BCD");
  ASSERT_TRUE(cloth.Load("two", out, err));  // the first row with content wins
  EXPECT_EQ(Bytes(out), "BCD");

  // Update and Delete match the id exactly, so the padded row stays.
  std::unique_ptr<CMemFile> in(Mem("new"));
  EXPECT_TRUE(cloth.Update("pad", *in, err));
  EXPECT_TRUE(cloth.Delete("pad", err));
  EXPECT_EQ(coretest::SqliteCli(db, "select count(*) from tn_string_data where id='pad  ';"), "1\n");
}

TEST_F(SqlClothTest, AFailedLoadLeavesTheCallersFileAsItWas) {
  ASSERT_TRUE(cloth.EnsureTable());
  // A row whose text holds a bad escape, one with empty content, and a key
  // that has no row: each load fails and the caller keeps its bytes and place.
  coretest::SqliteCli(db,
                      "insert into tn_string_data values('bad', char(5)||'AB'||char(1)||char(4));"
                      "insert into tn_string_data values('empty', 'x');");
  struct Case { const char* key; const char* err; } cases[] = {
      {"bad", "sqlcloth err : load fail"},
      {"empty", "sqlcloth err : sqlcmd: select FileContent from tn_string_data where trim(id) = 'empty' fail"},
      {"none", "sqlcloth err : sqlcmd: select FileContent from tn_string_data where trim(id) = 'none' fail"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CMemFile> mine(Mem("caller's data"));
    mine->Seek(3, CFile::begin);
    CString err;
    EXPECT_FALSE(cloth.Load(c.key, *mine, err)) << c.key;
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(mine->GetPosition(), 3u) << c.key;
    EXPECT_EQ(Bytes(*mine), "caller's data") << c.key;
  }
}

TEST_F(SqlClothTest, UpdateOfAnAbsentKeyAndEmptyContent) {
  ASSERT_TRUE(cloth.EnsureTable());
  CString err;
  std::unique_ptr<CMemFile> in(Mem("abc"));
  EXPECT_TRUE(cloth.Update("none", *in, err));
  EXPECT_EQ(cloth.Exists("none"), 0);

  std::unique_ptr<CMemFile> empty(Mem(""));
  EXPECT_TRUE(cloth.Insert("e", *empty, err));
  EXPECT_EQ(coretest::SqliteCli(db, "select FileContent from tn_string_data where id='e';"), "x\n");
  CMemFile out;
  EXPECT_FALSE(cloth.Load("e", out, err));
  EXPECT_EQ(cloth.Exists("e"), 1);
  EXPECT_TRUE(cloth.Delete("e", err));
  EXPECT_EQ(cloth.Exists("e"), 0);
}

TEST_F(SqlClothTest, ClosedOrUnopenedStoresFail) {
  CSqlCloth none;
  CString err = "kept";
  std::unique_ptr<CMemFile> in(Mem("abc"));
  EXPECT_FALSE(none.Open((dir / "no" / "such").string().c_str(), "x.db"));
  EXPECT_FALSE(none.Insert("k", *in, err));
  EXPECT_FALSE(none.Update("k", *in, err));
  EXPECT_FALSE(none.EnsureTable());
  EXPECT_EQ(err, "kept");
  CMemFile out;
  EXPECT_FALSE(none.Load("k", out, err));
  EXPECT_EQ(err, "sqlcloth err : database not exists");

  ASSERT_TRUE(cloth.EnsureTable());
  EXPECT_TRUE(cloth.Close());
  EXPECT_FALSE(cloth.Insert("k", *in, err));
  EXPECT_EQ(err, "sqlcloth err : sqlcmd: insert into tn_string_data (FileContent, id) values (?, 'k') fail");
  EXPECT_FALSE(cloth.Load("k", out, err));
  EXPECT_EQ(err, "sqlcloth err : load fail");
}

}  // namespace
