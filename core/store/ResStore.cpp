#include "core/store/ResStore.h"

#include "base/resource_table.h"

BOOL LoadResModule(const CString& fileName, HMODULE& module) {
  if (fileName.IsEmpty() || module) return FALSE;
  module = ::LoadLibrary(fileName);
  return module != nullptr;
}

BOOL FreeResModule(HMODULE module) { return ::FreeLibrary(module); }

BOOL ReadRcData(HMODULE module, const CString& name, CMemFile& file) {
  if (!module) return FALSE;
  HRSRC res = ::FindResource(module, name, MAKEINTRESOURCE(RT_RCDATA));
  if (!res) return FALSE;
  DWORD size = ::SizeofResource(module, res);
  if (size == 0) return FALSE;
  HGLOBAL data = ::LoadResource(module, res);
  BYTE* bytes = data ? static_cast<BYTE*>(::LockResource(data)) : nullptr;
  if (!bytes) return FALSE;
  file.Attach(bytes, UINT(size), 0);
  return TRUE;
}

BOOL EnumRcDataNames(HMODULE module, CMapStringToPtr& names) {
  if (!module) return FALSE;
  // The module's resource table, in the form the resource compiler writes.
  auto table = reinterpret_cast<KoResourceTableFn>(::GetProcAddress(module, KO_RESOURCE_TABLE_SYMBOL));
  const KoResourceTableData* data = table ? table() : nullptr;
  if (!data) return FALSE;
  for (uint32_t i = 0; i < data->count; ++i) {
    const KoResourceEntry& e = data->entries[i];
    if (e.typeName || e.typeId != RT_RCDATA) continue;
    if (e.name && *e.name) names.SetAt(e.name, nullptr);  // numeric names are left out
  }
  return TRUE;
}
