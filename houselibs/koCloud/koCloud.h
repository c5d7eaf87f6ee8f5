// koCloud: synchronisation of the user's symbol lists (file kind 1,
// "SymbolList.xml"), alert lists (4, "AlertList.xml") and favourite
// indicators (8, "FavIndicator.xml") with a cloud store.
//
// The store of this build is a folder (a shared or removable folder stands
// for the cloud): ISyncSetting names it and says which kinds are
// synchronised. Nothing is synchronised until both are configured; DoSync
// then answers 0 ("nothing to do") and calls no sink.
//
// Files: the user's copy is "<user folder>\Data\<file>"; the store's copy
// is "<store folder>\<application id>\<user id>\<file>" with
// "<file>.device" naming the device that wrote it. The settings and stamps
// of a user are kept in "<user folder>\Data\CloudSync.xml" (Save writes
// it, InitKOCloud reads it).
//
// DoSync(kind, action, option, status, flag) of a configured kind tells the
// sinks (kind, 3 in progress), then makes both copies equal: the newer one
// (by modification time) is copied over the older or missing one, keeping
// its time; a symbol-list copy taken from the store is first backed up to
// "<user folder>\<history folder>\<stamp>_SymbolList.xml" and its stamp
// (yyyymmddhhmmss of the store copy) becomes GetSymbolListLastUpdate. Then
// the sinks get (kind, 0 finished, 200) and DoSync answers 1; a copy that
// cannot be made gives (kind, 2 failed, 500, 0, reason) and 0. A store
// copy written by another device sets SetSyncFromOtherDevice. Sinks are
// called on the calling thread, before DoSync returns.
//
// DoSyncDlg and DoSyncHistDlg come with the library's dialogs; in this
// build they answer FALSE without a window.
#pragma once

#include <vector>

#include "base/cstring.h"
#include "base/wintypes.h"

namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;
class CWnd;

enum koCloudFileType : int { koCloudFile_SymbolList = 1, koCloudFile_AlertList = 4, koCloudFile_FavIndicator = 8 };

namespace koStorage {
enum ZRStoreStatus : int { ZRStore_OK = 200, ZRStore_NotFound = 404, ZRStore_Error = 500, ZRStore_NotImplemented = 501,
                           ZRStore_BadGateway = 502, ZRStore_Unavailable = 503 };
}  // namespace koStorage

// The user of the session, filled by the program.
class ICloudUserInfo {
 public:
  virtual ~ICloudUserInfo() = default;
  virtual void SetAppID(const CString& text) = 0;
  virtual void SetUserID(const CString& text) = 0;
  virtual void SetLanguage(const CString& text) = 0;
  virtual void SetUserPath(const CString& text) = 0;
  virtual void SetHistoryName(const CString& text) = 0;
  virtual void SetStoreStatus(int status) = 0;
  virtual CString GetAppID() = 0;
  virtual CString GetUserID() = 0;
  virtual CString GetLanguage() = 0;
  virtual CString GetUserPath() = 0;
  virtual CString GetHistoryName() = 0;
  virtual int GetStoreStatus() = 0;
};

// The device the session runs on, filled by the program; its name is
// written beside each store copy.
class ICloudDeviceInfo {
 public:
  virtual ~ICloudDeviceInfo() = default;
  virtual CString GetDeviceName() = 0;
};

// Results of a synchronisation: (file kind, state 0 finished / 2 failed /
// 3 in progress, store status code, 0, message).
class IKOCloudSyncEvent {
 public:
  virtual ~IKOCloudSyncEvent() = default;
  virtual void OnCloudSyncEvent(int kind, int state, int code, int unused, const CString& message) = 0;
};

class ISyncSetting {
 public:
  virtual bool IsSyncAlertList() = 0;                     // 1
  virtual bool IsSyncSymbolList() = 0;                    // 2
  virtual bool IsSyncFavIndicator() = 0;                  // 3
  virtual void SetSyncAlertList(bool on) = 0;             // 4
  virtual void SetSyncSymbolList(bool on) = 0;            // 5
  virtual void SetSyncFavIndicator(bool on) = 0;          // 6
  virtual CString GetStoreFolder() = 0;                   // 7
  virtual void SetStoreFolder(const CString& folder) = 0;  // 8
  virtual CString GetLastSyncTime(int kind) = 0;          // 9  yyyymmddhhmmss, empty before the first
  virtual int GetLastSyncResult(int kind) = 0;            // 10 the last state, -1 before the first
  virtual bool IsConfigured() = 0;                        // 11 a store folder and at least one kind
  virtual int GetFlag() = 0;                              // 12
  virtual void SetFlag(int flag) = 0;                     // 13

 protected:
  ~ISyncSetting() = default;
};

class CKOCloud {
 public:
  CKOCloud();
  ~CKOCloud();
  CKOCloud(const CKOCloud&) = delete;
  CKOCloud& operator=(const CKOCloud&) = delete;

  BOOL InitKOCloud(ICloudUserInfo* user, ICloudDeviceInfo* device, IZRAppV2* app);
  void FiniKOCloud();
  void AddCloudSyncEvent(IKOCloudSyncEvent* sink);
  void RemoveCloudSyncEvent(IKOCloudSyncEvent* sink);
  BOOL Save();

  ISyncSetting* GetISyncSetting();
  int DoSync(int kind, int action, int option, int status, BOOL flag);
  BOOL DoSyncDlg(CWnd* owner, const CString& text);
  BOOL DoSyncHistDlg(CWnd* owner);

  void SetConnectState(BOOL connected);
  BOOL GetConnectState() const;
  BOOL GetLogin() const;
  void SetLogin(BOOL login);
  bool IsSyncUserList() const;
  void SetIsSyncUserList(bool on);
  void SetAppID(const CString& appId);
  CString GetAppID() const;
  bool GetFirstLoginSync(int kind) const;
  void SetFirstLoginSync(int kind, bool on);
  void ResetFirstLoginSync(int kind);
  int GetZRStoreStatus() const;
  int GetCloudActType() const;
  int GetCloudOption() const;
  CString GetSymbolListLastUpdate() const;
  void SetSymbolListLastUpdate_ForSymbolList(const CString& stamp);
  BOOL BackUpDataToHistory_ForSymbolList(const CString& stamp);
  void SetSymbolListChange(bool changed);
  bool GetSymbolListChange() const;
  void SetSyncFromOtherDevice(bool on);
  bool GetSyncFromOtherDevice() const;
  void WriteLog(const CString& text, int level);

 private:
  class Settings;
  CString DataFile(const char* name) const;
  CString StoreFile(const char* name) const;
  void Fire(int kind, int state, int code, const CString& message);

  Settings* m_settings;
  bool m_inited = false;
  CString m_appId, m_userId, m_userPath, m_historyName, m_device;
  int m_storeStatus = koStorage::ZRStore_OK;
  int m_actType = 0, m_option = 0;
  BOOL m_connected = FALSE, m_login = FALSE;
  bool m_syncUserList = false, m_symbolListChange = false, m_fromOtherDevice = false;
  int m_firstLoginSync = 0;  // bits of the file kinds
  CString m_symbolListStamp;
  std::vector<IKOCloudSyncEvent*> m_sinks;
};
