// KoAlert: the alert manager (alert conditions, alert history, sounds and
// the alert window). The program's alert manager window derives from
// CKoAlertMgr and overrides its hooks.
//
// The alert engine is absent in this build: Init creates the manager's
// hidden window (a message-only window) and answers TRUE so that start-up
// goes on, but there are no alert conditions and nothing ever triggers:
//   SetupAlert, AlertHistory, AddAlertHistDlg, RemoveAlertHistDlg  FALSE,
//                                 no dialog
//   AlertHistPreTranslateMessage, FilterAlertMsg  FALSE (nothing filtered)
//   OnRHSDataNotify             0 (no condition watches the data)
//   GetAlertMap, MergerAlert    0 (no old alert data is read or merged)
//   GetAlertInfoMap             "symboln" and "rules" both "0"
//   RemoveDelisting, GetNewStockKey, AlertParamUpdate, AlertIdleProc
//                               nothing to update
// The settings handed to it (folders, the history switch, the message
// switch, the application service, the trigger flag) are kept and can be
// read back. The first call of an absent operation logs once that the
// alert engine is absent.
#pragma once

#include <map>

#include "base/cstring.h"
#include "ui/wnd.h"

namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;
class CKOSymbolListMgr;
class CSymbolTableMgr;

class IAlertMgr {
 public:
  virtual void SetOccurTrigger(bool occurred) = 0;
  virtual bool IsOccurTrigger() = 0;

 protected:
  ~IAlertMgr() = default;
};

// The service part handed to the cloud-alert library; its operations come
// with the alert engine.
class IAlertService {
 protected:
  ~IAlertService() = default;
};

class CKoAlertMgr : public CWnd, public IAlertMgr, public IAlertService {
 public:
  explicit CKoAlertMgr(BOOL owned);
  ~CKoAlertMgr() override;

  // Hooks the program overrides.
  virtual CKOSymbolListMgr* GetSymbolListMgr() { return nullptr; }
  virtual CSymbolTableMgr* GetSymbolTableMgr() { return nullptr; }
  // (symbol id, price kind, price, side 1 sell)
  virtual void OrderFromAlert(const char* symbolId, char priceKind, double price, int side);

  // (user data folder, application id, parent, sound folder)
  BOOL Init(const char* dataFolder, const char* appId, CWnd* parent, const char* soundFolder);
  void Fini();
  void SetZRAppV2(IZRAppV2* app) { m_app = app; }
  IZRAppV2* GetZRAppV2() const { return m_app; }
  void ResetFolder(const char* dataFolder, const char* soundFolder);
  const CString& GetDataFolder() const { return m_dataFolder; }
  const CString& GetSoundFolder() const { return m_soundFolder; }
  void SetAlertHistSys(int setting) { m_histSys = setting; }
  int GetAlertHistSys() const { return m_histSys; }
  void SetShowAletMsg(int show) { m_showMsg = show; }
  int GetShowAletMsg() const { return m_showMsg; }

  BOOL AddAlertHistDlg(IZRAppV2* app);
  BOOL RemoveAlertHistDlg(IZRAppV2* app);
  static void CloseAlertHistory();
  // (user data folder, alert manager, symbol, value, parent, flag)
  BOOL SetupAlert(const char* folder, IAlertMgr* mgr, const char* symbol, int value, CWnd* parent, bool flag);
  BOOL AlertHistory(const char* folder, IAlertMgr* mgr, CWnd* parent);
  BOOL AlertHistPreTranslateMessage(MSG* msg);
  LRESULT OnRHSDataNotify(WPARAM type, LPARAM data);
  BOOL FilterAlertMsg(MSG* msg);
  void AlertIdleProc();
  void OnColorSetChange();
  void AlertParamUpdate();
  void RemoveDelisting();
  void GetNewStockKey();
  int GetAlertMap(const CString& appId, const char* oldFolder);
  int MergerAlert(const CString& appId);
  std::map<CString, CString> GetAlertInfoMap();

  IAlertMgr* GetAlertMgr() { return this; }
  void SetOccurTrigger(bool occurred) override { m_occurred = occurred; }
  bool IsOccurTrigger() override { return m_occurred; }

 private:
  static void NoteAbsent();
  IZRAppV2* m_app = nullptr;
  CString m_dataFolder, m_soundFolder, m_appId;
  int m_histSys = 0;
  int m_showMsg = 1;
  bool m_occurred = false;
};
