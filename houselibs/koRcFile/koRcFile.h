// koRcFile: the system-file store: built-in system pages and layouts, known
// by id and by file name, and the user's saved versions of them.
//
// Built-in set. After koRCFileInit(language) the built-in files come from
//   - the resource chain (the resource library first) when it holds an
//     "RCFILE" resource named "RcFileMap.xml": every file is an RCFILE
//     resource named by its file name; koRcIsLoadFromRC is then non-zero;
//   - otherwise the program folder's "System\RcFile\<language>" folder (or
//     "System\RcFile" when that has no map), which holds "RcFileMap.xml"
//     and the files; koRcIsLoadFromRC is zero.
// The map lists the files: <RcFileMap><File ID="2151" Name="PageA.kpg"
// RW="1"/>...</RcFileMap>; RW="1" marks a file the user may keep a saved
// version of. koRcDoInitOtherMap reads the map again.
//
// User versions live in the folder given to koRCSetPath, under their names.
// koRcLoadFile serves the user version when there is one, else the built-in
// file. Names are file names below those folders: a name that would leave
// its folder is refused.
#pragma once

#include "base/collections.h"
#include "base/cstring.h"
#include "base/file.h"

BOOL koRCFileInit(const char* language);
BOOL koRcDoInitOtherMap();
void koRCSetPath(const char* folder);
BOOL koRcIsLoadFromRC();

// Non-zero when found; `mem` then holds the bytes from its start and
// *fromRC (when given) is TRUE for the built-in file, FALSE for the user's.
BOOL koRcLoadFile(const char* name, CMemFile& mem, BOOL* fromRC);
// Stores the bytes of `mem` (all of them, whatever its position) as the
// user's version. Zero on failure, with `error` saying why.
BOOL koRcSaveSysFile(const char* name, CMemFile& mem, CString& error);
// Drops the user's version, so the next load gives the built-in file.
void koRcDoResetSysFileByName(const char* name);
// Drops the user's versions of every file of the map.
void koRcDoResetSysFileAll();

// The file name of an id (empty and FALSE for an unknown id).
BOOL koRcMapIDToFileName(int id, CString& name);
// The ids whose files may have a user version, in map order.
BOOL koRcGetRWFileArr(CUIntArray& ids);
// The built-in bytes of an id.
BOOL koRcLoadSysFile(int id, CMemFile& mem);
// The user's version of a name.
BOOL koRcLoadRWFile(const char* name, CMemFile& mem);
