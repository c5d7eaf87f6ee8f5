#include "core/util/TrialMatch.h"

#include "app/FrameMgr.h"
#include "koStock/koStock.h"
#include "settings/SysParam.h"
#include "trade/PWVersionMgr.h"
#include "core/util/Watcher.h"

BOOL IsTrialMatchState(int exchID, int symbolType, int status, int trialPrice, BOOL showSimQuote) {
  bool qualifies = (exchID == 1 && symbolType == 1) || exchID == 3;
  bool phase = false;
  if (status >= 51 && status <= 57) phase = (status == 51 || status == 54) ? showSimQuote != FALSE : true;
  return qualifies && phase && trialPrice > 0;
}

BOOL IsTrialMatchQuote(CStockKey* key) {
  if (!key) return FALSE;
  BOOL show = g_pSysData && g_pSysData->GetShowSimQuote();
  return IsTrialMatchState(key->GetExchID(), key->GetSymbolType(), int(key->GetField(5)), int(key->GetField(467)),
                           show);
}

int GetTrialMatchField(int field) {
  switch (field) {
    case 47: return 467;
    case 48: return 468;
    case 51: return 469;
    case 52: return 470;
    case 53: return 473;
    case 78: return 479;
    case 79: return 480;
    default: return field;
  }
}

CString GetPromptText(UINT id, BOOL withTitle) { return LoadAppString(id, withTitle); }
