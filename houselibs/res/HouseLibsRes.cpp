#include "res/HouseLibsRes.h"

#include <dlfcn.h>

#include <mutex>

extern "C" const KoResourceTableData* houselibs_ResourceTable();

namespace hlres {

namespace {
std::string OwnFile() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&houselibs_ResourceTable), &info) && info.dli_fname) return info.dli_fname;
  return std::string();
}
}  // namespace

HMODULE Module() {
  static std::once_flag once;
  static HMODULE module = nullptr;
  std::call_once(once, [] {
    module = ko::ModuleFromTable(houselibs_ResourceTable(), OwnFile());
    ko::AddResourceChainModule(module);
  });
  return module;
}

void Ensure() { Module(); }

CString String(UINT id) {
  Ensure();
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace hlres
