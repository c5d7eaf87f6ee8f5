// Volume facts: short names, free space and drive kinds.
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/file.h"
#include "base/paths.h"

namespace {

DWORD Capped(unsigned long long n) { return DWORD(std::min<unsigned long long>(n, 0xFFFFFFFFull)); }

}  // namespace

DWORD GetShortPathName(LPCTSTR lpszLongPath, LPTSTR lpszShortPath, DWORD cchBuffer) {
  if (!lpszLongPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (GetFileAttributes(lpszLongPath) == INVALID_FILE_ATTRIBUTES) return 0;  // the error is set
  return GetFullPathName(lpszLongPath, cchBuffer, lpszShortPath, nullptr);
}

BOOL GetDiskFreeSpace(LPCTSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                      LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters) {
  std::string root = lpRootPathName && *lpRootPathName ? ko::HostPath(lpRootPathName) : std::string(".");
  struct statvfs st = {};
  if (statvfs(root.c_str(), &st) != 0) {
    ko::SetLastErrorFromErrno(errno);
    return FALSE;
  }
  unsigned long fragment = st.f_frsize ? st.f_frsize : st.f_bsize;
  if (lpBytesPerSector) *lpBytesPerSector = 512;
  if (lpSectorsPerCluster) *lpSectorsPerCluster = DWORD(std::max(1ul, fragment / 512));
  if (lpNumberOfFreeClusters) *lpNumberOfFreeClusters = Capped(st.f_bavail);
  if (lpTotalNumberOfClusters) *lpTotalNumberOfClusters = Capped(st.f_blocks);
  return TRUE;
}

UINT GetDriveType(LPCTSTR lpRootPathName) {
  std::string root = lpRootPathName && *lpRootPathName ? ko::HostPath(lpRootPathName) : std::string(".");
  struct statfs st = {};
  if (statfs(root.c_str(), &st) != 0) return DRIVE_NO_ROOT_DIR;
  switch (static_cast<unsigned long>(st.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x65735546:  // FUSE (network mounts)
      return DRIVE_REMOTE;
    case ISOFS_SUPER_MAGIC:
    case 0x15013346:  // UDF
      return DRIVE_CDROM;
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
      return DRIVE_RAMDISK;
    default:
      return DRIVE_FIXED;
  }
}
