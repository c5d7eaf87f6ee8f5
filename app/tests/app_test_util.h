// Registry helpers of the program's tests.
#pragma once

#include <cstring>

#include "afx.h"

namespace apptest {

// A text value, "<no key>" or "<none>" when the key or the value is missing.
inline CString RegText(HKEY root, const CString& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char buf[512] = {};
  DWORD size = sizeof buf - 1, type = 0;
  LSTATUS r = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS ? CString(buf) : CString("<none>");
}

inline void SetText(HKEY root, const CString& path, const char* name, const char* value) {
  HKEY key = nullptr;
  RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1));
  RegCloseKey(key);
}

}  // namespace apptest
