// Text codecs, byte buffers, field writer and the cipher engine.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "afx.h"
#include "core/EncryptEngine.h"
#include "core/MemBuffer.h"
#include "core/TextCodec.h"

using namespace ts;

namespace {

std::string Encode(const std::string& bytes, DWORD options) {
  std::string out(size_t(Base64EncodedLength(int(bytes.size()), options)) + 1, '\0');
  int n = 0;
  EXPECT_TRUE(Base64EncodeRaw(reinterpret_cast<const BYTE*>(bytes.data()), int(bytes.size()), out.data(), &n, options));
  out.resize(size_t(n));
  return out;
}

std::string Decode(const std::string& text) {
  std::vector<BYTE> out(text.size() + 1);
  int n = int(out.size());
  EXPECT_TRUE(Base64Decode(text.c_str(), out.data(), &n));
  return std::string(out.begin(), out.begin() + n);
}

// RC4 written out here, to check the engine against the algorithm itself.
std::string Rc4(const std::vector<unsigned char>& key, const std::string& data) {
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[size_t(i) % key.size()]) & 255;
    std::swap(s[i], s[j]);
  }
  std::string out = data;
  for (size_t n = 0, i = 0, j = 0; n < out.size(); ++n) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    std::swap(s[i], s[j]);
    out[n] = char(out[n] ^ s[(s[i] + s[j]) & 255]);
  }
  return out;
}

}  // namespace

TEST(Base64, EncodesAndDecodesAsTheAlphabetSays) {
  struct Case {
    std::string bytes;
    DWORD options;
    std::string text;
  } cases[] = {{"abc", ATL_BASE64_FLAG_NOCRLF, "YWJj"},
               {"ab", ATL_BASE64_FLAG_NOCRLF, "YWI="},
               {"ab", ATL_BASE64_FLAG_NOCRLF | ATL_BASE64_FLAG_NOPAD, "YWI"},
               {"", ATL_BASE64_FLAG_NOCRLF, ""}};
  for (const auto& c : cases) EXPECT_EQ(Encode(c.bytes, c.options), c.text) << c.bytes;
  EXPECT_EQ(Encode(std::string(57, 'x'), ATL_BASE64_FLAG_NONE).size(), 76u);
  std::string lines = Encode(std::string(60, 'x'), ATL_BASE64_FLAG_NONE);
  ASSERT_EQ(lines.size(), 82u);
  EXPECT_EQ(lines.substr(76, 2), "\r\n");
  EXPECT_EQ(Decode("YW Jj"), "abc");
  EXPECT_EQ(Decode("YWJj="), "abc");
  EXPECT_EQ(Decode("YWI="), "ab");
  EXPECT_EQ(Decode("Y"), "");
  BYTE small[2];
  int capacity = 2;
  EXPECT_FALSE(Base64Decode("YWJj", small, &capacity));
}

TEST(FormEscaping, EscapesBytesAndDoubleByteCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {{"a b-c", "a+b%2Dc"},
               {"A1z", "A1z"},
               {"\xA4\x40", "%A4%40"},   // trail byte 0x40 is escaped too
               {"\xA4\x41", "%A4A"},     // a letter trail byte stays
               {"x\xA4", "x%A4"}};       // a lead byte at the end
  for (const auto& c : cases) EXPECT_EQ(UrlEncodeText(c.in), c.out) << c.in;
  EXPECT_EQ(UrlDecodeText("a+b%2Dc"), "a b-c");
  EXPECT_EQ(UrlDecodeText("a%2db"), "a");  // lower-case digits end decoding
  EXPECT_EQ(UrlDecodeText("50%"), "50");
  char* buf = UrlEncode("a b");
  EXPECT_STREQ(buf, "a+b");
  delete[] buf;
}

TEST(TextHelpers, JoinAndCompareDateTime) {
  CStringArray items;
  EXPECT_EQ(JoinStrings(items, ','), "");
  items.Add("1");
  EXPECT_EQ(JoinStrings(items, ','), "1");
  items.Add("2");
  items.Add("3");
  EXPECT_EQ(JoinStrings(items, ','), "1,2,3");
  EXPECT_EQ(CompareDateTime(20240105, 93000, 20240105, 93001), -1);
  EXPECT_EQ(CompareDateTime(20240105, 93000, 20240105, 93000), 0);
  EXPECT_EQ(CompareDateTime(20240106, 1, 20240105, 93000), 1);
}

TEST(Big5Output, SameBytesAsTheCodePageConversion) {
  const std::string texts[] = {
      "",
      "plain ASCII that runs well past sixteen bytes",
      "台積電",
      "<Record F0='2330' F1='台積電' F2='x' />, and more plain text after it",
      "é, 😀 and \xe2\x82\xac",           // no Big5 form: '?'
      "\xee\x80\x80\xef\xa3\xb8",         // user-defined area and U+F8F8
      "a\xe5\x8f" "b\xff\x80 \xed\xa0\x80",  // malformed sequences
      std::string(40, 'x') + "鴻海" + std::string(3, 'y') + "精密" + "\xc0\x80",
  };
  for (int round = 0; round < 2; ++round)  // the second round meets learnt characters
    for (const std::string& text : texts) EXPECT_EQ(ToBig5(text), ko::Utf8ToCp950(text)) << text;
}

TEST(Big5Input, SameTextAsTheCodePageConversion) {
  const std::string texts[] = {
      "",
      "plain ASCII that runs well past sixteen bytes",
      "\xa5\x78\xbf\x6e\xb9\x71",                                  // three characters
      "<Row Name='\xa5\x78\xbf\x6e\xb9\x71' A='1'/><Row Name='\xa5\x78\xbf\x6e\xb9\x71'/>",
      "\xa4\x40\xa4\x41 trail bytes in the ASCII range \xa4\x5c\\",
      "\x81\x40 \xfa\x40 \xc6\xa1 \xc8\x7e",                        // user-defined rows
      "\xff\xa4\x40 \x80\xa4\x40 \x80" "A \xa4\n \xa4<b> \xa4",  // lone and broken bytes, a lead at the end
      std::string(40, 'x') + "\xbe\x48\xae\xfc" + std::string(3, 'y') + "\xba\xeb\xb1\x4b" + "\xbe\x48\xae\xfc",
  };
  for (const std::string& text : texts) EXPECT_EQ(FromBig5(text), ko::Cp950ToUtf8(text)) << text;
}

TEST(MemBuffer, AppendsFieldsAndFormatsWithinItsBounds) {
  CMemBuffer buf(1024, 1024);
  buf.Append("abc", 0);
  EXPECT_EQ(buf.GetSize(), 0);
  buf.Append("abc", -1);
  EXPECT_EQ(buf.GetString(), "abc");
  buf.Clear();
  buf.AppendField("u0", "A B", TRUE);
  buf.AppendField("", "x", TRUE);
  buf.AppendField("u9", "九", TRUE);  // Big5 on the wire
  buf.AppendInt("p0", 2);
  EXPECT_EQ(buf.GetString(), "u0=A+B&u9=%A4E&p0=2");

  CMemBuffer big(1024, 1024);
  big.Append(std::string(3000, 'x').c_str());
  EXPECT_EQ(big.GetCapacity(), 3072);

  CMemBuffer format;
  format.AppendFormat("%s", std::string(2049, 'y').c_str());
  EXPECT_EQ(format.GetSize(), 0);
  format.AppendFormat("%s", std::string(2048, 'y').c_str());
  EXPECT_EQ(format.GetSize(), 2048);
}

TEST(FieldWriter, SeparatesPairsAndFormatsDates) {
  CFieldWriter pairs('&', '=', 0);
  pairs.AddText("a");
  pairs.AddText("1");
  pairs.AddText("b");
  pairs.AddInt(2);
  EXPECT_EQ(pairs.GetString(), "a=1&b=2");

  CFieldWriter list(',', 0);
  CTime t(2024, 1, 5, 9, 41, 7);
  list.AddDateTime(t, TRUE, TRUE);
  list.AddDateTime(t, TRUE, FALSE);
  list.AddDateTime(t, FALSE, FALSE);
  list.AddDateTime(CTime(0), FALSE, FALSE);
  list.AddSeconds(3725);
  list.AddDigit('x');
  list.AddEmpty();
  EXPECT_EQ(list.GetString(), "20240105,1130105,094107,000000,010205,0,");
  list.SetSegment(0);
  EXPECT_EQ(list.GetString().Right(1), ",");
  list.SetSegment(1);
  EXPECT_EQ(list.GetString().Right(1), "\x0f");
}

TEST(CipherEngine, Rc4UnderTheMd5OfTheKeyText) {
  CEncryptEngine engine;
  BYTE* bytes = nullptr;
  int n = 0;
  EXPECT_EQ(engine.Encrypt("key", "hello", &bytes, &n), E_FAIL);  // before Init
  ASSERT_EQ(engine.Init(), S_OK);
  EXPECT_EQ(engine.Encrypt("", "hello", &bytes, &n), E_INVALIDARG);
  EXPECT_EQ(engine.Encrypt("key", "", &bytes, &n), E_INVALIDARG);
  ASSERT_EQ(engine.Encrypt("key", "hello", &bytes, &n), S_OK);
  ASSERT_EQ(n, 6);

  // 40-bit key: five digest bytes and the base provider's eleven zero bytes.
  unsigned char md5[16];
  unsigned int len = 0;
  EVP_Digest("key", 3, md5, &len, EVP_md5(), nullptr);
  std::vector<unsigned char> key(md5, md5 + 5);
  key.resize(16, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 6), Rc4(key, std::string("hello", 6)));

  CString text;
  ASSERT_EQ(engine.Decrypt("key", bytes, n, text), S_OK);
  EXPECT_EQ(text, "hello");
  delete[] bytes;
  CString base64;
  ASSERT_EQ(engine.EncryptToText("key", "hello", base64), S_OK);
  EXPECT_EQ(base64.GetLength(), 8);
  ASSERT_EQ(engine.DecryptText("key", base64, text), S_OK);
  EXPECT_EQ(text, "hello");

  // Bytes without a zero come back whole.
  std::string noZero = Rc4(key, "abc");
  std::vector<BYTE> data(noZero.begin(), noZero.end());
  ASSERT_EQ(engine.Decrypt("key", data.data(), 3, text), S_OK);
  EXPECT_EQ(text, "abc");
}

TEST(CipherEngine, DigestsAndKeyTexts) {
  CEncryptEngine engine;
  ASSERT_EQ(engine.Init(), S_OK);
  CString digest;
  ASSERT_EQ(engine.Sha1ToText("abc", digest), S_OK);
  EXPECT_EQ(digest, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");

  CString k1, k33, again;
  ASSERT_EQ(engine.DeriveKey(20261217, 1, k1), S_OK);
  ASSERT_EQ(engine.DeriveKey(20261217, 33, k33), S_OK);
  ASSERT_EQ(engine.DeriveKey(20261217, 1, again), S_OK);
  EXPECT_EQ(k1.GetLength(), 16);
  EXPECT_EQ(k1, again);
  EXPECT_NE(k1, k33);  // same table line, but the number is in the seed
  EXPECT_EQ(engine.DeriveKey(20261217, -1, k1), E_INVALIDARG);

  // The key text is the middle of the reversed second encryption.
  CString t1, t2, keyText;
  engine.EncryptToText("seed", "seed", t1);
  t1.MakeReverse();
  engine.EncryptToText("seed", t1, t2);
  t2.MakeReverse();
  ASSERT_EQ(engine.MakeKeyText("seed", keyText), S_OK);
  EXPECT_EQ(keyText, t2.Mid((t2.GetLength() - 16) / 2, 16));
  EXPECT_EQ(CEncryptEngine::DefaultKeyTable().size(), 32u);
  for (const CString& line : CEncryptEngine::DefaultKeyTable()) {
    EXPECT_GE(line.GetLength(), 19);
    EXPECT_LE(line.GetLength(), 106);
  }
}
