// KOLog: the program's log files.
//
// A CKOLog object is bound to a log with storage(folder, name, prefix, daily,
// secure) and written with a level: log(64).Write("...") or Write(format,
// args...). Writing never disturbs the caller: a log that cannot be opened,
// written or formatted drops the line silently. Every operation may be
// called from any thread.
//
// Files. One file per channel name and day, in the channel's folder:
//   <name><yyyymmdd>.log     daily switch on (local date of the platform clock)
//   <name>.log               daily switch off
// Channels of the same name and folder share one file. When a file reaches
// the split size it is renamed <base>_1.log, <base>_2.log, ... (1 oldest) and
// a new <base>.log is started; at most the part count given to KOLogInit is
// kept, the oldest parts being dropped first.
//
// Lines. "<prefix> <hh:mm:ss.mmm> <type> <text>", the prefix being the
// channel's prefix (its name when the prefix is empty) and the type word
// the level's: error (levels up to 8), warn (16, 32), info (64), debug (128
// and above). With the thread switch of KOLogInit on, "[<thread id>] " comes
// before the text. Line breaks inside a text are written as blanks, and
// trailing ones are dropped, so that every call is one line.
// Content(content, line) writes the line, then each line of the content as
// its own line with the text "| <content line>".
//
// Enciphering. With the library's encipher flag exactly 1, channels whose
// secure switch is on write every line enciphered: "#" followed by the
// Base64 of a 16-byte random IV and the line under AES-256-CTR, the key
// being the SHA-256 of the log key text. That text is a setting: the value
// "LogEncryptKey" of section [App] in "ko.ini" of the program folder (the
// file of the other log settings), read by KOLogInit and, before it, by
// the first enciphered write or read; KOLogDefaultKey when the value is
// missing or empty. The key never appears in a log.
// KOLogReadLines reads such files back with the key in use. Channels with the switch off (the
// main "KO" log) stay plain so that the log viewer can read them.
//
// Levels pass the level mask when (level & mask) != 0.
//
// Cleaning. With the clean flag on, KOLogInit and the first write of every
// new day delete the log files of the folders in use (names made of
// letters, digits and the day, ".log") whose last change is more than
// `period` days (period x 86400 seconds) before the platform clock's now.
#pragma once

#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/cstring.h"
#include "base/wintypes.h"

// Values the library uses before KOLogInit and for arguments out of range.
constexpr DWORD KOLogDefaultMask = 0xFFFFFFFFu;     // every level
constexpr int KOLogDefaultParts = 15;              // split parts kept per file
constexpr int KOLogDefaultPeriodDays = 7;
constexpr ULONGLONG KOLogSplitUnit = 1024;         // the split size counts KiB
constexpr const char* KOLogDefaultKey = "3E1B7C52-9D4A-4F06-8C2E-71A5D0B94F3C";
constexpr const char* KOLogKeyFile = "ko.ini";
constexpr const char* KOLogKeySection = "App";
constexpr const char* KOLogKeyEntry = "LogEncryptKey";

// Starts the library for the logs under `folder` (also cleaned when `clean`).
//   parts     the number of split parts kept per file and day (1..1000)
//   mask      level mask
//   encrypt   1: secure channels are enciphered
//   threadIds 1: lines carry the writing thread's id
//   period    days a log file is kept by cleaning
//   splitSize KiB at which a file is split; 0: never
//   clean     delete old log files
// Returns TRUE; the caller does not check it.
BOOL KOLogInit(const char* folder, int parts, DWORD mask, int encrypt, int threadIds, int period,
               ULONGLONG splitSize, BOOL clean);
// Flushes and closes every log file. A later write opens its file again.
void KOLogFini();

// Reads a log file, deciphering enciphered lines; false when it cannot be read.
bool KOLogReadLines(const char* path, std::vector<CString>& lines);

class CKOLog {
 public:
  CKOLog() = default;
  ~CKOLog() = default;
  CKOLog(const CKOLog&) = delete;
  CKOLog& operator=(const CKOLog&) = delete;

  // Binds the object to a log. `daily`: one file per day; `secure`: the
  // channel is enciphered when the library's encipher flag is on.
  void storage(const char* folder, const char* name, const char* prefix, BOOL daily, BOOL secure);

  // Selects the level of this thread's next write on this object (64 when
  // nothing was selected).
  CKOLog& operator()(int level);

  void Write(const char* text);
  void Write(const CString& text) { Write(text.GetString()); }
  template <typename... Args>
  void Write(const char* format, Args&&... args) {
    static_assert(sizeof...(Args) > 0);
    WriteFormatted(format, CString::FormatArg(std::forward<Args>(args))...);
  }
  // Writes `line`, then the lines of `content` (a reply text, for instance).
  void Content(const char* content, const char* line);

  // The file this object writes now; empty before storage.
  CString GetFilePath() const;

 private:
  void WriteFormatted(const char* format, ...);
  int TakeLevel();

  mutable std::mutex m_mutex;
  CString m_folder;
  CString m_name;
  CString m_prefix;
  bool m_daily = true;
  bool m_secure = false;
};
