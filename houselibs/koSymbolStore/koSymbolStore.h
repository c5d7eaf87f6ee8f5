// koSymbolStore: the symbol directory (namespace symbolstore) over the
// simulated market's universe. The directory never changes after it is
// built, so every call is safe from any thread.
//
// Basic attributes: "Name", "CName", "CFull", "EName", "EFull" (UTF-8),
// "UM" ("<trading unit>,<unit name>"), "ExchID", "SymbType", "SubType",
// "DP", "SpreadType", "Cust" ("1" for a contract with its own expiry),
// "EndDate", "OddTradeTime" ("1340,1430"). Extended attributes are keyed by
// their type number as text ("3", "16", "101"...), each an XML element
// "<Ext V1=... />".
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace market {
struct SymbolDef;
}

namespace symbolstore {

enum SymbolStoreErrors {
  SSE_OK = 0,
  SSE_NOT_FOUND = -1,
  SSE_ENGINE_DISCONNECTED = -175,
  SSE_CURL_TIMEOUT = -176,
  SSE_HTTP_TIMEOUT = -177,
  SSE_SQL_FAILED = -180,
  SSE_OTHER = -183,
  SSE_NO_HOST = -185,
  SSE_LOGIN_NETWORK = -194,
  SSE_DOWNLOAD_FAILED = -195,
};

// One attribute value; `value` points to its text for the record's life
// (copies share the text).
struct FieldValue {
  const char* value = "";
  FieldValue() = default;
  explicit FieldValue(std::string text);
  FieldValue(const FieldValue& o) : value(o.value), m_text(o.m_text) {}
  FieldValue& operator=(const FieldValue& o) {
    value = o.value;
    m_text = o.m_text;
    return *this;
  }
  std::string Text() const { return value; }

 private:
  std::shared_ptr<const std::string> m_text;
};

using AttrMap = std::unordered_map<std::string, FieldValue>;
using AttrMapPtr = std::shared_ptr<AttrMap>;

#pragma pack(push, 1)
// A condition / alert-list record of a market (GetQuoteFields kind 21).
struct QuoteFields {
  int nMarket;         // exchange
  char szID[20];       // the list's id ("AL000146.TW")
  char szName[64];     // the list's name
  int16_t nDirection;  // 0 bullish, 1 bearish, 2 neutral
  int nColorClass;     // 0..2, as the direction
  int nKind;           // the kind asked for
};
#pragma pack(pop)

class CSymbol {
 public:
  CSymbol() = default;
  std::string GetID() const;
  // The display name in cp950.
  std::string GetName() const;
  std::string GetInnerID() const;
  // The name in UTF-8.
  std::string GetInnerName() const;
  std::string GetIndustryName() const;
  int GetSymbType() const;
  int GetSubType() const;
  int GetExchangeID() const;
  int GetDP() const;
  int GetSpreadType() const;
  // 0 on success.
  int GetBasicAttributes(AttrMap& out) const;
  bool GetFullAttributes(AttrMap& basic, AttrMap& extended, AttrMap& other) const;
  // The "<Ext .../>" text of an extended attribute type; empty when none.
  std::string GetExtAttrType(int type) const;
  std::string GetExtAttrType3() const { return GetExtAttrType(3); }
  // Related ids of a relation type (1..10), comma-separated.
  std::string GetRelation(int type) const;
  bool IsEmpty() const { return m_def == nullptr; }

  const market::SymbolDef* Def() const { return m_def; }
  void Assign(const market::SymbolDef* def) { m_def = def; }

 private:
  const market::SymbolDef* m_def = nullptr;
};

class CGroup {
 public:
  std::string GetID() const { return m_id; }
  std::string GetName() const { return m_name; }
  // The group's text: its members, comma-separated.
  std::string GetText() const;
  int GetKind() const { return m_kind; }
  // 0 on success.
  int GetSymbols(std::vector<std::shared_ptr<CSymbol>>& members, bool recursive = false) const;
  int GetChildren(std::vector<std::shared_ptr<CGroup>>& children) const;

  int m_kind = 0;
  std::string m_id, m_name;
  std::vector<std::string> m_members;
  std::vector<std::shared_ptr<CGroup>> m_children;
};

class CDirectory {
 public:
  static CDirectory& instance();

  // 0 when the id is known. A given record is filled; an empty pointer is
  // set to a new record. Unknown ids leave the pointer as it was.
  int FindSymbol(std::shared_ptr<CSymbol>& symbol, const std::string& id);
  int FindSymbol(std::shared_ptr<CSymbol>&& symbol, const std::string& id) { return FindSymbol(symbol, id); }
  // Every known id of the list into the map; 0 when at least one is known.
  int FindSymbols(std::map<std::string, std::shared_ptr<CSymbol>>& out, const std::vector<std::string>& ids);
  int FindExchangeCode(int exch, std::string& code);
  int FindExchangeID(const std::string& code, int& exch);
  // Groups: kind 12 markets ("1", "7", "8", "9"), kind 102 alert lists,
  // kind 1 industries; 0 when found.
  int FindGroup(std::shared_ptr<CGroup>& group, int kind, const std::string& id);
  // Maps id -> attribute table; the int result is the number found.
  int GetSymbolsBasicAttrs(std::map<std::string, AttrMapPtr>& out, const std::vector<std::string>& ids);
  int GetSymbolsExtedAttrs(std::map<std::string, AttrMapPtr>& out, const std::vector<std::string>& ids);
  // Every symbol whose code is exactly the text, in the exchanges of the
  // order (in that order; a known full id is a hit of its own); 0 when at
  // least one is found.
  int SearchExactSymbol(std::vector<std::shared_ptr<CSymbol>>& out, const std::string& code,
                        const std::vector<int>& exchanges);
  // Symbols of an exchange, type and sub-type (0: any), at most max.
  int QuerySymbols(std::vector<std::shared_ptr<CSymbol>>& out, int exch, int type, int subType, int max);

 private:
  CDirectory() = default;
};

class CSymbolStore {
 public:
  static void SetLog(const std::string& path, int a, int b, int c);
  static int Init();
  static void Fini();
  static bool IsInit();
  // Ids the caller will read soon (kept warm); the count known.
  static int Preload(const std::vector<std::string>& ids);
  static int Reload();
  static void SetHost(const std::string& host);
  static std::string GetHost();
  // The store's progress function for the engine login.
  static void GetProgressCb(std::function<int(int, unsigned int)>& cb);
  // The last progress reported (0..100).
  static unsigned Progress();
};

}  // namespace symbolstore
