// CStockMgr: the one stock manager, and its interface part CStockMgrUtil
// through which windows reach the symbol-list manager and the symbol table.
// This part holds what the core reaches it for; its window and services
// come with the stock manager's own work.
#pragma once

#include <memory>
#include <vector>

#include "afx.h"

class CKOSymbolListMgr;
class CSymbolTableMgr;
class CTAConvertMgr;
class IStrategyStoreURL;
class IPWStrategyStoreURLConfig;
class IURLInfo;

class CStockMgrUtil {
 public:
  virtual ~CStockMgrUtil() = default;
  // The symbol library's list manager; null while it is not made.
  virtual CKOSymbolListMgr* GetSymbolListMgr() = 0;
  // Its symbol-table manager; null without a list manager.
  virtual CSymbolTableMgr* GetSymbolTableMgr() = 0;
  // The id without the suffix of a default exchange; unchanged without a
  // symbol table.
  virtual CString HandleDefaultExchangeSymbol(const CString& id) = 0;
  // 0 without a symbol table; else the table's lookup (field 2: the name).
  virtual int LookUpSymbolGetString(int field, const CString& symbol, const CString& exch, CString& out) = 0;
};

// The server-change member: told (slot 3) after a server-group change with
// refresh.
class IServerChangeNotify {
 public:
  virtual ~IServerChangeNotify() = default;
  virtual void OnServerChangeBegin() {}
  virtual void OnServerChangeFail() {}
  virtual void OnServerChanged() = 0;
};

class CStockMgr : public CStockMgrUtil {
 public:
  CStockMgr();
  ~CStockMgr() override;

  CKOSymbolListMgr* GetSymbolListMgr() override { return m_pSymbolListMgr; }
  CSymbolTableMgr* GetSymbolTableMgr() override;
  CString HandleDefaultExchangeSymbol(const CString& id) override;
  int LookUpSymbolGetString(int field, const CString& symbol, const CString& exch, CString& out) override;

  void SetSymbolListMgr(CKOSymbolListMgr* mgr) { m_pSymbolListMgr = mgr; }
  IServerChangeNotify* GetServerChangeMember() const { return m_pServerChange; }
  void SetServerChangeMember(IServerChangeNotify* member) { m_pServerChange = member; }
  CTAConvertMgr* GetTAConvertMgr() const { return m_pTAConvert.get(); }

  // The strategy-store service (the main-family kind when the edition is of
  // the main family, else the trade-based kind), its view-setting source and
  // the service URLs by number; all made with the manager.
  std::shared_ptr<IStrategyStoreURL> GetStrategyStoreURL() const { return m_pStrategyStoreURL; }
  std::shared_ptr<IPWStrategyStoreURLConfig> GetStrategyStoreURLConfig() const { return m_pStrategyStoreConfig; }
  std::shared_ptr<IURLInfo> GetURLInfo() const { return m_spURLInfo; }
  // The logged-in user id; empty before login.
  // The HTML server host in use: the one set, else the session's web host.
  CString GetHtmlServer() const;
  void SetHtmlServer(const CString& host);
  // The HTML server names known to the program (the one in use among
  // them); the longest of them that occurs in a text, or empty.
  void AddKnownHtmlServer(const CString& host);
  CString FindKnownHtmlServer(const CString& text) const;
  // Restarts the link to the outside news centre (after a login request).
  void RestartNewsCenter();
  int GetNewsCenterRestarts() const { return m_nNewsRestarts; }
  CString GetUserID() const { return m_strUserID; }
  void SetUserID(const CString& id) { m_strUserID = id; }

 private:
  CKOSymbolListMgr* m_pSymbolListMgr = nullptr;
  IServerChangeNotify* m_pServerChange = nullptr;
  std::unique_ptr<CTAConvertMgr> m_pTAConvert;
  std::shared_ptr<IStrategyStoreURL> m_pStrategyStoreURL;
  std::shared_ptr<IPWStrategyStoreURLConfig> m_pStrategyStoreConfig;
  std::shared_ptr<IURLInfo> m_spURLInfo;
  CString m_strUserID;
  CString m_strHtmlServer;
  std::vector<CString> m_knownHtmlServers;
  int m_nNewsRestarts = 0;
};

// The one stock manager; null before start-up and after shut-down.
extern CStockMgr* g_pStkMgr;
