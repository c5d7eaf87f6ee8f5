// Symbol search over the simulated market's directory, shared by the
// search dialogs of koSymbol and koFindSymbol.
//
// A text matches a symbol by (best first): its code exactly, its full id
// exactly, the beginning of its code or id, a part of one of its names
// (Chinese or English, letters in any case), the beginning of the pinyin
// initials of its Chinese name (a text of ASCII letters and digits only).
// Hits come best match first, then by the exchange order, then in the
// directory's order; at most `max`.
#pragma once

#include <string>
#include <vector>

#include "koSymbol/koSymbol.h"

namespace kosym {

struct SearchOptions {
  std::vector<int> exchOrder{1, 3, 4, 2, 7, 8, 9, 12, 20};
  // Only these ids (case-insensitive) when not null.
  const std::vector<std::string>* within = nullptr;
  bool withUnquoted = false;
  const SymbolSearchDlgFilter* filter = nullptr;
  int exch = 0;  // only this exchange when not 0
  size_t max = 200;
};

// The records of the hits; their number.
int SearchSymbols(const CString& text, const SearchOptions& options, std::vector<SymbolInfo>& hits);

// Comma-separated text to trimmed, non-empty items.
std::vector<std::string> SplitIds(const CString& text);

}  // namespace kosym
