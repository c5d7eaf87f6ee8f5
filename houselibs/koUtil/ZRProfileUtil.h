// Profile functions over the packages of koSSFile: integer, text and byte
// entries by section and key. Integers are kept as decimal text, so a text
// entry that holds a number reads as that number (like atoi) and an
// integer entry reads as its text. Writes need a package opened for
// writing; every function returns its failure or default with a null file.
#pragma once

#include <string>

#include "base/cstring.h"
#include "koSSFile/koSSFile.h"

// One byte entry read from a package; owns the bytes until it is destroyed.
class CZRProfileParam {
 public:
  CZRProfileParam(const char* section, const char* key, ISSFile* file)
      : m_section(section ? section : ""), m_key(key ? key : ""), m_file(file) {}
  int GetSize() const { return int(m_bytes.size()); }
  const BYTE* GetFileContent() const { return reinterpret_cast<const BYTE*>(m_bytes.data()); }

 private:
  friend class CZRProfileUtil;
  CString m_section, m_key;
  ISSFile* m_file;
  std::string m_bytes;
};

class CZRProfileUtil {
 public:
  static BOOL ud0WritePrivateProfileInt(const char* section, const char* key, int value, ISSFile* file);
  static int ud0GetPrivateProfileInt(const char* section, const char* key, int def, ISSFile* file);
  static BOOL ud0WritePrivateProfileString(const char* section, const char* key, const char* value, ISSFile* file);
  static CString ud0GetPrivateProfileString(const char* section, const char* key, const char* def, ISSFile* file);
  // Stores exactly `count` bytes (none for a count of 0).
  static BOOL ud0WritePrivateProfileCharPtr(const char* section, const char* key, const void* bytes, int count,
                                            ISSFile* file);
  // TRUE when the entry exists; the param then holds its bytes.
  static BOOL ud0GetPrivateProfileCharPtr(CZRProfileParam& param);
};
