#include "base/module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <list>
#include <mutex>
#include <vector>

#include "base/cp950.h"
#include "base/cstring.h"
#include "base/paths.h"

namespace {

struct KoModule {
  void* dl = nullptr;
  std::string path;
  const KoResourceTableData* table = nullptr;
  int refs = 1;
};

std::mutex g_moduleMutex;
std::vector<KoModule*> g_modules;
KoModule* g_self = nullptr;
std::atomic<HINSTANCE> g_resourceHandle{nullptr};
// Resource tables of linked-in libraries, searched after the resource handle
// and the program, in the order they were added.
std::mutex g_chainMutex;
std::vector<KoModule*> g_chainModules;

std::vector<KoModule*> chain_modules() {
  std::lock_guard<std::mutex> lock(g_chainMutex);
  return g_chainModules;
}
thread_local std::string t_moduleError;

std::string program_path() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  buf[n] = 0;
  return buf;
}

const KoResourceTableData* table_of(void* dl) {
  if (!dl) return nullptr;
  auto fn = reinterpret_cast<KoResourceTableFn>(dlsym(dl, KO_RESOURCE_TABLE_SYMBOL));
  if (!fn) return nullptr;
  const KoResourceTableData* t = fn();
  if (!t || t->version != KO_RESOURCE_TABLE_VERSION) return nullptr;
  return t;
}

KoModule* self_module() {
  std::lock_guard<std::mutex> lock(g_moduleMutex);
  if (!g_self) {
    g_self = new KoModule;
    g_self->dl = dlopen(nullptr, RTLD_NOW);
    g_self->path = program_path();
    g_self->table = table_of(g_self->dl);
  }
  return g_self;
}

KoModule* as_module(HMODULE h) {
  if (!h) return self_module();
  return reinterpret_cast<KoModule*>(h);
}

// Maps a Windows-style library name to the shared object we build.
std::string library_file_for(const std::string& requested) {
  namespace fs = std::filesystem;
  std::string p = requested;
  for (auto& c : p) if (c == '\\') c = '/';
  fs::path path(p);
  std::string stem = path.filename().string();
  std::string lower = stem;
  for (auto& c : lower) c = char(std::tolower((unsigned char)c));
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".dll") == 0) stem = stem.substr(0, stem.size() - 4);
  if (!(stem.rfind("lib", 0) == 0 && stem.find(".so") != std::string::npos)) {
    if (stem.find(".so") == std::string::npos) stem = "lib" + stem + ".so";
  }
  fs::path dir = path.parent_path();
  if (dir.empty()) {
    // Bare names resolve next to the program first, as Windows does.
    fs::path exeDir = fs::path(program_path()).parent_path();
    fs::path candidate = exeDir / stem;
    if (fs::exists(candidate)) return candidate.string();
    return stem;
  }
  return (dir / stem).string();
}

bool is_int_resource(LPCTSTR p) { return IS_INTRESOURCE(p); }

bool name_matches(uint32_t id, const char* name, LPCTSTR want) {
  if (is_int_resource(want)) return name == nullptr && id == (uint32_t)(ULONG_PTR)want;
  if (want[0] == '#') return name == nullptr && id == (uint32_t)std::strtoul(want + 1, nullptr, 10);
  return name != nullptr && strcasecmp(name, want) == 0;
}

const KoResourceEntry* find_entry(KoModule* m, LPCTSTR name, LPCTSTR type) {
  if (!m || !m->table || !name || !type) return nullptr;
  for (uint32_t i = 0; i < m->table->count; ++i) {
    const KoResourceEntry& e = m->table->entries[i];
    if (name_matches(e.typeId, e.typeName, type) && name_matches(e.id, e.name, name)) return &e;
  }
  return nullptr;
}

bool string_from_block(const KoResourceEntry* e, UINT nID, std::string& out) {
  // A block holds 16 strings, each a little-endian uint16 length then UTF-8 bytes.
  const unsigned char* p = e->data;
  const unsigned char* end = e->data + e->size;
  UINT index = nID & 15;
  for (UINT i = 0; i <= index; ++i) {
    if (p + 2 > end) return false;
    size_t len = size_t(p[0]) | (size_t(p[1]) << 8);
    p += 2;
    if (p + len > end) return false;
    if (i == index) {
      if (len == 0) return false;
      out.assign(reinterpret_cast<const char*>(p), len);
      return true;
    }
    p += len;
  }
  return false;
}

bool module_string(KoModule* m, UINT nID, std::string& out) {
  const KoResourceEntry* e = find_entry(m, MAKEINTRESOURCE((nID >> 4) + 1), MAKEINTRESOURCE(RT_STRING));
  return e && string_from_block(e, nID, out);
}

}  // namespace

HMODULE LoadLibrary(LPCTSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string file = library_file_for(path);
  void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* err = dlerror();
    t_moduleError = err ? err : ("cannot load " + file);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_moduleMutex);
  for (KoModule* m : g_modules) {
    if (m->dl == dl) {
      ++m->refs;
      dlclose(dl);
      return reinterpret_cast<HMODULE>(m);
    }
  }
  auto* m = new KoModule;
  m->dl = dl;
  m->path = file;
  m->table = table_of(dl);
  g_modules.push_back(m);
  return reinterpret_cast<HMODULE>(m);
}

HMODULE LoadLibraryEx(LPCTSTR path, HANDLE, DWORD) { return LoadLibrary(path); }

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  std::lock_guard<std::mutex> lock(g_moduleMutex);
  for (size_t i = 0; i < g_modules.size(); ++i) {
    KoModule* m = g_modules[i];
    if (reinterpret_cast<HMODULE>(m) != module) continue;
    if (--m->refs == 0) {
      if (g_resourceHandle.load() == module) g_resourceHandle = nullptr;
      dlclose(m->dl);
      g_modules.erase(g_modules.begin() + long(i));
      delete m;
    }
    return TRUE;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  KoModule* m = as_module(module);
  if (!m || !m->dl || !name) return nullptr;
  void* sym = dlsym(m->dl, name);
  if (!sym) SetLastError(ERROR_PROC_NOT_FOUND);
  return reinterpret_cast<FARPROC>(sym);
}

HMODULE GetModuleHandle(LPCTSTR name) {
  if (!name) return reinterpret_cast<HMODULE>(self_module());
  std::string file = std::filesystem::path(library_file_for(name)).filename().string();
  std::lock_guard<std::mutex> lock(g_moduleMutex);
  for (KoModule* m : g_modules) {
    if (std::filesystem::path(m->path).filename().string() == file) return reinterpret_cast<HMODULE>(m);
  }
  return nullptr;
}

DWORD GetModuleFileName(HMODULE module, LPTSTR buffer, DWORD size) {
  KoModule* m = as_module(module);
  if (!buffer || size == 0 || !m) return 0;
  // The program's own file name is "ko" in the program folder (KO_HOME),
  // where the program looks for its files; libraries keep their real paths.
  std::string p = m == self_module() ? ko::HomeFolder() + "/ko" : m->path;
  if (p.size() >= size) {
    utf8_copy(buffer, size, p);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, p.c_str(), p.size() + 1);
  return DWORD(p.size());
}

std::string KoLastModuleError() { return t_moduleError; }

std::string ko::ProgramBinaryFolder() { return std::filesystem::path(program_path()).parent_path().string(); }

HINSTANCE AfxGetInstanceHandle() { return reinterpret_cast<HINSTANCE>(self_module()); }
HINSTANCE AfxGetResourceHandle() {
  HINSTANCE h = g_resourceHandle.load();
  return h ? h : AfxGetInstanceHandle();
}
void AfxSetResourceHandle(HINSTANCE module) { g_resourceHandle = module; }

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type) {
  const KoResourceEntry* e = find_entry(as_module(module), name, type);
  if (!e) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return reinterpret_cast<HRSRC>(const_cast<KoResourceEntry*>(e));
}

HRSRC FindResourceEx(HMODULE module, LPCTSTR type, LPCTSTR name, WORD) { return FindResource(module, name, type); }

HGLOBAL LoadResource(HMODULE, HRSRC res) { return res ? reinterpret_cast<HGLOBAL>(res) : nullptr; }

LPVOID LockResource(HGLOBAL data) {
  if (!data) return nullptr;
  return const_cast<unsigned char*>(reinterpret_cast<const KoResourceEntry*>(data)->data);
}

DWORD SizeofResource(HMODULE, HRSRC res) {
  return res ? reinterpret_cast<const KoResourceEntry*>(res)->size : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }

HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type) {
  HINSTANCE res = g_resourceHandle.load();
  if (res && find_entry(as_module(res), name, type)) return res;
  if (find_entry(self_module(), name, type)) return AfxGetInstanceHandle();
  for (KoModule* m : chain_modules())
    if (find_entry(m, name, type)) return reinterpret_cast<HINSTANCE>(m);
  return AfxGetInstanceHandle();
}

int LoadString(HINSTANCE module, UINT nID, LPTSTR buffer, int size) {
  std::string s;
  if (!module_string(as_module(module), nID, s)) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  if (!buffer || size <= 0) return int(s.size());
  return int(utf8_copy(buffer, size_t(size), s));
}

bool KoLoadResourceString(UINT nID, std::string& out) {
  HINSTANCE res = g_resourceHandle.load();
  if (res && module_string(as_module(res), nID, out)) return true;
  if (module_string(self_module(), nID, out)) return true;
  for (KoModule* m : chain_modules())
    if (module_string(m, nID, out)) return true;
  return false;
}

namespace ko {

HMODULE ModuleFromTable(const KoResourceTableData* table, const std::string& path) {
  // Held by value: a library that registers its table frees it when unloaded.
  static std::mutex s_mutex;
  static std::list<KoModule> s_tables;
  if (!table || table->version != KO_RESOURCE_TABLE_VERSION) return nullptr;
  std::lock_guard<std::mutex> lock(s_mutex);
  for (KoModule& m : s_tables)
    if (m.table == table) return reinterpret_cast<HMODULE>(&m);
  KoModule& m = s_tables.emplace_back();
  m.path = path;
  m.table = table;
  return reinterpret_cast<HMODULE>(&m);
}

void AddResourceChainModule(HMODULE module) {
  if (!module) return;
  auto* m = reinterpret_cast<KoModule*>(module);
  std::lock_guard<std::mutex> lock(g_chainMutex);
  for (KoModule* have : g_chainModules)
    if (have == m) return;
  g_chainModules.push_back(m);
}

bool FindResourceBytes(LPCTSTR name, LPCTSTR type, const unsigned char** data, size_t* size) {
  HINSTANCE h = AfxFindResourceHandle(name, type);
  const KoResourceEntry* e = find_entry(as_module(h), name, type);
  if (!e) return false;
  if (data) *data = e->data;
  if (size) *size = e->size;
  return true;
}

std::string EncodeStringBlock(const std::string* strings16) {
  std::string out;
  for (int i = 0; i < 16; ++i) {
    size_t len = std::min<size_t>(strings16[i].size(), 0xFFFF);
    out += char(len & 0xFF);
    out += char((len >> 8) & 0xFF);
    out.append(strings16[i], 0, len);
  }
  return out;
}

}  // namespace ko
