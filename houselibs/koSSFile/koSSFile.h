// koSSFile: single-file keyed containers (packages) of integer, text and
// byte-block entries under (section, key), read and written through
// CZRProfileUtil of koUtil.
//
// A package is an SQLite database file that names its storage; a package is
// opened only under the storage name it was created with ("Test",
// "ZRImportExport", ...). Sections and keys compare without regard to ASCII
// case, as in profile files. Entries keep the bytes given, exactly.
//
// ssFileOpen(path, storage, flags, mode, &file):
//   mode 50 (SSF_MODE_CREATE) creates the package for writing, replacing a
//   file already at the path; writes are committed when the file is released.
//   mode 17 (SSF_MODE_READ) opens an existing package for reading.
// It returns S_OK with an open file, or a negative HRESULT and no file:
// E_INVALIDARG (bad arguments, another mode, flags other than 0),
// STG_E_FILENOTFOUND (no package to read), STG_E_INVALIDHEADER (not a
// package, or another storage name), E_FAIL (the file cannot be made).
// The caller releases the file with Release, the third operation.
#pragma once

#include <string>

#include "base/cstring.h"
#include "base/wintypes.h"

#define SSF_MODE_READ 17
#define SSF_MODE_CREATE 50
#ifndef STG_E_FILENOTFOUND
#define STG_E_FILENOTFOUND ((HRESULT)0x80030002)
#endif
#ifndef STG_E_INVALIDHEADER
#define STG_E_INVALIDHEADER ((HRESULT)0x800300FB)
#endif

class ISSFile {
 public:
  virtual HRESULT QueryInterface(const GUID& iid, void** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Stores an entry (replacing one of the same section and key); kind 0
  // integer, 1 text, 2 bytes. S_OK, or E_ACCESSDENIED on a package opened
  // for reading, E_FAIL when it cannot be stored.
  virtual HRESULT PutEntry(const char* section, const char* key, int kind, const void* data, int length) = 0;
  // The entry's bytes; S_FALSE when there is none.
  virtual HRESULT GetEntry(const char* section, const char* key, std::string& data) = 0;
  virtual BOOL IsWritable() const = 0;
  virtual CString GetStorageName() const = 0;

 protected:
  virtual ~ISSFile() = default;
};

HRESULT ssFileOpen(const char* path, const char* storage, DWORD flags, int mode, ISSFile** file);
