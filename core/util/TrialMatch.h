// Trial-matching quotes and the edition's prompt texts.
#pragma once

#include "afx.h"

class CStockKey;

// Whether the symbol is in its trial-matching phase with a trial price.
BOOL IsTrialMatchQuote(CStockKey* key);
// The decision of IsTrialMatchQuote from the values it reads.
BOOL IsTrialMatchState(int exchID, int symbolType, int status, int trialPrice, BOOL showSimQuote);
// The trial-matching counterpart of a quote field (the field itself when none).
int GetTrialMatchField(int field);
// String-table text `id` after the edition's id mapping; with the title, the
// text formatted with the application title (string 57344).
CString GetPromptText(UINT id, BOOL withTitle);
