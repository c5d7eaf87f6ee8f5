#include <gtest/gtest.h>

#include "app/koApp.h"
#include "core/link/RequestEncrypt.h"
#include "koUtil/EncryptEngine.h"
#include "koUtil/UrlEncoder.h"
#include "testkit/test_env.h"

namespace {

// Local (Taipei) wall time of 2026-12-17 at hh:mm:ss.
void SetLocalTime(int hh, int mm, int ss, int dayOffset = 0) {
  auto clock = kotest::InstallDefaultVirtualClock();
  int64_t ms = kotest::kDefaultWallMs + ((dayOffset * 24 + hh - 10) * 3600 + mm * 60 + ss) * 1000LL;
  clock->SetWallMs(ms);
}

CString Decrypt(const CString& seed, const CString& cipher) {
  CEncryptEngine engine;
  engine.Init();
  CString plain;
  EXPECT_GE(engine.DecryptMessage(seed, cipher, plain), 0);
  return plain;
}

CString SeedOf(const CString& text) {
  CEncryptEngine engine;
  engine.Init();
  CString seed;
  engine.GenSeed(text, seed);
  return seed;
}

class RequestEncrypt : public ::testing::Test {
 protected:
  void TearDown() override {
    theApp.GetProfile().WriteProfileString("Encryption", nullptr, nullptr);
    kotest::InstallDefaultVirtualClock();
  }
};

TEST(FormatServerTimeStamp, PadsEveryField) {
  struct Case {
    int time, date;
    const char* text;
  } cases[] = {{90503, 20261217, "20261217-090503"},
               {235959, 20270101, "20270101-235959"},
               {5, 20260305, "20260305-000005"}};
  for (const Case& c : cases) EXPECT_EQ(FormatServerTimeStamp(c.time, c.date), c.text) << c.text;
}

TEST_F(RequestEncrypt, TimeKeyCipherDecryptsWithStampAndKeyText) {
  SetLocalTime(9, 5, 3);
  CString stamp, cipher;
  ASSERT_TRUE(EncryptWithTimeKey("s3cret pwd", stamp, cipher, "my-key"));
  EXPECT_EQ(stamp, "20261217-090503");
  CString raw = CUrlEncoder::DecodeText(cipher);
  EXPECT_EQ(CUrlEncoder::EncodeText(raw), cipher);
  EXPECT_EQ(Decrypt(SeedOf(stamp + "my-key"), raw), "s3cret pwd");
}

TEST_F(RequestEncrypt, EmptyKeyTextTakesTheConfiguredDefault) {
  CString defaultKey = GetTimeKeyText();
  EXPECT_EQ(defaultKey.GetLength(), 36);
  CString stamp, cipher;
  ASSERT_TRUE(EncryptWithTimeKey("pwd", stamp, cipher, ""));
  EXPECT_EQ(Decrypt(SeedOf(stamp + defaultKey), CUrlEncoder::DecodeText(cipher)), "pwd");

  theApp.GetProfile().WriteProfileString("Encryption", "TimeKeyText", "site-key");
  ASSERT_TRUE(EncryptWithTimeKey("pwd", stamp, cipher, ""));
  EXPECT_EQ(Decrypt(SeedOf(stamp + "site-key"), CUrlEncoder::DecodeText(cipher)), "pwd");
}

TEST_F(RequestEncrypt, BodyM1AppendsHeadersAndDecryptsWithKeyNumbers) {
  struct Case {
    int hh, mm, ss, dayOffset;
    const char* key;
  } cases[] = {{10, 59, 59, 0, "20261217-118"}, {11, 0, 0, 0, "20261217-0"}, {0, 0, 1, 1, "20261218-1"}};
  for (const Case& c : cases) {
    SetLocalTime(c.hh, c.mm, c.ss, c.dayOffset);
    CString headers = "Content-Type: text/plain\r\n";
    BYTE* buffer = nullptr;
    long length = 0;
    ASSERT_TRUE(EncryptBodyM1("time=1&pwd=2", headers, buffer, length));
    EXPECT_EQ(headers, CString("Content-Type: text/plain\r\nX-PW-EncMethod: M1\r\nX-PW-EncKey: ") + c.key + "\r\n");
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer[length], 0);

    CString key = c.key;
    int dash = key.Find('-');
    CEncryptEngine engine;
    engine.Init();
    CString seed, plain;
    engine.GenSeed(atoi(key.Left(dash)), atoi(key.Mid(dash + 1)), seed);
    EXPECT_GE(engine.DecryptData(seed, buffer, length, plain), 0);
    EXPECT_EQ(plain, "time=1&pwd=2") << c.key;
    delete[] buffer;
  }
}

TEST_F(RequestEncrypt, HashedKeyIsTheDigestOfSaltTextsAndStamp) {
  SetLocalTime(8, 7, 30);
  theApp.GetProfile().WriteProfileString("Encryption", "HashKeySalt", "salt-1");
  CString stamp, key, cipher;
  ASSERT_TRUE(EncryptWithHashedKey("u1", "b2", "plain text", stamp, key, cipher));
  EXPECT_EQ(stamp, "202612170807");
  CString digest = koUtilCrypto::Sha256Hex("salt-1,u1,b2,202612170807", strlen("salt-1,u1,b2,202612170807"));
  EXPECT_EQ(CUrlEncoder::DecodeText(key), digest);
  EXPECT_EQ(Decrypt(digest, CUrlEncoder::DecodeText(cipher)), "plain text");
}

}  // namespace
