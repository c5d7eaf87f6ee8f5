#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "afx.h"

namespace {

std::string Hex(const BYTE* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}
std::string Hex(const std::vector<BYTE>& v) { return Hex(v.data(), v.size()); }

std::vector<BYTE> Unhex(const std::string& h) {
  std::vector<BYTE> v;
  for (size_t i = 0; i + 1 < h.size(); i += 2) v.push_back(BYTE(std::stoi(h.substr(i, 2), nullptr, 16)));
  return v;
}

class CryptoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CryptAcquireContextA(&m_prov, nullptr, nullptr, PROV_RSA_FULL,
                                     CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET));
  }
  void TearDown() override { EXPECT_TRUE(CryptReleaseContext(m_prov, 0)); }

  HCRYPTHASH HashOf(ALG_ID alg, const std::string& text) {
    HCRYPTHASH h = 0;
    EXPECT_TRUE(CryptCreateHash(m_prov, alg, 0, 0, &h));
    EXPECT_TRUE(CryptHashData(h, reinterpret_cast<const BYTE*>(text.data()), DWORD(text.size()), 0));
    return h;
  }
  std::string Digest(ALG_ID alg, const std::string& text) {
    HCRYPTHASH h = HashOf(alg, text);
    BYTE value[64];
    DWORD n = sizeof value;
    EXPECT_TRUE(CryptGetHashParam(h, HP_HASHVAL, value, &n, 0));
    EXPECT_TRUE(CryptDestroyHash(h));
    return Hex(value, n);
  }
  // Derives a key from the MD5 of `keyText` with the given CryptDeriveKey flags.
  HCRYPTKEY DeriveFromMd5(ALG_ID alg, const std::string& keyText, DWORD flags) {
    HCRYPTHASH h = HashOf(CALG_MD5, keyText);
    HCRYPTKEY k = 0;
    EXPECT_TRUE(CryptDeriveKey(m_prov, alg, h, flags, &k));
    EXPECT_TRUE(CryptDestroyHash(h));
    return k;
  }
  HCRYPTKEY ImportKey(ALG_ID alg, const std::vector<BYTE>& bytes) {
    std::vector<BYTE> blob(sizeof(BLOBHEADER) + sizeof(DWORD));
    BLOBHEADER header{PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, alg};
    DWORD size = DWORD(bytes.size());
    std::memcpy(blob.data(), &header, sizeof header);
    std::memcpy(blob.data() + sizeof header, &size, sizeof size);
    blob.insert(blob.end(), bytes.begin(), bytes.end());
    HCRYPTKEY k = 0;
    EXPECT_TRUE(CryptImportKey(m_prov, blob.data(), DWORD(blob.size()), 0, 0, &k));
    return k;
  }
  static std::vector<BYTE> Encrypt(HCRYPTKEY k, std::vector<BYTE> data, BOOL final = TRUE) {
    DWORD n = DWORD(data.size());
    data.resize(data.size() + 16);
    EXPECT_TRUE(CryptEncrypt(k, 0, final, 0, data.data(), &n, DWORD(data.size())));
    data.resize(n);
    return data;
  }
  static std::vector<BYTE> Bytes(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

  HCRYPTPROV m_prov = 0;
};

struct HashVector {
  ALG_ID alg;
  const char* text;
  const char* digest;
};

TEST_F(CryptoTest, HashesMatchPublishedVectors) {
  const std::string million(1000000, 'a');
  const HashVector vectors[] = {
      // RFC 1321, appendix A.5.
      {CALG_MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {CALG_MD5, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {CALG_MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {CALG_MD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {CALG_MD5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // FIPS 180 examples.
      {CALG_SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {CALG_SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {CALG_SHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {CALG_SHA1, million.c_str(), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& v : vectors) EXPECT_EQ(Digest(v.alg, v.text), v.digest) << v.text;
}

TEST_F(CryptoTest, HashParamsAndStates) {
  HCRYPTHASH h = 0;
  ASSERT_TRUE(CryptCreateHash(m_prov, CALG_SHA1, 0, 0, &h));
  // Data in pieces gives the digest of the whole.
  for (const char* piece : {"ab", "", "c"}) ASSERT_TRUE(CryptHashData(h, (const BYTE*)piece, DWORD(strlen(piece)), 0));
  DWORD size = 0, n = sizeof size;
  ASSERT_TRUE(CryptGetHashParam(h, HP_HASHSIZE, (BYTE*)&size, &n, 0));
  EXPECT_EQ(size, 20u);
  ALG_ID alg = 0;
  n = sizeof alg;
  ASSERT_TRUE(CryptGetHashParam(h, HP_ALGID, (BYTE*)&alg, &n, 0));
  EXPECT_EQ(alg, ALG_ID(CALG_SHA1));
  // Size query, then a short buffer.
  n = 0;
  ASSERT_TRUE(CryptGetHashParam(h, HP_HASHVAL, nullptr, &n, 0));
  EXPECT_EQ(n, 20u);
  BYTE value[20];
  n = 10;
  EXPECT_FALSE(CryptGetHashParam(h, HP_HASHVAL, value, &n, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(n, 20u);
  n = sizeof value;
  ASSERT_TRUE(CryptGetHashParam(h, HP_HASHVAL, value, &n, 0));
  EXPECT_EQ(Hex(value, n), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Once the value was read the hash takes no more data; the value stays.
  EXPECT_FALSE(CryptHashData(h, (const BYTE*)"d", 1, 0));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_HASH_STATE));
  ASSERT_TRUE(CryptGetHashParam(h, HP_HASHVAL, value, &n, 0));
  EXPECT_EQ(Hex(value, n), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_TRUE(CryptDestroyHash(h));
  EXPECT_FALSE(CryptDestroyHash(h));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_HASH));
}

TEST_F(CryptoTest, Rc4MatchesPublishedVectors) {
  struct Case {
    const char* keyHex;
    std::string plain;
    const char* cipherHex;
  };
  const Case cases[] = {
      {"4b6579", "Plaintext", "bbf316e8d940af0ad3"},  // "Key"
      {"57696b69", "pedia", "1021bf0420"},             // "Wiki"
      {"536563726574", "Attack at dawn", "45a01f645fc35b383552544b9bf5"},
      // RFC 6229, 40-bit key, key stream at offsets 0 and 16.
      {"0102030405", std::string(32, '\0'),
       "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
  };
  for (const auto& c : cases) {
    HCRYPTKEY k = ImportKey(CALG_RC4, Unhex(c.keyHex));
    EXPECT_EQ(Hex(Encrypt(k, Bytes(c.plain))), c.cipherHex) << c.keyHex;
    EXPECT_TRUE(CryptDestroyKey(k));
  }
}

TEST_F(CryptoTest, Rc4StreamContinuesUntilTheFinalCall) {
  HCRYPTKEY k = ImportKey(CALG_RC4, Unhex("0102030405"));
  std::vector<BYTE> zeros(16, 0);
  EXPECT_EQ(Hex(Encrypt(k, zeros, FALSE)), "b2396305f03dc027ccc3524a0a1118a8");
  EXPECT_EQ(Hex(Encrypt(k, zeros, TRUE)), "6982944f18fc82d589c403a47a0d0919");
  // After a final call the key stream starts over.
  EXPECT_EQ(Hex(Encrypt(k, zeros, TRUE)), "b2396305f03dc027ccc3524a0a1118a8");
  CryptDestroyKey(k);
}

// The key of CryptDeriveKey(CALG_RC4, MD5 hash, 40 bits): the first 5 digest
// bytes, salted with 11 zero bytes unless CRYPT_NO_SALT. MD5 of the key text is
// 71d72d63d1cb7a18ec0dbbc41e0f44be.
TEST_F(CryptoTest, Rc4KeyDerivedFromMd5IsPinned) {
  const std::string keyText = "20261217-42-The quick brown fox jumps over the lazy dog";
  std::string plain = "u0=A123456789&p0=1&Enc=M1";
  plain.push_back('\0');
  struct Case {
    DWORD flags;
    const char* cipherHex;
  };
  const Case cases[] = {
      {0x00280000, "1656bc03f0d0f11c65264edab8ae47ce8b9df71f3f0ea235d866"},                  // 40 bits, salted
      {0, "1656bc03f0d0f11c65264edab8ae47ce8b9df71f3f0ea235d866"},                           // default: 40 bits
      {0x00280000 | CRYPT_NO_SALT, "826c15100f0f750a58fd54f649935f949198c44db54a666fd6c0"},  // 5-byte key
      {0x00800000, "a1e1c43e7dcdbd29583ff441e2e05af27e2043c9f56f809dd599"},                  // whole digest
  };
  for (const auto& c : cases) {
    HCRYPTKEY k = DeriveFromMd5(CALG_RC4, keyText, c.flags);
    std::vector<BYTE> cipher = Encrypt(k, Bytes(plain));
    EXPECT_EQ(Hex(cipher), c.cipherHex) << std::hex << c.flags;
    // Decryption in place gives the text back.
    DWORD n = DWORD(cipher.size());
    ASSERT_TRUE(CryptDecrypt(k, 0, TRUE, 0, cipher.data(), &n));
    EXPECT_EQ(std::string(cipher.begin(), cipher.end()), plain);
    CryptDestroyKey(k);
  }
}

TEST_F(CryptoTest, TripleDesKeyFromHashPadsAndRoundTrips) {
  HCRYPTKEY k = DeriveFromMd5(CALG_3DES, "3des key text", 0);
  // Key 0a874bb1f61d467a998b50951250f9d1f9fb4db5dcac26e3 (ipad/opad expansion of
  // the MD5 value), CBC, zero IV; cipher texts made with another tool.
  EXPECT_EQ(Hex(Encrypt(k, Bytes("Attack at dawn"))), "d6bf48ac7aacac6f111f44578a4383d1");
  std::vector<BYTE> whole = Encrypt(k, Bytes("12345678"));
  EXPECT_EQ(Hex(whole), "d1fe3d7adbff64d1ea722ee33cca063a");  // a full block of padding

  // Size query and a short buffer.
  DWORD n = 8;
  ASSERT_TRUE(CryptEncrypt(k, 0, TRUE, 0, nullptr, &n, 0));
  EXPECT_EQ(n, 16u);
  BYTE small[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
  n = 8;
  EXPECT_FALSE(CryptEncrypt(k, 0, TRUE, 0, small, &n, sizeof small));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(n, 16u);

  n = DWORD(whole.size());
  ASSERT_TRUE(CryptDecrypt(k, 0, TRUE, 0, whole.data(), &n));
  EXPECT_EQ(std::string(whole.begin(), whole.begin() + n), "12345678");
  // Bad padding and a partial block are refused.
  std::vector<BYTE> junk(16, 0x41);
  n = 16;
  EXPECT_FALSE(CryptDecrypt(k, 0, TRUE, 0, junk.data(), &n));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_DATA));
  n = 5;
  EXPECT_FALSE(CryptDecrypt(k, 0, TRUE, 0, junk.data(), &n));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_DATA));
  CryptDestroyKey(k);
}

TEST_F(CryptoTest, BadArgumentsGiveCryptoErrors) {
  HCRYPTHASH h = 0;
  EXPECT_FALSE(CryptCreateHash(m_prov, CALG_RC4, 0, 0, &h));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_ALGID));
  EXPECT_FALSE(CryptCreateHash(0x999, CALG_MD5, 0, 0, &h));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_UID));
  HCRYPTKEY k = 0;
  EXPECT_FALSE(CryptDeriveKey(m_prov, CALG_RC4, 0x12345, 0, &k));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_HASH));
  h = HashOf(CALG_MD5, "x");
  EXPECT_FALSE(CryptDeriveKey(m_prov, CALG_RC4, h, 0x00200000, &k));  // 32 bits
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_FLAGS));
  EXPECT_FALSE(CryptDeriveKey(m_prov, CALG_MD5, h, 0, &k));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_ALGID));
  CryptDestroyHash(h);
  DWORD n = 1;
  BYTE b = 0;
  EXPECT_FALSE(CryptEncrypt(0x777, 0, TRUE, 0, &b, &n, 1));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_KEY));
  HCRYPTPROV other = 0;
  EXPECT_FALSE(CryptAcquireContextA(&other, nullptr, nullptr, 99, CRYPT_VERIFYCONTEXT));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_PROV_TYPE));
  EXPECT_FALSE(CryptAcquireContextA(&other, nullptr, "No Such Provider", PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  EXPECT_EQ(GetLastError(), DWORD(NTE_KEYSET_NOT_DEF));
  ASSERT_TRUE(CryptAcquireContextA(&other, nullptr, MS_DEF_PROV, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  EXPECT_TRUE(CryptReleaseContext(other, 0));
  EXPECT_FALSE(CryptReleaseContext(other, 0));
  EXPECT_EQ(GetLastError(), DWORD(NTE_BAD_UID));
}

TEST_F(CryptoTest, RandomBytesFillTheBuffer) {
  BYTE a[32] = {}, b[32] = {};
  ASSERT_TRUE(CryptGenRandom(m_prov, sizeof a, a));
  ASSERT_TRUE(CryptGenRandom(m_prov, sizeof b, b));
  EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
}

TEST(CryptStringTest, Base64WithAndWithoutLineBreaks) {
  // RFC 4648 test vectors, without line breaks.
  const char* vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (auto& v : vectors) {
    DWORD n = 0;
    ASSERT_TRUE(CryptBinaryToStringA((const BYTE*)v[0], DWORD(strlen(v[0])), CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF,
                                     nullptr, &n));
    EXPECT_EQ(n, strlen(v[1]) + 1);
    std::string out(n, '\0');
    ASSERT_TRUE(CryptBinaryToStringA((const BYTE*)v[0], DWORD(strlen(v[0])), CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF,
                                     out.data(), &n));
    EXPECT_EQ(n, strlen(v[1]));
    EXPECT_STREQ(out.c_str(), v[1]);
    BYTE back[8];
    DWORD m = sizeof back;
    ASSERT_TRUE(CryptStringToBinaryA(v[1], 0, CRYPT_STRING_BASE64, back, &m, nullptr, nullptr));
    EXPECT_EQ(std::string((char*)back, m), v[0]);
  }
  // Without NOCRLF the text breaks after 64 characters and ends with CRLF.
  std::string data(60, 'x');
  char text[200];
  DWORD n = sizeof text;
  ASSERT_TRUE(CryptBinaryToStringA((const BYTE*)data.data(), DWORD(data.size()), CRYPT_STRING_BASE64, text, &n));
  std::string s(text, n);
  ASSERT_EQ(s.size(), 80u + 4u);
  EXPECT_EQ(s.substr(64, 2), "\r\n");
  EXPECT_EQ(s.substr(s.size() - 2), "\r\n");
  // Decoding skips the line breaks; a stray character is refused.
  BYTE back[100];
  DWORD m = sizeof back;
  ASSERT_TRUE(CryptStringToBinaryA(s.c_str(), DWORD(s.size()), CRYPT_STRING_BASE64, back, &m, nullptr, nullptr));
  EXPECT_EQ(std::string((char*)back, m), data);
  m = sizeof back;
  EXPECT_FALSE(CryptStringToBinaryA("Zm9v*g==", 0, CRYPT_STRING_BASE64, back, &m, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
  // A short output buffer reports the size needed.
  m = 2;
  EXPECT_FALSE(CryptStringToBinaryA("Zm9v", 0, CRYPT_STRING_BASE64, back, &m, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MORE_DATA));
  EXPECT_EQ(m, 3u);
}

}  // namespace
