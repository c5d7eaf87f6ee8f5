// File helpers. Paths may be written Windows-style; they go through the
// platform's path mapping.
//
// IsValidKOFileName accepts a name for the program's own files: not empty,
// at most 200 bytes in Big5, none of \ / : * ? " < > | and no control
// character, not "." or "..", and not ending in a blank or a point.
#pragma once

#include "base/cstring.h"

class CMemFile;

class CFileUtil {
 public:
  // Gives the owner write permission. TRUE when the file exists afterwards
  // with it.
  static BOOL MakeWritable(const char* path);
  // The folder and the name joined with one separator (native form).
  static CString FilePathAppend(const char* folder, const char* name);
  static BOOL IsValidKOFileName(const char* name);
  // TRUE when `path` is `root` or lies below it (ASCII case ignored).
  static BOOL IsParentFolder(const char* root, const char* path);
  // TRUE when a regular file exists at the path.
  static BOOL IsFileExist(const char* path);
  // The whole content of a memory file as text; its position is left at the end.
  static CString GetMemFileString(CMemFile& file);
  // The shell's file operation `op` (FO_COPY, FO_MOVE, FO_DELETE, FO_RENAME)
  // from `source` to `target`, without any UI. 0 on success, as the shell
  // answers.
  static int FileOperation(const char* source, const char* target, UINT op);
  // Deletes the folder with everything below it. TRUE when it is gone.
  static BOOL DeleteDirectory(const char* path);
};
