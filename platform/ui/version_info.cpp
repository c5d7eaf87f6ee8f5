#include "ui/version_info.h"

#include <cstring>
#include <string>

#include "base/module.h"
#include "base/resource_table.h"
#include "ui/resource_formats.h"

namespace {

// The version block of a file's module; false when there is none.
bool ReadBlock(LPCSTR file, std::string& block) {
  if (!file || !*file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  HMODULE m = LoadLibraryEx(file, nullptr, 0);
  if (!m) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  HRSRC r = FindResource(m, MAKEINTRESOURCE(1), MAKEINTRESOURCE(RT_VERSION));
  bool ok = false;
  if (r) {
    const void* p = LockResource(LoadResource(m, r));
    DWORD n = SizeofResource(m, r);
    if (p && n) {
      block.assign(static_cast<const char*>(p), n);
      ok = true;
    }
  }
  FreeLibrary(m);
  if (!ok) SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return ok;
}

// The block keeps its own size in its first WORD.
size_t BlockSize(LPCVOID block) {
  WORD n = 0;
  std::memcpy(&n, block, sizeof n);
  return n;
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR file, LPDWORD handle) {
  if (handle) *handle = 0;
  std::string block;
  if (!ReadBlock(file, block)) return 0;
  return DWORD(block.size());
}

BOOL GetFileVersionInfoA(LPCSTR file, DWORD, DWORD size, LPVOID data) {
  std::string block;
  if (!data || !ReadBlock(file, block)) return FALSE;
  if (size < block.size()) {
    std::memcpy(data, block.data(), size);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, block.data(), block.size());
  return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
  if (!block || !subBlock || !buffer) return FALSE;
  const void* value = nullptr;
  UINT n = 0;
  if (!ko::QueryVersionValue(block, BlockSize(block), subBlock, &value, &n)) return FALSE;
  *buffer = const_cast<void*>(value);
  if (length) *length = n;
  return TRUE;
}
