#include "koUtil/EncryptEngine.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <cstring>
#include <new>
#include <string>

#include "koUtil/Base64Util.h"

namespace {

constexpr long kBadArgs = -1;
constexpr long kNotReady = -2;
constexpr long kCipherFailed = -3;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The 32 key bytes a seed names.
std::string SeedKey(const char* seed) {
  std::string s(seed);
  std::string key;
  if (s.size() == 64) {
    for (size_t i = 0; i < 64; i += 2) {
      int hi = HexValue(s[i]), lo = HexValue(s[i + 1]);
      if (hi < 0 || lo < 0) {
        key.clear();
        break;
      }
      key += char(hi * 16 + lo);
    }
    if (key.size() == 32) return key;
  }
  key.assign(32, '\0');
  SHA256(reinterpret_cast<const unsigned char*>(s.data()), s.size(), reinterpret_cast<unsigned char*>(key.data()));
  return key;
}

std::string SyntheticIv(const std::string& key, const std::string& plain, size_t length) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int macLen = 0;
  HMAC(EVP_sha256(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
       mac, &macLen);
  return std::string(reinterpret_cast<char*>(mac), length);
}

bool Crypt(const EVP_CIPHER* cipher, bool encrypt, const std::string& key, const std::string& iv,
           const std::string& in, std::string& out) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return false;
  out.assign(in.size() + 32, '\0');
  int n = 0, m = 0;
  bool ok = EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                              reinterpret_cast<const unsigned char*>(iv.data()), encrypt ? 1 : 0) == 1 &&
            EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                             reinterpret_cast<const unsigned char*>(in.data()), int(in.size())) == 1 &&
            EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &m) == 1;
  EVP_CIPHER_CTX_free(ctx);
  out.resize(ok ? size_t(n + m) : 0);
  return ok;
}

// IV || cipher text, with the IV checked on the way back.
bool Seal(const EVP_CIPHER* cipher, const std::string& key, const std::string& plain, std::string& sealed) {
  size_t ivLen = size_t(EVP_CIPHER_iv_length(cipher));
  std::string iv = SyntheticIv(key, plain, ivLen);
  std::string ct;
  if (!Crypt(cipher, true, key, iv, plain, ct)) return false;
  sealed = iv + ct;
  return true;
}

bool Open(const EVP_CIPHER* cipher, const std::string& key, const std::string& sealed, std::string& plain) {
  size_t ivLen = size_t(EVP_CIPHER_iv_length(cipher));
  if (sealed.size() <= ivLen) return false;
  std::string iv = sealed.substr(0, ivLen);
  if (!Crypt(cipher, false, key, iv, sealed.substr(ivLen), plain)) return false;
  return SyntheticIv(key, plain, ivLen) == iv;
}

}  // namespace

namespace koUtilCrypto {
CString Sha256Hex(const void* data, size_t length) {
  unsigned char d[SHA256_DIGEST_LENGTH];
  SHA256(static_cast<const unsigned char*>(data), length, d);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : d) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return CString(std::move(out));
}
}  // namespace koUtilCrypto

long CEncryptEngine::Init() {
  m_ready = EVP_aes_256_cbc() != nullptr;
  return m_ready ? 0 : kCipherFailed;
}

long CEncryptEngine::GenSeed(const char* text, CString& seed) {
  if (!m_ready) return kNotReady;
  if (!text) return kBadArgs;
  seed = koUtilCrypto::Sha256Hex(text, strlen(text));
  return seed.GetLength();
}

long CEncryptEngine::GenSeed(int first, int second, CString& seed) {
  CString text;
  text.Format("%d-%d", first, second);
  return GenSeed(text.GetString(), seed);
}

long CEncryptEngine::EncryptMessage(const char* seed, const char* plain, CString& cipher) {
  if (!m_ready) return kNotReady;
  if (!seed || !*seed || !plain) return kBadArgs;
  std::string sealed;
  if (!Seal(EVP_aes_256_cbc(), SeedKey(seed), plain, sealed)) return kCipherFailed;
  cipher = CBase64Util::Encode(sealed.data(), int(sealed.size()));
  return cipher.GetLength();
}

long CEncryptEngine::DecryptMessage(const char* seed, const char* cipher, CString& plain) {
  if (!m_ready) return kNotReady;
  if (!seed || !*seed || !cipher) return kBadArgs;
  CString sealed = CBase64Util::Decode(cipher);
  std::string out;
  if (sealed.IsEmpty() || !Open(EVP_aes_256_cbc(), SeedKey(seed), sealed.str(), out)) return kCipherFailed;
  plain = CString(std::move(out));
  return plain.GetLength();
}

long CEncryptEngine::EncryptData(const char* seed, const char* plain, char*& buffer, long& length) {
  if (!plain) return kBadArgs;
  return EncryptData(seed, plain, long(strlen(plain)), buffer, length);
}

long CEncryptEngine::EncryptData(const char* seed, const void* plain, long plainLength, char*& buffer, long& length) {
  if (!m_ready) return kNotReady;
  if (!seed || !*seed || !plain || plainLength < 0) return kBadArgs;
  std::string sealed;
  if (!Seal(EVP_aes_256_cbc(), SeedKey(seed), std::string(static_cast<const char*>(plain), size_t(plainLength)),
            sealed)) {
    return kCipherFailed;
  }
  char* out = new (std::nothrow) char[sealed.size() + 1];
  if (!out) return kCipherFailed;
  memcpy(out, sealed.data(), sealed.size());
  out[sealed.size()] = '\0';
  buffer = out;
  length = long(sealed.size());
  return length;
}

long CEncryptEngine::DecryptData(const char* seed, const void* data, long length, CString& plain) {
  if (!m_ready) return kNotReady;
  if (!seed || !*seed || !data || length <= 0) return kBadArgs;
  std::string out;
  if (!Open(EVP_aes_256_cbc(), SeedKey(seed), std::string(static_cast<const char*>(data), size_t(length)), out)) {
    return kCipherFailed;
  }
  plain = CString(std::move(out));
  return plain.GetLength();
}

long CEncryptEngine::HashMessage(const char* text, CString& digest) {
  if (!m_ready) return kNotReady;
  if (!text) return kBadArgs;
  digest = koUtilCrypto::Sha256Hex(text, strlen(text));
  return digest.GetLength();
}

// 3DES ------------------------------------------------------------------------

namespace {
std::string DesKey(const char* keyText) {
  unsigned char d[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(keyText), strlen(keyText), d);
  return std::string(reinterpret_cast<char*>(d), 24);
}
}  // namespace

long CEncryptEngine3DES::Init() {
  m_ready = EVP_des_ede3_cbc() != nullptr;
  return m_ready ? 0 : kCipherFailed;
}

long CEncryptEngine3DES::EncryptMessage(const char* keyText, const char* plain, CString& cipher) {
  if (!m_ready) return kNotReady;
  if (!keyText || !*keyText || !plain) return kBadArgs;
  std::string sealed;
  if (!Seal(EVP_des_ede3_cbc(), DesKey(keyText), plain, sealed)) return kCipherFailed;
  cipher = CBase64Util::Encode(sealed.data(), int(sealed.size()));
  return cipher.GetLength();
}

long CEncryptEngine3DES::DecryptMessage(const char* keyText, const char* cipher, CString& plain) {
  if (!m_ready) return kNotReady;
  if (!keyText || !*keyText || !cipher) return kBadArgs;
  CString sealed = CBase64Util::Decode(cipher);
  std::string out;
  if (sealed.IsEmpty() || !Open(EVP_des_ede3_cbc(), DesKey(keyText), sealed.str(), out)) return kCipherFailed;
  plain = CString(std::move(out));
  return plain.GetLength();
}
