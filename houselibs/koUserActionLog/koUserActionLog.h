// koUserActionLog: the user-action log service.
//
// The program implements the two services the log needs and hands them to
// InitAPIUserActionLogSvc after each login: the local store
// (IUserActionLogSQLiteSvc) and the poster (IUserActionLogPostDataSvc).
// The library holds them and the one service object (GetAPIUserActionLogSvc).
//
// Service behaviour:
// - IsEnabled is true between InitAPIUserActionLogSvc with the main-edition
//   flag set and FiniAPIUserActionLogSvc; while it is false AddLog and
//   AddSavedLog keep nothing.
// - AddLog queues one entry, a line "<time stamp>\t<path>\t<name>=<value>&..."
//   (names and values as given; a tab or line break inside them becomes a
//   blank), and writes the whole pending text to the store under the id
//   "UserLog" and the user information under "UserInfo", so that entries
//   not yet sent survive the end of the program (the program hands them
//   back with AddSavedLog at the next login). Each id goes into the store's
//   file by one insert and is updated after that: the store's update
//   changes only rows already there.
// - AddSavedLog puts the saved log text in front of the pending entries.
// - The pending text is posted with the poster: when it reaches the
//   poster's size limit (GetMaxSizeKB, when that is above 0) and at
//   FiniAPIUserActionLogSvc. The post passes the log as body mode 1
//   (Base64), the user information as info mode 0 (Base64), compression on
//   and an empty enc text. After a post that the poster reports as sent the
//   pending text is emptied and the store's "UserLog" entry cleared.
// - The user information text is "uid=<UserID>;app=<AppID>;ver=<Version>;lang=<Lang>".
// The service may be called from any thread; a post runs on the calling
// thread and takes as long as the poster's request.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "base/cstring.h"
#include "base/file.h"

// The user of the log.
struct LogUserInfo {
  CString UserID;
  CString AppID;
  CString Version;
  CString Lang;
};

// Ordered (name, value) pairs of one action.
using ActionParamList = std::vector<std::pair<CString, CString>>;

// The local store, implemented by the program. Ids are the service's.
// Insert adds a row for the id; Update replaces the content of the id's rows
// and, when there are none, stores nothing and still succeeds; Load fails
// for an id without a row or with empty content; DeleteLogSQLiteFile removes
// the file, which the next operation makes anew.
class IUserActionLogSQLiteSvc {
 public:
  virtual ~IUserActionLogSQLiteSvc() = default;
  virtual bool InsertLogToSQLite(const CString& id, CMemFile& content, CString& error) = 0;
  virtual bool UpdateLogToSQLite(const CString& id, CMemFile& content, CString& error) = 0;
  virtual bool LoadLogFromSQLite(const CString& id, CMemFile& content, CString& error) = 0;
  virtual bool DeleteLogSQLiteFile() = 0;
  virtual bool IsLogSQLiteFileExist() = 0;
};

// The poster, implemented by the program.
class IUserActionLogPostDataSvc {
 public:
  virtual ~IUserActionLogPostDataSvc() = default;
  virtual bool Init(const CString& keyUrl, const CString& postUrl, const CString& third) = 0;
  virtual int GetMaxSizeKB() = 0;
  virtual CString GetModulus() = 0;
  virtual CString GetExponent() = 0;
  virtual CString GetExtraKey() = 0;
  // (body text, info mode, info text, body mode, compress, enc text) -> sent
  virtual bool PostData(const CString& body, int infoMode, const CString& info, int bodyMode, bool compress,
                        const CString& enc) = 0;
};

class IUserActionLogSvc {
 public:
  // The user the service was started for.
  virtual LogUserInfo GetUserInfo() = 0;
  virtual void AddLog(const CString& timeStamp, const CString& path, const ActionParamList& params) = 0;
  virtual void AddSavedLog(const CString& userInfo, const CString& logText) = 0;
  virtual bool IsEnabled() = 0;

 protected:
  ~IUserActionLogSvc() = default;
};

IUserActionLogSvc& GetAPIUserActionLogSvc();
// Starts (or restarts) the service for a user. `mainEdition` false leaves
// logging off.
void InitAPIUserActionLogSvc(const LogUserInfo& user, std::shared_ptr<IUserActionLogPostDataSvc> poster,
                             std::shared_ptr<IUserActionLogSQLiteSvc> store, bool mainEdition);
// Posts what is pending and stops the service; it forgets the poster and
// the store.
void FiniAPIUserActionLogSvc();
