#include "EncryptEngine.h"

#include <cstdio>
#include <cstring>

#include "TextCodec.h"

namespace ts {

namespace {

HRESULT LastCryptError() {
  DWORD e = GetLastError();
  if (e == 0) return E_FAIL;
  if (HRESULT(e) < 0) return HRESULT(e);
  return HRESULT((e & 0xFFFFu) | 0x80070000u);  // a Win32 code as an HRESULT
}

// The key table of the "M1" method: any 32 lines of English text, the same
// on both ends of a connection.
const char* const kKeyTable[32] = {
    "The morning tide came in slowly over the grey stones of the harbour wall.",
    "A lamp was burning in the window of the old customs house.",
    "Every ledger in the counting room was bound in faded green cloth.",
    "The clerk counted the coins twice before he wrote the figure down.",
    "Ships from the south brought tea, silk and porcelain wrapped in straw.",
    "Rain fell on the market square until the awnings sagged with water.",
    "She kept the keys to the strong room on a ribbon around her wrist.",
    "Nobody remembered who had planted the plum trees along the canal.",
    "The bell of the exchange rang once at nine and once again at noon.",
    "Two brokers argued over the price of rice in the shade of the arcade.",
    "A paper kite caught in the telegraph wires above the station.",
    "The ferry left on time although the fog had not yet lifted from the river.",
    "He folded the receipt into quarters and slipped it into his coat.",
    "Lanterns swung from the eaves of every shop in the narrow street.",
    "The auditor arrived on the Tuesday train with a leather case of papers.",
    "Snow had never fallen in that town in living memory.",
    "The accounts were balanced, but the margin notes told another story.",
    "Gulls followed the fishing boats back to the pier at dusk.",
    "An old map of the coast hung crookedly behind the manager's desk.",
    "Every quarter the partners met to divide what the warehouse had earned.",
    "The stamp on the bill of lading was smudged but still legible.",
    "Bamboo scaffolding rose around the new bank building like a cage.",
    "The tea house by the bridge served noodles until well past midnight.",
    "A single cormorant dried its wings on the mooring post.",
    "The cashier hummed the same three notes whenever the totals agreed.",
    "Wind from the mountains carried the smell of pine into the valley.",
    "The price board was chalked in three colours for buying, selling and closed lots.",
    "Letters of credit travelled faster than the cargo they paid for.",
    "The night watchman knew every creak of the floorboards by heart.",
    "Mooncakes were stacked in paper towers on the counter of the bakery.",
    "A brass scale stood on the counter, polished by many careful hands.",
    "When the last ship sailed the harbour was quiet enough to hear the tide turn.",
};

}  // namespace

CEncryptEngine::CEncryptEngine() : m_keyTable(DefaultKeyTable()) {}

CEncryptEngine::~CEncryptEngine() {
  if (m_hProv) CryptReleaseContext(m_hProv, 0);
}

const std::vector<CString>& CEncryptEngine::DefaultKeyTable() {
  static const std::vector<CString> table(std::begin(kKeyTable), std::end(kKeyTable));
  return table;
}

void CEncryptEngine::SetKeyTable(const std::vector<CString>& lines) {
  CSingleLock lock(&m_tableLock, TRUE);
  m_keyTable = lines;
}

std::vector<CString> CEncryptEngine::GetKeyTable() const {
  CSingleLock lock(const_cast<CCriticalSection*>(&m_tableLock), TRUE);
  return m_keyTable;
}

HRESULT CEncryptEngine::Init() {
  CSingleLock lock(&m_lock, TRUE);
  if (m_hProv) return S_OK;
  HCRYPTPROV prov = 0;
  if (!CryptAcquireContextA(&prov, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_MACHINE_KEYSET))
    return LastCryptError();
  m_hProv = prov;
  return S_OK;
}

HRESULT CEncryptEngine::MakeKey(const char* keyText, HCRYPTKEY* key) {
  if (!m_hProv) return E_FAIL;
  if (!keyText || !*keyText || !key) return E_INVALIDARG;
  HCRYPTHASH hash = 0;
  if (!CryptCreateHash(m_hProv, CALG_MD5, 0, 0, &hash)) return LastCryptError();
  HRESULT hr = S_OK;
  if (!CryptHashData(hash, reinterpret_cast<const BYTE*>(keyText), DWORD(std::strlen(keyText)), 0) ||
      !CryptDeriveKey(m_hProv, CALG_RC4, hash, DWORD(40) << 16, key))
    hr = LastCryptError();
  CryptDestroyHash(hash);
  return hr;
}

HRESULT CEncryptEngine::Encrypt(const char* keyText, const BYTE* plain, int plainLength, BYTE** out, int* length) {
  if (!m_hProv) return E_FAIL;
  if (!keyText || !*keyText || !plain || plainLength <= 0 || !out || !length) return E_INVALIDARG;
  HCRYPTKEY key = 0;
  HRESULT hr = MakeKey(keyText, &key);
  if (FAILED(hr)) return hr;
  BYTE* buf = new (std::nothrow) BYTE[size_t(plainLength) + 1];
  if (!buf) {
    CryptDestroyKey(key);
    return HRESULT(ERROR_OUTOFMEMORY);
  }
  std::memcpy(buf, plain, size_t(plainLength));
  buf[plainLength] = 0;
  DWORD n = DWORD(plainLength) + 1;
  if (!CryptEncrypt(key, 0, TRUE, 0, buf, &n, n)) {
    hr = LastCryptError();
    delete[] buf;
    CryptDestroyKey(key);
    return hr;
  }
  CryptDestroyKey(key);
  *out = buf;
  *length = int(n);
  return S_OK;
}

HRESULT CEncryptEngine::Encrypt(const char* keyText, const char* plain, BYTE** out, int* length) {
  if (!plain) return m_hProv ? E_INVALIDARG : E_FAIL;
  return Encrypt(keyText, reinterpret_cast<const BYTE*>(plain), int(std::strlen(plain)), out, length);
}

HRESULT CEncryptEngine::EncryptToText(const char* keyText, const char* plain, CString& out) {
  BYTE* bytes = nullptr;
  int n = 0;
  HRESULT hr = Encrypt(keyText, plain, &bytes, &n);
  if (FAILED(hr)) return hr;
  CString text;
  BOOL ok = Base64Encode(bytes, n, text);
  delete[] bytes;
  if (!ok) return E_FAIL;
  out = text;
  return S_OK;
}

HRESULT CEncryptEngine::Decrypt(const char* keyText, BYTE* data, int count, CString& out) {
  if (!m_hProv) return E_FAIL;
  if (!keyText || !*keyText || !data || count <= 0) return E_INVALIDARG;
  HCRYPTKEY key = 0;
  HRESULT hr = MakeKey(keyText, &key);
  if (FAILED(hr)) return hr;
  DWORD n = DWORD(count);
  if (!CryptDecrypt(key, 0, TRUE, 0, data, &n)) {
    hr = LastCryptError();
    CryptDestroyKey(key);
    return hr;
  }
  CryptDestroyKey(key);
  size_t len = 0;
  while (len < n && data[len] != 0) ++len;
  out = CString(reinterpret_cast<const char*>(data), int(len));
  return S_OK;
}

HRESULT CEncryptEngine::DecryptText(const char* keyText, const char* base64, CString& out) {
  if (!m_hProv) return E_FAIL;
  if (!keyText || !*keyText || !base64 || !*base64) return E_INVALIDARG;
  int capacity = int(std::strlen(base64));
  std::vector<BYTE> bytes(size_t(capacity) + 1);
  if (!Base64Decode(base64, bytes.data(), &capacity)) return E_INVALIDARG;
  return Decrypt(keyText, bytes.data(), capacity, out);
}

HRESULT CEncryptEngine::Sha1ToText(const char* text, int length, CString& out) {
  if (!m_hProv) return E_FAIL;
  if (!text || length <= 0) return E_INVALIDARG;
  HCRYPTHASH hash = 0;
  if (!CryptCreateHash(m_hProv, CALG_SHA1, 0, 0, &hash)) return LastCryptError();
  BYTE digest[20];
  DWORD n = sizeof digest;
  HRESULT hr = S_OK;
  if (!CryptHashData(hash, reinterpret_cast<const BYTE*>(text), DWORD(length), 0) ||
      !CryptGetHashParam(hash, HP_HASHVAL, digest, &n, 0))
    hr = LastCryptError();
  CryptDestroyHash(hash);
  if (FAILED(hr)) return hr;
  if (!Base64Encode(digest, int(n), out)) return E_FAIL;
  return S_OK;
}

HRESULT CEncryptEngine::Sha1ToText(const char* text, CString& out) {
  return Sha1ToText(text, text ? int(std::strlen(text)) : 0, out);
}

HRESULT CEncryptEngine::MakeKeyText(const char* seed, CString& out) {
  CString t1;
  HRESULT hr = EncryptToText(seed, seed, t1);
  if (FAILED(hr)) return hr;
  t1.MakeReverse();
  CString t2;
  hr = EncryptToText(seed, t1, t2);
  if (FAILED(hr)) return hr;
  t2.MakeReverse();
  int start = (t2.GetLength() - 16) / 2;
  if (start < 0) start = 0;
  out = t2.Mid(start, 16);
  return S_OK;
}

HRESULT CEncryptEngine::DeriveKey(int date, int number, CString& out) {
  if (number < 0) return E_INVALIDARG;
  CString line;
  {
    CSingleLock lock(&m_tableLock, TRUE);
    if (m_keyTable.empty()) return E_FAIL;
    line = m_keyTable[size_t(number) % m_keyTable.size()];
  }
  CString seed;
  seed.Format("%08d-%d-%s", date, number, line);
  return MakeKeyText(seed, out);
}

}  // namespace ts
