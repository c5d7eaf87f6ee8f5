// The colour table through which windows paint. For now it holds the
// colour palettes offered when the user picks a colour for a symbol.
#pragma once

#include "afx.h"

class CColorSet {
 public:
  CColorSet() = default;
  virtual ~CColorSet() = default;

  // Fills `colors` with `count` colours of palette list `list` (0-based) of
  // the built-in colour table (text 141, "/Result/SelectSymbolColor").
  // Nothing is written when the table or the list is missing; a list with
  // fewer colours fills only the ones it has.
  void LoadSelectSymbolColors(int count, COLORREF* colors, int list);
};
