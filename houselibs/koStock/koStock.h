// koStock: the quote library. Symbol keys (CStockKey, with their attribute
// part CStockAttr), static keys, key pools, history and technical data, over
// the simulated market engine (houselibs/market).
//
// Conventions
//   - Integer values are LONG (32-bit, as on Windows). A missing integer is
//     KOSTOCK_MISSING (0x80000000, -2147483648); a missing double is
//     KOSTOCK_MISSING_DOUBLE (-2147483648.0). A value text of a missing value
//     is "--".
//   - Prices are integers scaled by 10^GetDecimalPt(); 999999999 in a price,
//     bid or ask means a market price. Per-cent values are in hundredths.
//   - A tick time is the second of the day, 1..86400 (midnight is 86400 of
//     the day before); dates are yyyymmdd.
//   - Field text flags: 0 plain, 1 signed (a "+" before rises), 2 per cent
//     (a "%" after per-cent fields).
//
// Decisions where the callers' descriptions differ
//   - GetTickCurrentIndex(list, 0) is the number of entries of the list
//     (index 0 the oldest); the newest entry is count - 1, and an empty list
//     gives 0.
//   - Notice kinds 4 and 5 share one record: the symbol id (20 bytes), an
//     int32 count at byte 20 and int16 tick kinds from byte 24, with room for
//     29 kinds (82 bytes; count 0 means every list). Kind 4 says the lists
//     were reloaded, kind 5 that new entries came; a new trade always lists
//     tick kind 1 first, so a reader that looks for 1 among the 29 values
//     learns that a trade came in.
//   - Field 7 is the open. The reference price is field 6.
//
// Threading: keys belong to the thread that uses them (the UI thread). The
// history, technical-data and CHistDataNotify callbacks run on the library's
// feed thread and should only post.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "afx.h"
#include "KOPProxyClient/KOPProxyClient.h"
#include "koHistoryBridge/koHistoryBridge.h"

namespace market {
struct SymbolDef;
class Snapshot;
}  // namespace market

#define KOSTOCK_MISSING ((LONG)0x80000000)
#define KOSTOCK_MISSING_DOUBLE (-2147483648.0)
#define KOSTOCK_MARKET_PRICE 999999999

#pragma pack(push, 1)
// One bar of history, 48 bytes.
struct KOHistData {
  int nDate;       // 0: trading date
  int nDate2;      // 4: calendar date (0 or 19700101: not given)
  int nTime;       // 8: hhmmss, 0 for a day or longer
  int nReserved1;  // 12
  double dVolume;  // 16
  int nSeq;        // 24: trade number of a tick bar, else 0
  int nClose;      // 28
  int nOpen;       // 32
  int nHigh;       // 36
  int nLow;        // 40
  int nReserved2;  // 44
};

// One minute record of CTAStockKey, 32 bytes.
struct KOMinTick {
  int nDate;    // 0
  int nTime;    // 4: seconds of the day (end of the minute)
  int nOpen;    // 8
  int nHigh;    // 12
  int nLow;     // 16
  int nClose;   // 20
  int nVolume;  // 24
  int nSeq;     // 28: number of the minute's last trade
};

// Exchange record of GetExchInfo, 68 bytes.
struct ExchInfo {
  int nExchID;       // 0
  char szCode[3];    // 4: id suffix ("TW")
  char szName[49];   // 7: display name
  int nListed;       // 56: non-zero when listed
  int nRegion;       // 60
  int nSymbolCount;  // 64
};

// Quote attribute record (GetQuoteAttrAndLength), 124 bytes.
struct QuoteAttr {
  int nExchID;
  int nSymbolType;
  int nSubType;
  int nDecimal;
  int nSpreadType;
  int nTradeUnit;
  int nVolumeUnit;
  char szSymbolID[20];
  char szName[52];
  int nReserved[6];
};

// Price-volume record of the database items 1 and 9 (GetPVHDataRecord):
// one price of one day, the price in real units.
struct PVHDataRecord {
  int nDate;
  double dPrice;
  double dVolume;
  double dInner;
  double dOuter;
  double GetPrice() const { return dPrice; }
  double GetVolume() const { return dVolume; }
  double GetInner() const { return dInner; }
  double GetOuter() const { return dOuter; }
};
#pragma pack(pop)

static_assert(sizeof(KOHistData) == 48, "KOHistData is 48 bytes");
static_assert(sizeof(KOMinTick) == 32, "KOMinTick is 32 bytes");
static_assert(sizeof(ExchInfo) == 68, "ExchInfo is 68 bytes");
static_assert(sizeof(QuoteAttr) == 124, "QuoteAttr is 124 bytes");

// Segment of a trading day (GetSegDataParam).
struct SegDataParam {
  int nStart;  // seconds of the day
  int nEnd;
  int nDate;   // calendar date of the segment
};

// Request priority of a private key.
enum { RHRequestPriority = 1 };

// ---------------------------------------------------------------------------
// CStockAttr: the static facts of a symbol and its price ladder.
class CStockAttr {
 public:
  CStockAttr() = default;
  virtual ~CStockAttr() = default;

  // Identity. flag 0: the id ("2330.TW"); flag 1: the code shown in captions.
  BOOL GetID(CString& text, int flag = 0) const;
  // The id quotes are read under (the month contract of a continuous future).
  BOOL GetReadID(CString& text, int flag = 0) const;
  BOOL GetName(CString& text) const;
  int GetSymbolType() const;
  int GetSubType() const;
  int GetExchID() const;
  int GetDecimalPt() const;
  BOOL IsMyID(LPCSTR id) const;
  // The underlying spot of a derivative; FALSE when it has none.
  BOOL GetSpotID(CString& text, int flag = 0) const;
  BOOL GetSubExchange(CString& text) const;
  // Trading currency: 1 TWD, 2 HKD, 3 CNY, 4 USD.
  int GetCurrency() const;

  // Price ladder. FindSpread: the tick at a price (decimals written when
  // asked). FindUpper/LowerPrice: the next price strictly above / below;
  // the ...1 forms (p >= 0) and ...2 forms (p < 0, mirrored) give a ladder
  // price at or beyond p; CheckUpper/LowerPrice snap up / down.
  LONG FindSpread(LONG price, int* decimals = nullptr) const;
  LONG FindUpperPrice(LONG price) const;
  LONG FindLowerPrice(LONG price) const;
  LONG FindUpperPrice1(LONG price) const;
  LONG FindLowerPrice1(LONG price) const;
  LONG FindUpperPrice2(LONG price) const;
  LONG FindLowerPrice2(LONG price) const;
  LONG CheckUpperPrice(LONG price) const;
  LONG CheckLowerPrice(LONG price) const;

  // Texts. Each returns the value it wrote (KOSTOCK_MISSING as "--").
  LONG GetPriceString(LONG price, CString& text, int flag = 0) const;
  LONG GetPriceChangeString(LONG change, CString& text, int flag = 1) const;
  LONG GetPriceChangeRatioString(LONG price, LONG reference, CString& text, int flag = 0) const;
  // Change ratio in hundredths of a per cent; difference; average lots.
  LONG CalcPriceRatio(LONG difference, LONG reference) const;
  LONG CalcPriceDiff(LONG price, LONG base) const;
  LONG CalcVolumeAverage(LONG volume, LONG orders) const;
  // Number text of a field of an emerging (type 12) symbol; FALSE otherwise.
  BOOL GetEMGStockFormat(int field, LONG value, CString& text) const;

  // Notice filter: non-zero when a data-changed notice (WM_USER+100) is
  // this symbol's; the key takes in the new data.
  virtual int OnRHSDataNotify(WPARAM kind, LPARAM data);

  // Quote attributes; returns the length of the key's quote data.
  int GetQuoteAttrAndLength(QuoteAttr* attr, void* reserved = nullptr) const;
  int GetHeaderSize() const { return int(sizeof(QuoteAttr)); }
  static void DebugStart();

  // The engine's symbol (nullptr before Setup or for an unknown id).
  const market::SymbolDef* Def() const { return m_def; }

 protected:
  // Formats a field value by the field's kind.
  LONG FormatField(int field, LONG value, CString& text, int flag) const;
  const market::SymbolDef* m_def = nullptr;
};

class CStockKey;
using CStockKeyCallback = std::function<void()>;

// ---------------------------------------------------------------------------
// CStockKey: a symbol's quote, tick lists, history and tables.
class CStockKey : public CStockAttr {
 public:
  explicit CStockKey(int priority = 0);
  ~CStockKey() override;
  CStockKey(const CStockKey&) = delete;
  CStockKey& operator=(const CStockKey&) = delete;

  // Binds the key to a symbol; FALSE for an unknown id.
  BOOL Setup(LPCSTR id, int flags = 0, const void* baseAttr = nullptr, LPCSTR version = nullptr, int mode = 1,
             bool wait = false);
  // A key for a symbol's fixed information pages.
  BOOL SetupFixPage(LPCSTR id, LPCSTR version = nullptr);
  // Copies another key (symbol and state).
  BOOL fnDupCopy(const CStockKey* other);
  // Gives a private key back (deletes it).
  void Release();

  // ---- Quote ----
  BOOL IsQuoteValid() const;
  BOOL IsQuoteUpdated();
  BOOL UpdateQuote();
  BOOL UpdateOtherQuote();
  BOOL UpdateData(int kind = 1);
  BOOL ClearBuffer(int kind = 1);
  BOOL RefreshReload(int kind, int frequency);
  LONG GetField(int field) const;
  double GetDoubleField(int field) const;
  LONG GetFieldString(int field, CString& text, int flag = 0) const;
  double GetDoubleFieldString(int field, CString& text, int flag = 0) const;
  // Turnover in the trading currency; FALSE when none.
  BOOL GetStockValue(double& value) const;
  static BOOL IsShowStockValueFieldAsVol(int symbolType);
  // Sets quote data received from elsewhere (kept, not interpreted).
  BOOL SetQuoteData(void* data, const QuoteAttr* attr, int length, bool copy);

  // ---- Ticks ----
  // Requests a tick list; with notify and a window, that window gets the
  // list's data-changed notices until RemoveTickID.
  BOOL UpdateTick(int list, int from = 0, int to = 0, BOOL notify = FALSE, HWND hwnd = nullptr);
  BOOL UpdateNotsequenceTick(int list);
  BOOL RemoveTickID(int list, BOOL all = TRUE, HWND hwnd = nullptr, int reserved = 0);
  BOOL IsTickUpdated(int list);
  int GetTickCurrentIndex(int list, int reserved = 0) const;
  LONG GetTickField(int list, int index, int field) const;
  double GetDoubleTickField(int list, int index, int field) const;
  LONG GetTickFieldString(int list, int index, int field, CString& text, int flag = 0) const;
  double GetDoubleTickFieldString(int list, int index, int field, CString& text, int flag = 0, bool reserved = false) const;
  int GetTickType(int list) const;
  // The broker-level tick list of a Hong Kong symbol for a requested one.
  int ModifyHKTickID(int list) const;
  LONG GetFundFlowTickField(int field) const;

  // ---- Sessions ----
  LONG GetTradeTime(int i) const;
  int GetSegDataParam(SegDataParam* segments, int max = 3) const;
  int GetStartDate() const;
  int GetEndDate() const;
  int GetTradingDate() const;
  char GetExChar() const;
  BOOL IsSupportOddTrade() const;
  // The number unit shown for type 12 titles ("" for others).
  CString GetEMGStockTitleUnit() const;

  // ---- Exchanges and information tables (library-wide) ----
  // The exchange table: the count, the records in *records (library-owned).
  static int GetExchInfo(ExchInfo** records);
  static BOOL SetExchInfo();
  static void FreeExchInfo();
  static BOOL SetInfoData();
  static void FreeInfoData();
  static BOOL SetSymbolTypeInfo();
  static void FreeSymbolTypeInfo();
  static BOOL SetTADataInfo();
  // Asks for an information table; a kind-11 notice says it is there.
  static BOOL AddInfoData(int type);
  static BOOL RemoveInfoData(int type);
  // Rows of CStringArray* (library-owned), or nullptr.
  static CPtrArray* GetInfoArray(int type);
  static CPtrArray* GetInfoData(int type) { return GetInfoArray(type); }
  // The row of a code (and, for per-symbol tables, a symbol id); copied into
  // out when given. nullptr when none.
  static CStringArray* GetInfoStringArray(int type, LPCSTR code, CStringArray* out = nullptr, LPCSTR id = nullptr,
                                          int reserved = 0);

  // ---- Database items ----
  // Asks for items of a type (a kind-8 notice follows).
  BOOL UpdateDBData(int type, const CString& key = CString());
  BOOL AddDBDataType(int type, const CString& key = CString());
  BOOL RemoveDBDataType(int type);
  BOOL ReleaseDBData(int type) { return RemoveDBDataType(type); }
  int GetDBItemCount(int type, const CString& key = CString());
  // Library-owned, or nullptr.
  CStringArray* GetDBItemStringArrayAt(int type, int index, const CString& key = CString());
  LONG GetDBItemDateAt(int type, int index, const CString& key = CString());
  LONG GetDBDataDate(int type, const CString& key = CString());
  const PVHDataRecord* GetPVHDataRecord(int type, int index);

  // ---- History ----
  // Bars oldest first in a new array the caller frees with delete[];
  // nullptr and n = 0 when none. Anchor date -1 (with 0, 0, 0) asks for the
  // newest bars.
  KOHistData* GetNewKData(int frequency, int anchorDate, int anchorDate2, int anchorTime, int anchorSeq, int count,
                          bool older, bool inclusive, int* n);
  // Bars by position: first = 0 the oldest.
  KOHistData* GetNewKData(int frequency, int first, int count, int* n);
  int GetHistDataCount(int frequency);
  LONG GetHistAckDate(int frequency);
  LONG GetDBLotSize(int frequency) const;
  BOOL IsAdjustDataAvailable() const;
  // The callback runs on the library thread when the history of the
  // frequency is there (once now, again after RefreshReload).
  BOOL AddHistDataType(int frequency, CStockKeyCallback callback);
  BOOL RemoveHistDataType(int frequency);
  void ClearMinTickCache();

  // ---- Technical data: records {int date; 4 unused bytes; double v[n]} ----
  BOOL IsTADataTypeSupported(int type, int frequency, int& valueCount) const;
  BOOL AddTADataType(int type, int frequency, LPCSTR name, CStockKeyCallback callback, int refresh = 1);
  BOOL RemoveTADataType(int type, int frequency, LPCSTR name = nullptr);
  // By date range; a new array the caller frees with delete[].
  uint8_t* GetNewTAData(int type, int frequency, LPCSTR name, int fromDate, int toDate, int* valueCount,
                        int* recordCount);
  // The newest count records up to endDate (-1: the newest).
  uint8_t* GetNewTAData(int type, int frequency, LPCSTR name, int endDate, int count, bool older, int* valueCount,
                        int* recordCount);
  int GetSymbolTADataHeader(int type, int frequency, LPCSTR id, int reserved, int* headerDate, int* headerCount,
                            int* flag);

  // ---- One past trading day ----
  BOOL AddHistDailyDataRequest(int kind, int date);
  BOOL UpdateHistDailyData();
  BOOL UpdateHistDailyTAData();
  void ClearHistDailyData();
  int GetHistDailyTickCurrentIndex(int list) const;
  LONG GetHistDailyTickField(int list, int index, int field) const;
  double GetHistDailyDoubleTickField(int list, int index, int field) const;
  LONG GetHistDailyTickFieldString(int list, int index, int field, CString& text, int flag = 0) const;

  // ---- Extended attributes ----
  // The raw text of an attribute set ("<Ext V1=... />"); FALSE when none.
  BOOL GetExtendAttr(int attr, CString& raw) const;
  static BOOL ParseExtAttr(LPCSTR raw, LPCSTR name, CString& value);
  BOOL GetExtAttrField(int attr, LPCSTR name, CString& value) const;
  BOOL GetExtAttrIntField(int attr, LPCSTR name, int& value) const;
  // Records of a 32-bit code and a 128-byte text; returns the count.
  int ReadExtendAttr(void* records, int max) const;

  // ---- Options and warrants ----
  LONG GetOptFieldString(int measure, CStockKey* underlying, const void* params, CString& text, int flag = 0,
                         bool reserved = true);
  LONG GetOptInnerValueFieldString(int field, BOOL call, CStockKey* underlying, CString& text, LONG strike,
                                   int flag = 0);
  LONG GetOptTimeValueFieldString(CString& text, LONG innerValue, int decimals);
  LONG GetWarrantFieldString(int field, CString& text, int flag = 0);
  LONG GetTheoryPriceString(CString& text, int flag = 0);
  LONG GetInnerValueString(CString& text, int flag = 0);
  LONG GetBaseDifString(CString& text, int flag = 0);
  double GetOPTVolatilityString(double value, CString& text, int flag = 0, int percent = 0);
  LONG FindInnerValueSpread(LONG value) const;
  LONG GetInnerValueByPreClose() const;
  int GetInnerValueCurrentIndex() const;
  LONG GetInnerValueTickField(int index, int field) const;

  // ---- Related symbols ----
  // The underlying's key (owned by this key), or nullptr.
  CStockKey* GetRelatedStockKey();
  // Ids of related symbols of a relation type (1..10); the count.
  int GetRelationList(int type, CStringArray& ids) const;

  // ---- Fixed information pages ----
  int GetFixPageAttrCount() const;
  BOOL GetFixPageAttr(int index, CString& title) const;
  BOOL AddFixPage(int index, int flag = 1);
  BOOL RemoveFixPage(int index);
  BOOL IsFixPageUpdated(int index);
  // Reads up to count bytes of a page from a field on; returns the bytes read.
  int ReadFixPageField(int index, int first, int count, char* buffer) const;

  // ---- Notices ----
  // As OnRHSDataNotify; hwnd and flag name the asking pane.
  int DoStockAttrOnRHSDataNotify(WPARAM kind, LPARAM data, HWND hwnd = nullptr, int flag = 1);
  int OnRHSDataNotify(WPARAM kind, LPARAM data) override;

  // ---- Per-key values of the program ----
  BOOL fnStockDataSetInt(LPCSTR name, int value);
  BOOL fnStockDataGetInt(LPCSTR name, int& value) const;
  BOOL fnStockDataRemoveInt(LPCSTR name);
  static BOOL fnSymbolTypeSetInt(LPCSTR name, int value);
  static BOOL fnSymbolTypeGetInt(LPCSTR name, int& value);

  // The snapshot behind the key (for the library's own parts).
  const market::Snapshot& Snap() const;

 protected:
  void Bind(const market::SymbolDef* def);
  void Refresh();
  // The bars of a frequency as of the key's moment (cached).
  const std::vector<KOHistData>& HistBars(int frequency);

  struct State;
  std::unique_ptr<State> m_state;
  int m_priority = 0;
};

// ---------------------------------------------------------------------------
// CStaticKey: a key for one symbol id, read like CStockKey. Unknown ids give
// the missing value for every field.
class CStaticKey : public CStockKey {
 public:
  explicit CStaticKey(LPCSTR id);
  BOOL IsValid() const { return Def() != nullptr; }
  // The field's value and its text.
  LONG GetFieldValue(int field, CString& text) const;
  LONG GetFieldValue(int field) const { return GetField(field); }
};

// ---------------------------------------------------------------------------
// CTAStockKey: the minute series of a key. It adds no state to CStockKey, so
// any key may be used through it.
class CTAStockKey : public CStockKey {
 public:
  explicit CTAStockKey(int priority = 0) : CStockKey(priority) {}
  // Refreshes the minute records of an intraday frequency.
  BOOL UpdateMinTickData(int frequency, bool all = true);
  // The minute records of the frequency (today's), oldest first.
  const std::vector<KOMinTick>& GetMinTickData(int frequency);
  // One-minute records of a tick type (1: the trades); *records points to
  // the key's own array. Returns the count.
  int GetNewMinTickData(int type, int frequency, KOMinTick** records, bool all = true);
  // Today's opening bid/ask statistics in the kind-2 form: {time, bid lots,
  // bid count, ask lots, ask count}; FALSE when not available.
  struct OpenBidAsk {
    int nTime;
    int nBidLots;
    int nBidCount;
    int nAskLots;
    int nAskCount;
  };
  BOOL GetInstant_OpenBidAsk(OpenBidAsk& item, bool withoutWarrants = false);
};

// ---------------------------------------------------------------------------
// CStockkeyPoolMgr: a window's handle on a named, shared key pool. Keys are
// shared by every manager of the same pool name and counted; a manager gives
// back what it added when it is cleared or destroyed.
class CStockkeyPoolMgr {
 public:
  CStockkeyPoolMgr();
  ~CStockkeyPoolMgr();
  CStockkeyPoolMgr(const CStockkeyPoolMgr&) = delete;
  CStockkeyPoolMgr& operator=(const CStockkeyPoolMgr&) = delete;

  BOOL Init(LPCSTR poolName = "");
  // Adds a symbol's key (quote requested when quote is true). FALSE for an
  // unknown id.
  BOOL AddPoolStockKey(LPCSTR id, bool staticOnly = false, bool quote = true, bool keep = true);
  // The pool's key of a symbol, or nullptr.
  CStockKey* GetPoolStockKey(LPCSTR id) const;
  BOOL DelPoolStockKey(LPCSTR id);
  BOOL DelPoolStockKey(CStockKey* key);
  void ClearPoolStockKey();
  int GetCount() const;

  // Quote lists: comma-separated ids kept quoted together. Returns a handle,
  // 0 on failure.
  LONG AddQuoteListWithData(LPCSTR ids, bool a = true, bool b = true, bool c = true);
  BOOL UpdateQuoteListWithData(LONG handle, LPCSTR ids, bool a = true, bool b = true);
  BOOL RemoveQuoteListWithData(LONG handle);
  // Refreshes the quotes of comma-separated ids.
  BOOL UpdateStocksData(int kind, LPCSTR ids);

  // Whether a notice concerns the pool; letting its keys take it in.
  bool CheckPoolNotify(WPARAM kind, LPARAM data) const;
  int DoRHSDataNotify(WPARAM kind, LPARAM data);

  CStockKey* operator[](LPCSTR id) const { return GetPoolStockKey(id); }

  struct Pool;

 private:
  std::shared_ptr<Pool> m_pool;
  std::multiset<std::string> m_mine;
  std::map<LONG, std::vector<std::string>> m_lists;
};

// ---------------------------------------------------------------------------
// CHistDataNotify: a subscription to daily history through the history
// service (the request is KOPProxyClientParam::DataInfo, the answer
// koHistoryBridge::HistDataStruct).
class CHistDataNotify : public std::enable_shared_from_this<CHistDataNotify> {
 public:
  CHistDataNotify();
  ~CHistDataNotify();
  // The callback runs on the library thread when the data is there.
  bool SubScribe(const KOPProxyClientParam::DataInfo& request, std::function<void()> callback);
  void UnSubScribe();
  koHistoryBridge::HistDataStruct GetHistData() const;

  struct State;

 private:
  std::shared_ptr<State> m_state;
};
