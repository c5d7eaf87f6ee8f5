#include "koRcFile/koRcFile.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/module.h"
#include "base/paths.h"
#include "koUtil/XmlDoc.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
  int id;
  CString name;
  bool rw;
};

struct Store {
  std::mutex mutex;
  CString language;
  bool fromResource = false;
  std::string builtinFolder;
  std::string userFolder;
  std::vector<Entry> map;
};

Store& S() {
  static Store* s = new Store;
  return *s;
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  bytes = s.str();
  return true;
}

bool ResourceBytes(const char* name, std::string& bytes) {
  const unsigned char* data = nullptr;
  size_t size = 0;
  if (!ko::FindResourceBytes(name, "RCFILE", &data, &size)) return false;
  bytes.assign(reinterpret_cast<const char*>(data), size);
  return true;
}

// Under the store's mutex.
bool BuiltinBytes(Store& s, const char* name, std::string& bytes) {
  if (s.fromResource) return ResourceBytes(name, bytes);
  std::string path;
  return !s.builtinFolder.empty() && ko::SafeJoin(s.builtinFolder, name, &path) && ReadFile(path, bytes);
}

bool UserPath(Store& s, const char* name, std::string& path) {
  return !s.userFolder.empty() && name && *name && ko::SafeJoin(s.userFolder, name, &path);
}

void Fill(CMemFile& mem, const std::string& bytes) {
  mem.SetLength(0);
  if (!bytes.empty()) mem.Write(bytes.data(), UINT(bytes.size()));
  mem.SeekToBegin();
}

// Under the store's mutex.
bool ReadMap(Store& s) {
  s.map.clear();
  std::string bytes;
  s.fromResource = ResourceBytes("RcFileMap.xml", bytes);
  if (!s.fromResource) {
    std::string base = ko::JoinPath(ko::HomeFolder(), "System/RcFile");
    std::string lang = ko::JoinPath(base, s.language.str());
    s.builtinFolder = !s.language.IsEmpty() && fs::exists(ko::HostPath(ko::JoinPath(lang, "RcFileMap.xml")))
                          ? ko::HostPath(lang)
                          : ko::HostPath(base);
    if (!ReadFile(ko::JoinPath(s.builtinFolder, "RcFileMap.xml"), bytes)) return false;
  }
  CString text;
  CXmlDoc doc;
  if (!KoDecodeXmlBytes(bytes, text) || !doc.LoadStringA(text)) return false;
  MSXML2::IXMLDOMNodeListPtr files = doc.GetRootNode()->selectNodes("File");
  for (long i = 0; i < files->Getlength(); ++i) {
    MSXML2::IXMLDOMNodePtr f = files->Getitem(i);
    int id = 0, rw = 0;
    CString name;
    if (!CXmlUtil::GetAttr(f, "ID", id) || !CXmlUtil::GetAttr(f, "Name", name) || name.IsEmpty()) continue;
    CXmlUtil::GetAttr(f, "RW", rw);
    s.map.push_back({id, name, rw == 1});
  }
  return true;
}

}  // namespace

BOOL koRCFileInit(const char* language) {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.language = language ? language : "";
  return ReadMap(s) ? TRUE : FALSE;
}

BOOL koRcDoInitOtherMap() {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return ReadMap(s) ? TRUE : FALSE;
}

void koRCSetPath(const char* folder) {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.userFolder = folder && *folder ? ko::HostPath(folder) : std::string();
}

BOOL koRcIsLoadFromRC() {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.fromResource ? TRUE : FALSE;
}

BOOL koRcLoadFile(const char* name, CMemFile& mem, BOOL* fromRC) {
  if (!name || !*name) return FALSE;
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string path, bytes;
  if (UserPath(s, name, path) && ReadFile(path, bytes)) {
    Fill(mem, bytes);
    if (fromRC) *fromRC = FALSE;
    return TRUE;
  }
  if (!BuiltinBytes(s, name, bytes)) return FALSE;
  Fill(mem, bytes);
  if (fromRC) *fromRC = TRUE;
  return TRUE;
}

BOOL koRcSaveSysFile(const char* name, CMemFile& mem, CString& error) {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string path;
  if (s.userFolder.empty()) {
    error = "koRcSaveSysFile: no folder for saved system files";
    return FALSE;
  }
  if (!UserPath(s, name, path)) {
    error.Format("koRcSaveSysFile: invalid system file name [%s]", name ? name : "");
    return FALSE;
  }
  ULONGLONG length = mem.GetLength();
  std::string bytes(size_t(length), '\0');
  ULONGLONG pos = mem.GetPosition();
  mem.SeekToBegin();
  UINT got = length ? mem.Read(bytes.data(), UINT(length)) : 0;
  mem.Seek(LONGLONG(pos), CFile::begin);
  bytes.resize(got);
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::string tmp = path + ".saving";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    if (!f.flush()) {
      error.Format("koRcSaveSysFile: cannot write [%s]", path.c_str());
      fs::remove(tmp, ec);
      return FALSE;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    error.Format("koRcSaveSysFile: cannot replace [%s]", path.c_str());
    fs::remove(tmp, ec);
    return FALSE;
  }
  error.Empty();
  return TRUE;
}

void koRcDoResetSysFileByName(const char* name) {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string path;
  std::error_code ec;
  if (UserPath(s, name, path)) fs::remove(path, ec);
}

void koRcDoResetSysFileAll() {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::error_code ec;
  for (const Entry& e : s.map) {
    std::string path;
    if (UserPath(s, e.name, path)) fs::remove(path, ec);
  }
}

BOOL koRcMapIDToFileName(int id, CString& name) {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const Entry& e : s.map) {
    if (e.id == id) {
      name = e.name;
      return TRUE;
    }
  }
  name.Empty();
  return FALSE;
}

BOOL koRcGetRWFileArr(CUIntArray& ids) {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  ids.RemoveAll();
  for (const Entry& e : s.map)
    if (e.rw) ids.Add(UINT(e.id));
  return TRUE;
}

BOOL koRcLoadSysFile(int id, CMemFile& mem) {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const Entry& e : s.map) {
    std::string bytes;
    if (e.id == id && BuiltinBytes(s, e.name, bytes)) {
      Fill(mem, bytes);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL koRcLoadRWFile(const char* name, CMemFile& mem) {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::string path, bytes;
  if (!UserPath(s, name, path) || !ReadFile(path, bytes)) return FALSE;
  Fill(mem, bytes);
  return TRUE;
}
