// CCabinetBuilder packs files into a set of numbered cabinet files
// ("<prefix><n>.cab"); CCabinetExtractor unpacks such a set. The library's
// callbacks become virtual operations, so a subclass can watch or steer
// packing and unpacking (name the next disk, choose where a file goes,
// skip files).
#pragma once

#include "afx.h"
#include "base/cabinet.h"
#include "core/winutil/Path.h"

class CCabinetBase {
 public:
  virtual ~CCabinetBase() = default;
  CCabinetBase(const CCabinetBase&) = delete;
  CCabinetBase& operator=(const CCabinetBase&) = delete;

  BOOL IsActive() const { return m_bActive; }
  const ERF& GetError() const { return m_erf; }

  // The routines the library is to use.
  virtual PFNFCIALLOC GetAllocator() const { return &Alloc; }
  virtual PFNFCIFREE GetDeallocator() const { return &Free; }
  virtual PFNFCIOPEN GetOpen() const { return &Open; }
  virtual PFNFCIREAD GetRead() const { return &Read; }
  virtual PFNFCIWRITE GetWrite() const { return &Write; }
  virtual PFNFCISEEK GetSeek() const { return &Seek; }
  virtual PFNFCICLOSE GetClose() const { return &Close; }

  // The file routines, in the run-time library's style (error numbers 2,
  // 9, 13, 17, 22, 24, 28).
  static void* Alloc(ULONG cb);
  static void Free(void* memory);
  static INT_PTR Open(LPSTR file, int oflag, int pmode, int* err, void* pv);
  static UINT Read(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
  static UINT Write(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
  static long Seek(INT_PTR hf, long dist, int seektype, int* err, void* pv);
  static int Close(INT_PTR hf, int* err, void* pv);

 protected:
  CCabinetBase() = default;
  ERF m_erf = {};
  BOOL m_bActive = FALSE;
  CPath m_folder;
  CString m_strName;
};

class CCabinetBuilder : public CCabinetBase {
 public:
  CCabinetBuilder(USHORT setId, ULONG firstSize, ULONG followingSize, ULONG folderThreshold);
  ~CCabinetBuilder() override;

  // Starts a set in `folder`: cabinets "<namePrefix><n>.cab" on disks
  // "<diskPrefix> <n>". Fails for a missing folder unless `createFolder`.
  BOOL Create(LPCSTR folder, LPCSTR namePrefix, LPCSTR diskPrefix, BOOL createFolder);
  // Adds a file, stored under its own file name unless `name` is given.
  BOOL AddFile(LPCSTR source, LPCSTR name, BOOL compress, BOOL execute);
  BOOL FlushFolder();
  // Writes the cabinets of everything added.
  BOOL FlushCabinet();

  virtual PFNFCIDELETE GetDeleteRoutine() const { return &Delete; }
  virtual PFNFCIGETTEMPFILE GetTempFileRoutine() const { return &TempFile; }
  virtual PFNFCIGETOPENINFO GetOpenInfoRoutine() const { return &OpenInfo; }
  virtual PFNFCIGETNEXTCABINET GetNextCabinetRoutine() const { return &NextCabinet; }
  virtual PFNFCISTATUS GetStatusRoutine() const { return &Status; }
  virtual PFNFCIFILEPLACED GetFilePlacedRoutine() const { return &FilePlaced; }
  virtual void NameDisk(CCAB& ccab);
  virtual void NameCabinet(CCAB& ccab);
  virtual BOOL OnFilePlaced(LPCSTR file, long size, BOOL continuation, int disk, LPCSTR cabinet) { return TRUE; }
  virtual BOOL OnFileStatus(ULONG blockSize, ULONG storedSize) { return TRUE; }
  virtual BOOL OnFolderStatus(ULONG total, ULONG copied) { return TRUE; }
  virtual long OnCabinetStatus(ULONG estimated, ULONG actual) { return long(actual); }

 private:
  static int Delete(LPSTR file, int* err, void* pv);
  static BOOL TempFile(char* buffer, int length, void* pv);
  static INT_PTR OpenInfo(LPSTR name, USHORT* date, USHORT* time, USHORT* attribs, int* err, void* pv);
  static BOOL NextCabinet(PCCAB ccab, ULONG previousSize, void* pv);
  static long Status(UINT type, ULONG cb1, ULONG cb2, void* pv);
  static int FilePlaced(PCCAB ccab, LPSTR file, long size, BOOL continuation, void* pv);

  HFCI m_hContext = nullptr;
  CCAB m_ccab = {};
  CString m_strDiskPrefix;
  ULONG m_ulFirstSize;
  ULONG m_ulFollowingSize;
  ULONG m_ulFolderThreshold;
  USHORT m_setId;
};

class CCabinetExtractor : public CCabinetBase {
 public:
  CCabinetExtractor();
  ~CCabinetExtractor() override;

  // Where files go (a trailing backslash is added); the temporary folder
  // until set.
  void SetExtractionFolder(LPCSTR folder);
  CPath GetExtractionFolder() const { return m_extractFolder; }
  BOOL IsCabinet(LPCSTR path, FDICABINETINFO* info = nullptr);
  // Extracts the cabinet and, with the flag, the cabinets that follow it.
  BOOL Extract(LPCSTR cabinet, BOOL continueWithFollowing);

  virtual PFNFDINOTIFY GetNotifyRoutine() const { return &Notify; }
  virtual BOOL OnCabinetInfo(USHORT setId, LPCSTR cabinetPath, LPCSTR nextCabinet, LPCSTR nextDisk, USHORT index);
  virtual BOOL OnPartialFile(LPCSTR file, LPCSTR firstCabinet, LPCSTR firstDisk) { return TRUE; }
  // The file's target: the extraction folder and the stored name (which may
  // hold sub-folders; none is made). `skip` set leaves the file out.
  virtual BOOL Destination(LPCSTR nameInCabinet, long size, CString& path, BOOL& skip);
  virtual BOOL OnFileInfo(LPCSTR file, USHORT date, USHORT time, USHORT attribs) { return TRUE; }
  virtual BOOL OnFileDone(LPCSTR file) { return TRUE; }
  virtual BOOL OnEnumerate(USHORT setId, int notification, int folderIndex) { return TRUE; }
  virtual BOOL OnNextCabinet(LPCSTR cabinet, LPCSTR disk, CString& folder, int error) { return TRUE; }

  // Whether a name stored in a cabinet stays inside the folder it is
  // extracted to (no "..", no root, no drive).
  static BOOL IsSafeEntryName(LPCSTR name);

 private:
  static INT_PTR FdiOpen(LPSTR file, int oflag, int pmode);
  static UINT FdiRead(INT_PTR hf, void* memory, UINT cb);
  static UINT FdiWrite(INT_PTR hf, void* memory, UINT cb);
  static long FdiSeek(INT_PTR hf, long dist, int seektype);
  static int FdiClose(INT_PTR hf);
  static INT_PTR Notify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification);
  INT_PTR OnNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION n);

  HFDI m_hContext = nullptr;
  CPath m_nextCabinet;
  CString m_strNextDisk;
  CPath m_currentCabinet;
  CString m_strCurrentDisk;
  int m_nNextIndex = -1;
  int m_nExpectedIndex = -1;
  BOOL m_bLocated = FALSE;
  BOOL m_bSkipped = FALSE;
  BOOL m_bLast = FALSE;
  int m_nBeganIndex = -1;
  int m_nClosedIndex = -1;
  CPath m_extractFolder;
  CPath m_lastOutput;
};
