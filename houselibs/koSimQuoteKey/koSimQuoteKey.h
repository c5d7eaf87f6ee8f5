// koSimQuoteKey: simulated day bars. While a Taiwan stock is in trial
// matching, its day bar of today is simulated from the trial match (open,
// high, low and close at the trial price, the trial volume); at other times
// the simulated bar is the day bar as it stands.
#pragma once

#include "afx.h"
#include "koStock/koStock.h"

class IkoSimQuoteKeyServer {
 public:
  virtual ~IkoSimQuoteKeyServer() = default;
  virtual CString GetAppID() const = 0;
  // Today's simulated bar; FALSE for an unknown symbol or none.
  virtual BOOL GetSimKData(LPCSTR id, KOHistData& bar) = 0;
  virtual BOOL IsSimulating(LPCSTR id) = 0;
  // Forgets what it read (the program's refresh command).
  virtual BOOL Refresh() = 0;
};

namespace koSimQuoteKey {
// The server of an application id (one per id, never null).
IkoSimQuoteKeyServer* GetkoSimQuoteKeyServer(LPCSTR appId);
}  // namespace koSimQuoteKey
