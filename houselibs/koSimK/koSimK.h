// koSimK: simulated K-line data and its dialog.
//
// A simulated-data server per application id (SimK::GetSimDataServer)
// keeps day bars that the user makes up for a symbol, in its data folder
// (the program gives it the user's "SimKData" folder): one UTF-8 text file
// per symbol, "<id>.simk", one bar a line "yyyymmdd,open,high,low,close,
// volume" with prices as ints in the symbol's units (10^-decimals), oldest
// first. Only ids made of letters, digits and ".*_-" that do not start
// with "." name a file; other ids are refused.
//
// SimK::ShowSimKDlg (symbol id, list manager, table manager) edits the
// bars of the server obtained last: the symbol (typed, or picked with the
// list manager's search), its bars, and a bar's date, prices and volume
// (checked: a real date, prices above 0 with at most the symbol's
// decimals, high not below open, close and low, low not above open and
// close, a whole volume). Adding a bar of a date already there replaces
// it. OK writes the bars of every symbol edited; TRUE then. FALSE when
// cancelled, without a server or data folder, or for an empty symbol
// without a list manager.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "afx.h"
#include "koStock/koStock.h"

class CKOSymbolListMgr;
class CSymbolTableMgr;

namespace SimK {

class CSimDataServer {
 public:
  explicit CSimDataServer(LPCSTR appId) : m_appId(appId ? appId : "") {}
  CString GetAppID() const { return m_appId; }
  void SetDataFolder(LPCSTR folder) { m_folder = folder ? folder : ""; }
  CString GetDataFolder() const { return m_folder; }
  // The bars of a symbol, oldest first (day bars: nDate the trading date,
  // nTime 0); their number.
  int GetSimBars(LPCSTR id, std::vector<KOHistData>& bars) const;
  // Replaces the bars of a symbol (none: its file goes); FALSE for a
  // refused id, no folder or a failed write.
  BOOL SetSimBars(LPCSTR id, const std::vector<KOHistData>& bars);
  // The file of a symbol; empty for a refused id or without a folder.
  std::string FileOf(LPCSTR id) const;

 private:
  CString m_appId, m_folder;
};

// The server of an application id (one per id, never null); it becomes
// the one the dialog works on.
CSimDataServer* GetSimDataServer(LPCSTR appId);

BOOL ShowSimKDlg(const char* text, CKOSymbolListMgr* lists, CSymbolTableMgr* tables);

}  // namespace SimK
