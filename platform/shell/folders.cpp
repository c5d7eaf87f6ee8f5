#include "shell/folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "base/paths.h"

namespace ko {
namespace {

std::string UserHome() {
  if (const char* h = std::getenv("HOME")) return h;
  if (passwd* pw = getpwuid(getuid())) return pw->pw_dir;
  return "/";
}

// An XDG user folder: $XDG_<key>_DIR, the user-dirs.dirs entry, else
// $HOME/<fallback>.
std::string XdgUserDir(const char* key, const char* fallback) {
  const std::string var = std::string("XDG_") + key + "_DIR";
  if (const char* v = std::getenv(var.c_str()); v && *v) return v;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string file = (config && *config ? std::string(config) : UserHome() + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, var.size() + 1, var + "=") != 0) continue;
    std::string value = line.substr(var.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) value = UserHome() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return UserHome() + "/" + fallback;
}

std::string Profile(const char* sub) { return HomeFolder() + "/Profile/" + sub; }

// The path of a folder id, or "" when it has none.
std::string FolderPath(int id) {
  const std::string shell = "AppData/Roaming/Microsoft/Windows/";
  switch (id) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_COMMON_DESKTOPDIRECTORY: return XdgUserDir("DESKTOP", "Desktop");
    case CSIDL_PERSONAL: return XdgUserDir("DOCUMENTS", "Documents");
    case CSIDL_MYPICTURES: return XdgUserDir("PICTURES", "Pictures");
    case CSIDL_MYMUSIC: return XdgUserDir("MUSIC", "Music");
    case CSIDL_MYVIDEO: return XdgUserDir("VIDEOS", "Videos");
    case CSIDL_TEMPLATES: return XdgUserDir("TEMPLATES", "Templates");
    case CSIDL_COMMON_DOCUMENTS: return XdgUserDir("PUBLICSHARE", "Public");
    case CSIDL_PROFILE: return UserHome();
    case CSIDL_FONTS: {
      const char* data = std::getenv("XDG_DATA_HOME");
      return (data && *data ? std::string(data) : UserHome() + "/.local/share") + "/fonts";
    }
    case CSIDL_APPDATA: return Profile("AppData/Roaming");
    case CSIDL_LOCAL_APPDATA: return Profile("AppData/Local");
    case CSIDL_COMMON_APPDATA: return Profile("ProgramData");
    case CSIDL_PROGRAM_FILES:
    case CSIDL_PROGRAM_FILESX86: return Profile("Program Files");
    case CSIDL_WINDOWS: return Profile("Windows");
    case CSIDL_SYSTEM: return Profile("Windows/System32");
    case CSIDL_FAVORITES: return Profile((shell + "Favorites").c_str());
    case CSIDL_RECENT: return Profile((shell + "Recent").c_str());
    case CSIDL_SENDTO: return Profile((shell + "SendTo").c_str());
    case CSIDL_NETHOOD: return Profile((shell + "Network Shortcuts").c_str());
    case CSIDL_STARTMENU: return Profile((shell + "Start Menu").c_str());
    case CSIDL_PROGRAMS: return Profile((shell + "Start Menu/Programs").c_str());
    case CSIDL_STARTUP: return Profile((shell + "Start Menu/Programs/Startup").c_str());
    default: return "";
  }
}

bool IsDir(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class ShellMalloc : public IMalloc {
 public:
  void* Alloc(SIZE_T size) override { return std::malloc(size ? size : 1); }
  void* Realloc(void* p, SIZE_T size) override { return std::realloc(p, size ? size : 1); }
  void Free(void* p) override { std::free(p); }
  SIZE_T GetSize(void*) override { return SIZE_T(-1); }
  int DidAlloc(void*) override { return -1; }
  void HeapMinimize() override {}
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }  // one allocator for the process
};

}  // namespace

LPITEMIDLIST NewItemIdList(const char* path) {
  // One item holding the path with its zero, then the terminating empty item.
  const size_t n = std::strlen(path) + 1;
  if (n + 2 > 0xFFFF) return nullptr;
  auto* block = static_cast<BYTE*>(std::calloc(1, 2 + n + 2));
  if (!block) return nullptr;
  const USHORT cb = USHORT(2 + n);
  std::memcpy(block, &cb, sizeof cb);
  std::memcpy(block + 2, path, n);
  return reinterpret_cast<LPITEMIDLIST>(block);
}

}  // namespace ko

using namespace ko;

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
  if (!path) return E_INVALIDARG;
  path[0] = '\0';
  const std::string p = FolderPath(folder & ~CSIDL_FLAG_MASK);
  if (p.empty() || p.size() >= MAX_PATH) return E_INVALIDARG;
  if (!IsDir(p)) {
    if (!(folder & CSIDL_FLAG_CREATE)) {
      std::strcpy(path, p.c_str());
      return S_FALSE;
    }
    if (!CreateFolders(p)) return E_FAIL;
  }
  std::strcpy(path, p.c_str());
  return S_OK;
}

BOOL SHGetSpecialFolderPathA(HWND owner, LPSTR path, int folder, BOOL create) {
  return SHGetFolderPathA(owner, folder | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, path) == S_OK;
}

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* pidl) {
  if (!pidl) return E_INVALIDARG;
  *pidl = nullptr;
  const std::string p = FolderPath(folder);
  if (p.empty()) return E_INVALIDARG;
  *pidl = NewItemIdList(p.c_str());
  return *pidl ? S_OK : E_OUTOFMEMORY;
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST pidl, LPSTR path) {
  if (!pidl || !path) return FALSE;
  USHORT cb;
  std::memcpy(&cb, pidl, sizeof cb);
  const char* text = reinterpret_cast<const char*>(pidl) + 2;
  if (cb <= 2 || strnlen(text, cb - 2) >= size_t(cb - 2) || std::strlen(text) >= MAX_PATH) {
    path[0] = '\0';
    return FALSE;
  }
  std::strcpy(path, text);
  return TRUE;
}

HRESULT SHGetMalloc(LPMALLOC* malloc) {
  static ShellMalloc shared;
  if (!malloc) return E_INVALIDARG;
  *malloc = &shared;
  return S_OK;
}

void ILFree(LPITEMIDLIST pidl) { std::free(pidl); }

namespace {
UINT CopyFolder(int folder, LPSTR buffer, UINT size) {
  const std::string p = FolderPath(folder);
  if (p.size() + 1 > size || !buffer) return UINT(p.size() + 1);
  std::memcpy(buffer, p.c_str(), p.size() + 1);
  return UINT(p.size());
}
}  // namespace

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) { return CopyFolder(CSIDL_WINDOWS, buffer, size); }
UINT GetSystemDirectoryA(LPSTR buffer, UINT size) { return CopyFolder(CSIDL_SYSTEM, buffer, size); }
