#include "koUtil/Base64Util.h"

#include <cstring>
#include <string>

#include "crypto/wincrypt.h"

CString CBase64Util::Encode(const void* data, int length) {
  if (!data || length <= 0) return CString();
  DWORD size = 0;
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  if (!CryptBinaryToStringA(static_cast<const BYTE*>(data), DWORD(length), flags, nullptr, &size)) return CString();
  std::string out(size, '\0');
  if (!CryptBinaryToStringA(static_cast<const BYTE*>(data), DWORD(length), flags, out.data(), &size)) {
    return CString();
  }
  out.resize(size);
  return CString(std::move(out));
}

CString CBase64Util::Decode(const char* text) {
  if (!text || !*text) return CString();
  DWORD size = 0;
  DWORD len = DWORD(strlen(text));
  if (!CryptStringToBinaryA(text, len, CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr)) return CString();
  std::string out(size, '\0');
  if (!CryptStringToBinaryA(text, len, CRYPT_STRING_BASE64, reinterpret_cast<BYTE*>(out.data()), &size, nullptr,
                            nullptr)) {
    return CString();
  }
  out.resize(size);
  return CString(std::move(out));
}
