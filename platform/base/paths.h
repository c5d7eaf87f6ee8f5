// Paths: Windows-style names ("%s\User\Data") mapped to native ones in one
// place, the program, runtime and temp folders, case-insensitive lookup of
// shipped files, joins that stay inside their folder, and the shlwapi path
// functions.
//
// Every platform function accepts '\' and '/' as separators and hands back
// native '/' paths. Letter case is folded for ASCII letters only. Drive
// letters ("C:\") are not mapped: such paths count as absolute, as on
// Windows, but name nothing on this system.
#pragma once

#include <string>
#include <string_view>

#include "base/wintypes.h"

namespace ko {

// '\' -> '/' and nothing else.
std::string NativeSeparators(std::string_view path);

// Lexical normal form: '\' -> '/', repeated separators collapsed, "." parts
// dropped, "x/.." pairs removed, a trailing separator dropped (the root
// stays "/"). A relative path keeps the ".." parts it cannot resolve; ".."
// at the root stays at the root. "" stays "".
std::string NormalizePath(std::string_view path);

// Joins a folder and a name and normalises; an absolute `name` wins.
std::string JoinPath(std::string_view folder, std::string_view name);

// True for "/x", "\x" and drive forms "C:\x"/"C:/x".
bool IsAbsolutePath(std::string_view path);

// The program folder: $KO_HOME, else $XDG_DATA_HOME/ko, else
// ~/.local/share/ko. Created when missing. No trailing separator.
std::string HomeFolder();

// A folder only this user can enter (0700) for lock files and sockets:
// $XDG_RUNTIME_DIR/ko, else /tmp/ko-<uid>. Created when missing; refused
// (empty result, last error ERROR_ACCESS_DENIED) when it exists but is not
// a real folder owned by this user, and tightened to 0700 when it is ours.
std::string RuntimeFolder();

// $TMPDIR, else /tmp. No trailing separator.
std::string TempFolder();

// Finds an existing file whose path equals `path` but for letter case,
// component by component (an exact match wins at each step). When a
// component has no match, the rest is kept as given, so the result also
// names where a new file would go. Always normalised.
std::string ResolveCaseInsensitive(std::string_view path);

// The path a platform call should use on this system: normalised, then
// resolved without regard to case when the exact path does not exist.
std::string HostPath(std::string_view path);

// Joins outside input `relative` below `base`. Refuses (false, *out left
// empty) absolute names, NULs, names that climb above `base` on the way,
// and results that are `base` itself or lie outside it, lexically or
// through symbolic links of existing parts.
bool SafeJoin(std::string_view base, std::string_view relative, std::string* out);

// Copies every file below `fromFolder` that is missing below `toFolder`
// (letter case ignored), creating folders; existing user files stay as
// they are. Copies are writable by the user. False when `fromFolder` is
// not a folder or a copy failed.
bool CopyMissingDefaults(std::string_view fromFolder, std::string_view toFolder);

// Creates a folder and its missing parents. True when it exists afterwards.
bool CreateFolders(std::string_view path);

// Windows wildcard match of one file name: '*' any run, '?' one character,
// ASCII case ignored; "*.*" and "*" match every name, and a pattern ending
// in '.' ("*.") or ".*" ("a*.*") also matches names without an extension.
bool WildcardMatch(std::string_view name, std::string_view pattern);

// ASCII case-insensitive equality.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace ko

// shlwapi. Functions that write into a buffer expect MAX_PATH characters
// (as Windows does) and write native separators.
BOOL PathFileExists(LPCTSTR path);
// FILE_ATTRIBUTE_DIRECTORY (0x10) for a folder, else FALSE.
BOOL PathIsDirectory(LPCTSTR path);
// Cuts the last component and its separator; "/x" gives "/". TRUE when
// something was removed.
BOOL PathRemoveFileSpec(LPTSTR path);
// Pointer into `path` at the last component.
LPTSTR PathFindFileName(LPCTSTR path);
// Pointer at the last component's '.', or at the terminating NUL.
LPTSTR PathFindExtension(LPCTSTR path);
void PathRemoveExtension(LPTSTR path);
BOOL PathRenameExtension(LPTSTR path, LPCTSTR ext);
// Appends `more` (leading separators of `more` skipped) and canonicalises.
BOOL PathAppend(LPTSTR path, LPCTSTR more);
// dest = dir joined with file (an absolute `file` wins), canonicalised.
// dest may be dir. Returns dest, or NULL when too long.
LPTSTR PathCombine(LPTSTR dest, LPCTSTR dir, LPCTSTR file);
// Adds '/' unless the path ends with a separator. Returns the new end, or
// NULL when the buffer is full.
LPTSTR PathAddBackslash(LPTSTR path);
// Removes one trailing separator (not the root's). Returns the end.
LPTSTR PathRemoveBackslash(LPTSTR path);
BOOL PathIsRelative(LPCTSTR path);
void PathStripPath(LPTSTR path);
BOOL PathCanonicalize(LPTSTR dest, LPCTSTR src);
BOOL PathIsRoot(LPCTSTR path);
// Matches the whole of `file` against one spec or a ';'-separated list.
BOOL PathMatchSpec(LPCTSTR file, LPCTSTR spec);
