// CHtmlExternal: the script bridge through which an embedded web page
// reaches the program. The engine control calls these operations by
// position; each hosting window overrides the ones it answers, the others
// do nothing.
#pragma once

#include <string>

#include "afx.h"

class CHtmlExternal {
 public:
  virtual void SetUrl(const CString& url, const CString& param, BOOL flag) {}
  virtual void SetUrlV2(const CString& a, const CString& b, const CString& c) {}
  virtual void SetPageParam(const CString& area, const CString& symbolId, const CString& third) {}
  virtual void SelectSymbolID(const CString& query, const CString& a, const CString& b, CString& result) {}
  virtual void ExecTick(const CString& symbol, char flag) {}
  virtual void ExecK(const CString& symbol, char kind) {}
  virtual void AddToUserList(const CString& symbols, const CString& listType) {}
  virtual void SetInput(const CString& text) {}
  virtual void WriteData(const CString& first, const CString& second, const CString& third) {}
  virtual void ReadData(int index, CString& value) {}
  virtual void SetPrevNext(const CString& a, const CString& b) {}
  virtual void GetSize(CString& size) {}
  virtual void Reserved12(int, int) {}
  virtual void OnDocumentComplete(const CString& url) {}
  // The first value is the address and the third the target frame name
  // (zero-terminated texts, the frame name empty for the page itself);
  // pointer-sized so they carry the texts' addresses.
  virtual void OnBeforeNavigate(DWORD_PTR url, DWORD_PTR, DWORD_PTR frame, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}
  virtual void QueryActiveWS(int* active) {}
  virtual void ShowSymbolMenu(const CString& symbolId) {}
  virtual void WriteTagData(const CString& tag, const CString& data) {}
  virtual void ReadTagData(const CString& tag, CString& data) {}
  virtual void OnWriteLog(const CString& text) {}
  virtual void GetHtmlData(const CString& k1, const CString& k2, const CString& k3, CString& data) {}
  virtual void AddHtmlData(const CString& k1, const CString& k2, const CString& k3) {}
  virtual void RemoveHtmlData(const CString& k1, const CString& k2, const CString& k3) {}
  virtual void ClearHtmlData(const CString& k1, const CString& k2, const CString& k3) {}
  virtual void GetHostValue(const CString& name, const CString& p1, const CString& p2, CString& value) {}
  virtual void SetUICfg(const CString& a, const CString& b) {}
  virtual void NavigateUrl(const CString& url) {}
  virtual void NavCHEQUE(const CString& text) {}
  virtual void Reserved28(DWORD, DWORD, DWORD) {}
  virtual void Reserved29(DWORD, DWORD, DWORD, DWORD) {}
  virtual void QueryRegValue(const CString& path, int* exists) {}
  virtual void DownloadFile(DWORD, const CString& url, int option, int* ok) {}
  virtual void Refresh() {}
  virtual void ExecQuote(const CString& symbol) {}
  virtual void Reserved34(DWORD, DWORD, DWORD) {}
  virtual void Reserved35(DWORD, DWORD, DWORD, DWORD) {}
  virtual void GetUserList(const CString& param, CString& text) {}
  virtual void GetUserListJSON(const CString& param, CString& json) {}
  virtual void GetHolding(const CString& param, CString& result) {}
  virtual void SetIDs(const CString& ids) {}
  virtual void Search(const CString& text) {}
  virtual void SetHtmlSetting(const CString& key, const CString& value) {}
  virtual void GetHtmlSetting(const CString& key, CString& value) {}
  virtual void SetHtmlMenuType(CString a, CString b) {}
  virtual void SetHtmlMenuData(const CString& data) {}
  virtual void SetHtmlMenuParam(const CString& param) {}
  virtual void SetHtmlMenuActive(const CString& item) {}
  virtual void GetZRSymbolName(const CString& symbolId, CString& text) {}
  virtual void SetSymbolDefUrl(const CString& list) {}
  virtual void WritePageData(const CString& key, const CString& value) {}
  virtual void ReadPageData(const CString& key, CString& value) {}
  virtual bool OnShowSaveDB(const CString&, const CString&, const CString&, CString&) { return false; }
  virtual bool OnSaveFile(const CString&, const CString&) { return false; }
  virtual void OnHostCommand(const CString& command) {}
  virtual void Reserved54(DWORD) {}
  virtual int SetData(const CString& kind, const CString& a, const CString& b, BOOL flag) { return 0; }
  virtual int GetData(const CString& kind, const CString& key, const CString& c, BOOL flag, CString& value) { return 0; }
  virtual int OnScriptAction(const CString& name, const CString& message, CString& result) { return 0; }
  virtual void OnBrowserReady() {}
  virtual int GetWebType() { return 0; }
  virtual std::string HandleSupportRequest(const CString& request) { return std::string(); }

 protected:
  ~CHtmlExternal() = default;
};
