#include "core/link/RequestEncrypt.h"

#include <cstring>
#include <new>

#include "RHProxy/RHProxy.h"
#include "app/koApp.h"
#include "koUtil/EncryptEngine.h"
#include "koUtil/UrlEncoder.h"

namespace {

const char kEncryptionSection[] = "Encryption";
const char kDefaultTimeKeyText[] = "6F1C2A9E-4B7D-4E35-9A0C-83D5B2E7F164";
const char kDefaultHashKeySalt[] = "D24A7C91-0E58-4F6B-B3A2-5C19E8F07D3A";
const char kDefaultRequestKeyText[] = "9F2D6E41-0A5B-4c17-B3E9-52D8C0A6F194";

int LocalDateNumber(const SYSTEMTIME& st) { return st.wYear * 10000 + st.wMonth * 100 + st.wDay; }

CString UrlEncoded(const CString& text) {
  char* encoded = CUrlEncoder::Encode(text);
  CString result = encoded ? CString(encoded) : CString();
  delete[] encoded;
  return result;
}

CString MakeHashedKey(const CString& a, const CString& b, const CString& stamp, const CString& current) {
  CEncryptEngine engine;
  if (engine.Init() < 0) return current;
  CString text;
  text.Format("%s,%s,%s,%s", (LPCTSTR)GetHashKeySalt(), (LPCTSTR)a, (LPCTSTR)b, (LPCTSTR)stamp);
  CString digest;
  engine.HashMessage(text, digest);
  return digest;
}

}  // namespace

CString GetTimeKeyText() {
  return theApp.GetProfile().GetProfileString(kEncryptionSection, "TimeKeyText", kDefaultTimeKeyText);
}

CString GetHashKeySalt() {
  return theApp.GetProfile().GetProfileString(kEncryptionSection, "HashKeySalt", kDefaultHashKeySalt);
}

CString GetRequestKeyText() {
  return theApp.GetProfile().GetProfileString(kEncryptionSection, "RequestKeyText", kDefaultRequestKeyText);
}

CString FormatServerTimeStamp(int time, int date) {
  CString stamp;
  stamp.Format("%.4d%.2d%.2d-%.2d%.2d%.2d", date / 10000, date % 10000 / 100, date % 100, time / 10000,
               time / 100 % 100, time % 100);
  return stamp;
}

BOOL EncryptWithTimeKey(const CString& plain, CString& stamp, CString& cipher, const CString& keyText) {
  CString key = keyText.IsEmpty() ? GetTimeKeyText() : keyText;
  SYSTEMTIME st;
  GetLocalTime(&st);
  stamp = FormatServerTimeStamp(RHGetServerTime(), LocalDateNumber(st));

  CEncryptEngine engine;
  if (engine.Init() < 0) return FALSE;
  CString seed;
  if (engine.GenSeed(stamp + key, seed) < 0) return FALSE;
  CString encrypted;
  if (engine.EncryptMessage(seed, plain, encrypted) < 0) return FALSE;
  cipher = UrlEncoded(encrypted);
  return TRUE;
}

BOOL EncryptBodyM1(const CString& body, CString& headers, BYTE*& buffer, long& length) {
  CEncryptEngine engine;
  if (engine.Init() < 0) return FALSE;
  SYSTEMTIME st;
  GetLocalTime(&st);
  int first = LocalDateNumber(st);
  int second = st.wMinute + st.wSecond;
  CString seed;
  if (engine.GenSeed(first, second, seed) < 0) return FALSE;
  char* data = nullptr;
  long dataLength = 0;
  if (engine.EncryptData(seed, body, data, dataLength) < 0) return FALSE;

  CString line;
  line.Format("X-PW-EncMethod: %s\r\n", "M1");
  headers += line;
  line.Format("X-PW-EncKey: %d-%d\r\n", first, second);
  headers += line;

  BYTE* copy = new (std::nothrow) BYTE[size_t(dataLength) + 1]();
  if (copy) {
    memcpy(copy, data, size_t(dataLength));
    buffer = copy;
    length = dataLength;
  }
  delete[] data;
  return copy != nullptr;
}

BOOL EncryptWithHashedKey(const CString& a, const CString& b, const CString& plain, CString& stamp, CString& key,
                          CString& cipher) {
  CEncryptEngine engine;
  if (engine.Init() < 0) return FALSE;
  SYSTEMTIME st;
  GetLocalTime(&st);
  stamp.Format("%4d%02d%02d%02d%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
  key = MakeHashedKey(a, b, stamp, key);
  engine.EncryptMessage(key, plain, cipher);
  cipher = UrlEncoded(cipher);
  key = UrlEncoded(key);
  return TRUE;
}
