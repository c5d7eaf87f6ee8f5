#include "RHEncryptUtil/RHEncryptUtil.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/profile.h"
#include "koUtil/Base64Util.h"

namespace {

constexpr int kNonce = 12;
constexpr int kTag = 16;

std::string Key() {
  char text[1024] = {};
  GetPrivateProfileString(RHEncryptKeySection, RHEncryptKeyEntry, RHEncryptDefaultKey, text, sizeof text,
                          RHEncryptKeyFile);
  if (!*text) snprintf(text, sizeof text, "%s", RHEncryptDefaultKey);
  std::string key(32, '\0');
  SHA256(reinterpret_cast<const unsigned char*>(text), strlen(text), reinterpret_cast<unsigned char*>(key.data()));
  OPENSSL_cleanse(text, sizeof text);
  return key;
}

char* Give(const std::string& s) {
  char* out = new (std::nothrow) char[s.size() + 1];
  if (!out) return nullptr;
  memcpy(out, s.data(), s.size());
  out[s.size()] = '\0';
  return out;
}

}  // namespace

char* RHEncryptUtil_EncryptMessage(const char* text) {
  if (!text) return nullptr;
  std::string key = Key();
  unsigned char nonce[kNonce];
  if (RAND_bytes(nonce, kNonce) != 1) return nullptr;
  size_t len = strlen(text);
  std::string ct(len + 16, '\0');
  unsigned char tag[kTag];
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return nullptr;
  int n = 0, m = 0;
  bool ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) == 1 &&
            EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(ct.data()), &n,
                              reinterpret_cast<const unsigned char*>(text), int(len)) == 1 &&
            EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(ct.data()) + n, &m) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTag, tag) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return nullptr;
  ct.resize(size_t(n + m));
  std::string sealed = std::string(reinterpret_cast<char*>(nonce), kNonce) + ct +
                       std::string(reinterpret_cast<char*>(tag), kTag);
  return Give(CBase64Util::Encode(sealed.data(), int(sealed.size())).str());
}

char* RHEncryptUtil_DecryptMessage(const char* text) {
  if (!text || !*text) return nullptr;
  std::string sealed = CBase64Util::Decode(text).str();
  if (sealed.size() < size_t(kNonce + kTag)) return nullptr;
  std::string key = Key();
  std::string ct = sealed.substr(kNonce, sealed.size() - kNonce - kTag);
  std::string tag = sealed.substr(sealed.size() - kTag);
  std::string plain(ct.size() + 16, '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return nullptr;
  int n = 0, m = 0;
  bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonce, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                               reinterpret_cast<const unsigned char*>(sealed.data())) == 1 &&
            EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n,
                              reinterpret_cast<const unsigned char*>(ct.data()), int(ct.size())) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTag, tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &m) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return nullptr;
  plain.resize(size_t(n + m));
  return Give(plain);
}
