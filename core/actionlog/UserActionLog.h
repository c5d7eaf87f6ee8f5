// The user-action log: action records turned into short paths with a time
// stamp and handed to the log service, the per-page record the main frame
// keeps, the local store of unsent entries and the poster.
#pragma once

#include <map>
#include <memory>

#include "afx.h"
#include "koUserActionLog/koUserActionLog.h"

class CSqlCloth;

// One user action as its caller fills it.
struct UserActionRecord {
  CString Mode;
  CString Action;
  CString GUID;
  CString PageType;
  CString PageURL;
};

class IUserActionLogUtil {
 public:
  virtual ~IUserActionLogUtil() = default;
  virtual CString BuildActionJson(const UserActionRecord& record) = 0;
  virtual BOOL LogActionJson(const CString& json, const ActionParamList& params) = 0;
  virtual BOOL LogActionPath(const CString& path, const ActionParamList& params) = 0;
  virtual BOOL IsLogEnabled() = 0;
};

class CUserActionLogUtilImp : public IUserActionLogUtil {
 public:
  CString BuildActionJson(const UserActionRecord& record) override;
  BOOL LogActionJson(const CString& json, const ActionParamList& params) override;
  BOOL LogActionPath(const CString& path, const ActionParamList& params) override;
  BOOL IsLogEnabled() override;

  static BOOL IsSymbolText(const CString& text) { return text.Find('.') >= 0; }
  // "%04d%02d%02d-%02d%02d%02d" of the server time; empty without a frame manager.
  static CString MakeTimeStamp();

  // The partner-TV mode and its channel path (a slash, the channel's name,
  // a slash); settings of the deployment.
  static void SetPartnerChannel(const CString& mode, const CString& path);
};

// The one utility object of the process.
IUserActionLogUtil* GetUserActionLogUtil();

// The per-page record of the main frame's page table: texts by key.
class CUserLogPageData {
 public:
  CUserLogPageData();
  void SetField(int key, const CString& text) { m_fields[key] = text; }
  CString GetField(int key) const;

 private:
  std::map<int, CString> m_fields;
};

// The local store of entries not yet sent, one SQLite file per language in
// the program's LOG folder.
class CUserActionLogSQLiteSvcImp : public IUserActionLogSQLiteSvc {
 public:
  CUserActionLogSQLiteSvcImp();
  ~CUserActionLogSQLiteSvcImp() override;

  bool InsertLogToSQLite(const CString& id, CMemFile& content, CString& error) override;
  bool UpdateLogToSQLite(const CString& id, CMemFile& content, CString& error) override;
  bool LoadLogFromSQLite(const CString& id, CMemFile& content, CString& error) override;
  bool DeleteLogSQLiteFile() override;
  bool IsLogSQLiteFileExist() override;
  bool DeleteLog(const CString& id, CString& error);

  CString GetFolder() const;
  CString GetFileName() const;

 private:
  bool EnsureOpen();

  std::unique_ptr<CSqlCloth> m_pStore;
};

// At login: hands the entries that an earlier run left in the store back to
// the log service ("UserInfo" and "UserLog") and removes the file.
void WriteUserLogFromSqlite(IUserActionLogSQLiteSvc* store);

// The poster: the usage-log server's key and size limit, and the posts.
class CUserActionLogPostDataSvcImp : public IUserActionLogPostDataSvc {
 public:
  bool Init(const CString& keyUrl, const CString& postUrl, const CString& third) override;
  int GetMaxSizeKB() override { return m_nMaxSizeKB; }
  CString GetModulus() override { return m_strModulus; }
  CString GetExponent() override { return m_strExponent; }
  CString GetExtraKey() override { return m_strExtraKey; }
  // True only when the server took the post (a 2xx answer).
  bool PostData(const CString& body, int infoMode, const CString& info, int bodyMode, bool compress,
                const CString& enc) override;

 private:
  void LoadKey();

  CString m_strKeyUrl;
  CString m_strPostUrl;
  CString m_strThird;
  CString m_strModulus;
  CString m_strExponent;
  int m_nMaxSizeKB = 0;
  CString m_strExtraKey;
};
