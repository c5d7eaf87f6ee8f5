#include "koUtil/ZRProfileUtil.h"

#include <cstdlib>
#include <cstring>
#include <string>

BOOL CZRProfileUtil::ud0WritePrivateProfileInt(const char* section, const char* key, int value, ISSFile* file) {
  if (!file) return FALSE;
  std::string text = std::to_string(value);
  return file->PutEntry(section, key, 0, text.data(), int(text.size())) == S_OK;
}

int CZRProfileUtil::ud0GetPrivateProfileInt(const char* section, const char* key, int def, ISSFile* file) {
  std::string data;
  if (!file || file->GetEntry(section, key, data) != S_OK) return def;
  return atoi(data.c_str());
}

BOOL CZRProfileUtil::ud0WritePrivateProfileString(const char* section, const char* key, const char* value,
                                                  ISSFile* file) {
  if (!file) return FALSE;
  const char* v = value ? value : "";
  return file->PutEntry(section, key, 1, v, int(strlen(v))) == S_OK;
}

CString CZRProfileUtil::ud0GetPrivateProfileString(const char* section, const char* key, const char* def,
                                                   ISSFile* file) {
  std::string data;
  if (!file || file->GetEntry(section, key, data) != S_OK) return CString(def ? def : "");
  return CString(std::move(data));
}

BOOL CZRProfileUtil::ud0WritePrivateProfileCharPtr(const char* section, const char* key, const void* bytes, int count,
                                                   ISSFile* file) {
  if (!file || count < 0 || (count > 0 && !bytes)) return FALSE;
  return file->PutEntry(section, key, 2, bytes, count) == S_OK;
}

BOOL CZRProfileUtil::ud0GetPrivateProfileCharPtr(CZRProfileParam& param) {
  param.m_bytes.clear();
  if (!param.m_file) return FALSE;
  return param.m_file->GetEntry(param.m_section, param.m_key, param.m_bytes) == S_OK;
}
