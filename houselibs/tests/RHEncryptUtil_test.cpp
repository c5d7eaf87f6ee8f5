#include "RHEncryptUtil/RHEncryptUtil.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>
#include <string>

#include "base/profile.h"
#include "koUtil/Base64Util.h"
#include "testkit/test_env.h"

TEST(RHEncryptUtil, RoundTripsAndRefusesWhatItDidNotMake) {
  std::unique_ptr<char[]> sealed(RHEncryptUtil_EncryptMessage("USERIDFULL:台北 A123"));
  ASSERT_TRUE(sealed);
  EXPECT_EQ(std::string(sealed.get()).find("USERID"), std::string::npos);
  std::unique_ptr<char[]> plain(RHEncryptUtil_DecryptMessage(sealed.get()));
  ASSERT_TRUE(plain);
  EXPECT_STREQ(plain.get(), "USERIDFULL:台北 A123");

  std::unique_ptr<char[]> other(RHEncryptUtil_EncryptMessage("USERIDFULL:台北 A123"));
  EXPECT_STRNE(other.get(), sealed.get()) << "a fresh nonce every time";

  std::unique_ptr<char[]> empty(RHEncryptUtil_EncryptMessage(""));
  ASSERT_TRUE(empty);
  std::unique_ptr<char[]> emptyBack(RHEncryptUtil_DecryptMessage(empty.get()));
  ASSERT_TRUE(emptyBack);
  EXPECT_STREQ(emptyBack.get(), "");

  std::string tampered = sealed.get();
  tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
  for (const char* bad : {tampered.c_str(), "", "plain text", "AAAA"}) {
    EXPECT_EQ(std::unique_ptr<char[]>(RHEncryptUtil_DecryptMessage(bad)), nullptr) << bad;
  }
  EXPECT_EQ(RHEncryptUtil_DecryptMessage(nullptr), nullptr);
  EXPECT_EQ(RHEncryptUtil_EncryptMessage(nullptr), nullptr);
}

namespace {

// Opens a sealed text with the key text given, as an outside reader that
// knows the key would; "<fails>" when it does not open.
std::string OpenWith(const std::string& keyText, const char* sealedText) {
  unsigned char key[32];
  SHA256(reinterpret_cast<const unsigned char*>(keyText.data()), keyText.size(), key);
  std::string sealed = CBase64Util::Decode(sealedText).str();
  if (sealed.size() < 28) return "<fails>";
  std::string ct = sealed.substr(12, sealed.size() - 28), tag = sealed.substr(sealed.size() - 16);
  std::string out(ct.size() + 16, '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0, m = 0;
  bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key,
                               reinterpret_cast<const unsigned char*>(sealed.data())) == 1 &&
            EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                              reinterpret_cast<const unsigned char*>(ct.data()), int(ct.size())) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return "<fails>";
  out.resize(size_t(n + m));
  return out;
}

}  // namespace

TEST(RHEncryptUtil, TheKeyIsASettingOfKoIniWithTheBuiltInDefault) {
  const std::string ini = (kotest::KoHome() / "ko.ini").string();
  auto seal = [](const char* text) { return std::unique_ptr<char[]>(RHEncryptUtil_EncryptMessage(text)); };
  auto open = [](const char* text) {
    std::unique_ptr<char[]> p(RHEncryptUtil_DecryptMessage(text));
    return p ? std::string(p.get()) : std::string("<fails>");
  };

  struct {
    const char* setting;  // null: no value
    const char* keyText;
  } cases[] = {{nullptr, RHEncryptDefaultKey}, {"", RHEncryptDefaultKey}, {"部署金鑰-42", "部署金鑰-42"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "<none>");
    WritePrivateProfileString("App", "MessageEncryptKey", c.setting, ini.c_str());
    std::unique_ptr<char[]> sealed = seal("token=AB12");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(OpenWith(c.keyText, sealed.get()), "token=AB12");
    EXPECT_EQ(open(sealed.get()), "token=AB12");
  }

  // Sealed under the setting: opens only while the same key is set.
  std::unique_ptr<char[]> site = seal("report data");
  EXPECT_EQ(OpenWith(RHEncryptDefaultKey, site.get()), "<fails>");
  WritePrivateProfileString("App", "MessageEncryptKey", nullptr, ini.c_str());
  EXPECT_EQ(open(site.get()), "<fails>");
  WritePrivateProfileString("App", "MessageEncryptKey", "部署金鑰-42", ini.c_str());
  EXPECT_EQ(open(site.get()), "report data");
  WritePrivateProfileString("App", "MessageEncryptKey", nullptr, ini.c_str());
}
