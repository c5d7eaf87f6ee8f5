// What the request classes share: the base, the helpers, the records and
// the field-map entry forms.
#pragma once

#include "afx.h"
#include "core/MirlFmt.h"
#include "core/ParserEngine.h"
#include "core/ParserHelpers.h"
#include "core/TextCodec.h"
#include "core/XMLParser.h"
#include "requests/ResultCache.h"

// Field-map entries, every one optional: an output field, a hidden slot,
// and the end of a map.
#define TS_FIELD(name, position) {name, 1, position, -1}
#define TS_HIDDEN(name, slot) {name, 1, -1, slot}
#define TS_MAP_END {"", 0, -1, -1}

namespace ts {

// The caller's result record reached from a scanner callback.
inline CResultMirror* MirrorOf(IParserContext* ctx) {
  CMirlFmt* writer = ctx ? ctx->GetResultWriter() : nullptr;
  return writer ? writer->GetMirror() : nullptr;
}

// A reply's mode or type value, "0" when the reply left it out.
inline CString ZeroIfEmpty(const CString& text) { return text.IsEmpty() ? CString("0") : text; }

// A quantity in trading units converted to shares.
inline CString SharesOf(CXMLParser& parser, const CString& quantity, const CString& symbol) {
  int unused = 0;
  return IntText(ToInt(quantity) * parser.GetUnitSize(symbol, &unused));
}

}  // namespace ts
