#include "koUtil/koUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/cp950.h"
#include "base/file.h"
#include "base/module.h"
#include "platform/tests/data/test_ids.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

// Split ------------------------------------------------------------------------

TEST(koUtilSplit, FlagDropsEmptyPiecesAndEveryFormAgrees) {
  struct {
    const char* text;
    BOOL drop;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a,b,c", TRUE, {"a", "b", "c"}},  {"a,,b,", TRUE, {"a", "b"}},  {"a,,b,", FALSE, {"a", "", "b", ""}},
      {",a", FALSE, {"", "a"}},          {"", FALSE, {}},              {"", TRUE, {}},
      {"abc", TRUE, {"abc"}},            {" a , b ", TRUE, {" a ", " b "}},
  };
  for (const auto& c : cases) {
    CStringArray out;
    out.Add("stale");
    ASSERT_EQ(koUtil_fnSplit(c.text, out, ',', c.drop), int(c.pieces.size())) << c.text;
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(out[INT_PTR(i)], CString(c.pieces[i])) << c.text;
  }
  CUIntArray numbers;
  EXPECT_EQ(koUtil_fnSplit("1,22,,x,333", numbers, ',', TRUE), 4);
  EXPECT_EQ(numbers[1], 22u);
  EXPECT_EQ(numbers[2], 0u);
  EXPECT_EQ(numbers[3], 333u);
  std::set<CString> set;
  EXPECT_EQ(koUtil_fnSplit("b;a;b", set, ';', true), 3);
  EXPECT_EQ(set.size(), 2u);
  std::vector<CString> v;
  EXPECT_EQ(koUtil_fnSplit("x||y||||z", v, "||"), 3);
  EXPECT_EQ(v[2], "z");
}

// URL coding and Base64 -----------------------------------------------------------

TEST(koUtilCoding, UrlEncodingRoundTripsAndCallerFreesTheArray) {
  std::unique_ptr<char[]> enc(CUrlEncoder::Encode("a b&c=台/~"));
  ASSERT_TRUE(enc);
  EXPECT_STREQ(enc.get(), "a%20b%26c%3D%E5%8F%B0%2F~");
  std::unique_ptr<char[]> dec(CUrlEncoder::Decode(enc.get()));
  EXPECT_STREQ(dec.get(), "a b&c=台/~");
  EXPECT_EQ(CUrlEncoder::DecodeText("a+b%2x%41"), "a b%2xA");
  EXPECT_EQ(CUrlEncoder::Encode(nullptr), nullptr);
  EXPECT_EQ(CUrlEncoder::Decode(nullptr), nullptr);
}

TEST(koUtilCoding, Base64AndMd5) {
  EXPECT_EQ(CBase64Util::Encode("\x00\x01\x02", 3), "AAEC");
  CString three = CBase64Util::Decode("AAEC");
  ASSERT_EQ(three.GetLength(), 3);
  EXPECT_EQ(three.str(), std::string("\x00\x01\x02", 3));
  std::string big(1000, 'x');
  CString enc = CKocUtil::Base64Enc(big.data(), int(big.size()));
  EXPECT_EQ(enc.Find('\n'), -1) << "no line breaks";
  EXPECT_EQ(CKocUtil::Base64Dec(enc).str(), big);
  EXPECT_EQ(CBase64Util::Decode("not base64 !!"), "");
  EXPECT_EQ(CBase64Util::Encode(nullptr, 3), "");

  BYTE d[16];
  ASSERT_TRUE(CKocUtil::EncryptMD5("abc", d));
  char hex[33];
  for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%.2x", d[i]);
  EXPECT_STREQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

// Cipher engines -------------------------------------------------------------------

TEST(koUtilEncryptEngine, DeterministicAndReadableByTheReceiver) {
  CEncryptEngine sender;
  CString seed, cipher, again;
  EXPECT_EQ(sender.GenSeed("key", seed), -2) << "Init first";
  ASSERT_EQ(sender.Init(), 0);
  const char* key = "20261217-100000A7C3F10E-52B9-4d8a-9E64-3B0D7A1C5F28";
  ASSERT_EQ(sender.GenSeed(key, seed), 64);
  ASSERT_GT(sender.EncryptMessage(seed, "pass word 台", cipher), 0);
  ASSERT_GT(sender.EncryptMessage(seed, "pass word 台", again), 0);
  EXPECT_EQ(cipher, again) << "the same inputs give the same cipher text";
  EXPECT_EQ(cipher.Find("pass"), -1);

  CEncryptEngine receiver;  // another engine with only the key text
  ASSERT_EQ(receiver.Init(), 0);
  CString rseed, plain;
  receiver.GenSeed(key, rseed);
  EXPECT_EQ(rseed, seed);
  ASSERT_GE(receiver.DecryptMessage(rseed, cipher, plain), 0);
  EXPECT_EQ(plain, "pass word 台");

  // Two key numbers give the same seed on both sides.
  CString s1, s2;
  sender.GenSeed(20261217, 59, s1);
  receiver.GenSeed(20261217, 59, s2);
  EXPECT_EQ(s1, s2);
  char* data = nullptr;
  long len = 0;
  ASSERT_GT(sender.EncryptData(s1, "time=20261217-100000&pwd=x", data, len), 0);
  std::unique_ptr<char[]> own(data);
  CString body;
  ASSERT_GE(receiver.DecryptData(s2, data, len, body), 0);
  EXPECT_EQ(body, "time=20261217-100000&pwd=x");

  // Failures are negative.
  CString wrong;
  receiver.GenSeed("other key", wrong);
  EXPECT_LT(receiver.DecryptMessage(wrong, cipher, plain), 0);
  CString tampered = cipher;
  tampered.SetAt(5, tampered[5] == 'A' ? 'B' : 'A');
  EXPECT_LT(receiver.DecryptMessage(seed, tampered, plain), 0);
  EXPECT_LT(receiver.DecryptMessage(seed, "!!", plain), 0);
  EXPECT_LT(sender.EncryptMessage(nullptr, "x", cipher), 0);
  EXPECT_LT(sender.EncryptMessage("", "x", cipher), 0);

  CString h1, h2;
  ASSERT_EQ(sender.HashMessage("salt,a,b,202612171000", h1), 64);
  receiver.HashMessage("salt,a,b,202612171000", h2);
  EXPECT_EQ(h1, h2);

  CEncryptEngine3DES des;
  CString dc, dp;
  EXPECT_LT(des.EncryptMessage("k", "x", dc), 0);
  ASSERT_EQ(des.Init(), 0);
  ASSERT_GT(des.EncryptMessage("key text", "order 2330", dc), 0);
  ASSERT_GE(des.DecryptMessage("key text", dc, dp), 0);
  EXPECT_EQ(dp, "order 2330");
  EXPECT_LT(des.DecryptMessage("other", dc, dp), 0);
}

// Editions, frequencies, prices -----------------------------------------------------------

TEST(koUtilValues, EditionsFrequenciesAndPrices) {
  for (const char* base : {"KOP", "KOPZRLITE", "KOPUS"}) {
    EXPECT_TRUE(CAPInfoUtil::IsZRBase(base)) << base;
    EXPECT_FALSE(CAPInfoUtil::IsTradeBase(base)) << base;
  }
  for (const char* trade : {"KOPBRVN", "KOPGRW", "ZIREVO", "kop"}) {
    EXPECT_FALSE(CAPInfoUtil::IsZRBase(trade)) << trade;
    EXPECT_TRUE(CAPInfoUtil::IsTradeBase(trade)) << trade;
  }
  EXPECT_FALSE(CAPInfoUtil::IsTradeBase(""));
  EXPECT_FALSE(CAPInfoUtil::IsZRBase(nullptr));

  EXPECT_EQ(CFrequencyUtility::size(), 25);
  EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(8582), 1);
  EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(8584), 23);
  EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(8598), 8);
  EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(8606), 16);
  EXPECT_EQ(CFrequencyUtility::SwitchFrequencyType(8607), 0);
  for (UINT id = 8582; id <= 8606; ++id) {
    int f = CFrequencyUtility::SwitchFrequencyType(id);
    EXPECT_EQ(CFrequencyUtility::SwitchKChartPopupID(f), id);
    EXPECT_TRUE(CFrequencyUtility::IsValid(f));
    EXPECT_FALSE(CFrequencyUtility::GetDlgString(f).IsEmpty());
  }
  EXPECT_EQ(CFrequencyUtility::GetDlgString(12), "還原週線圖");
  EXPECT_EQ(CFrequencyUtility::GetKChartString(2), "1分");
  EXPECT_EQ(CFrequencyUtility::GetKChartString(26), "");
  EXPECT_EQ(CFrequencyUtility::TransferAdjustFrequencyFrom(11), 8);
  EXPECT_EQ(CFrequencyUtility::TransferAdjustFrequencyFrom(13), 10);
  EXPECT_EQ(CFrequencyUtility::TransferAdjustFrequencyFrom(9), 9);
  EXPECT_TRUE(CFrequencyUtility::IsMin(25) && !CFrequencyUtility::IsMin(1) && !CFrequencyUtility::IsMin(8));
  EXPECT_TRUE(CFrequencyUtility::IsWAdjustW(12) && CFrequencyUtility::IsQHY(15) && CFrequencyUtility::IsAdjustDWM(11));

  EXPECT_EQ(VODOzez::puGetDecimalBase(0), 1);
  EXPECT_EQ(VODOzez::puGetDecimalBase(4), 10000);
  struct {
    long price;
    int dp, shown;
    const char* text;
  } prices[] = {{58550, 2, 1, "585.5"}, {58555, 2, 1, "585.6"}, {58550, 2, 3, "585.500"}, {-125, 2, 1, "-1.3"},
                {5, 2, 2, "0.05"},      {-4, 2, 1, "0.0"},     {123, 0, 0, "123"},        {99, 2, 0, "1"}};
  for (const auto& p : prices) {
    CString text;
    VODOzez::puFormatPrice(p.price, 10, p.dp, p.shown, text);
    EXPECT_EQ(text, p.text) << p.price;
  }
  EXPECT_DOUBLE_EQ(VODOzez::puNormalizePrice(58550, 10, 2), 585.5);
  EXPECT_EQ(VODOzez::puDeNormalizePrice(585.5 - 580.0, 10, 2), 550);
  EXPECT_EQ(VODOzez::puDeNormalizePrice(-0.125, 10, 2), -13);

  long out = 7;
  EXPECT_TRUE(CDataTypeConvert::DoubleToLong(2.5, true, out));
  EXPECT_EQ(out, 3);
  EXPECT_TRUE(CDataTypeConvert::DoubleToLong(-2.7, false, out));
  EXPECT_EQ(out, -2);
  out = 7;
  EXPECT_FALSE(CDataTypeConvert::DoubleToLong(-2147483648.0, true, out));
  EXPECT_FALSE(CDataTypeConvert::DoubleToLong(std::nan(""), true, out));
  EXPECT_FALSE(CDataTypeConvert::DoubleToLong(1e30, true, out));
  EXPECT_EQ(out, 7);
}

// Text helpers -----------------------------------------------------------------------

TEST(koUtilStrUtil, FieldsSubstringsShortTextsAndNumbers) {
  CString list = "3,1.5,-2,x,";
  int count = 0;
  double d = 0;
  ASSERT_TRUE(CStrUtil::GetNextField(list, count, ','));
  EXPECT_EQ(count, 3);
  ASSERT_TRUE(CStrUtil::GetNextField(list, d, ','));
  EXPECT_DOUBLE_EQ(d, 1.5);
  ASSERT_TRUE(CStrUtil::GetNextField(list, count, ','));
  EXPECT_EQ(count, -2);
  EXPECT_FALSE(CStrUtil::GetNextField(list, count, ',')) << "x is no number";
  EXPECT_EQ(list, "");
  CString field;
  EXPECT_FALSE(CStrUtil::GetNextField(list, field, ','));
  CString two = "a;b";
  EXPECT_TRUE(CStrUtil::GetNextField(two, field, ';'));
  EXPECT_EQ(field, "a");
  EXPECT_EQ(two, "b");

  EXPECT_EQ(CStrUtil::GetSubstringBefore("Title;http://h/x;y", ";"), "Title");
  EXPECT_EQ(CStrUtil::GetSubstringAfter("Title;http://h/x;y", ";"), "http://h/x;y");
  EXPECT_EQ(CStrUtil::GetSubstringBefore("NoSep", ";"), "NoSep");
  EXPECT_EQ(CStrUtil::GetSubstringAfter("NoSep", ";"), "");

  EXPECT_EQ(CStrUtil::GetShortText("短名稱", 16), "短名稱");
  EXPECT_EQ(CStrUtil::GetShortText("一二三四五六七八九", 16), "一二三四五六七..");
  EXPECT_EQ(CStrUtil::GetShortText("abcdefghijklmnopq", 16), "abcdefghijklmn..");

  struct {
    const char* in;
    const char* out;
  } numbers[] = {{" 0012.3400", "12.34"}, {"-0.50", "-0.5"}, {"5.000", "5"}, {"0.0", "0"},  {"-0.00", "0"},
                 {"+7.10", "7.1"},        {"100", "100"},     {"市價", "市價"}, {" 1,000 ", "1,000"}, {"", ""}};
  for (const auto& n : numbers) EXPECT_EQ(CStrUtil::TrimNumberString(n.in), n.out) << n.in;
}

// Files -------------------------------------------------------------------------------

TEST(koUtilFiles, FileHelpersOnRealFiles) {
  fs::path dir = kotest::KoHome() / "fileutil";
  fs::create_directories(dir / "sub");
  std::string file = (dir / "a.kpg").string();
  std::ofstream(file) << "<Page/>";
  chmod(file.c_str(), 0444);
  EXPECT_TRUE(CFileUtil::MakeWritable(file.c_str()));
  struct stat st;
  stat(file.c_str(), &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_FALSE(CFileUtil::MakeWritable((dir / "missing").string().c_str()));

  EXPECT_EQ(CFileUtil::FilePathAppend("/a/b\\", "c.db"), "/a/b/c.db");
  EXPECT_TRUE(CFileUtil::IsFileExist(file.c_str()));
  EXPECT_FALSE(CFileUtil::IsFileExist((dir / "sub").string().c_str()));
  EXPECT_TRUE(CFileUtil::IsParentFolder("/ko/User", "/ko/user/Data"));
  EXPECT_TRUE(CFileUtil::IsParentFolder("/ko/User", "/ko/User"));
  EXPECT_FALSE(CFileUtil::IsParentFolder("/ko/User", "/ko/UserData"));
  EXPECT_FALSE(CFileUtil::IsParentFolder("/ko/User", "/ko/User/../Other"));

  for (const char* good : {"我的頁面", "page 1", "a.kpg"}) EXPECT_TRUE(CFileUtil::IsValidKOFileName(good)) << good;
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "a:b", "a*", "a?", "a\"b", "a<b", "a|b", "end.", "end ",
                          "tab\tname"}) {
    EXPECT_FALSE(CFileUtil::IsValidKOFileName(bad)) << bad;
  }
  EXPECT_FALSE(CFileUtil::IsValidKOFileName(std::string(201, 'a').c_str()));

  CMemFile mem;
  mem.Write("<Page Version=\"127\"/>", 21);
  EXPECT_EQ(CFileUtil::GetMemFileString(mem), "<Page Version=\"127\"/>");

  std::string copy = (dir / "sub" / "b.kpg").string();
  EXPECT_EQ(CFileUtil::FileOperation(file.c_str(), copy.c_str(), FO_COPY), 0);
  EXPECT_TRUE(CKocUtil::IsFile(copy.c_str()));
  EXPECT_TRUE(CKocUtil::IsDir((dir / "sub").string().c_str()));
  EXPECT_TRUE(CFileUtil::DeleteDirectory((dir / "sub").string().c_str()));
  EXPECT_FALSE(fs::exists(dir / "sub"));
}

TEST(koUtilFiles, KocUtilHelpers) {
  EXPECT_EQ(CKocUtil::GetModulePath(), CString(kotest::KoHome().string()));
  fs::path dir = kotest::KoHome() / "kocutil";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* n : {"a.TMP", "b.tmp", "keep.txt"}) std::ofstream(dir / n) << "x";
  fs::create_directories(dir / "c.tmp");
  chmod((dir / "b.tmp").c_str(), 0444);
  EXPECT_EQ(CKocUtil::FolderDelFiles(dir.string().c_str(), "*.TMP"), 2);
  EXPECT_TRUE(fs::exists(dir / "keep.txt"));
  EXPECT_TRUE(fs::exists(dir / "c.tmp")) << "folders stay";

  std::string tool = (dir / "tool").string();
  std::ofstream(tool) << "#!/bin/sh\n";
  EXPECT_FALSE(CKocUtil::IsFileExe(tool.c_str()));
  chmod(tool.c_str(), 0755);
  EXPECT_TRUE(CKocUtil::IsFileExe(tool.c_str()));
  EXPECT_TRUE(CKocUtil::IsInstallExe("C:\\tmp\\Setup.EXE"));
  EXPECT_FALSE(CKocUtil::IsInstallExe("Setup.msi"));

  int flag = 9;
  EXPECT_TRUE(CKocUtil::VerStrLarger("5.10.2", "5.9.30", &flag));
  EXPECT_EQ(flag, 1);
  EXPECT_FALSE(CKocUtil::VerStrLarger("5.1", "5.1.0", &flag));
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(CKocUtil::VerStrLarger("1.0.0.9", "1.0.1"));
  EXPECT_TRUE(CKocUtil::LargerStrDate("2026/12/17 10:00:01", "20261217100000"));
  EXPECT_FALSE(CKocUtil::LargerStrDate("2026/12/17 10:00:00", "20261217100000"));

  EXPECT_EQ(CKocUtil::ConvertTimeString("Thu, 17 Dec 2026 02:00:00 GMT"), kotest::kDefaultWallMs / 1000);
  EXPECT_EQ(CKocUtil::ConvertTimeString("2026/12/17 10:00:00"), kotest::kDefaultWallMs / 1000);  // Taipei time
  EXPECT_EQ(CKocUtil::ConvertTimeString("20261217100000"), kotest::kDefaultWallMs / 1000);
  EXPECT_EQ(CKocUtil::ConvertTimeString("yesterday"), 0);

  char ip[128] = {};
  if (CKocUtil::GetLocalIP(ip, sizeof ip)) {
    EXPECT_NE(std::string(ip), "127.0.0.1");
    EXPECT_EQ(std::count(ip, ip + strlen(ip), '.'), 3);
  }
  EXPECT_FALSE(CKocUtil::GetLocalIP(ip, 0));
}

TEST(koUtilFiles, GetProcessIdFindsRunningProgramsByImageName) {
  // This test program is running under its own name, with or without ".exe".
  std::string self = fs::read_symlink("/proc/self/exe").filename().string();
  CDWordArray ids;
  EXPECT_GE(CKocUtil::GetProcessID((self + ".EXE").c_str(), ids), 1);
  bool found = false;
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) found = found || ids[i] == DWORD(getpid());
  EXPECT_TRUE(found);
  EXPECT_EQ(CKocUtil::GetProcessID("no-such-program-here.exe", ids), 0);
  EXPECT_EQ(ids.GetSize(), 0);
}

// JSON --------------------------------------------------------------------------------------

TEST(koUtilJson, BothLibrariesReadMembersWithDefaults) {
  const char* text =
      "{\"FunctionName\":\"GetAppVer\",\"Count\":12,\"Ratio\":2.5,\"On\":true,\"Flag\":\"1\","
      "\"Num\":\"42abc\",\"Null\":null,\"List\":[1],\"Name\":\"台積電\"}";
  Json::Value jv;
  rapidjson::Document rd;
  ASSERT_TRUE(JsonUtil::Parse(text, jv));
  ASSERT_TRUE(JsonUtil::Parse(text, rd));

  auto check = [](const auto& v) {
    EXPECT_EQ(JsonUtil::GetValue_AsCString("FunctionName", v, ""), "GetAppVer");
    EXPECT_EQ(JsonUtil::GetValue_AsCString("Count", v, ""), "12");
    EXPECT_EQ(JsonUtil::GetValue_AsCString("On", v, ""), "true");
    EXPECT_EQ(JsonUtil::GetValue_AsCString("Name", v, ""), "台積電");
    EXPECT_EQ(JsonUtil::GetValue_AsCString("Missing", v, "dflt"), "dflt");
    EXPECT_EQ(JsonUtil::GetValue_AsCString("Null", v, "dflt"), "dflt");
    EXPECT_EQ(JsonUtil::GetValue_AsCString("List", v, "dflt"), "dflt");
    EXPECT_EQ(JsonUtil::GetValue_AsString("Ratio", v, ""), "2.5");
    EXPECT_EQ(JsonUtil::GetValue_AsInt("Count", v, -1), 12);
    EXPECT_EQ(JsonUtil::GetValue_AsInt("Ratio", v, -1), 2);
    EXPECT_EQ(JsonUtil::GetValue_AsInt("Num", v, -1), 42);
    EXPECT_EQ(JsonUtil::GetValue_AsInt("Name", v, -1), -1);
    EXPECT_EQ(JsonUtil::GetValue_AsInt("Missing", v, -1), -1);
    EXPECT_TRUE(JsonUtil::GetValue_AsBool("On", v, false));
    EXPECT_TRUE(JsonUtil::GetValue_AsBool("Flag", v, false));
    EXPECT_TRUE(JsonUtil::GetValue_AsBool("Count", v, false));
    EXPECT_FALSE(JsonUtil::GetValue_AsBool("Name", v, false));
  };
  check(jv);
  check(static_cast<const rapidjson::Value&>(rd));

  Json::Value bad;
  EXPECT_FALSE(JsonUtil::Parse("Parser me {", bad));
  EXPECT_TRUE(bad.isNull());
  EXPECT_FALSE(JsonUtil::Parse(nullptr, bad));
  rapidjson::Document rbad;
  EXPECT_FALSE(JsonUtil::Parse("{\"a\":}", rbad));
  EXPECT_EQ(JsonUtil::GetValue_AsCString("a", Json::Value("not an object"), "d"), "d");
  EXPECT_TRUE(JsonUtil::Parse("// comment\n{\"a\":1}", bad)) << "comments allowed";
}

// XML documents and attribute sets -------------------------------------------------------

namespace {

// The page check sum: bytes after the first '>' without quotes and white
// space, sign-extended and XORed in at shifts 0, 8, 16, 24.
std::string PageCheckSum(const CString& xml) {
  int first = xml.Find('>');
  if (first < 0) return std::string();
  uint32_t sum = 0;
  int k = 0;
  for (int i = first + 1; i < xml.GetLength(); ++i) {
    char c = xml[i];
    if (c == '\'' || c == '"' || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    sum ^= uint32_t(int32_t(static_cast<signed char>(c))) << (8 * k);
    k = (k + 1) % 4;
  }
  char buf[16];
  snprintf(buf, sizeof buf, "%04x", sum);
  return buf;
}

struct TestListId {
  int type = 0;
  CString id;
  CString ToString() const {
    CString s;
    s.Format("%d,%s", type, id.GetString());
    return s;
  }
  BOOL FromString(const char* text) {
    CString t(text);
    int comma = t.Find(',');
    if (comma <= 0) return FALSE;
    type = atoi(t.Left(comma));
    id = t.Mid(comma + 1);
    return TRUE;
  }
};

std::string ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Builds a small page the way the page writers do.
void BuildPage(IAttrSet* root, int panes) {
  CAttrSetHelper h(root);
  h.SetAttr("Version", 127);
  h.SetAttr("AppID", "KOPBRVN");
  h.SetAttr("PageNo", 1);
  std::unique_ptr<IAttrSet> page(root->GetKeyedChild("Pages", "Index", "0"));
  ASSERT_TRUE(page);
  std::unique_ptr<IAttrSet> param(page->GetChild("Param"));
  CAttrSetHelper(param.get()).SetAttr("Size", CSize(1280, 960));
  CAttrSetHelper(param.get()).SetAttr("Name", "台積電 & <其他> \"報價\"\n第二行");
  for (int i = 0; i < panes; ++i) {
    CString index;
    index.Format("%d", i);
    std::unique_ptr<IAttrSet> pane(page->GetKeyedChild("Pane", "Index", index));
    CAttrSetHelper ph(pane.get());
    ph.SetAttr("ModeNo", 1);
    ph.SetAttr("Active", 0);
    ph.SetAttr("RotateTime", 3);
    std::unique_ptr<IAttrSet> modes(pane->GetKeyedChild("Modes", "Index", "0"));
    std::unique_ptr<IAttrSet> mp(modes->GetChild("Param"));
    CAttrSetHelper mh(mp.get());
    mh.SetAttr("Rect", CRect(i * 10, 0, i * 10 + 100, 200));
    mh.SetAttr("Mode", 4);
    mh.SetAttr("SyncID", -1);
    mh.SetAttr("ActiveSymbolID", "2330.TW");
  }
}

}  // namespace

TEST(koUtilXml, AttributeSetMarkupRoundTripsByteForByteThroughABig5File) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA("<Page/>"));
  std::unique_ptr<IAttrSet> root(CXmlAttrSet::Create(doc.GetRootNode(), true));
  ASSERT_TRUE(root);
  BuildPage(root.get(), 3);
  CString xml, fileXml;
  ASSERT_TRUE(root->GetXml(xml));
  ASSERT_TRUE(root->GetFileXml(fileXml));
  EXPECT_EQ(xml.Find('\n'), -1) << "one line";
  EXPECT_EQ(PageCheckSum(xml), PageCheckSum(fileXml));
  CAttrSetHelper(root.get()).SetAttr("CheckSum", PageCheckSum(xml).c_str());
  root->GetFileXml(fileXml);

  // Written as the page files are: declaration, the file markup, a line feed.
  fs::path file = kotest::KoHome() / "roundtrip.kpg";
  std::string header = "<?xml version='1.0' encoding='big5' ?>\n";
  std::ofstream(file, std::ios::binary) << header << ko::Utf8ToCp950(fileXml.str()) << "\n";
  EXPECT_NE(ReadBytes(file).find("\xA5\x78\xBF\x6E\xB9\x71"), std::string::npos) << "Big5 on disk";

  CXmlDoc back;
  ASSERT_TRUE(back.LoadFile(file.string().c_str()));
  std::unique_ptr<IAttrSet> reread(CXmlAttrSet::Create(back.GetRootNode(), false));
  CString again;
  ASSERT_TRUE(reread->GetXml(again));
  EXPECT_EQ(again, fileXml);
  EXPECT_EQ(PageCheckSum(again), PageCheckSum(xml));
  CString name;
  std::unique_ptr<IAttrSet> page(reread->FindKeyedChild("Pages", "Index", "0"));
  std::unique_ptr<IAttrSet> param(page->GetChild("Param"));
  ASSERT_TRUE(param->GetAttr("Name", name));
  EXPECT_EQ(name, "台積電 & <其他> \"報價\"\n第二行");
}

TEST(koUtilXml, ChildrenKeysWritabilityCloneAndAppend) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA("<ModeModule/>"));
  std::unique_ptr<IAttrSet> root(CXmlAttrSet::Create(doc.GetRootNode(), true));
  IAttrSet* a = root->GetKeyedChild("Pane", "Index", "1");
  IAttrSet* again = root->GetKeyedChild("Pane", "Index", "1");
  ASSERT_TRUE(a && again);
  EXPECT_TRUE(a->GetNode() == again->GetNode()) << "the same element, not a second one";
  a->SetAttr("Rotate", 1);
  again->Release();
  EXPECT_EQ(root->FindKeyedChild("Pane", "Index", "2"), nullptr);
  IAttrSet* clone = a->Clone();
  int rotate = 0;
  EXPECT_TRUE(clone->GetAttr("Rotate", rotate));
  EXPECT_EQ(rotate, 1);
  clone->Release();

  std::unique_ptr<IAttrSet> copyTarget(root->GetChild("Copies"));
  EXPECT_TRUE(copyTarget->AppendNode(a));
  CXmlDoc other;
  ASSERT_TRUE(other.LoadStringA("<Mode Index=\"4\" Init=\"1\"><Sub A=\"x\"><![CDATA[{\"k\":1}]]></Sub></Mode>"));
  std::unique_ptr<IAttrSet> foreign(CXmlAttrSet::Create(other.GetRootNode(), false));
  EXPECT_TRUE(copyTarget->AppendNode(foreign.get())) << "from another document";
  a->Release();
  CString xml;
  root->GetXml(xml);
  EXPECT_EQ(xml, "<ModeModule><Pane Index=\"1\" Rotate=\"1\"/><Copies><Pane Index=\"1\" Rotate=\"1\"/>"
                 "<Mode Index=\"4\" Init=\"1\"><Sub A=\"x\"><![CDATA[{\"k\":1}]]></Sub></Mode></Copies></ModeModule>");

  // A read-only set refuses every change and creates nothing.
  std::unique_ptr<IAttrSet> ro(CXmlAttrSet::Create(doc.GetRootNode(), false));
  EXPECT_FALSE(ro->SetAttr("X", 1));
  EXPECT_FALSE(ro->SetAttr("X", "y"));
  EXPECT_EQ(ro->GetChild("Missing"), nullptr);
  EXPECT_EQ(ro->GetKeyedChild("Pane", "Index", "9"), nullptr);
  EXPECT_FALSE(ro->AppendNode(foreign.get()));
  std::unique_ptr<IAttrSet> found(ro->GetKeyedChild("Pane", "Index", "1"));
  EXPECT_TRUE(found);
  EXPECT_FALSE(found->SetAttr("Rotate", 0));
  EXPECT_EQ(CXmlAttrSet::Create(nullptr, true), nullptr);
  EXPECT_FALSE(ro->HasAttr("X"));
  EXPECT_EQ(root->GetChild(""), nullptr);
}

TEST(koUtilXml, SetsFollowTheirElementWhenItIsPlacedAndGoDeadWhenItsDocumentReloads) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA("<Page><Other Index=\"0\"/></Page>"));
  MSXML2::IXMLDOMElementPtr loose = doc.GetDocument()->createElement("Pane");
  std::unique_ptr<IAttrSet> pane(CXmlAttrSet::Create(loose, true));
  EXPECT_TRUE(pane->SetAttr("Index", "0"));
  std::unique_ptr<IAttrSet> modes(pane->GetKeyedChild("Modes", "Index", "4"));
  ASSERT_TRUE(modes);
  doc.GetRootNode()->appendChild(loose);  // placed: its content moves into the page
  EXPECT_TRUE(pane->SetAttr("ModeNo", 1));
  EXPECT_TRUE(modes->SetAttr("Init", 1));
  std::unique_ptr<IAttrSet> root(CXmlAttrSet::Create(doc.GetRootNode(), false));
  CString xml;
  root->GetXml(xml);
  EXPECT_EQ(xml, "<Page><Other Index=\"0\"/><Pane Index=\"0\" ModeNo=\"1\"><Modes Index=\"4\" Init=\"1\"/></Pane></Page>");
  std::unique_ptr<IAttrSet> found(root->FindKeyedChild("Pane", "Index", "0"));
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->GetNode() == loose);

  ASSERT_TRUE(doc.LoadStringA("<Page/>"));
  CString value;
  EXPECT_FALSE(pane->SetAttr("ModeNo", 2));
  EXPECT_FALSE(pane->GetAttr("Index", value));
  EXPECT_FALSE(pane->HasAttr("Index"));
  EXPECT_EQ(pane->GetChild("Modes"), nullptr);
  EXPECT_EQ(pane->GetKeyedChild("Modes", "Index", "5"), nullptr);
}

TEST(koUtilXml, HelperValuesRoundTripAndDefaultsApply) {
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA("<Mode/>"));
  std::unique_ptr<IAttrSet> set(CXmlAttrSet::Create(doc.GetRootNode(), true));
  CAttrSetHelper h(set.get());
  CStringArray names;
  names.Add("a,b");
  names.Add("c\\d");
  names.Add("");
  names.Add("台");
  CUIntArray ids;
  ids.Add(3);
  ids.Add(4294967295u);
  TestListId list{2, "G01510,G1151000A"};
  const int widths[] = {40, -1, 0};
  ASSERT_TRUE(h.SetAttr("I", -7));
  ASSERT_TRUE(h.SetAttr("B", true));
  ASSERT_TRUE(h.SetAttr("D", 0.1 + 0.2));
  ASSERT_TRUE(h.SetAttr("S", CString("text")));
  ASSERT_TRUE(h.SetAttr("R", CRect(-1, 2, 300, 400)));
  ASSERT_TRUE(h.SetAttr("Z", CSize(640, 480)));
  ASSERT_TRUE(h.SetAttr("A", names));
  ASSERT_TRUE(h.SetAttr("U", ids));
  ASSERT_TRUE(h.SetAttr("L", list));
  ASSERT_TRUE(h.SetAttr("W", widths, 3));
  set->SetAttr("Bad", "x,y");

  CString xml;
  set->GetXml(xml);
  EXPECT_NE(xml.Find("R=\"-1,2,300,400\""), -1);
  EXPECT_NE(xml.Find("Z=\"640,480\""), -1);
  EXPECT_NE(xml.Find("U=\"3,4294967295\""), -1);
  EXPECT_NE(xml.Find("L=\"2,G01510,G1151000A\""), -1);
  EXPECT_NE(xml.Find("B=\"1\""), -1);

  CXmlDoc back;
  ASSERT_TRUE(back.LoadStringA(xml));
  std::unique_ptr<IAttrSet> ro(CXmlAttrSet::Create(back.GetRootNode(), false));
  CAttrSetHelper r(ro.get());
  int i = 0;
  bool b = false;
  double d = 0;
  CString s;
  CRect rect;
  CSize size;
  CStringArray a, noNames;
  CUIntArray u, noIds;
  TestListId l, dl{0, "none"};
  int w[4] = {};
  const int wd[4] = {9, 9, 9, 9};
  EXPECT_TRUE(r.GetOptionalAttr("I", i, 0));
  EXPECT_EQ(i, -7);
  EXPECT_TRUE(r.GetOptionalAttr("B", b, false));
  EXPECT_TRUE(b);
  EXPECT_TRUE(r.GetOptionalAttr("D", d, 0.0));
  EXPECT_EQ(d, 0.1 + 0.2) << "exactly the same double";
  EXPECT_TRUE(r.GetOptionalAttr("S", s, ""));
  EXPECT_EQ(s, "text");
  EXPECT_TRUE(r.GetOptionalAttr("R", rect, CRect()));
  EXPECT_EQ(rect, CRect(-1, 2, 300, 400));
  EXPECT_TRUE(r.GetOptionalAttr("Z", size, CSize()));
  EXPECT_EQ(size, CSize(640, 480));
  EXPECT_TRUE(r.GetOptionalAttr("A", a, noNames));
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a[0], "a,b");
  EXPECT_EQ(a[1], "c\\d");
  EXPECT_EQ(a[2], "");
  EXPECT_EQ(a[3], "台");
  EXPECT_TRUE(r.GetOptionalAttr("U", u, noIds));
  ASSERT_EQ(u.GetSize(), 2);
  EXPECT_EQ(u[1], 4294967295u);
  EXPECT_TRUE(r.GetOptionalAttr("L", l, dl));
  EXPECT_EQ(l.type, 2);
  EXPECT_EQ(l.id, "G01510,G1151000A");
  EXPECT_TRUE(r.GetOptionalAttr("W", w, 4, wd));
  EXPECT_EQ(w[0], 40);
  EXPECT_EQ(w[1], -1);
  EXPECT_EQ(w[3], 9) << "missing positions take their default";

  // Absent or unreadable values give the defaults.
  EXPECT_FALSE(r.GetOptionalAttr("Missing", i, 42));
  EXPECT_EQ(i, 42);
  EXPECT_FALSE(r.GetOptionalAttr("Bad", rect, CRect(1, 1, 2, 2)));
  EXPECT_EQ(rect, CRect(1, 1, 2, 2));
  EXPECT_FALSE(r.GetOptionalAttr("Bad", i, 5));
  EXPECT_EQ(i, 5);
  EXPECT_FALSE(r.GetOptionalAttr("Missing", s, "dflt"));
  EXPECT_EQ(s, "dflt");
  EXPECT_FALSE(r.GetOptionalAttr("Missing", l, dl));
  EXPECT_EQ(l.id, "none");
  EXPECT_FALSE(r.SetAttr("I", 1)) << "read-only";
  CAttrSetHelper none(nullptr);
  EXPECT_FALSE(none.SetAttr("I", 1));
  EXPECT_FALSE(none.GetOptionalAttr("I", i, 3));
  EXPECT_EQ(i, 3);
}

TEST(koUtilXml, DocumentsHelpersAndTrees) {
  fs::path dir = kotest::KoHome() / "xmldocs";
  fs::create_directories(dir);
  std::ofstream(dir / "Kos.cfg", std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"gb2312\"?><Servers><Server IP=\"127.0.0.1\" Name=\"\xCC\xA8\xB1\xB1\"/></Servers>";
  std::ofstream(dir / "ZRKos.cfg", std::ios::binary)
      << "<?xml version='1.0' encoding='big5' ?>\n<Servers><Server IP=\"10.0.0.1\" Name=\"\xA5\x78\xA5\x5F\"/></Servers>";
  std::ofstream(dir / "broken.xml", std::ios::binary) << "<Servers><Server>";

  MSXML2::IXMLDOMDocument2Ptr cn, tw, bad;
  ASSERT_TRUE(CXMLHelper::ParseXMLFile((dir / "Kos.cfg").string().c_str(), cn));
  ASSERT_TRUE(CXMLHelper::ParseXMLFile((dir.string() + "\\ZRKos.cfg").c_str(), tw));
  EXPECT_FALSE(CXMLHelper::ParseXMLFile((dir / "broken.xml").string().c_str(), bad));
  EXPECT_FALSE(CXMLHelper::ParseXMLFile((dir / "missing.xml").string().c_str(), bad));
  CString name;
  EXPECT_TRUE(CXmlUtil::GetAttr(cn->selectSingleNode("/Servers/Server"), "Name", name));
  EXPECT_EQ(name, "台北");
  EXPECT_TRUE(CXmlUtil::GetAttr(tw->selectSingleNode("/Servers/Server"), "Name", name));
  EXPECT_EQ(name, "台北");
  EXPECT_EQ(CXMLHelper::GetOptionalAttr(tw->selectSingleNode("/Servers/Server"), "Port", 80), 80);

  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadStringA("<Result ID=\"2330.1,2317.1\"><Item Index=\"3\" Url=\"u\">x</Item><ID>child</ID></Result>\n"));
  CString id;
  EXPECT_TRUE(CXmlUtil::GetValue(doc.GetRootNode(), "ID", id));
  EXPECT_EQ(id, "2330.1,2317.1");
  MSXML2::IXMLDOMNodePtr item = doc.GetRootNode()->selectSingleNode("Item");
  int index = 0;
  EXPECT_TRUE(CXmlUtil::GetAttr(item, "Index", index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(CXmlUtil::GetAttr(item, "Name", name));
  EXPECT_TRUE(CXmlUtil::GetValue(doc.GetRootNode(), "Item", id)) << "a child element's text";
  EXPECT_EQ(id, "x");
  CXmlUtil::GetNodeName(item, name);
  EXPECT_EQ(name, "Item");

  CXmlTreeNode tree;
  ASSERT_TRUE(CXmlHelperMgr::ConvertDOMNode2TreeNode(doc.GetRootNode(), tree, 1));
  EXPECT_EQ(tree.GetNodeName(), "Result");
  ASSERT_EQ(tree.GetChildNodeSize(), 2);
  EXPECT_TRUE(tree.GetChildNode(0)->GetAttribute("Url", name));
  EXPECT_EQ(name, "u");
  EXPECT_EQ(tree.GetChildNode(2), nullptr);
  CXmlTreeNode flat;
  ASSERT_TRUE(CXmlHelperMgr::ConvertDOMNode2TreeNode(doc.GetRootNode(), flat, 0));
  EXPECT_EQ(flat.GetChildNodeSize(), 0);

  doc.Clear2(doc.GetRootNode());
  CString xml;
  std::unique_ptr<IAttrSet>(CXmlAttrSet::Create(doc.GetRootNode(), false))->GetXml(xml);
  EXPECT_EQ(xml, "<Result/>");
  doc.Clear2();
  EXPECT_FALSE(doc.GetRootNode());
  EXPECT_FALSE(doc.LoadStringA("<Page>"));
  EXPECT_FALSE(doc.GetLastError().IsEmpty());
  EXPECT_FALSE(doc.LoadFile((dir / "missing.xml").string().c_str()));
  EXPECT_FALSE(doc.LoadRes(65000)) << "no such text resource";
}

TEST(koUtilXml, LoadResReadsATextResourceOfTheResourceLibraryAsATree) {
  HMODULE lib = LoadLibrary(KO_BUILD_DIR "/libkoTestRes.so");
  ASSERT_NE(lib, nullptr);
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);

  // A Big5 resource (declared so) and a UTF-8 one.
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadRes(IDR_BIG5_LIST)) << doc.GetLastError().GetString();
  CXmlTreeNode tree;
  ASSERT_TRUE(CXmlHelperMgr::ConvertDOMNode2TreeNode(doc.GetRootNode(), tree, 1));
  EXPECT_EQ(tree.GetNodeName(), "IndicatorList");
  ASSERT_EQ(tree.GetChildNodeSize(), 2);
  struct {
    int group, item;
    const char* id;
    const char* name;
  } items[] = {{0, 0, "101", "移動平均線"}, {0, 1, "102", "布林通道"}, {1, 0, "201", "相對強弱指標"},
               {1, 1, "202", "成功量能"}};
  for (const auto& it : items) {
    CXmlTreeNode* item = tree.GetChildNode(it.group)->GetChildNode(it.item);
    ASSERT_NE(item, nullptr) << it.id;
    CString id, name;
    EXPECT_TRUE(item->GetAttribute("ID", id));
    EXPECT_TRUE(item->GetAttribute("Name", name));
    EXPECT_EQ(id, it.id);
    EXPECT_EQ(name, it.name);
  }
  CString group;
  EXPECT_TRUE(tree.GetChildNode(1)->GetAttribute("Name", group));
  EXPECT_EQ(group, "擺盪指標");
  EXPECT_EQ(tree.GetChildNode(1)->GetChildNodeSize(), 2);

  ASSERT_TRUE(doc.LoadRes(IDR_COLORS));
  MSXML2::IXMLDOMNodePtr menuItem = doc.GetRootNode()->selectSingleNode("Menu/Item");
  CString text;
  EXPECT_TRUE(CXmlUtil::GetAttr(menuItem, "Text", text));
  EXPECT_EQ(text, "開啟新頁");
  EXPECT_TRUE(doc.GetLastError().IsEmpty());

  // Another type under the same id is not a text resource.
  EXPECT_FALSE(doc.LoadRes(IDR_HTML));
  EXPECT_FALSE(doc.GetRootNode());

  AfxSetResourceHandle(previous);
  FreeLibrary(lib);
}
