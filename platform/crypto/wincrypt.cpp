#include "crypto/wincrypt.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

void Fail(HRESULT code) { SetLastError(DWORD(code)); }

// RC4 lives in OpenSSL's legacy provider; it is loaded into a library context
// of its own so the rest of the process keeps the default provider set.
EVP_CIPHER* Rc4Cipher() {
  static EVP_CIPHER* cipher = [] {
    OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
    if (!ctx || !OSSL_PROVIDER_load(ctx, "legacy")) return static_cast<EVP_CIPHER*>(nullptr);
    return EVP_CIPHER_fetch(ctx, "RC4", nullptr);
  }();
  return cipher;
}

const EVP_MD* HashMd(ALG_ID alg) {
  switch (alg) {
    case CALG_MD5: return EVP_md5();
    case CALG_SHA1: return EVP_sha1();
    default: return nullptr;
  }
}

struct Provider {};

struct Hash {
  ALG_ID alg = 0;
  EVP_MD_CTX* ctx = nullptr;
  bool finished = false;
  std::vector<BYTE> value;
  ~Hash() { EVP_MD_CTX_free(ctx); }
  // Closes the hash (once) and returns its value.
  const std::vector<BYTE>& Finish() {
    if (!finished) {
      unsigned char md[EVP_MAX_MD_SIZE];
      unsigned int n = 0;
      EVP_DigestFinal_ex(ctx, md, &n);
      value.assign(md, md + n);
      finished = true;
    }
    return value;
  }
};

struct Key {
  ALG_ID alg = 0;
  std::vector<BYTE> bytes;
  EVP_CIPHER_CTX* enc = nullptr;
  EVP_CIPHER_CTX* dec = nullptr;
  ~Key() {
    EVP_CIPHER_CTX_free(enc);
    EVP_CIPHER_CTX_free(dec);
  }
  const EVP_CIPHER* Cipher() const { return alg == CALG_RC4 ? Rc4Cipher() : EVP_des_ede3_cbc(); }
  bool IsBlock() const { return alg == CALG_3DES; }
  // (Re)starts one direction from the key's initial state.
  bool Reset(EVP_CIPHER_CTX*& ctx, int encrypt) {
    if (!ctx) ctx = EVP_CIPHER_CTX_new();
    if (!ctx || !Cipher()) return false;
    EVP_CIPHER_CTX_reset(ctx);
    const unsigned char iv[8] = {};
    if (!EVP_CipherInit_ex(ctx, Cipher(), nullptr, nullptr, nullptr, encrypt)) return false;
    if (!EVP_CIPHER_CTX_set_key_length(ctx, int(bytes.size()))) return false;
    if (!EVP_CipherInit_ex(ctx, nullptr, nullptr, bytes.data(), IsBlock() ? iv : nullptr, encrypt)) return false;
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    return true;
  }
};

template <typename T>
class Table {
 public:
  ULONG_PTR Add(std::shared_ptr<T> obj) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ULONG_PTR h = m_next;
    m_next += 8;
    m_items.emplace(h, std::move(obj));
    return h;
  }
  std::shared_ptr<T> Get(ULONG_PTR h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_items.find(h);
    return it == m_items.end() ? nullptr : it->second;
  }
  bool Remove(ULONG_PTR h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_items.erase(h) > 0;
  }

 private:
  std::mutex m_mutex;
  std::unordered_map<ULONG_PTR, std::shared_ptr<T>> m_items;
  ULONG_PTR m_next = 0x10;
};

Table<Provider>& Providers() {
  static Table<Provider> t;
  return t;
}
Table<Hash>& Hashes() {
  static Table<Hash> t;
  return t;
}
Table<Key>& Keys() {
  static Table<Key> t;
  return t;
}

std::vector<BYTE> DigestOf(ALG_ID alg, const BYTE* data, size_t n) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data, n, md, &len, HashMd(alg), nullptr);
  return std::vector<BYTE>(md, md + len);
}

// The ipad/opad expansion of a hash value to `need` key bytes.
std::vector<BYTE> ExpandHashValue(ALG_ID alg, const std::vector<BYTE>& value, size_t need) {
  BYTE b1[64], b2[64];
  std::memset(b1, 0x36, sizeof b1);
  std::memset(b2, 0x5C, sizeof b2);
  for (size_t i = 0; i < value.size() && i < 64; ++i) {
    b1[i] ^= value[i];
    b2[i] ^= value[i];
  }
  std::vector<BYTE> out = DigestOf(alg, b1, sizeof b1);
  std::vector<BYTE> second = DigestOf(alg, b2, sizeof b2);
  out.insert(out.end(), second.begin(), second.end());
  out.resize(need);
  return out;
}

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Lines(const BYTE* data, DWORD n, DWORD flags) {
  std::string plain;
  plain.reserve((n + 2) / 3 * 4);
  for (DWORD i = 0; i < n; i += 3) {
    uint32_t v = uint32_t(data[i]) << 16;
    if (i + 1 < n) v |= uint32_t(data[i + 1]) << 8;
    if (i + 2 < n) v |= data[i + 2];
    plain += kB64[(v >> 18) & 63];
    plain += kB64[(v >> 12) & 63];
    plain += i + 1 < n ? kB64[(v >> 6) & 63] : '=';
    plain += i + 2 < n ? kB64[v & 63] : '=';
  }
  if (flags & CRYPT_STRING_NOCRLF) return plain;
  const char* eol = (flags & CRYPT_STRING_NOCR) ? "\n" : "\r\n";
  std::string out;
  for (size_t i = 0; i < plain.size(); i += 64) {
    out.append(plain, i, 64);
    out += eol;
  }
  return out;
}

int B64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool DecodeBase64(std::string_view text, std::vector<BYTE>& out) {
  uint32_t acc = 0;
  int bits = 0;
  int pad = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      ++pad;
      continue;
    }
    int v = B64Value(c);
    if (v < 0 || pad) return false;
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(BYTE(acc >> bits));
    }
  }
  return pad <= 2;
}

constexpr char kBegin[] = "-----BEGIN CERTIFICATE-----";
constexpr char kEnd[] = "-----END CERTIFICATE-----";

}  // namespace

BOOL CryptAcquireContextA(HCRYPTPROV* prov, LPCSTR container, LPCSTR provider, DWORD provType, DWORD flags) {
  if (!prov) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *prov = 0;
  if (provType != PROV_RSA_FULL) {
    Fail(NTE_BAD_PROV_TYPE);
    return FALSE;
  }
  if (provider && *provider && std::strcmp(provider, MS_DEF_PROV) != 0) {
    Fail(NTE_KEYSET_NOT_DEF);
    return FALSE;
  }
  const DWORD known = CRYPT_VERIFYCONTEXT | CRYPT_NEWKEYSET | CRYPT_DELETEKEYSET | CRYPT_MACHINE_KEYSET | CRYPT_SILENT;
  if (flags & ~known) {
    Fail(NTE_BAD_FLAGS);
    return FALSE;
  }
  // No key containers are kept, so deleting one has nothing to do.
  if (flags & CRYPT_DELETEKEYSET) return TRUE;
  *prov = Providers().Add(std::make_shared<Provider>());
  return TRUE;
}

BOOL CryptReleaseContext(HCRYPTPROV prov, DWORD flags) {
  if (flags) {
    Fail(NTE_BAD_FLAGS);
    return FALSE;
  }
  if (!Providers().Remove(prov)) {
    Fail(NTE_BAD_UID);
    return FALSE;
  }
  return TRUE;
}

BOOL CryptGenRandom(HCRYPTPROV prov, DWORD length, BYTE* buffer) {
  if (!Providers().Get(prov)) {
    Fail(NTE_BAD_UID);
    return FALSE;
  }
  if (length && !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (length && RAND_bytes(buffer, int(length)) != 1) {
    Fail(NTE_FAIL);
    return FALSE;
  }
  return TRUE;
}

BOOL CryptCreateHash(HCRYPTPROV prov, ALG_ID alg, HCRYPTKEY key, DWORD flags, HCRYPTHASH* hash) {
  if (hash) *hash = 0;
  if (!Providers().Get(prov)) {
    Fail(NTE_BAD_UID);
    return FALSE;
  }
  if (!hash) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (flags) {
    Fail(NTE_BAD_FLAGS);
    return FALSE;
  }
  if (key) {  // keyed hashes (MAC, HMAC) are not offered
    Fail(NTE_BAD_KEY);
    return FALSE;
  }
  const EVP_MD* md = HashMd(alg);
  if (!md) {
    Fail(NTE_BAD_ALGID);
    return FALSE;
  }
  auto h = std::make_shared<Hash>();
  h->alg = alg;
  h->ctx = EVP_MD_CTX_new();
  if (!h->ctx || !EVP_DigestInit_ex(h->ctx, md, nullptr)) {
    Fail(NTE_NO_MEMORY);
    return FALSE;
  }
  *hash = Hashes().Add(std::move(h));
  return TRUE;
}

BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags) {
  auto h = Hashes().Get(hash);
  if (!h) {
    Fail(NTE_BAD_HASH);
    return FALSE;
  }
  if (flags) {
    Fail(NTE_BAD_FLAGS);
    return FALSE;
  }
  if (h->finished) {
    Fail(NTE_BAD_HASH_STATE);
    return FALSE;
  }
  if (length && !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (length) EVP_DigestUpdate(h->ctx, data, length);
  return TRUE;
}

BOOL CryptGetHashParam(HCRYPTHASH hash, DWORD param, BYTE* data, DWORD* length, DWORD flags) {
  auto h = Hashes().Get(hash);
  if (!h) {
    Fail(NTE_BAD_HASH);
    return FALSE;
  }
  if (flags) {
    Fail(NTE_BAD_FLAGS);
    return FALSE;
  }
  if (!length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<BYTE> out;
  const DWORD size = DWORD(EVP_MD_get_size(HashMd(h->alg)));
  switch (param) {
    case HP_ALGID:
    case HP_HASHSIZE: {
      DWORD v = param == HP_ALGID ? h->alg : size;
      out.resize(sizeof v);
      std::memcpy(out.data(), &v, sizeof v);
      break;
    }
    case HP_HASHVAL:
      if (!data) {  // a size query leaves the hash open
        *length = size;
        return TRUE;
      }
      if (*length < size) {
        *length = size;
        SetLastError(ERROR_MORE_DATA);
        return FALSE;
      }
      out = h->Finish();
      break;
    default:
      Fail(NTE_BAD_TYPE);
      return FALSE;
  }
  if (!data) {
    *length = DWORD(out.size());
    return TRUE;
  }
  if (*length < out.size()) {
    *length = DWORD(out.size());
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  std::memcpy(data, out.data(), out.size());
  *length = DWORD(out.size());
  return TRUE;
}

BOOL CryptDestroyHash(HCRYPTHASH hash) {
  if (!Hashes().Remove(hash)) {
    Fail(NTE_BAD_HASH);
    return FALSE;
  }
  return TRUE;
}

BOOL CryptDeriveKey(HCRYPTPROV prov, ALG_ID alg, HCRYPTHASH baseData, DWORD flags, HCRYPTKEY* key) {
  if (key) *key = 0;
  if (!Providers().Get(prov)) {
    Fail(NTE_BAD_UID);
    return FALSE;
  }
  auto h = Hashes().Get(baseData);
  if (!h) {
    Fail(NTE_BAD_HASH);
    return FALSE;
  }
  if (!key) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD bits = flags >> 16;
  const DWORD lowFlags = flags & 0xFFFF;
  if (lowFlags & ~(CRYPT_EXPORTABLE | CRYPT_CREATE_SALT | CRYPT_NO_SALT)) {
    Fail(NTE_BAD_FLAGS);
    return FALSE;
  }
  auto k = std::make_shared<Key>();
  k->alg = alg;
  const std::vector<BYTE>& value = h->Finish();
  if (alg == CALG_RC4) {
    const DWORD keyBits = bits ? bits : 40;
    if (keyBits < 40 || keyBits > 128 || keyBits % 8 || keyBits / 8 > value.size()) {
      Fail(NTE_BAD_FLAGS);
      return FALSE;
    }
    if (!Rc4Cipher()) {
      Fail(NTE_PROVIDER_DLL_FAIL);
      return FALSE;
    }
    k->bytes.assign(value.begin(), value.begin() + keyBits / 8);
    // The base provider salts a 40-bit key with 11 zero bytes.
    if (keyBits == 40 && !(lowFlags & CRYPT_NO_SALT)) k->bytes.resize(16, 0);
  } else if (alg == CALG_3DES) {
    if (bits && bits != 192 && bits != 168) {
      Fail(NTE_BAD_FLAGS);
      return FALSE;
    }
    k->bytes = ExpandHashValue(h->alg, value, 24);
  } else {
    Fail(NTE_BAD_ALGID);
    return FALSE;
  }
  if (!k->Reset(k->enc, 1) || !k->Reset(k->dec, 0)) {
    Fail(NTE_FAIL);
    return FALSE;
  }
  *key = Keys().Add(std::move(k));
  return TRUE;
}

namespace {

// The hash a cipher call also feeds its plain text to, when one is given.
// False (with the error set) for an unknown or finished hash.
bool FedHash(HCRYPTHASH hash, std::shared_ptr<Hash>* out) {
  if (!hash) return true;
  *out = Hashes().Get(hash);
  if (!*out) {
    Fail(NTE_BAD_HASH);
    return false;
  }
  if ((*out)->finished) {
    Fail(NTE_BAD_HASH_STATE);
    return false;
  }
  return true;
}

}  // namespace

BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data, DWORD* length,
                  DWORD bufferLength) {
  auto k = Keys().Get(key);
  if (!k) {
    Fail(NTE_BAD_KEY);
    return FALSE;
  }
  if (!length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (flags) {
    Fail(NTE_BAD_FLAGS);
    return FALSE;
  }
  std::shared_ptr<Hash> h;
  if (!FedHash(hash, &h)) return FALSE;
  const DWORD in = *length;
  DWORD out = in;
  if (k->IsBlock()) {
    if (final) {
      out = (in / 8 + 1) * 8;
    } else if (in % 8) {
      Fail(NTE_BAD_DATA);
      return FALSE;
    }
  }
  if (!data) {
    *length = out;
    return TRUE;
  }
  if (bufferLength < out) {
    *length = out;
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  if (h && in) EVP_DigestUpdate(h->ctx, data, in);
  std::vector<BYTE> plain(data, data + in);
  if (k->IsBlock() && final) plain.resize(out, BYTE(out - in));
  int n = 0;
  if (!plain.empty() && !EVP_CipherUpdate(k->enc, data, &n, plain.data(), int(plain.size()))) {
    Fail(NTE_FAIL);
    return FALSE;
  }
  *length = out;
  if (final) k->Reset(k->enc, 1);
  return TRUE;
}

BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data, DWORD* length) {
  auto k = Keys().Get(key);
  if (!k) {
    Fail(NTE_BAD_KEY);
    return FALSE;
  }
  if (!length || (*length && !data)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (flags) {
    Fail(NTE_BAD_FLAGS);
    return FALSE;
  }
  std::shared_ptr<Hash> h;
  if (!FedHash(hash, &h)) return FALSE;
  const DWORD in = *length;
  if (k->IsBlock() && (in % 8 || (final && in == 0))) {
    Fail(NTE_BAD_DATA);
    return FALSE;
  }
  std::vector<BYTE> cipher(data, data + in);
  int n = 0;
  if (in && !EVP_CipherUpdate(k->dec, data, &n, cipher.data(), int(in))) {
    Fail(NTE_FAIL);
    return FALSE;
  }
  DWORD out = in;
  if (k->IsBlock() && final) {
    const BYTE pad = data[in - 1];
    bool good = pad >= 1 && pad <= 8;
    for (DWORD i = 0; good && i < pad; ++i) good = data[in - 1 - i] == pad;
    k->Reset(k->dec, 0);
    if (!good) {
      Fail(NTE_BAD_DATA);
      return FALSE;
    }
    out = in - pad;
  } else if (final) {
    k->Reset(k->dec, 0);
  }
  if (h && out) EVP_DigestUpdate(h->ctx, data, out);
  *length = out;
  return TRUE;
}

BOOL CryptImportKey(HCRYPTPROV prov, const BYTE* blob, DWORD blobLength, HCRYPTKEY pubKey, DWORD flags,
                    HCRYPTKEY* key) {
  if (key) *key = 0;
  if (!Providers().Get(prov)) {
    Fail(NTE_BAD_UID);
    return FALSE;
  }
  if (!blob || !key) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (flags & ~CRYPT_EXPORTABLE) {
    Fail(NTE_BAD_FLAGS);
    return FALSE;
  }
  BLOBHEADER header;
  DWORD size = 0;
  if (blobLength < sizeof header + sizeof size) {
    Fail(NTE_BAD_DATA);
    return FALSE;
  }
  std::memcpy(&header, blob, sizeof header);
  std::memcpy(&size, blob + sizeof header, sizeof size);
  if (header.bType != PLAINTEXTKEYBLOB || pubKey) {
    Fail(NTE_BAD_TYPE);
    return FALSE;
  }
  if (header.bVersion != CUR_BLOB_VERSION) {
    Fail(NTE_BAD_VER);
    return FALSE;
  }
  if (blobLength < sizeof header + sizeof size + size) {
    Fail(NTE_BAD_DATA);
    return FALSE;
  }
  auto k = std::make_shared<Key>();
  k->alg = header.aiKeyAlg;
  if (k->alg == CALG_RC4) {
    if (size < 1 || size > 16 || !Rc4Cipher()) {
      Fail(size < 1 || size > 16 ? NTE_BAD_DATA : NTE_PROVIDER_DLL_FAIL);
      return FALSE;
    }
  } else if (k->alg == CALG_3DES) {
    if (size != 24) {
      Fail(NTE_BAD_DATA);
      return FALSE;
    }
  } else {
    Fail(NTE_BAD_ALGID);
    return FALSE;
  }
  const BYTE* bytes = blob + sizeof header + sizeof size;
  k->bytes.assign(bytes, bytes + size);
  if (!k->Reset(k->enc, 1) || !k->Reset(k->dec, 0)) {
    Fail(NTE_FAIL);
    return FALSE;
  }
  *key = Keys().Add(std::move(k));
  return TRUE;
}

BOOL CryptDestroyKey(HCRYPTKEY key) {
  if (!Keys().Remove(key)) {
    Fail(NTE_BAD_KEY);
    return FALSE;
  }
  return TRUE;
}

BOOL CryptBinaryToStringA(const BYTE* data, DWORD length, DWORD flags, LPSTR out, DWORD* size) {
  const DWORD format = flags & 0xFFFF;
  if (!size || (length && !data) || (format != CRYPT_STRING_BASE64 && format != CRYPT_STRING_BASE64HEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string text = Base64Lines(data, length, flags);
  if (format == CRYPT_STRING_BASE64HEADER) {
    const std::string eol = (flags & CRYPT_STRING_NOCRLF) ? "" : (flags & CRYPT_STRING_NOCR) ? "\n" : "\r\n";
    text = kBegin + eol + text + kEnd + eol;
  }
  if (!out) {
    *size = DWORD(text.size() + 1);
    return TRUE;
  }
  if (*size < text.size() + 1) {
    *size = DWORD(text.size() + 1);
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  *size = DWORD(text.size());
  return TRUE;
}

BOOL CryptStringToBinaryA(LPCSTR text, DWORD length, DWORD flags, BYTE* out, DWORD* size, DWORD* skip,
                          DWORD* usedFlags) {
  if (!text || !size || (flags != CRYPT_STRING_BASE64 && flags != CRYPT_STRING_BASE64HEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string_view s(text, length ? length : std::strlen(text));
  DWORD skipped = 0;
  if (flags == CRYPT_STRING_BASE64HEADER) {
    size_t b = s.find(kBegin);
    size_t e = s.find(kEnd);
    if (b == std::string_view::npos || e == std::string_view::npos || e < b) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    skipped = DWORD(b);
    s = s.substr(b + std::strlen(kBegin), e - b - std::strlen(kBegin));
  }
  std::vector<BYTE> bytes;
  if (!DecodeBase64(s, bytes)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  if (skip) *skip = skipped;
  if (usedFlags) *usedFlags = flags;
  if (!out) {
    *size = DWORD(bytes.size());
    return TRUE;
  }
  if (*size < bytes.size()) {
    *size = DWORD(bytes.size());
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  *size = DWORD(bytes.size());
  return TRUE;
}
