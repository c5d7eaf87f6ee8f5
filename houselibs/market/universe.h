// The simulated market's universe: every symbol with its static facts,
// the exchanges and the session profiles.
//
// Exchanges: 1 Taiwan listed ("TW", market code T), 2 Taiwan futures and
// options ("TF"), 3 Taiwan OTC ("TW", market code O), 4 Taiwan emerging
// ("TE"), 7 Hong Kong ("HK"), 8 Shanghai ("SH"), 9 Shenzhen ("SZ"), 12 US
// ("US", volumes in units of 100), 20 currencies ("FX").
//
// Symbol types: 1 stock (sub-types 1 listed, 2 OTC, 3 ETF, 4 warrant),
// 2 index, 6 futures, 9 options (sub-type 0 product, 1 contract),
// 16 foreign stock (sub-type 2 Hong Kong with 10 book levels, 101 mainland,
// 102 US), 17 currency, 98 alert list (directory entry without quotes).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "market/calendar.h"

namespace market {

// Session profiles.
enum class SessionKind {
  None = 0,
  TwStock,    // trial 08:30, 09:00-13:30, closing auction 13:25-13:30; odd lots 13:40-14:30
  TwIndex,    // 09:00-13:30, a value every 5 seconds
  TwFutures,  // night 15:00-05:00 (previous trading day), day 08:45-13:45
  TwOptions,  // as futures
  HkStock,    // opening auction 09:00-09:30, 09:30-12:00, 13:00-16:00, closing auction 16:00-16:10
  CnStock,    // 09:30-11:30, 13:00-15:00
  UsStock,    // 22:30-05:00 Taipei time, the US date being the trading date
  Fx,         // 09:00-16:00
};

struct Segment {
  int start;  // seconds from 00:00 of the trading date (negative: the evening before)
  int end;    // exclusive
};

struct OptionAttr {
  std::string product;  // "TXO00.TF"
  int year = 0, month = 0, day = 0;  // expiry
  int strike = 0;                    // in index points
  bool call = true;
  std::string series;  // "W6" monthly, else the weekly code ("W1".."W5")
};

struct WarrantAttr {
  int strike = 0;       // scaled like the underlying's prices
  int ratio = 0;        // exercise ratio in thousandths of a share per warrant
  bool call = true;
  int expiry = 0;       // yyyymmdd
  int listDate = 0;
  std::string issuer;   // issuer name
  std::string issuerCode;
  char style = 'E';     // E European, U American
};

struct SymbolDef {
  std::string id;        // "2330.TW"
  std::string code;      // "2330"
  std::string suffix;    // "TW"
  std::string readId;    // id the quote is read under (the month contract of a continuous future)
  std::string seriesId;  // a symbol whose price series this one shares; empty for its own
  int exch = 0;
  int type = 0;
  int subType = 0;
  int decimals = 2;
  int spreadType = 0;   // 0: no ladder
  int tradeUnit = 1;    // shares per trading lot (field 186)
  int volumeUnit = 1;   // field 128
  std::string cname, cfull, ename, efull;
  Region region = Region::TW;
  SessionKind session = SessionKind::None;
  double basePrice = 0;   // a typical price in real units
  double volatility = 0;  // daily standard deviation of returns
  double marketLoad = 0;  // correlation of daily returns with the region's market
  double avgVolume = 0;   // lots per day
  double liquidity = 0;   // chance of a trade in a second at mid-day
  double dividend = 0;    // yearly cash dividend in real units
  int limitPercent = 0;   // 0: no price limits
  bool oddLot = false;
  std::string industry;   // industry group code
  std::string underlying; // futures, options, warrants: the underlying id
  std::string spotId;     // options: the spot index
  int colorCategory = 0;  // field 172
  std::unique_ptr<OptionAttr> option;
  std::unique_ptr<WarrantAttr> warrant;
  std::map<int, std::string> ext;  // extended attributes: type -> <Ext V1="..."/>
  bool quoted = true;     // false for directory-only entries
  int ordinal = 0;        // position in the universe
  uint64_t key = 0;       // hash of the id, the symbol's random stream

  const std::string& SeriesId() const { return seriesId.empty() ? id : seriesId; }
};

struct ExchangeDef {
  int id;
  std::string code;  // id suffix
  std::string name;  // Chinese display name
  std::string ename;
  char marketCode;   // 'T', 'O', 'F', ... (GetExChar)
  Region region;
  bool listed;
};

struct IndustryDef {
  std::string code;  // group id
  std::string name;
};

class Universe {
 public:
  static const Universe& Get();

  // Case-insensitive lookup; nullptr when unknown.
  const SymbolDef* Find(std::string_view id) const;
  const std::vector<const SymbolDef*>& All() const { return m_all; }
  const std::vector<ExchangeDef>& Exchanges() const { return m_exchanges; }
  const ExchangeDef* FindExchange(int id) const;
  const std::vector<IndustryDef>& Industries() const { return m_industries; }
  // Symbols of an exchange in universe order.
  std::vector<const SymbolDef*> OfExchange(int exch) const;
  // Contracts of an option product, ordered by id.
  std::vector<const SymbolDef*> OptionChain(std::string_view product) const;
  // Warrants on an underlying.
  std::vector<const SymbolDef*> WarrantsOf(std::string_view underlying) const;
  // Month contracts of a futures product.
  std::vector<const SymbolDef*> FuturesMonths(std::string_view continuous) const;
  // The date the universe was laid out for (option strikes, contract months).
  int LayoutDate() const { return m_layoutDate; }

 private:
  Universe();
  SymbolDef& Add(SymbolDef def);
  void BuildTaiwan();
  void BuildDerivatives();
  void BuildWarrants();
  void BuildForeign();

  std::vector<std::unique_ptr<SymbolDef>> m_defs;
  std::vector<const SymbolDef*> m_all;
  std::unordered_map<std::string, const SymbolDef*> m_byId;  // upper-case id
  std::vector<ExchangeDef> m_exchanges;
  std::vector<IndustryDef> m_industries;
  int m_layoutDate = 0;
};

std::string UpperId(std::string_view id);

// Session layout of a symbol for one trading date.
struct SessionDay {
  std::vector<Segment> segments;  // continuous trading, ascending
  int preOpen = 0;       // trial matching / opening auction start (0: none)
  int openAuction = 0;   // opening auction end = first segment start
  int closeAuction = 0;  // closing auction start (0: none); the auction trade comes at the last segment end
  int closeAuctionEnd = 0;
  int dayStart = 0;      // the moment the trading date becomes current
  int dayEnd = 0;        // last trade second + 1 (before auctions end)
  int oddStart = 0, oddEnd = 0;  // odd-lot session (0: none)
};
SessionDay SessionOf(const SymbolDef& def, int tradingDate);
// GetTradeTime: session i as HHMMhhmm, 0 when none.
int TradeTime(const SymbolDef& def, int i);

}  // namespace market
