// koSymbolStoreBridge: the symbol store's answers as records for the older
// callers. Every array it returns is new and the caller frees it with
// delete[]. Results: 0 on success.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "koSymbol/koSymbol.h"
#include "koSymbolStore/koSymbolStore.h"

#pragma pack(push, 1)
// A benchmark: a symbol record and its weight.
struct BenchmarkInfo {
  SymbolInfo info;
  int nValue;
};
#pragma pack(pop)
static_assert(sizeof(BenchmarkInfo) == 104, "BenchmarkInfo is 104 bytes");

namespace RH {

class koSymbolStoreBridge {
 public:
  // Kind 21: the alert lists (conditions) of a market; other kinds: the
  // quote-field groups of the market's symbol types.
  static int GetQuoteFields(int exch, int kind, symbolstore::QuoteFields** records, int* count);
  // Ids related to a symbol by a relation type (1..10), as count fixed
  // fields of 19 characters (blank padded). A symbol without relations
  // gives 0 with a null buffer.
  static int GetRelationIDsTypeDeleteNeed(char** buffer, int* count, const char* id, int type);
  // The same relations as symbol records.
  static int GetRelationsTypeDeleteNeed(SymbolInfo** records, int* count, const char* id, int type);
  // The benchmarks of a symbol (its indices and underlying).
  static int GetBenchmarksDeleteNeed(BenchmarkInfo** records, int* count, const char* id);
  // Symbol records of store symbols.
  static int FillSymbolInfos(SymbolInfo** records, int* count, const std::vector<std::shared_ptr<symbolstore::CSymbol>>& members);
  // Searches ids beginning with a text in the exchanges of the order (at
  // most max, -1 no limit).
  static int FindSymbol(const char* text, const std::vector<int>& exchanges, int max, std::vector<std::string>& ids);
  // The industry group of a symbol: (group id, name); 0 when found.
  static int FindSymbolGroup(const char* id, std::string& group, std::string& name);
};

}  // namespace RH
