// The trade server's CryptoAPI engine: RC4 under a key made from the MD5 of
// a key text, SHA-1 digests, and the "M1" key-text derivation from a date,
// a small number and the key table.
//
// Results: 0 for success, E_FAIL before Init, E_INVALIDARG for a missing or
// empty key or input text, the CryptoAPI error (negative) when a call
// fails, ERROR_OUTOFMEMORY when a buffer cannot be had.
#pragma once

#include <vector>

#include "afx.h"

namespace ts {

class CEncryptEngine {
 public:
  CEncryptEngine();
  virtual ~CEncryptEngine();
  CEncryptEngine(const CEncryptEngine&) = delete;
  CEncryptEngine& operator=(const CEncryptEngine&) = delete;

  HRESULT Init();
  HRESULT MakeKey(const char* keyText, HCRYPTKEY* key);
  // The buffer is a new[] array the caller frees; its length counts the
  // plain text's terminating zero.
  HRESULT Encrypt(const char* keyText, const char* plain, BYTE** out, int* length);
  HRESULT Encrypt(const char* keyText, const BYTE* plain, int plainLength, BYTE** out, int* length);
  HRESULT EncryptToText(const char* keyText, const char* plain, CString& out);
  // In place; the text ends at the first zero byte or the end of the data.
  HRESULT Decrypt(const char* keyText, BYTE* data, int count, CString& out);
  HRESULT DecryptText(const char* keyText, const char* base64, CString& out);
  HRESULT Sha1ToText(const char* text, int length, CString& out);
  HRESULT Sha1ToText(const char* text, CString& out);
  HRESULT MakeKeyText(const char* seed, CString& out);
  HRESULT DeriveKey(int date, int number, CString& out);

  // The 32 lines of the "M1" key table; the built-in table until replaced.
  static const std::vector<CString>& DefaultKeyTable();
  void SetKeyTable(const std::vector<CString>& lines);
  std::vector<CString> GetKeyTable() const;

 private:
  CCriticalSection m_lock;
  HCRYPTPROV m_hProv = 0;
  std::vector<CString> m_keyTable;
  mutable CCriticalSection m_tableLock;
};

}  // namespace ts
