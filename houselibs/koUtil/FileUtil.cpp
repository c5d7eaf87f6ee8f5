#include "koUtil/FileUtil.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/cp950.h"
#include "base/file.h"
#include "base/paths.h"

namespace fs = std::filesystem;

BOOL CFileUtil::MakeWritable(const char* path) {
  if (!path || !*path) return FALSE;
  std::string p = ko::HostPath(path);
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return FALSE;
  if (st.st_mode & S_IWUSR) return TRUE;
  return chmod(p.c_str(), st.st_mode | S_IWUSR) == 0 ? TRUE : FALSE;
}

CString CFileUtil::FilePathAppend(const char* folder, const char* name) {
  return CString(ko::JoinPath(folder ? folder : "", name ? name : ""));
}

BOOL CFileUtil::IsValidKOFileName(const char* name) {
  if (!name || !*name) return FALSE;
  std::string n(name);
  if (n == "." || n == "..") return FALSE;
  if (cp950_len(name) > 200) return FALSE;
  for (unsigned char c : n) {
    if (c < 0x20 || c == 0x7f || strchr("\\/:*?\"<>|", c)) return FALSE;
  }
  if (n.back() == ' ' || n.back() == '.') return FALSE;
  return TRUE;
}

BOOL CFileUtil::IsParentFolder(const char* root, const char* path) {
  if (!root || !*root || !path || !*path) return FALSE;
  std::string r = ko::NormalizePath(root), p = ko::NormalizePath(path);
  if (ko::EqualsNoCase(r, p)) return TRUE;
  std::string prefix = r == "/" ? r : r + "/";
  return p.size() > prefix.size() && ko::EqualsNoCase(p.substr(0, prefix.size()), prefix) ? TRUE : FALSE;
}

BOOL CFileUtil::IsFileExist(const char* path) {
  if (!path || !*path) return FALSE;
  std::error_code ec;
  return fs::is_regular_file(ko::HostPath(path), ec) ? TRUE : FALSE;
}

CString CFileUtil::GetMemFileString(CMemFile& file) {
  ULONGLONG length = file.GetLength();
  std::string bytes(size_t(length), '\0');
  file.SeekToBegin();
  UINT got = length ? file.Read(bytes.data(), UINT(length)) : 0;
  bytes.resize(got);
  return CString(std::move(bytes));
}

int CFileUtil::FileOperation(const char* source, const char* target, UINT op) {
  if (!source || !*source) return ERROR_INVALID_PARAMETER;
  // The shell's lists end with an empty name.
  std::string from = std::string(source) + '\0';
  std::string to = std::string(target ? target : "") + '\0';
  SHFILEOPSTRUCT fo{};
  fo.wFunc = op;
  fo.pFrom = from.c_str();
  fo.pTo = target ? to.c_str() : nullptr;
  fo.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_NOCONFIRMMKDIR;
  return SHFileOperation(&fo);
}

BOOL CFileUtil::DeleteDirectory(const char* path) {
  if (!path || !*path) return FALSE;
  std::error_code ec;
  std::string p = ko::HostPath(path);
  fs::remove_all(p, ec);
  return !fs::exists(p, ec) ? TRUE : FALSE;
}
