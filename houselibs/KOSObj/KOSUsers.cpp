#include "KOSObj/KOSUsers.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/registry.h"
#include "koUtil/Base64Util.h"

namespace kos::users {

namespace {

std::string UserKey(const std::string& user, const std::string& subkey) {
  std::string key = std::string(kUsersKey) + "\\" + user;
  if (!subkey.empty()) key += "\\" + subkey;
  return key;
}

bool Derive(const std::string& password, const std::string& salt, int iterations, unsigned char out[32]) {
  return PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                           int(salt.size()), iterations, EVP_sha256(), 32, out) == 1;
}

// Reads a REG_SZ; false when missing. `failed` is set when the store
// answered with an error other than a missing key or value.
bool ReadSz(const std::string& key, const std::string& name, std::string* value, bool* failed) {
  DWORD size = 0;
  LSTATUS r = RegGetValue(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size);
  if (r != ERROR_SUCCESS) {
    if (failed) *failed = r != ERROR_FILE_NOT_FOUND && r != ERROR_PATH_NOT_FOUND;
    return false;
  }
  std::string buf(size, '\0');
  r = RegGetValue(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buf.data(), &size);
  if (r != ERROR_SUCCESS) {
    if (failed) *failed = true;
    return false;
  }
  buf.resize(strnlen(buf.c_str(), buf.size()));
  *value = buf;
  return true;
}

}  // namespace

bool ValidId(const std::string& user) {
  if (user.empty() || user.size() > 64) return false;
  for (unsigned char c : user)
    if (c < 0x20 || c == '\\' || c == 0x7F) return false;
  return true;
}

std::string RandomHex(int bytes) {
  std::string raw(size_t(bytes), '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes);
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : raw) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

bool SetPassword(const std::string& user, const std::string& password) {
  if (!ValidId(user) || password.empty()) return false;
  std::string salt(16, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1) return false;
  unsigned char hash[32];
  if (!Derive(password, salt, kIterations, hash)) return false;
  char head[64];
  snprintf(head, sizeof head, "pbkdf2-sha256$%d$", kIterations);
  std::string text = head + std::string(CBase64Util::Encode(salt.data(), int(salt.size())).GetString()) + "$" +
                     CBase64Util::Encode(hash, 32).GetString();
  OPENSSL_cleanse(hash, sizeof hash);
  return Write(user, "", "Password", text);
}

int Check(const std::string& user, const std::string& password) {
  if (!ValidId(user) || password.empty()) return 1;
  std::string stored;
  bool failed = false;
  if (!ReadSz(UserKey(user, ""), "Password", &stored, &failed)) return failed ? 99 : 1;
  // pbkdf2-sha256$<iterations>$<salt>$<hash>
  size_t a = stored.find('$'), b = stored.find('$', a + 1), c = stored.find('$', b + 1);
  if (a == std::string::npos || b == std::string::npos || c == std::string::npos ||
      stored.compare(0, a, "pbkdf2-sha256") != 0)
    return 99;
  int iterations = atoi(stored.substr(a + 1, b - a - 1).c_str());
  CString salt = CBase64Util::Decode(stored.substr(b + 1, c - b - 1).c_str());
  CString expected = CBase64Util::Decode(stored.substr(c + 1).c_str());
  if (iterations < 1 || salt.IsEmpty() || expected.GetLength() != 32) return 99;
  unsigned char hash[32];
  if (!Derive(password, std::string(salt.GetString(), size_t(salt.GetLength())), iterations, hash)) return 99;
  bool same = CRYPTO_memcmp(hash, expected.GetString(), 32) == 0;
  OPENSSL_cleanse(hash, sizeof hash);
  return same ? 0 : 1;
}

bool Read(const std::string& user, const std::string& subkey, const std::string& name, std::string* value) {
  if (!ValidId(user)) return false;
  return ReadSz(UserKey(user, subkey), name, value, nullptr);
}

bool Write(const std::string& user, const std::string& subkey, const std::string& name, const std::string& value) {
  if (!ValidId(user)) return false;
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, UserKey(user, subkey).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return false;
  LSTATUS r = RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            DWORD(value.size() + 1));
  RegCloseKey(key);
  return r == ERROR_SUCCESS;
}

std::vector<std::pair<std::string, std::string>> ServerGroups() {
  std::vector<std::pair<std::string, std::string>> groups;
  DWORD size = 0;
  if (RegGetValue(HKEY_LOCAL_MACHINE, kSessionKey, "ServerGroups", RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &size) ==
      ERROR_SUCCESS) {
    std::string buf(size, '\0');
    if (RegGetValue(HKEY_LOCAL_MACHINE, kSessionKey, "ServerGroups", RRF_RT_REG_MULTI_SZ, nullptr, buf.data(),
                    &size) == ERROR_SUCCESS) {
      for (size_t pos = 0; pos < buf.size() && buf[pos];) {
        std::string entry(buf.c_str() + pos);
        pos += entry.size() + 1;
        size_t eq = entry.find('=');
        if (eq != std::string::npos && eq > 0) groups.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
      }
    }
  }
  if (groups.empty()) groups.emplace_back("LOCAL", "本機");
  return groups;
}

}  // namespace kos::users
