// koSaveFile: data files that web pages ask the program to save.
//
// CDBHelper::SaveFile writes `content` into an SQLite database file at
// `path` (Windows-style paths are mapped), table
//   SaveData (Name TEXT PRIMARY KEY, Content BLOB, SaveTime INTEGER)
// with one row: Name the file name without folders, Content the bytes of the
// text, SaveTime the platform clock's seconds since 1970. A file already
// there is replaced. The folder must exist. Values go in as bound
// parameters only. LoadFile reads the content back.
// (The save dialog of the original library is a window and is not part of
// this library.)
#pragma once

#include "base/cstring.h"

class CDBHelper {
 public:
  static bool SaveFile(const char* path, const char* content);
  static bool LoadFile(const char* path, CString& content);
};
