// The host texts of the cloud-alert, strategy-store and multi-condition
// filter services under the names the service hosts use; each is the same
// text as the holder of its endpoint code (CloudAlertHost, SharedStoreHost,
// MultiCondFilterHost).
#pragma once

#include "afx.h"
#include "core/endpoints/CloudAlertURL.h"
#include "core/endpoints/MultiCondFilterURL.h"
#include "core/endpoints/StrategyStoreURL.h"

inline CString& CloudAlertHostText() { return CloudAlertHost(); }
inline CString& StrategyStoreHostText() { return SharedStoreHost(); }
inline CString& MultiCondFilterHostText() { return MultiCondFilterHost(); }

// Login-information item 64 into the host text; a copy of it.
CString GetMultiCondFilterHost(CString& host);
// Assigns the strategy-store host (SetSharedHost: the stock manager's URL
// information gets it too).
void SetStrategyStoreHost(CString& host, const CString& newHost);
