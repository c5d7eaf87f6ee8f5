#include "settings/DirectConnection.h"

#include <vector>

namespace {
const char kKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
const char kValue[] = "DefaultConnectionSettings";
}  // namespace

BOOL SetDirectInternetConnection() {
  HKEY key = nullptr;
  if (::RegCreateKeyEx(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return FALSE;
  std::vector<BYTE> data(512);
  DWORD size = DWORD(data.size());
  DWORD type = 0;
  if (::RegQueryValueEx(key, kValue, nullptr, &type, data.data(), &size) != ERROR_SUCCESS || type != REG_BINARY)
    size = 0;
  data.resize(size);
  if (data.size() > 8 && data[8] == 1) {
    ::RegCloseKey(key);
    return TRUE;
  }
  if (data.size() < 9) data.resize(9, 0);
  data[8] = 1;
  BOOL ok = ::RegSetValueEx(key, kValue, 0, REG_BINARY, data.data(), DWORD(data.size())) == ERROR_SUCCESS;
  ::RegCloseKey(key);
  return ok;
}
