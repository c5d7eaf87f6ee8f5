#include "core/winutil/Cabinet.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

int ErrorNumber(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return 2;
    case ERROR_INVALID_HANDLE: return 9;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return 13;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return 17;
    case ERROR_INVALID_PARAMETER: return 22;
    case ERROR_TOO_MANY_OPEN_FILES: return 24;
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
      return 28;
    default: return int(error);
  }
}

HANDLE AsHandle(INT_PTR hf) { return reinterpret_cast<HANDLE>(hf); }

}  // namespace

void* CCabinetBase::Alloc(ULONG cb) { return malloc(cb); }
void CCabinetBase::Free(void* memory) { free(memory); }

INT_PTR CCabinetBase::Open(LPSTR file, int oflag, int pmode, int* err, void*) {
  if (oflag & _O_TEXT) {
    if (err) *err = 22;
    return -1;
  }
  DWORD access = (oflag & 3) == _O_WRONLY ? GENERIC_WRITE : (oflag & 3) == _O_RDWR ? GENERIC_READ | GENERIC_WRITE
                                                                                  : GENERIC_READ;
  DWORD share = 0;
  if ((pmode & _S_IREAD) || access == GENERIC_READ) share |= FILE_SHARE_READ;
  if (pmode & _S_IWRITE) share |= FILE_SHARE_WRITE;
  DWORD creation;
  if (oflag & _O_CREAT) {
    creation = (oflag & _O_EXCL) ? CREATE_NEW : (oflag & _O_TRUNC) ? CREATE_ALWAYS : OPEN_ALWAYS;
  } else {
    creation = (oflag & _O_TRUNC) ? TRUNCATE_EXISTING : OPEN_EXISTING;
  }
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (oflag & _O_RANDOM) attributes |= FILE_FLAG_RANDOM_ACCESS;
  if (oflag & _O_SEQUENTIAL) attributes |= FILE_FLAG_SEQUENTIAL_SCAN;
  if (oflag & _O_CREAT) {
    if (oflag & 0x1000) attributes |= FILE_ATTRIBUTE_TEMPORARY;
    if (oflag & _O_TEMPORARY) attributes |= FILE_FLAG_DELETE_ON_CLOSE;
  }
  HANDLE h = CreateFile(file, access, share, nullptr, creation, attributes, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (err) *err = ErrorNumber(::GetLastError());
    return -1;
  }
  if (oflag & _O_APPEND) SetFilePointer(h, 0, nullptr, FILE_END);
  return reinterpret_cast<INT_PTR>(h);
}

UINT CCabinetBase::Read(INT_PTR hf, void* memory, UINT cb, int* err, void*) {
  DWORD got = 0;
  if (!ReadFile(AsHandle(hf), memory, cb, &got, nullptr)) {
    if (err) *err = 9;
    return UINT(-1);
  }
  return got;
}

UINT CCabinetBase::Write(INT_PTR hf, void* memory, UINT cb, int* err, void*) {
  DWORD wrote = 0;
  if (!WriteFile(AsHandle(hf), memory, cb, &wrote, nullptr)) {
    DWORD e = ::GetLastError();
    if (err) *err = (e == 39 || e == 112) ? 28 : 9;
    return UINT(-1);
  }
  return wrote;
}

long CCabinetBase::Seek(INT_PTR hf, long dist, int seektype, int* err, void*) {
  if (seektype < 0 || seektype > 2) {
    if (err) *err = 22;
    return -1;
  }
  DWORD pos = SetFilePointer(AsHandle(hf), dist, nullptr, DWORD(seektype));
  if (pos == INVALID_SET_FILE_POINTER) {
    if (err) *err = ::GetLastError() == ERROR_INVALID_PARAMETER ? 22 : 9;
    return -1;
  }
  return long(pos);
}

int CCabinetBase::Close(INT_PTR hf, int* err, void*) {
  if (!CloseHandle(AsHandle(hf))) {
    if (err) *err = 9;
    return -1;
  }
  return 0;
}

// ---- Builder ----

CCabinetBuilder::CCabinetBuilder(USHORT setId, ULONG firstSize, ULONG followingSize, ULONG folderThreshold)
    : m_ulFirstSize(firstSize),
      m_ulFollowingSize(followingSize),
      m_ulFolderThreshold(folderThreshold),
      m_setId(setId) {}

CCabinetBuilder::~CCabinetBuilder() {
  if (m_bActive && m_hContext) FCIDestroy(m_hContext);
}

void CCabinetBuilder::NameDisk(CCAB& ccab) {
  snprintf(ccab.szDisk, sizeof(ccab.szDisk), "%s%d", m_strDiskPrefix.GetString(), ccab.iDisk);
}

void CCabinetBuilder::NameCabinet(CCAB& ccab) {
  snprintf(ccab.szCab, sizeof(ccab.szCab), "%s%d.cab", m_strName.GetString(), ccab.iCab);
}

BOOL CCabinetBuilder::Create(LPCSTR folder, LPCSTR namePrefix, LPCSTR diskPrefix, BOOL createFolder) {
  if (m_bActive && m_hContext) FCIDestroy(m_hContext);
  m_hContext = nullptr;
  m_bActive = FALSE;
  CString base = folder ? folder : "";
  if (base.IsEmpty() || (base.Right(1) != "\\" && base.Right(1) != "/")) base += "\\";
  m_folder = base;
  if (!m_folder.FolderExists()) {
    if (!createFolder) return FALSE;
    m_folder.CreateDirectory(TRUE);
  }
  m_strName = namePrefix ? namePrefix : "";
  m_strDiskPrefix = CString(diskPrefix ? diskPrefix : "") + " ";
  std::memset(&m_ccab, 0, sizeof(m_ccab));
  m_ccab.cb = m_ulFirstSize;
  m_ccab.cbFolderThresh = m_ulFolderThreshold;
  m_ccab.setID = m_setId;
  m_ccab.iCab = 1;
  m_ccab.iDisk = 1;
  std::strncpy(m_ccab.szCabPath, base, sizeof(m_ccab.szCabPath) - 1);
  NameDisk(m_ccab);
  NameCabinet(m_ccab);
  m_hContext = FCICreate(&m_erf, GetFilePlacedRoutine(), GetAllocator(), GetDeallocator(), GetOpen(), GetRead(),
                         GetWrite(), GetClose(), GetSeek(), GetDeleteRoutine(), GetTempFileRoutine(), &m_ccab, this);
  m_bActive = m_hContext != nullptr;
  return m_bActive;
}

BOOL CCabinetBuilder::AddFile(LPCSTR source, LPCSTR name, BOOL compress, BOOL execute) {
  if (!m_bActive || !source || !CPath(source).Exists()) return FALSE;
  CString stored = name ? CString(name) : CPath(source).GetFileName().Left(MAX_PATH);
  BOOL ok = FCIAddFile(m_hContext, const_cast<char*>(source), const_cast<char*>(stored.GetString()), execute,
                       GetNextCabinetRoutine(), GetStatusRoutine(), GetOpenInfoRoutine(),
                       compress ? tcompTYPE_MSZIP : tcompTYPE_NONE);
  if (!ok) {
    FCIDestroy(m_hContext);
    m_hContext = nullptr;
    m_bActive = FALSE;
  }
  return ok;
}

BOOL CCabinetBuilder::FlushFolder() {
  if (!m_bActive) return FALSE;
  return FCIFlushFolder(m_hContext, GetNextCabinetRoutine(), GetStatusRoutine());
}

BOOL CCabinetBuilder::FlushCabinet() {
  if (!m_bActive) return FALSE;
  return FCIFlushCabinet(m_hContext, FALSE, GetNextCabinetRoutine(), GetStatusRoutine());
}

int CCabinetBuilder::Delete(LPSTR file, int* err, void*) {
  if (DeleteFile(file)) return 1;
  if (err) *err = ErrorNumber(::GetLastError());
  return 0;
}

BOOL CCabinetBuilder::TempFile(char* buffer, int length, void*) {
  CPath temp(CPath::TempDir);
  if (!temp.MakeUniqueTempFile("int")) return FALSE;
  CString name = temp.GetPath();
  if (name.GetLength() + 1 > length) return FALSE;
  std::memcpy(buffer, name.GetString(), size_t(name.GetLength()) + 1);
  return TRUE;
}

INT_PTR CCabinetBuilder::OpenInfo(LPSTR name, USHORT* date, USHORT* time, USHORT* attribs, int* err, void* pv) {
  HANDLE h = CreateFile(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    if (err) *err = ErrorNumber(::GetLastError());
    return -1;
  }
  FILETIME written = {}, local = {};
  GetFileTime(h, nullptr, nullptr, &written);
  FileTimeToLocalFileTime(&written, &local);
  FileTimeToDosDateTime(&local, date, time);
  CloseHandle(h);
  DWORD a = GetFileAttributes(name);
  *attribs = a == INVALID_FILE_ATTRIBUTES ? 0 : USHORT(a & 0x27);
  return static_cast<CCabinetBuilder*>(pv)->GetOpen()(name, _O_RDONLY | _O_BINARY, 0, err, pv);
}

BOOL CCabinetBuilder::NextCabinet(PCCAB ccab, ULONG, void* pv) {
  auto* self = static_cast<CCabinetBuilder*>(pv);
  ++ccab->iDisk;
  self->NameDisk(*ccab);
  self->NameCabinet(*ccab);
  ccab->cb = self->m_ulFollowingSize;
  return TRUE;
}

long CCabinetBuilder::Status(UINT type, ULONG cb1, ULONG cb2, void* pv) {
  auto* self = static_cast<CCabinetBuilder*>(pv);
  switch (type) {
    case statusFile: return self->OnFileStatus(cb2, cb1) ? 0 : -1;
    case statusFolder: return self->OnFolderStatus(cb2, cb1) ? 0 : -1;
    case statusCabinet: return self->OnCabinetStatus(cb1, cb2);
    default: return 0;
  }
}

int CCabinetBuilder::FilePlaced(PCCAB ccab, LPSTR file, long size, BOOL continuation, void* pv) {
  auto* self = static_cast<CCabinetBuilder*>(pv);
  return self->OnFilePlaced(file, size, continuation, ccab->iDisk, ccab->szCab) ? 0 : -1;
}

// ---- Extractor ----

CCabinetExtractor::CCabinetExtractor() : m_extractFolder(CPath::TempDir) {
  m_hContext = FDICreate(reinterpret_cast<PFNALLOC>(&Alloc), reinterpret_cast<PFNFREE>(&Free), &FdiOpen, &FdiRead,
                         &FdiWrite, &FdiClose, &FdiSeek, cpu80386, &m_erf);
  m_bActive = m_hContext != nullptr;
}

CCabinetExtractor::~CCabinetExtractor() {
  if (m_bActive && m_hContext) FDIDestroy(m_hContext);
}

INT_PTR CCabinetExtractor::FdiOpen(LPSTR file, int oflag, int pmode) { return Open(file, oflag, pmode, &errno, nullptr); }
UINT CCabinetExtractor::FdiRead(INT_PTR hf, void* memory, UINT cb) { return Read(hf, memory, cb, &errno, nullptr); }
UINT CCabinetExtractor::FdiWrite(INT_PTR hf, void* memory, UINT cb) { return Write(hf, memory, cb, &errno, nullptr); }
long CCabinetExtractor::FdiSeek(INT_PTR hf, long dist, int seektype) { return Seek(hf, dist, seektype, &errno, nullptr); }
int CCabinetExtractor::FdiClose(INT_PTR hf) { return Close(hf, &errno, nullptr); }

void CCabinetExtractor::SetExtractionFolder(LPCSTR folder) {
  if (!folder) return;
  CString f = folder;
  if (f.IsEmpty() || (f.Right(1) != "\\" && f.Right(1) != "/")) f += "\\";
  m_extractFolder = f;
}

BOOL CCabinetExtractor::IsCabinet(LPCSTR path, FDICABINETINFO* info) {
  if (!m_bActive || !path) return FALSE;
  char name[MAX_PATH] = {};
  std::strncpy(name, path, MAX_PATH - 1);
  INT_PTR hf = FdiOpen(name, _O_SEQUENTIAL, 0);
  if (hf == -1) return FALSE;
  FDICABINETINFO found = {};
  BOOL ok = FDIIsCabinet(m_hContext, hf, &found);
  if (ok && info) *info = found;
  FdiClose(hf);
  return ok;
}

BOOL CCabinetExtractor::IsSafeEntryName(LPCSTR name) {
  if (!name || !*name) return FALSE;
  CString n = name;
  n.Replace('/', '\\');
  if (n[0] == '\\' || n.Find(':') >= 0) return FALSE;
  CStringArray parts;
  int start = 0;
  for (;;) {
    int sep = n.Find('\\', start);
    CString part = sep < 0 ? n.Mid(start) : n.Mid(start, sep - start);
    if (part == "..") return FALSE;
    if (sep < 0) break;
    start = sep + 1;
  }
  return TRUE;
}

BOOL CCabinetExtractor::OnCabinetInfo(USHORT, LPCSTR cabinetPath, LPCSTR nextCabinet, LPCSTR nextDisk,
                                      USHORT index) {
  if (!nextDisk || !*nextDisk) m_bLast = TRUE;
  m_currentCabinet = m_nextCabinet;
  m_strCurrentDisk = m_strNextDisk;
  m_nExpectedIndex = m_nNextIndex;
  // Counted from the cabinet's own index, so the next one is checked
  // against the number it carries.
  m_nNextIndex = index + (m_bLast ? 0 : 1);
  if (!m_bLast) {
    CPath next(CString(cabinetPath) + nextCabinet);
    m_nextCabinet = next;
    m_strNextDisk = nextDisk;
  }
  return TRUE;
}

BOOL CCabinetExtractor::Destination(LPCSTR nameInCabinet, long, CString& path, BOOL& skip) {
  skip = FALSE;
  path = m_extractFolder.GetDriveDirectory() + nameInCabinet;
  return TRUE;
}

INT_PTR CCabinetExtractor::Notify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION n) {
  return static_cast<CCabinetExtractor*>(n->pv)->OnNotify(type, n);
}

INT_PTR CCabinetExtractor::OnNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION n) {
  switch (type) {
    case fdintCABINET_INFO:
      return OnCabinetInfo(n->setID, n->psz3, n->psz1, n->psz2, n->iCabinet) ? 0 : -1;
    case fdintPARTIAL_FILE: return OnPartialFile(n->psz1, n->psz2, n->psz3) ? 0 : -1;
    case fdintCOPY_FILE: {
      m_bSkipped = FALSE;
      // A stored name never leads out of the folder it is written to.
      if (!IsSafeEntryName(n->psz1)) {
        m_bSkipped = TRUE;
        return 0;
      }
      CString path;
      BOOL skip = FALSE;
      if (!Destination(n->psz1, n->cb, path, skip)) return -1;
      if (skip || path.IsEmpty()) {
        m_bSkipped = TRUE;
        return 0;
      }
      SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL);
      INT_PTR hf = FdiOpen(const_cast<char*>(path.GetString()), _O_WRONLY | _O_SEQUENTIAL | _O_BINARY | _O_CREAT | _O_TRUNC,
                           _S_IREAD | _S_IWRITE);
      if (hf == -1) return -1;
      m_lastOutput = path;
      m_nBeganIndex = m_bLast ? m_nNextIndex : m_nNextIndex - 1;
      return hf;
    }
    case fdintCLOSE_FILE_INFO: {
      if (!OnFileInfo(n->psz1, n->date, n->time, n->attribs)) return -1;
      FdiClose(n->hf);
      CString out = m_lastOutput.GetPath();
      HANDLE h = CreateFile(out, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        FILETIME local = {}, utc = {};
        if (DosDateTimeToFileTime(n->date, n->time, &local) && LocalFileTimeToFileTime(&local, &utc))
          SetFileTime(h, &utc, nullptr, &utc);
        CloseHandle(h);
      }
      DWORD attributes = n->attribs & 0x27;
      SetFileAttributes(out, attributes ? attributes : FILE_ATTRIBUTE_NORMAL);
      m_nClosedIndex = m_nBeganIndex;
      return OnFileDone(n->psz1) ? TRUE : -1;
    }
    case fdintNEXT_CABINET: {
      CString folder = n->psz3;
      if (!OnNextCabinet(n->psz1, n->psz2, folder, n->fdie)) return -1;
      std::strncpy(n->psz3, folder.GetString(), CB_MAX_CAB_PATH - 1);
      n->psz3[CB_MAX_CAB_PATH - 1] = 0;
      return 0;
    }
    case fdintENUMERATE: return OnEnumerate(n->setID, 0, n->iFolder) ? 0 : -1;
    default: return 0;
  }
}

BOOL CCabinetExtractor::Extract(LPCSTR cabinet, BOOL continueWithFollowing) {
  if (!m_bActive || !cabinet || !IsCabinet(cabinet)) return FALSE;
  m_bLocated = TRUE;
  CPath current(cabinet);
  m_folder = current.GetDriveDirectory();
  m_strName = current.GetFileName();
  m_nextCabinet = current;
  m_strNextDisk.Empty();
  m_nNextIndex = -1;
  m_nExpectedIndex = -1;
  BOOL result = TRUE;
  while (result) {
    int attempts = 0;
    while (!m_bLocated) {
      CPath candidate(m_folder.GetDriveDirectory() + m_strName);
      FDICABINETINFO info = {};
      int code = 0;
      if (!candidate.Exists()) {
        code = FDIERROR_CABINET_NOT_FOUND;
      } else if (!IsCabinet(candidate.GetPath(), &info)) {
        code = FDIERROR_NOT_A_CABINET;
      } else if (m_nExpectedIndex >= 0 && info.iCabinet != m_nExpectedIndex) {
        code = FDIERROR_WRONG_CABINET;
      } else {
        m_bLocated = TRUE;
        break;
      }
      CString folder = m_folder.GetDriveDirectory();
      // Asked three times at most: a cabinet that does not turn up ends it.
      if (++attempts > 3 || !OnNextCabinet(m_strName, m_strCurrentDisk, folder, code)) {
        m_erf.erfOper = attempts > 3 ? code : FDIERROR_USER_ABORT;
        m_erf.fError = TRUE;
        return FALSE;
      }
      m_folder = CPath(folder.IsEmpty() || folder.Right(1) == "\\" || folder.Right(1) == "/" ? folder : folder + "\\");
    }
    m_erf.erfOper = 0;
    m_strNextDisk.Empty();
    m_nextCabinet = CPath(m_folder.GetDriveDirectory() + m_strName);
    m_nBeganIndex = m_nClosedIndex = -1;
    m_bSkipped = m_bLast = m_bLocated = FALSE;
    CString name = m_strName.Left(MAX_PATH), folder = m_folder.GetDriveDirectory().Left(MAX_PATH);
    CString copied = m_folder.GetDriveDirectory() + m_strName;
    result = FDICopy(m_hContext, const_cast<char*>(name.GetString()), const_cast<char*>(folder.GetString()), 0,
                     GetNotifyRoutine(), nullptr, this);
    if (!continueWithFollowing || !result) return result;
    // A copy that ran on into the next cabinet goes on with that cabinet's
    // other files; otherwise the set goes on with the next cabinet.
    bool stayed = m_currentCabinet.GetPath() == copied;
    if (stayed && m_bLast) return TRUE;
    if (stayed) {
      m_currentCabinet = m_nextCabinet;
      m_strCurrentDisk = m_strNextDisk;
      m_nExpectedIndex = m_nNextIndex;
    }
    m_folder = m_currentCabinet.GetDriveDirectory();
    m_strName = m_currentCabinet.GetFileName();
    m_bLocated = FALSE;
  }
  return result;
}
