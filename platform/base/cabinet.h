// Cabinet files (Microsoft's ".cab" format) in the shape of the FCI (write)
// and FDI (read) interfaces: every byte of a cabinet, of its sources and of
// the extracted files goes through the caller's callbacks.
//
// Writing (FCI). Files are compressed with MSZIP (or stored) into folders
// in blocks of 32 KiB; a folder closes at FCIFlushFolder, when its
// compressed size passes the folder threshold, and at FCIFlushCabinet. The
// data is laid out into cabinets when FCIFlushCabinet runs: a cabinet is
// closed before a data block would make it larger than the CCAB's maximum
// size (a block is never split), the next-cabinet callback then names the
// next one, and a folder and the files in it continue there. Each cabinet
// is written whole through the open, write and close callbacks to
// szCabPath + szCab; the file-placed callback reports every file in every
// cabinet that holds part of it. Blocks carry no checksum (0).
//
// Reading (FDI). FDICopy walks the files of one cabinet: files continued
// from an earlier cabinet are reported (fdintPARTIAL_FILE) and skipped;
// every other file is offered (fdintCOPY_FILE), its data written through
// the write callback to the handle the notification returns, and closed
// (fdintCLOSE_FILE_INFO). A file that runs on into the next cabinet makes
// FDICopy open that cabinet (after fdintNEXT_CABINET, which may change the
// folder to look in) and read on. Stored and MSZIP data are read (with the
// history carried from block to block, and blocks split across cabinets);
// other compression types fail with FDIERROR_BAD_COMPR_TYPE.
#pragma once

#include <cstdint>

#include "base/wintypes.h"

// Run-time style open flags and permission bits of the callbacks.
#ifndef _O_RDONLY
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_RANDOM 0x0010
#define _O_SEQUENTIAL 0x0020
#define _O_TEMPORARY 0x0040
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000
#endif
#ifndef _S_IREAD
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#endif

#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_ARCH 0x20
#define _A_EXEC 0x40
#define _A_NAME_IS_UTF 0x80

#define CB_MAX_CHUNK 32768U
#define CB_MAX_DISK 0x7fffffffL
#define CB_MAX_FILENAME 256
#define CB_MAX_CABINET_NAME 256
#define CB_MAX_CAB_PATH 256
#define CB_MAX_DISK_NAME 256

typedef unsigned short TCOMP;
#define tcompTYPE_NONE 0x0000
#define tcompTYPE_MSZIP 0x0001
#define tcompTYPE_QUANTUM 0x0002
#define tcompTYPE_LZX 0x0003

struct ERF {
  int erfOper;
  int erfType;
  BOOL fError;
};
typedef ERF* PERF;

// FCI errors (erfOper).
enum FCIERROR {
  FCIERR_NONE,
  FCIERR_OPEN_SRC,
  FCIERR_READ_SRC,
  FCIERR_ALLOC_FAIL,
  FCIERR_TEMP_FILE,
  FCIERR_BAD_COMPR_TYPE,
  FCIERR_CAB_FILE,
  FCIERR_USER_ABORT,
  FCIERR_MCI_FAIL,
  FCIERR_CAB_FORMAT_LIMIT,
};

struct CCAB {
  ULONG cb;              // maximum cabinet size
  ULONG cbFolderThresh;  // compressed folder size that closes a folder
  UINT cbReserveCFHeader;
  UINT cbReserveCFFolder;
  UINT cbReserveCFData;
  int iCab;
  int iDisk;
  int fFailOnIncompressible;
  USHORT setID;
  char szDisk[CB_MAX_DISK_NAME];
  char szCab[CB_MAX_CABINET_NAME];
  char szCabPath[CB_MAX_CAB_PATH];
};
typedef CCAB* PCCAB;

typedef void* HFCI;

#define statusFile 0
#define statusFolder 1
#define statusCabinet 2

typedef void* (*PFNFCIALLOC)(ULONG cb);
typedef void (*PFNFCIFREE)(void* memory);
typedef INT_PTR (*PFNFCIOPEN)(LPSTR file, int oflag, int pmode, int* err, void* pv);
typedef UINT (*PFNFCIREAD)(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
typedef UINT (*PFNFCIWRITE)(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
typedef int (*PFNFCICLOSE)(INT_PTR hf, int* err, void* pv);
typedef long (*PFNFCISEEK)(INT_PTR hf, long dist, int seektype, int* err, void* pv);
typedef int (*PFNFCIDELETE)(LPSTR file, int* err, void* pv);
typedef BOOL (*PFNFCIGETTEMPFILE)(char* tempName, int cbTempName, void* pv);
typedef int (*PFNFCIFILEPLACED)(PCCAB pccab, LPSTR file, long cbFile, BOOL fContinuation, void* pv);
typedef BOOL (*PFNFCIGETNEXTCABINET)(PCCAB pccab, ULONG cbPrevCab, void* pv);
typedef long (*PFNFCISTATUS)(UINT typeStatus, ULONG cb1, ULONG cb2, void* pv);
typedef INT_PTR (*PFNFCIGETOPENINFO)(LPSTR name, USHORT* pdate, USHORT* ptime, USHORT* pattribs, int* err, void* pv);

HFCI FCICreate(PERF perf, PFNFCIFILEPLACED fnFilePlaced, PFNFCIALLOC fnAlloc, PFNFCIFREE fnFree,
               PFNFCIOPEN fnOpen, PFNFCIREAD fnRead, PFNFCIWRITE fnWrite, PFNFCICLOSE fnClose, PFNFCISEEK fnSeek,
               PFNFCIDELETE fnDelete, PFNFCIGETTEMPFILE fnTempFile, PCCAB pccab, void* pv);
BOOL FCIAddFile(HFCI hfci, LPSTR sourceFile, LPSTR fileName, BOOL fExecute, PFNFCIGETNEXTCABINET fnGetNextCab,
                PFNFCISTATUS fnStatus, PFNFCIGETOPENINFO fnGetOpenInfo, TCOMP typeCompress);
BOOL FCIFlushFolder(HFCI hfci, PFNFCIGETNEXTCABINET fnGetNextCab, PFNFCISTATUS fnStatus);
BOOL FCIFlushCabinet(HFCI hfci, BOOL fGetNextCab, PFNFCIGETNEXTCABINET fnGetNextCab, PFNFCISTATUS fnStatus);
BOOL FCIDestroy(HFCI hfci);

// FDI errors (erfOper).
enum FDIERROR {
  FDIERROR_NONE,
  FDIERROR_CABINET_NOT_FOUND,
  FDIERROR_NOT_A_CABINET,
  FDIERROR_UNKNOWN_CABINET_VERSION,
  FDIERROR_CORRUPT_CABINET,
  FDIERROR_ALLOC_FAIL,
  FDIERROR_BAD_COMPR_TYPE,
  FDIERROR_MDI_FAIL,
  FDIERROR_TARGET_FILE,
  FDIERROR_RESERVE_MISMATCH,
  FDIERROR_WRONG_CABINET,
  FDIERROR_USER_ABORT,
};

typedef void* HFDI;

struct FDICABINETINFO {
  long cbCabinet;
  USHORT cFolders;
  USHORT cFiles;
  USHORT setID;
  USHORT iCabinet;
  BOOL fReserve;
  BOOL hasprev;
  BOOL hasnext;
};
typedef FDICABINETINFO* PFDICABINETINFO;

enum FDINOTIFICATIONTYPE {
  fdintCABINET_INFO,
  fdintPARTIAL_FILE,
  fdintCOPY_FILE,
  fdintCLOSE_FILE_INFO,
  fdintNEXT_CABINET,
  fdintENUMERATE,
};

struct FDINOTIFICATION {
  long cb;
  char* psz1;
  char* psz2;
  char* psz3;
  void* pv;
  INT_PTR hf;
  USHORT date;
  USHORT time;
  USHORT attribs;
  USHORT setID;
  USHORT iCabinet;
  USHORT iFolder;
  FDIERROR fdie;
};
typedef FDINOTIFICATION* PFDINOTIFICATION;

#define cpuUNKNOWN (-1)
#define cpu80286 0
#define cpu80386 1

typedef void* (*PFNALLOC)(ULONG cb);
typedef void (*PFNFREE)(void* memory);
typedef INT_PTR (*PFNOPEN)(LPSTR file, int oflag, int pmode);
typedef UINT (*PFNREAD)(INT_PTR hf, void* memory, UINT cb);
typedef UINT (*PFNWRITE)(INT_PTR hf, void* memory, UINT cb);
typedef int (*PFNCLOSE)(INT_PTR hf);
typedef long (*PFNSEEK)(INT_PTR hf, long dist, int seektype);
typedef INT_PTR (*PFNFDINOTIFY)(FDINOTIFICATIONTYPE fdint, PFDINOTIFICATION pfdin);
typedef int (*PFNFDIDECRYPT)(void* pfdid);

HFDI FDICreate(PFNALLOC pfnalloc, PFNFREE pfnfree, PFNOPEN pfnopen, PFNREAD pfnread, PFNWRITE pfnwrite,
               PFNCLOSE pfnclose, PFNSEEK pfnseek, int cpuType, PERF perf);
// Reads the header from the open file `hf` (from its current position).
BOOL FDIIsCabinet(HFDI hfdi, INT_PTR hf, PFDICABINETINFO pfdici);
BOOL FDICopy(HFDI hfdi, LPSTR cabinet, LPSTR cabPath, int flags, PFNFDINOTIFY pfnfdin, PFNFDIDECRYPT pfnfdid,
             void* pvUser);
BOOL FDIDestroy(HFDI hfdi);
