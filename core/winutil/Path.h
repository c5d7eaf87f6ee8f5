// CPath: a file-system path as text, split into drive, directory, title and
// extension and composed again; well-known system and shell folders;
// unique temporary names; folder creation, emptying and removal; file
// copies, moves, deletions, times and searches. CSystemKind tells which
// Windows family the program runs on (the platform reports an NT one).
#pragma once

#include "afx.h"

class CPathException {
 public:
  explicit CPathException(DWORD error) : m_dwError(error) {}
  DWORD GetError() const { return m_dwError; }

 private:
  DWORD m_dwError;
};

class CSystemKind {
 public:
  CSystemKind();
  // 1 Win32s on 3.1, 2 on 3.11, 4 Windows 95, 8 later 9x, 16 NT workstation,
  // 32 NT server, 64 other NT products.
  WORD GetKind() const { return m_wKind; }
  // 512 NT, 1024 Win32s, 2048 Windows 9x.
  WORD GetFamily() const { return m_wFamily; }
  DWORD GetMajor() const { return m_info.dwMajorVersion; }
  DWORD GetMinor() const { return m_info.dwMinorVersion; }
  DWORD GetBuild() const { return m_wFamily == 512 ? m_info.dwBuildNumber : (m_info.dwBuildNumber & 0xFFFF); }
  CString GetServicePack() const { return m_info.szCSDVersion; }
  bool IsNT() const { return (m_wKind & 0x70) != 0; }
  bool Is9x() const { return m_wKind == 4 || m_wKind == 8; }
  bool IsWin32s() const { return m_wFamily == 1024; }

 private:
  WORD m_wKind = 0;
  WORD m_wFamily = 0;
  DWORD m_dwVersion = 0;
  OSVERSIONINFOA m_info = {};
};

class CPath {
 public:
  enum Folder {
    CurrentDir, WindowsDir, SystemDir, SystemDriveRoot, ProgramDir, TempDir, ProgramFilesDir, CommonFilesDir,
    AccessoriesDir, MediaDir, DeviceInfoDir, DesktopDir, FavoritesDir, FontsDir, NetworkDir, PersonalDir,
    RecentDir, SendToDir, TemplatesDir, RecycleBinDir, AppDataDir, StartMenuDir, StartupDir, ProgramsDir,
    CommonDesktopDir, CommonStartMenuDir, CommonStartupDir, CommonProgramsDir,
  };

  CPath() = default;
  CPath(const CPath& other) : m_strPath(other.m_strPath) {}
  CPath(LPCSTR path) : m_strPath(path ? path : "") {}
  CPath(const CString& path) : m_strPath(path) {}
  // The folder of that kind (0 to 27) with a trailing backslash; empty for
  // another number or when the folder cannot be found.
  explicit CPath(int folder);
  virtual ~CPath();
  CPath& operator=(const CPath& other);
  CPath& operator=(LPCSTR path);
  CPath& operator=(const CString& path);

  // Parts.
  CString GetPath() const { return m_strPath; }
  operator CString() const { return m_strPath; }
  CString GetDrive() const;
  CString GetDriveDirectory() const;
  CString GetDirectory() const;
  CString GetTitle() const;
  CString GetFileName() const;
  CString GetExtension() const;
  void SetDrive(char drive);
  void SetFolder(const CString& folder);
  void SetDirectory(const CString& directory, BOOL makeRooted = FALSE);
  void SetTitle(const CString& title);
  void SetFileName(const CString& name);
  void SetExtension(const CString& extension);
  void AppendDirectory(const CString& level);
  void UpOneLevel(CString* removed = nullptr);
  void ToDriveRoot();
  BOOL GetAbsolute(CString& out) const;
  BOOL GetShortAbsolute(CString& out) const;
  bool operator==(const CPath& other) const;
  bool operator!=(const CPath& other) const { return !(*this == other); }
  BOOL IsRelative() const { return m_strPath.Find(':') < 0; }
  BOOL HasWildcards() const { return m_strPath.FindOneOf("?*") >= 0; }
  BOOL IsValid() const;
  BOOL IsFolderName() const { return GetFileName().IsEmpty(); }

  // Named files.
  static CPath WindowsProfile();
  static CPath SystemProfile();
  static CPath ProgramProfileInWindows();
  static CPath BesideProgram(const CString& title, const CString& extension = CString());
  static CPath BesideProgram(UINT titleId, UINT extensionId);

  // Files and folders.
  BOOL Exists() const;
  BOOL FolderExists() const;
  LONG GetSize() const;
  DWORD GetAttributes() const;
  BOOL SetAttributes(DWORD attributes) const;
  BOOL GetTimes(LONGLONG* created, LONGLONG* accessed, LONGLONG* written) const;
  BOOL GetWriteTime(LONGLONG& written) const { return GetTimes(nullptr, nullptr, &written); }
  BOOL SetTimes(const FILETIME* created, const FILETIME* accessed, const FILETIME* written) const;
  BOOL SetWriteTime(const FILETIME& written) const { return SetTimes(nullptr, nullptr, &written); }
  BOOL Delete(BOOL force = FALSE) const;
  BOOL CopyTo(const CString& target, BOOL overwrite = FALSE) const;
  BOOL MoveTo(const CString& target, BOOL overwrite = FALSE) const;
  BOOL MakeCurrentDirectory() const;
  BOOL CreateDirectory(BOOL recursive = TRUE) const;
  void CreateDirectoryOrThrow(BOOL recursive = TRUE) const;
  BOOL RemoveDirectory(BOOL withContents = FALSE);
  BOOL DeleteContents(const CString& pattern = "*.*") const;
  BOOL IsFolderEmpty() const;
  BOOL FindFirst(DWORD filter = 0);
  BOOL FindNext();
  void CloseSearch();

  // Unique names. The temporary file made is kept (the name stays ours);
  // so is the temporary folder.
  BOOL MakeUniqueTempFile(LPCSTR prefix);
  BOOL MakeTempSubfolder(LPCSTR prefix, int tries = 10);
  BOOL MakeRandomTitle(BOOL mustBeNew = TRUE, int tries = 10);
  BOOL MakePaddedTitle(BOOL mustBeNew = TRUE);

  // Disk facts of the path's drive.
  BOOL GetDiskNumbers(DWORD& sectorsPerCluster, DWORD& bytesPerSector, DWORD& freeClusters,
                      DWORD& totalClusters) const;
  DWORD GetTotalBytes() const;
  DWORD GetFreeBytes() const;
  DWORD GetBytesPerCluster() const;
  // 0 unclassified, 1 removable, 2 fixed hard disk, 3 network, 4 CD-ROM,
  // 5 floppy, 6 other fixed (memory).
  int GetDriveClass() const;

  // Shell folders (by CSIDL number), through the shell or the registry.
  static BOOL ShellFolder(int csidl, CString& folder);
  static BOOL RegistryShellFolder(int csidl, CString& folder);
  static BOOL ReadRegistryText(HKEY root, LPCSTR subKey, LPCSTR value, CString& text);
  // `n` characters from the tick count, the last one a random digit.
  static CString RandomText(int n);

 private:
  struct Parts {
    CString drive, dir, title, ext;
  };
  Parts Split() const;
  void Compose(const Parts& parts);

  CString m_strPath;
  DWORD m_dwFilter = 0;
  HANDLE m_hFind = INVALID_HANDLE_VALUE;
};
