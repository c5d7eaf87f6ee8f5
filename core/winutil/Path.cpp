#include "core/winutil/Path.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/winutil/Registry.h"

namespace {

const char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
const char kUserShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kMachineShellFolders[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

bool IsSep(char c) { return c == '\\' || c == '/'; }

CString WithTrailingBackslash(CString s) {
  if (s.IsEmpty() || !IsSep(s[s.GetLength() - 1])) s += '\\';
  return s;
}

CString WithLeadingBackslash(CString s) {
  if (s.IsEmpty() || !IsSep(s[0])) s = "\\" + s;
  return s;
}

CString WithoutTrailingBackslash(CString s) {
  if (s.GetLength() >= 2 && IsSep(s[s.GetLength() - 1])) s.Delete(s.GetLength() - 1);
  return s;
}

CString WithoutLeadingBackslash(CString s) {
  if (s.GetLength() >= 2 && IsSep(s[0])) s.Delete(0);
  return s;
}

// An entry matches filter 0 when it is no folder; another filter when they
// share a bit and agree on the folder bit.
bool Matches(DWORD filter, DWORD attributes) {
  if (filter == 0) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  // A plain file (no other bit) counts as one to archive, as files made
  // on Windows carry that bit.
  if (attributes == FILE_ATTRIBUTE_NORMAL) attributes = FILE_ATTRIBUTE_ARCHIVE;
  return (filter & attributes) && ((filter & FILE_ATTRIBUTE_DIRECTORY) == (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

bool IsDots(const char* name) { return name[0] == '.'; }

struct ShellFolderRow {
  int csidl;
  HKEY root;
  const char* value;
};

const ShellFolderRow kShellFolders[] = {
    {2, HKEY_CURRENT_USER, "Programs"},          {5, HKEY_CURRENT_USER, "Personal"},
    {6, HKEY_CURRENT_USER, "Favorites"},         {7, HKEY_CURRENT_USER, "Startup"},
    {8, HKEY_CURRENT_USER, "Recent"},            {9, HKEY_CURRENT_USER, "SendTo"},
    {11, HKEY_CURRENT_USER, "Start Menu"},       {16, HKEY_CURRENT_USER, "Desktop"},
    {19, HKEY_CURRENT_USER, "NetHood"},          {20, HKEY_CURRENT_USER, "Fonts"},
    {21, HKEY_CURRENT_USER, "Templates"},        {22, HKEY_LOCAL_MACHINE, "Common Start Menu"},
    {23, HKEY_LOCAL_MACHINE, "Common Programs"}, {24, HKEY_LOCAL_MACHINE, "Common Startup"},
    {25, HKEY_LOCAL_MACHINE, "Common Desktop"},  {26, HKEY_CURRENT_USER, "AppData"},
};

// The shell can answer on 9x and on NT from 3.51, never under Win32s.
bool ShellGate() {
  CSystemKind kind;
  if (kind.IsWin32s()) return false;
  return kind.Is9x() || (kind.IsNT() && (kind.GetMajor() > 3 || (kind.GetMajor() == 3 && kind.GetMinor() > 50)));
}

CString FolderText(UINT (*fn)(LPSTR, UINT)) {
  char buf[MAX_PATH] = {};
  UINT n = fn(buf, MAX_PATH);
  return n && n < MAX_PATH ? CString(buf) : CString();
}

}  // namespace

CSystemKind::CSystemKind() {
  m_dwVersion = GetVersion();
  m_info.dwOSVersionInfoSize = sizeof(m_info);
  GetVersionExA(&m_info);
  if (!(m_dwVersion & 0x80000000u)) {
    m_wFamily = 512;
    CString type;
    CPath::ReadRegistryText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions", "ProductType",
                            type);
    type = type.Left(128);
    m_wKind = type.CompareNoCase("WinNT") == 0 ? 16 : type.CompareNoCase("ServerNT") == 0 ? 32 : 64;
  } else if ((m_dwVersion & 0xFF) > 3) {
    m_wFamily = 2048;
    m_wKind = m_info.dwMinorVersion == 0 ? 4 : 8;
  } else {
    m_wFamily = 1024;
    m_wKind = 1;
  }
}

CPath::CPath(int folder) {
  CString text;
  switch (folder) {
    case CurrentDir: {
      char buf[MAX_PATH] = {};
      if (GetCurrentDirectory(MAX_PATH, buf)) text = buf;
      break;
    }
    case WindowsDir: text = FolderText(GetWindowsDirectoryA); break;
    case SystemDir: text = FolderText(GetSystemDirectoryA); break;
    case SystemDriveRoot: {
      CPath system(SystemDir);
      system.SetDirectory("\\");
      system.SetFileName("");
      m_strPath = system.m_strPath;
      return;
    }
    case ProgramDir: {
      char buf[MAX_PATH] = {};
      GetModuleFileName(nullptr, buf, MAX_PATH);
      CPath program(buf);
      text = program.GetDriveDirectory();
      break;
    }
    case TempDir: {
      char buf[MAX_PATH] = {};
      GetTempPath(MAX_PATH, buf);
      text = CPath(buf).GetDriveDirectory();
      break;
    }
    case ProgramFilesDir:
      if (!ReadRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "ProgramFilesDir", text)) text = "C:\\Programs";
      break;
    case CommonFilesDir:
      if (!ReadRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "CommonFilesDir", text))
        text = "C:\\Programs\\Common";
      break;
    case AccessoriesDir: {
      CPath programs(ProgramFilesDir);
      CSystemKind kind;
      if (kind.Is9x()) {
        programs.AppendDirectory("Accessories");
      } else if (kind.IsNT() && (kind.GetMajor() > 3 || (kind.GetMajor() == 3 && kind.GetMinor() >= 51))) {
        programs.AppendDirectory("Windows NT\\Accessories");
      } else {
        programs.AppendDirectory("Accessry");
      }
      m_strPath = programs.m_strPath;
      return;
    }
    case MediaDir:
    case DeviceInfoDir:
      if (!ReadRegistryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, folder == MediaDir ? "MediaPath" : "DevicePath",
                            text)) {
        CPath windows(WindowsDir);
        windows.AppendDirectory(folder == MediaDir ? "Media" : "Inf");
        m_strPath = windows.m_strPath;
        return;
      }
      break;
    case DesktopDir: ShellFolder(0x10, text); break;
    case FavoritesDir: ShellFolder(6, text); break;
    case FontsDir: ShellFolder(0x14, text); break;
    case NetworkDir: ShellFolder(0x13, text); break;
    case PersonalDir: ShellFolder(5, text); break;
    case RecentDir: ShellFolder(8, text); break;
    case SendToDir: ShellFolder(9, text); break;
    case TemplatesDir: ShellFolder(0x15, text); break;
    case RecycleBinDir: ShellFolder(0xa, text); break;
    case AppDataDir: ShellFolder(0x1a, text); break;
    case StartMenuDir: ShellFolder(0xb, text); break;
    case StartupDir: ShellFolder(7, text); break;
    case ProgramsDir: ShellFolder(2, text); break;
    case CommonDesktopDir:
    case CommonStartMenuDir:
    case CommonStartupDir:
    case CommonProgramsDir: {
      static const int csidl[] = {25, 22, 24, 23};
      static const char* const fallback[] = {"Desktop", "Start Menu", "Start Menu\\Programs\\StartUp",
                                             "Start Menu\\Programs"};
      int i = folder - CommonDesktopDir;
      if (!RegistryShellFolder(csidl[i], text) && CSystemKind().Is9x()) {
        CPath windows(WindowsDir);
        windows.AppendDirectory(fallback[i]);
        m_strPath = windows.m_strPath;
        return;
      }
      break;
    }
    default: return;
  }
  if (!text.IsEmpty()) m_strPath = WithTrailingBackslash(text);
}

CPath::~CPath() { CloseSearch(); }

CPath& CPath::operator=(const CPath& other) {
  if (this != &other) m_strPath = other.m_strPath;
  return *this;
}

CPath& CPath::operator=(LPCSTR path) {
  m_strPath = path ? path : "";
  return *this;
}

CPath& CPath::operator=(const CString& path) {
  m_strPath = path;
  return *this;
}

CPath::Parts CPath::Split() const {
  Parts p;
  CString rest = m_strPath;
  if (rest.GetLength() >= 2 && rest[1] == ':') {
    p.drive = rest.Left(1);
    rest = rest.Mid(2);
  }
  int sep = std::max(rest.ReverseFind('\\'), rest.ReverseFind('/'));
  p.dir = rest.Left(sep + 1);
  CString name = rest.Mid(sep + 1);
  int dot = name.ReverseFind('.');
  if (dot >= 0) {
    p.title = name.Left(dot);
    p.ext = name.Mid(dot + 1);
  } else {
    p.title = name;
  }
  p.dir = WithoutTrailingBackslash(p.dir);
  p.drive = p.drive.Left(256);
  p.dir = p.dir.Left(256);
  p.title = p.title.Left(256);
  p.ext = p.ext.Left(256);
  return p;
}

void CPath::Compose(const Parts& p) {
  CString out;
  if (!p.drive.IsEmpty()) out = p.drive.Left(1) + ":";
  if (!p.dir.IsEmpty()) out += WithTrailingBackslash(p.dir);
  out += p.title;
  if (!p.ext.IsEmpty()) out += (p.ext[0] == '.' ? "" : ".") + p.ext;
  m_strPath = out.Left(MAX_PATH);
}

CString CPath::GetDrive() const { return Split().drive; }

CString CPath::GetDriveDirectory() const {
  Parts p = Split();
  p.title.Empty();
  p.ext.Empty();
  CPath copy;
  copy.Compose(p);
  return copy.m_strPath;
}

CString CPath::GetDirectory() const { return WithoutTrailingBackslash(Split().dir); }
CString CPath::GetTitle() const { return Split().title; }

CString CPath::GetFileName() const {
  Parts p = Split();
  return p.ext.IsEmpty() ? p.title : p.title + "." + p.ext;
}

CString CPath::GetExtension() const { return Split().ext; }

void CPath::SetDrive(char drive) {
  Parts p = Split();
  p.drive = CString(drive);
  Compose(p);
}

void CPath::SetFolder(const CString& folder) {
  Parts p = Split();
  Parts f = CPath(WithTrailingBackslash(folder)).Split();
  p.drive = f.drive;
  p.dir = f.dir;
  Compose(p);
}

void CPath::SetDirectory(const CString& directory, BOOL makeRooted) {
  Parts p = Split();
  CString dir = WithTrailingBackslash(directory);
  if (makeRooted) dir = WithLeadingBackslash(dir);
  p.dir = dir;
  Compose(p);
}

void CPath::SetTitle(const CString& title) {
  Parts p = Split();
  p.title = title;
  Compose(p);
}

void CPath::SetFileName(const CString& name) {
  Parts p = Split();
  p.title = name;
  p.ext.Empty();
  Compose(p);
}

void CPath::SetExtension(const CString& extension) {
  Parts p = Split();
  p.ext = extension;
  Compose(p);
}

void CPath::AppendDirectory(const CString& level) {
  if (level.IsEmpty()) return;
  Parts p = Split();
  CString add = WithTrailingBackslash(WithoutLeadingBackslash(level));
  p.dir = (p.dir.IsEmpty() ? CString() : WithTrailingBackslash(p.dir)) + add;
  Compose(p);
}

void CPath::UpOneLevel(CString* removed) {
  CString dir = WithoutTrailingBackslash(Split().dir);
  int sep = std::max(dir.ReverseFind('\\'), dir.ReverseFind('/'));
  if (removed) *removed = dir.Mid(sep + 1);
  if (sep >= 0) dir = dir.Left(sep);
  SetDirectory(dir);
}

void CPath::ToDriveRoot() {
  SetDirectory("\\");
  SetFileName("");
}

BOOL CPath::GetAbsolute(CString& out) const {
  char buf[MAX_PATH] = {};
  DWORD n = GetFullPathName(m_strPath, MAX_PATH - 1, buf, nullptr);
  if (!n || n >= MAX_PATH - 1) return FALSE;
  out = buf;
  return TRUE;
}

BOOL CPath::GetShortAbsolute(CString& out) const {
  CString absolute;
  if (!GetAbsolute(absolute)) return FALSE;
  char buf[MAX_PATH] = {};
  DWORD n = GetShortPathName(absolute, buf, MAX_PATH);
  if (!n || n >= MAX_PATH) return FALSE;
  out = buf;
  return TRUE;
}

bool CPath::operator==(const CPath& other) const {
  CString a, b;
  GetAbsolute(a);
  other.GetAbsolute(b);
  return a.CompareNoCase(b) == 0;
}

BOOL CPath::IsValid() const {
  const CString& p = m_strPath;
  if (p.GetLength() > MAX_PATH) return FALSE;
  if (p.FindOneOf("?*|\"<>") >= 0) return FALSE;
  if (p.Find("//") >= 0) return FALSE;
  int pair = p.Find("\\\\", 1);
  if (pair > 0) return FALSE;
  int colon = p.Find(':');
  if (colon >= 0 && colon != 1) return FALSE;
  return TRUE;
}

CPath CPath::WindowsProfile() {
  CPath p(WindowsDir);
  p.SetFileName("Win.INI");
  return p;
}

CPath CPath::SystemProfile() {
  CPath p(WindowsDir);
  p.SetFileName("System.INI");
  return p;
}

CPath CPath::ProgramProfileInWindows() {
  char buf[MAX_PATH] = {};
  GetModuleFileName(nullptr, buf, MAX_PATH);
  CPath p(buf);
  p.SetFolder(CPath(WindowsDir).GetDriveDirectory());
  p.SetExtension("ini");
  return p;
}

CPath CPath::BesideProgram(const CString& title, const CString& extension) {
  CPath p(ProgramDir);
  p.SetTitle(title);
  p.SetExtension(extension.IsEmpty() ? CString("ini") : extension);
  return p;
}

CPath CPath::BesideProgram(UINT titleId, UINT extensionId) {
  CString title, extension;
  if (!title.LoadString(titleId)) return CPath();
  if (extensionId == 0 || !extension.LoadString(extensionId)) extension = "ini";
  return BesideProgram(title, extension);
}

BOOL CPath::Exists() const {
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(m_strPath, &data);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(h);
  return TRUE;
}

BOOL CPath::FolderExists() const {
  CPath probe(*this);
  probe.SetFileName("*.*");
  return probe.Exists();
}

LONG CPath::GetSize() const {
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(m_strPath, &data);
  if (h == INVALID_HANDLE_VALUE) return -1;
  FindClose(h);
  return LONG(data.nFileSizeLow);
}

DWORD CPath::GetAttributes() const { return GetFileAttributes(m_strPath); }
BOOL CPath::SetAttributes(DWORD attributes) const { return SetFileAttributes(m_strPath, attributes); }

BOOL CPath::GetTimes(LONGLONG* created, LONGLONG* accessed, LONGLONG* written) const {
  WIN32_FIND_DATA data;
  HANDLE h = FindFirstFile(m_strPath, &data);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  FindClose(h);
  if (created) *created = ko::FileTimeToUnix(data.ftCreationTime);
  if (accessed) *accessed = ko::FileTimeToUnix(data.ftLastAccessTime);
  if (written) *written = ko::FileTimeToUnix(data.ftLastWriteTime);
  return TRUE;
}

BOOL CPath::SetTimes(const FILETIME* created, const FILETIME* accessed, const FILETIME* written) const {
  if (!created && !accessed && !written) return FALSE;
  if (!Exists()) return FALSE;
  FILETIME c = {}, a = {}, w = {};
  if (created) LocalFileTimeToFileTime(created, &c);
  if (accessed) LocalFileTimeToFileTime(accessed, &a);
  if (written) LocalFileTimeToFileTime(written, &w);
  HANDLE h = CreateFile(m_strPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return FALSE;
  BOOL ok = SetFileTime(h, created ? &c : nullptr, accessed ? &a : nullptr, written ? &w : nullptr);
  CloseHandle(h);
  return ok;
}

BOOL CPath::Delete(BOOL force) const {
  DWORD attributes = GetFileAttributes(m_strPath);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  if ((attributes & FILE_ATTRIBUTE_READONLY) && !force) return FALSE;
  SetFileAttributes(m_strPath, FILE_ATTRIBUTE_NORMAL);
  return DeleteFile(m_strPath);
}

BOOL CPath::CopyTo(const CString& target, BOOL overwrite) const {
  CPath to(target);
  if (to.Exists()) {
    if (!overwrite) return FALSE;
    to.Delete(TRUE);
  }
  return CopyFile(m_strPath, target, !overwrite);
}

BOOL CPath::MoveTo(const CString& target, BOOL overwrite) const {
  CPath to(target);
  if (to.Exists()) {
    if (!overwrite) return FALSE;
    to.Delete(TRUE);
  }
  return MoveFile(m_strPath, target);
}

BOOL CPath::MakeCurrentDirectory() const { return SetCurrentDirectory(GetDriveDirectory()); }

BOOL CPath::CreateDirectory(BOOL recursive) const {
  CString folder = WithoutTrailingBackslash(GetDriveDirectory());
  if (folder.IsEmpty()) return FALSE;
  if (::CreateDirectory(folder, nullptr)) return TRUE;
  // An existing folder is success; the current directory is left alone.
  DWORD attributes = GetFileAttributes(folder);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return TRUE;
  if (!recursive) return FALSE;
  int sep = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
  if (sep <= 0) return FALSE;
  CPath parent(WithTrailingBackslash(folder.Left(sep)));
  if (!parent.CreateDirectory(TRUE)) return FALSE;
  return ::CreateDirectory(folder, nullptr);
}

void CPath::CreateDirectoryOrThrow(BOOL recursive) const {
  if (!CreateDirectory(recursive)) throw new CPathException(::GetLastError());
}

BOOL CPath::RemoveDirectory(BOOL withContents) {
  if (withContents && !DeleteContents("*.*")) return FALSE;
  CloseSearch();
  return ::RemoveDirectory(WithoutTrailingBackslash(GetDriveDirectory()));
}

BOOL CPath::DeleteContents(const CString& pattern) const {
  CPath work(*this);
  work.SetFileName(pattern);
  while (work.FindFirst(0x27)) {
    if (!work.Delete(TRUE)) return FALSE;
    work.CloseSearch();
    work.SetFileName(pattern);
  }
  work.CloseSearch();
  work.m_strPath = m_strPath;
  work.SetFileName("*.*");
  while (work.FindFirst(0x12)) {
    work.CloseSearch();
    if (!work.RemoveDirectory(TRUE)) return FALSE;
    work.UpOneLevel();
    work.SetFileName("*.*");
  }
  return TRUE;
}

BOOL CPath::IsFolderEmpty() const {
  CPath probe(*this);
  probe.SetFileName("*.*");
  if (probe.FindFirst(0x27)) return FALSE;
  probe.SetFileName("*.*");
  return !probe.FindFirst(0x12);
}

void CPath::CloseSearch() {
  if (m_hFind != INVALID_HANDLE_VALUE) FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
}

BOOL CPath::FindFirst(DWORD filter) {
  m_dwFilter = filter;
  CloseSearch();
  WIN32_FIND_DATA data;
  m_hFind = FindFirstFile(m_strPath, &data);
  if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  const bool folders = filter & FILE_ATTRIBUTE_DIRECTORY;
  for (;;) {
    if (Matches(filter, data.dwFileAttributes) && !(folders && IsDots(data.cFileName))) {
      SetFileName(data.cFileName);
      if (folders) m_strPath = WithTrailingBackslash(m_strPath);
      return TRUE;
    }
    if (!FindNextFile(m_hFind, &data)) {
      CloseSearch();
      return FALSE;
    }
  }
}

BOOL CPath::FindNext() {
  if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  WIN32_FIND_DATA data;
  const bool folders = m_dwFilter & FILE_ATTRIBUTE_DIRECTORY;
  while (FindNextFile(m_hFind, &data)) {
    if (!Matches(m_dwFilter, data.dwFileAttributes)) continue;
    if (folders) {
      if (IsDots(data.cFileName)) continue;
      UpOneLevel();
      AppendDirectory(data.cFileName);
    } else {
      SetFileName(data.cFileName);
    }
    return TRUE;
  }
  return FALSE;
}

CString CPath::RandomText(int n) {
  CString out;
  while (out.GetLength() < n) {
    CString block;
    block.Format("%08lx", static_cast<unsigned long>(GetTickCount()));
    out += block.Left(n - out.GetLength());
  }
  if (n > 0) {
    char digit = char('0' + std::abs(rand()) % 10);
    out.SetAt(n - 1, digit);
  }
  return out;
}

BOOL CPath::MakeUniqueTempFile(LPCSTR prefix) {
  if (!prefix) return FALSE;
  char buf[MAX_PATH] = {};
  if (!GetTempFileName(WithoutTrailingBackslash(GetDriveDirectory()), prefix, 0, buf)) return FALSE;
  // The file the system made stays: the name is ours until the caller is done.
  m_strPath = buf;
  SetExtension("tmp");
  if (m_strPath != buf) MoveFile(buf, m_strPath);
  return TRUE;
}

BOOL CPath::MakeTempSubfolder(LPCSTR prefix, int tries) {
  if (!prefix) return FALSE;
  for (int i = 0; i < tries; ++i) {
    CString name = CString(prefix).Left(4) + RandomText(5) + ".tmp";
    CPath candidate(*this);
    candidate.AppendDirectory(name);
    DWORD attributes = GetFileAttributes(WithoutTrailingBackslash(candidate.GetDriveDirectory()));
    if (attributes != INVALID_FILE_ATTRIBUTES) continue;
    if (!candidate.CreateDirectory(TRUE)) continue;
    AppendDirectory(name);  // the folder made is kept for the caller
    return TRUE;
  }
  return FALSE;
}

BOOL CPath::MakeRandomTitle(BOOL mustBeNew, int tries) {
  for (int i = 0; i < tries; ++i) {
    SetTitle(RandomText(8));
    if (!mustBeNew || !Exists()) return TRUE;
  }
  return FALSE;
}

BOOL CPath::MakePaddedTitle(BOOL mustBeNew) {
  CString title = GetTitle();
  if (title.GetLength() < 256) title += RandomText(256 - title.GetLength());
  SetTitle(title);
  return !mustBeNew || !Exists();
}

BOOL CPath::GetDiskNumbers(DWORD& sectorsPerCluster, DWORD& bytesPerSector, DWORD& freeClusters,
                           DWORD& totalClusters) const {
  CString root = GetDriveDirectory();
  if (root.IsEmpty()) root = "\\";
  return GetDiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters);
}

DWORD CPath::GetTotalBytes() const {
  DWORD s = 0, b = 0, f = 0, t = 0;
  return GetDiskNumbers(s, b, f, t) ? s * b * t : 0;
}

DWORD CPath::GetFreeBytes() const {
  DWORD s = 0, b = 0, f = 0, t = 0;
  return GetDiskNumbers(s, b, f, t) ? s * b * f : 0;
}

DWORD CPath::GetBytesPerCluster() const {
  DWORD s = 0, b = 0, f = 0, t = 0;
  return GetDiskNumbers(s, b, f, t) ? s * b : 0;
}

int CPath::GetDriveClass() const {
  CString root = GetDriveDirectory();
  switch (GetDriveType(root.IsEmpty() ? CString("\\") : root)) {
    case DRIVE_REMOVABLE: {
      CString drive = GetDrive();
      drive.MakeUpper();
      return drive == "A" || drive == "B" ? 5 : 1;
    }
    case DRIVE_FIXED: return 2;
    case DRIVE_REMOTE: return 3;
    case DRIVE_CDROM: return 4;
    case DRIVE_RAMDISK: return 6;
    default: return 0;
  }
}

BOOL CPath::ShellFolder(int csidl, CString& folder) {
  if (!ShellGate()) return FALSE;
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || !list) return FALSE;
  char buf[MAX_PATH] = {};
  BOOL ok = SHGetPathFromIDListA(list, buf);
  LPMALLOC allocator = nullptr;
  if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
    allocator->Free(list);
    allocator->Release();
  }
  if (ok) folder = buf;
  return ok;
}

BOOL CPath::RegistryShellFolder(int csidl, CString& folder) {
  if (!ShellGate()) return FALSE;
  for (const auto& row : kShellFolders) {
    if (row.csidl != csidl) continue;
    return ReadRegistryText(row.root, row.root == HKEY_CURRENT_USER ? kUserShellFolders : kMachineShellFolders,
                            row.value, folder);
  }
  return FALSE;
}

BOOL CPath::ReadRegistryText(HKEY root, LPCSTR subKey, LPCSTR value, CString& text) {
  CRegistry key;
  if (!key.Open(root, subKey, KEY_READ, FALSE)) return FALSE;
  char buf[MAX_PATH] = {};
  DWORD size = sizeof(buf) - 1;
  if (!key.QueryValue(value, reinterpret_cast<BYTE*>(buf), &size)) return FALSE;
  char expanded[MAX_PATH] = {};
  DWORD n = ExpandEnvironmentStrings(buf, expanded, MAX_PATH);
  text = n && n <= MAX_PATH ? expanded : buf;
  return TRUE;
}
