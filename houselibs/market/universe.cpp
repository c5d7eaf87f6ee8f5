#include "market/universe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "market/core.h"
#include "market/series.h"

namespace market {

std::string UpperId(std::string_view id) {
  std::string s(id);
  for (char& c : s) c = char(std::toupper((unsigned char)c));
  return s;
}

namespace {

struct TwRow {
  const char* code;
  const char* cname;
  const char* cfull;
  const char* ename;
  const char* efull;
  int exch;
  int sub;
  double price;
  double vol;       // daily sigma
  double lots;      // average lots per day
  double liquidity; // trade chance per second
  double dividend;
  const char* industry;
  double market;    // correlation of daily returns with the market
};

// Taiwan listed and OTC stocks and ETFs.
const TwRow kTaiwan[] = {
    {"2330", "台積電", "台灣積體電路製造股份有限公司", "TSMC", "Taiwan Semiconductor Manufacturing Co., Ltd.", 1, 1, 1080, 0.016, 32000, 0.92, 18, "G24", 0.85},
    {"2317", "鴻海", "鴻海精密工業股份有限公司", "Hon Hai", "Hon Hai Precision Industry Co., Ltd.", 1, 1, 182, 0.018, 60000, 0.9, 5.4, "G28", 0.62},
    {"2454", "聯發科", "聯發科技股份有限公司", "MediaTek", "MediaTek Inc.", 1, 1, 1310, 0.019, 6000, 0.7, 55, "G24", 0.62},
    {"2308", "台達電", "台達電子工業股份有限公司", "Delta", "Delta Electronics, Inc.", 1, 1, 402, 0.017, 9000, 0.6, 5.6, "G28", 0.6},
    {"2412", "中華電", "中華電信股份有限公司", "Chunghwa Telecom", "Chunghwa Telecom Co., Ltd.", 1, 1, 126, 0.006, 8000, 0.45, 4.7, "G27", 0.35},
    {"2881", "富邦金", "富邦金融控股股份有限公司", "Fubon FHC", "Fubon Financial Holding Co., Ltd.", 1, 1, 86.5, 0.013, 25000, 0.7, 3.0, "G17", 0.6},
    {"2882", "國泰金", "國泰金融控股股份有限公司", "Cathay FHC", "Cathay Financial Holding Co., Ltd.", 1, 1, 61.2, 0.013, 30000, 0.7, 2.0, "G17", 0.6},
    {"2891", "中信金", "中國信託金融控股股份有限公司", "CTBC FHC", "CTBC Financial Holding Co., Ltd.", 1, 1, 38.6, 0.011, 40000, 0.7, 1.4, "G17", 0.6},
    {"2886", "兆豐金", "兆豐金融控股股份有限公司", "Mega FHC", "Mega Financial Holding Co., Ltd.", 1, 1, 40.1, 0.009, 22000, 0.6, 1.6, "G17", 0.5},
    {"2884", "玉山金", "玉山金融控股股份有限公司", "E.SUN FHC", "E.SUN Financial Holding Co., Ltd.", 1, 1, 28.4, 0.009, 35000, 0.6, 0.8, "G17", 0.5},
    {"2303", "聯電", "聯華電子股份有限公司", "UMC", "United Microelectronics Corp.", 1, 1, 48.3, 0.017, 55000, 0.8, 3.0, "G24", 0.6},
    {"2002", "中鋼", "中國鋼鐵股份有限公司", "China Steel", "China Steel Corporation", 1, 1, 22.15, 0.011, 30000, 0.6, 0.35, "G10", 0.5},
    {"1301", "台塑", "台灣塑膠工業股份有限公司", "Formosa Plastics", "Formosa Plastics Corporation", 1, 1, 45.6, 0.014, 12000, 0.5, 1.0, "G03", 0.55},
    {"1303", "南亞", "南亞塑膠工業股份有限公司", "Nan Ya Plastics", "Nan Ya Plastics Corporation", 1, 1, 50.3, 0.015, 14000, 0.5, 0.9, "G03", 0.55},
    {"2603", "長榮", "長榮海運股份有限公司", "Evergreen", "Evergreen Marine Corporation (Taiwan) Ltd.", 1, 1, 205, 0.024, 20000, 0.75, 10, "G15", 0.42},
    {"2609", "陽明", "陽明海運股份有限公司", "Yang Ming", "Yang Ming Marine Transport Corporation", 1, 1, 71.5, 0.026, 28000, 0.75, 4.5, "G15", 0.4},
    {"2615", "萬海", "萬海航運股份有限公司", "Wan Hai", "Wan Hai Lines Ltd.", 1, 1, 80.2, 0.027, 15000, 0.6, 3.0, "G15", 0.4},
    {"3008", "大立光", "大立光電股份有限公司", "Largan", "Largan Precision Co., Ltd.", 1, 1, 2485, 0.02, 700, 0.35, 73, "G26", 0.45},
    {"2382", "廣達", "廣達電腦股份有限公司", "Quanta", "Quanta Computer Inc.", 1, 1, 281, 0.021, 14000, 0.7, 9, "G25", 0.5},
    {"2357", "華碩", "華碩電腦股份有限公司", "Asus", "ASUSTeK Computer Inc.", 1, 1, 552, 0.016, 3000, 0.45, 23, "G25", 0.55},
    {"3711", "日月光投控", "日月光投資控股股份有限公司", "ASEH", "ASE Technology Holding Co., Ltd.", 1, 1, 152.5, 0.018, 12000, 0.6, 5.2, "G24", 0.6},
    {"2379", "瑞昱", "瑞昱半導體股份有限公司", "Realtek", "Realtek Semiconductor Corp.", 1, 1, 505, 0.019, 2500, 0.4, 25, "G24", 0.55},
    {"3034", "聯詠", "聯詠科技股份有限公司", "Novatek", "Novatek Microelectronics Corp.", 1, 1, 482, 0.018, 2000, 0.4, 30, "G24", 0.55},
    {"2912", "統一超", "統一超商股份有限公司", "President Chain Store", "President Chain Store Corporation", 1, 1, 262, 0.008, 1200, 0.3, 10, "G18", 0.35},
    {"1216", "統一", "統一企業股份有限公司", "Uni-President", "Uni-President Enterprises Corp.", 1, 1, 80.6, 0.009, 8000, 0.45, 3.5, "G20", 0.5},
    {"2207", "和泰車", "和泰汽車股份有限公司", "Hotai Motor", "Hotai Motor Co., Ltd.", 1, 1, 598, 0.012, 600, 0.25, 20, "G12", 0.42},
    {"2327", "國巨", "國巨股份有限公司", "Yageo", "Yageo Corporation", 1, 1, 603, 0.022, 4000, 0.5, 20, "G28", 0.5},
    {"2395", "研華", "研華股份有限公司", "Advantech", "Advantech Co., Ltd.", 1, 1, 352, 0.013, 1000, 0.3, 9.5, "G25", 0.48},
    {"2408", "南亞科", "南亞科技股份有限公司", "Nanya Tech", "Nanya Technology Corporation", 1, 1, 45.2, 0.024, 25000, 0.65, 0.6, "G24", 0.5},
    {"5880", "合庫金", "合作金庫金融控股股份有限公司", "TCFHC", "Taiwan Cooperative Financial Holding Co., Ltd.", 1, 1, 27.1, 0.007, 15000, 0.5, 1.0, "G17", 0.48},
    {"2892", "第一金", "第一金融控股股份有限公司", "First FHC", "First Financial Holding Co., Ltd.", 1, 1, 28.05, 0.007, 18000, 0.5, 1.0, "G17", 0.52},
    {"2880", "華南金", "華南金融控股股份有限公司", "Hua Nan FHC", "Hua Nan Financial Holdings Co., Ltd.", 1, 1, 27.35, 0.007, 16000, 0.5, 0.8, "G17", 0.52},
    {"2885", "元大金", "元大金融控股股份有限公司", "Yuanta FHC", "Yuanta Financial Holding Co., Ltd.", 1, 1, 32.4, 0.009, 30000, 0.6, 1.2, "G17", 0.6},
    {"1101", "台泥", "台灣水泥股份有限公司", "TCC", "Taiwan Cement Corp.", 1, 1, 32.6, 0.01, 20000, 0.55, 1.0, "G01", 0.5},
    {"2809", "京城銀", "京城商業銀行股份有限公司", "King's Town Bank", "King's Town Bank Co., Ltd.", 1, 1, 50.4, 0.01, 3000, 0.35, 3.0, "G17", 0.35},
    {"2801", "彰銀", "彰化商業銀行股份有限公司", "Chang Hwa Bank", "Chang Hwa Commercial Bank, Ltd.", 1, 1, 18.25, 0.007, 14000, 0.45, 0.6, "G17", 0.45},
    {"6505", "台塑化", "台塑石化股份有限公司", "FPCC", "Formosa Petrochemical Corporation", 1, 1, 50.8, 0.011, 5000, 0.35, 1.2, "G20", 0.42},
    {"2345", "智邦", "智邦科技股份有限公司", "Accton", "Accton Technology Corporation", 1, 1, 705, 0.024, 3500, 0.5, 14, "G27", 0.45},
    {"3231", "緯創", "緯創資通股份有限公司", "Wistron", "Wistron Corporation", 1, 1, 110.5, 0.024, 40000, 0.75, 3.3, "G25", 0.5},
    {"2356", "英業達", "英業達股份有限公司", "Inventec", "Inventec Corporation", 1, 1, 48.75, 0.02, 25000, 0.6, 2.0, "G25", 0.5},
    {"0050", "元大台灣50", "元大台灣卓越50證券投資信託基金", "Yuanta Taiwan 50", "Yuanta/P-shares Taiwan Top 50 ETF", 1, 3, 192.5, 0.012, 15000, 0.75, 4.0, "G00", 0.97},
    {"0056", "元大高股息", "元大台灣高股息證券投資信託基金", "Yuanta High Dividend", "Yuanta Taiwan Dividend Plus ETF", 1, 3, 36.12, 0.009, 30000, 0.7, 2.2, "G00", 0.85},
    {"00878", "國泰永續高股息", "國泰台灣ESG永續高股息ETF證券投資信託基金", "Cathay ESG High Dividend", "Cathay MSCI Taiwan ESG Sustainability High Dividend Yield ETF", 1, 3, 22.35, 0.008, 45000, 0.7, 1.4, "G00", 0.86},
    {"006208", "富邦台50", "富邦台灣釆吉50證券投資信託基金", "Fubon Taiwan 50", "Fubon FTSE TWSE Taiwan 50 ETF", 1, 3, 111.2, 0.012, 5000, 0.5, 2.5, "G00", 0.97},
    {"6488", "環球晶", "環球晶圓股份有限公司", "GlobalWafers", "GlobalWafers Co., Ltd.", 3, 2, 452, 0.022, 3000, 0.5, 18, "G24", 0.5},
    {"5347", "世界", "世界先進積體電路股份有限公司", "Vanguard", "Vanguard International Semiconductor Corp.", 3, 2, 92.4, 0.019, 12000, 0.6, 4.5, "G24", 0.52},
    {"8069", "元太", "元太科技工業股份有限公司", "E Ink", "E Ink Holdings Inc.", 3, 2, 232, 0.022, 6000, 0.55, 3.8, "G26", 0.45},
    {"3105", "穩懋", "穩懋半導體股份有限公司", "WIN Semi", "WIN Semiconductors Corp.", 3, 2, 121.5, 0.023, 8000, 0.5, 2.5, "G24", 0.45},
    {"5274", "信驊", "信驊科技股份有限公司", "ASPEED", "ASPEED Technology Inc.", 3, 2, 3510, 0.024, 400, 0.3, 50, "G24", 0.45},
    {"3293", "鈊象", "鈊象電子股份有限公司", "IGS", "International Games System Co., Ltd.", 3, 2, 802, 0.02, 1200, 0.35, 30, "G29", 0.35},
    {"3529", "力旺", "力旺電子股份有限公司", "eMemory", "eMemory Technology Inc.", 3, 2, 2490, 0.025, 600, 0.3, 15, "G24", 0.42},
    {"8299", "群聯", "群聯電子股份有限公司", "Phison", "Phison Electronics Corp.", 3, 2, 505, 0.022, 4000, 0.45, 18, "G24", 0.45},
    {"6274", "台燿", "台燿科技股份有限公司", "TUC", "Taiwan Union Technology Corp.", 3, 2, 201.5, 0.025, 5000, 0.45, 5, "G28", 0.42},
    {"4966", "譜瑞-KY", "譜瑞科技股份有限公司", "Parade", "Parade Technologies, Ltd.", 3, 2, 702, 0.023, 1500, 0.35, 20, "G24", 0.45},
};

struct IndexRow {
  const char* id;
  const char* cname;
  const char* ename;
  int exch;
  double level;
  double vol;
  Region region;
  SessionKind session;
  double market;
};

const IndexRow kIndices[] = {
    {"TSE.TW", "加權指數", "TAIEX", 1, 23150, 0.011, Region::TW, SessionKind::TwIndex, 0.99},
    {"OTC.TW", "櫃買指數", "TPEx Index", 3, 262.5, 0.012, Region::TW, SessionKind::TwIndex, 0.85},
    {"TSEA.TW", "不含金融指數", "TAIEX ex Finance", 1, 21450, 0.011, Region::TW, SessionKind::TwIndex, 0.96},
    {"TSEB.TW", "不含電子指數", "TAIEX ex Electronics", 1, 19880, 0.009, Region::TW, SessionKind::TwIndex, 0.9},
    {"TSEADV.TW", "加權漲跌家數", "TAIEX Advance Decline", 1, 1000, 0.01, Region::TW, SessionKind::TwIndex, 0.9},
    {"TSE23.TW", "電子類指數", "Electronics Index", 1, 1385, 0.013, Region::TW, SessionKind::TwIndex, 0.94},
    {"TSE28.TW", "金融保險類指數", "Finance and Insurance Index", 1, 2210, 0.009, Region::TW, SessionKind::TwIndex, 0.8},
    {"TW50.TW", "臺灣50指數", "FTSE TWSE Taiwan 50 Index", 1, 21230, 0.011, Region::TW, SessionKind::TwIndex, 0.98},
    {"TPFI.TW", "臺灣發達指數", "TWSE Taiwan Mid-Cap 100 Index", 1, 15320, 0.01, Region::TW, SessionKind::TwIndex, 0.9},
    {"DJEI.TE", "興櫃指數", "Emerging Stock Index", 4, 1105, 0.009, Region::TW, SessionKind::TwIndex, 0.6},
    {"HSI.HK", "恒生指數", "Hang Seng Index", 7, 19850, 0.013, Region::HK, SessionKind::HkStock, 0.98},
    {"000001.SH", "上證指數", "SSE Composite Index", 8, 3310, 0.011, Region::CN, SessionKind::CnStock, 0.97},
    {"399001.SZ", "深證成指", "SZSE Component Index", 9, 10450, 0.013, Region::CN, SessionKind::CnStock, 0.93},
    {"399106.SZ", "深證綜指", "SZSE Composite Index", 9, 1985, 0.013, Region::CN, SessionKind::CnStock, 0.93},
};

struct ForeignRow {
  const char* id;
  const char* cname;
  const char* cfull;
  const char* ename;
  int exch;
  int sub;
  double price;
  double vol;
  double lots;
  double liquidity;
  int unit;
  double market;
};

const ForeignRow kForeign[] = {
    {"00700.HK", "騰訊控股", "騰訊控股有限公司", "Tencent", 7, 2, 412.6, 0.019, 150000, 0.8, 100, 0.7},
    {"00005.HK", "滙豐控股", "滙豐控股有限公司", "HSBC Holdings", 7, 2, 78.45, 0.011, 200000, 0.7, 400, 0.6},
    {"00941.HK", "中國移動", "中國移動有限公司", "China Mobile", 7, 2, 76.2, 0.01, 120000, 0.6, 500, 0.5},
    {"09988.HK", "阿里巴巴-SW", "阿里巴巴集團控股有限公司", "Alibaba", 7, 2, 88.35, 0.024, 300000, 0.85, 100, 0.65},
    {"01299.HK", "友邦保險", "友邦保險控股有限公司", "AIA", 7, 2, 58.9, 0.016, 160000, 0.65, 200, 0.65},
    {"600519.SH", "貴州茅台", "貴州茅台酒股份有限公司", "Kweichow Moutai", 8, 101, 1528, 0.016, 30000, 0.6, 100, 0.55},
    {"601318.SH", "中國平安", "中國平安保險(集團)股份有限公司", "Ping An", 8, 101, 47.85, 0.017, 600000, 0.8, 100, 0.65},
    // The same code as the Shanghai composite index (000001.SH).
    {"000001.SZ", "平安銀行", "平安銀行股份有限公司", "Ping An Bank", 9, 101, 11.52, 0.014, 800000, 0.75, 100, 0.6},
    {"000858.SZ", "五糧液", "宜賓五糧液股份有限公司", "Wuliangye", 9, 101, 132.4, 0.019, 200000, 0.7, 100, 0.55},
    {"300750.SZ", "寧德時代", "寧德時代新能源科技股份有限公司", "CATL", 9, 101, 212.8, 0.024, 250000, 0.75, 100, 0.55},
    {"AAPL.US", "蘋果", "蘋果公司", "Apple", 12, 102, 228.5, 0.016, 500000, 0.95, 1, 0.75},
    {"MSFT.US", "微軟", "微軟公司", "Microsoft", 12, 102, 421.3, 0.014, 200000, 0.9, 1, 0.75},
    {"NVDA.US", "輝達", "輝達公司", "NVIDIA", 12, 102, 138.2, 0.03, 2500000, 0.95, 1, 0.6},
    {"TSM.US", "台積電ADR", "台灣積體電路製造公司美國存託憑證", "TSMC ADR", 12, 102, 196.4, 0.02, 150000, 0.85, 1, 0.6},
    {"JPM_C.US", "摩根大通", "摩根大通公司", "JPMorgan Chase", 12, 102, 218.7, 0.013, 90000, 0.8, 1, 0.6},
};

const ExchangeDef kExchanges[] = {
    {1, "TW", "台灣", "Taiwan", 'T', Region::TW, true},
    {2, "TF", "台灣期權", "Taiwan Futures", 'F', Region::TW, true},
    {3, "TW", "櫃買", "Taipei Exchange", 'O', Region::TW, true},
    {4, "TE", "興櫃", "Emerging", 'E', Region::TW, true},
    {7, "HK", "香港", "Hong Kong", 'H', Region::HK, true},
    {8, "SH", "上海", "Shanghai", 'S', Region::CN, true},
    {9, "SZ", "深圳", "Shenzhen", 'Z', Region::CN, true},
    {12, "US", "美國", "United States", 'U', Region::US, true},
    {20, "FX", "外匯", "Currencies", 'X', Region::FX, true},
};

const IndustryDef kIndustries[] = {
    {"G00", "ETF"},      {"G01", "水泥工業"},   {"G03", "塑膠工業"}, {"G10", "鋼鐵工業"},
    {"G12", "汽車工業"}, {"G15", "航運業"},     {"G17", "金融保險"}, {"G18", "貿易百貨"},
    {"G20", "其他"},     {"G24", "半導體業"},   {"G25", "電腦及週邊設備業"}, {"G26", "光電業"},
    {"G27", "通信網路業"}, {"G28", "電子零組件業"}, {"G29", "其他電子業"},
};

struct IssuerRow {
  const char* code;
  const char* name;
};
const IssuerRow kIssuers[] = {{"9800", "元大"}, {"9200", "凱基"}, {"9600", "富邦"}, {"9A00", "永豐"},
                              {"9100", "群益"}, {"9300", "統一"}, {"5920", "元富"}, {"8150", "台新"}};

std::string Fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

std::string Suffix(const std::string& id) {
  auto p = id.rfind('.');
  return p == std::string::npos ? std::string() : id.substr(p + 1);
}
std::string CodeOf(const std::string& id) {
  auto p = id.rfind('.');
  return p == std::string::npos ? id : id.substr(0, p);
}

// Third Wednesday of a month: the monthly expiry of Taiwan index derivatives.
int ThirdWednesday(int year, int month) { return NthWeekday(year, month, 3, 3); }

}  // namespace

const Universe& Universe::Get() {
  static const Universe universe;
  return universe;
}

SymbolDef& Universe::Add(SymbolDef def) {
  def.suffix = Suffix(def.id);
  if (def.code.empty()) def.code = CodeOf(def.id);
  if (def.readId.empty()) def.readId = def.id;
  if (def.cfull.empty()) def.cfull = def.cname;
  if (def.efull.empty()) def.efull = def.ename;
  def.ordinal = int(m_defs.size());
  def.key = HashText(def.SeriesId());
  auto owned = std::make_unique<SymbolDef>(std::move(def));
  SymbolDef& ref = *owned;
  m_byId[UpperId(ref.id)] = &ref;
  m_all.push_back(&ref);
  m_defs.push_back(std::move(owned));
  return ref;
}

Universe::Universe() {
  m_exchanges.assign(std::begin(kExchanges), std::end(kExchanges));
  m_industries.assign(std::begin(kIndustries), std::end(kIndustries));
  // Contract months and option strikes are laid out for the trading day of
  // the clock when the universe is first asked for.
  m_layoutDate = TradingDayOnOrBefore(Region::TW, NowTaipei().date);
  if (m_layoutDate == 0) m_layoutDate = 20261217;
  BuildTaiwan();
  BuildDerivatives();
  BuildWarrants();
  BuildForeign();
}

void Universe::BuildTaiwan() {
  for (const IndexRow& r : kIndices) {
    SymbolDef d;
    d.id = r.id;
    d.exch = r.exch;
    d.type = 2;
    d.decimals = 2;
    d.spreadType = 9;
    d.cname = r.cname;
    d.ename = r.ename;
    d.region = r.region;
    d.session = r.session;
    d.basePrice = r.level;
    d.volatility = r.vol;
    d.marketLoad = r.market;
    d.avgVolume = r.level * 20;  // turnover, in millions
    d.liquidity = 1;
    d.volumeUnit = 1;
    d.colorCategory = 2;
    Add(std::move(d));
  }
  for (const TwRow& r : kTaiwan) {
    SymbolDef d;
    d.id = std::string(r.code) + ".TW";
    d.exch = r.exch;
    d.type = 1;
    d.subType = r.sub;
    d.decimals = 2;
    d.spreadType = r.sub == 3 ? 2 : 1;
    d.tradeUnit = 1000;
    d.volumeUnit = 1000;
    d.cname = r.cname;
    d.cfull = r.cfull;
    d.ename = r.ename;
    d.efull = r.efull;
    d.region = Region::TW;
    d.session = SessionKind::TwStock;
    d.basePrice = r.price;
    d.volatility = r.vol;
    d.marketLoad = r.market;
    d.avgVolume = r.lots;
    d.liquidity = r.liquidity;
    d.dividend = r.dividend;
    d.limitPercent = 10;
    d.oddLot = true;
    d.industry = r.industry;
    d.colorCategory = 1;
    Add(std::move(d));
  }
  // Alert lists: directory entries without quotes.
  struct AlertRow {
    const char* id;
    const char* name;
    int exch;
  };
  const AlertRow alerts[] = {{"AL000001.TW", "價量齊揚", 1}, {"AL000057.HK", "港股強勢股", 7},
                             {"AL000134.TW", "外資連買", 1}, {"AL000135.TW", "投信連買", 1},
                             {"AL000146.TW", "爆量長紅", 1}, {"AL000147.TW", "跳空上漲", 1},
                             {"AL000148.TW", "創新高", 1},   {"AL000150.TW", "主力買超", 1},
                             {"AL000152.TW", "當沖熱門", 1}};
  for (const AlertRow& a : alerts) {
    SymbolDef d;
    d.id = a.id;
    d.exch = a.exch;
    d.type = 98;
    d.cname = a.name;
    d.ename = a.name;
    d.region = a.exch == 7 ? Region::HK : Region::TW;
    d.quoted = false;
    Add(std::move(d));
  }
}

void Universe::BuildDerivatives() {
  const int y = m_layoutDate / 10000, m = m_layoutDate / 100 % 100;
  // The near month rolls after its expiry.
  int nearY = y, nearM = m;
  if (m_layoutDate > ThirdWednesday(y, m)) {
    if (++nearM > 12) nearM = 1, ++nearY;
  }
  auto monthCode = [](int yy, int mm) { return Fmt("%04d%02d", yy, mm); };

  struct FutRow {
    const char* product;
    const char* cname;
    const char* ename;
    const char* underlying;
    double multiplierBasis;
    double lots;
    double liquidity;
  };
  const FutRow futs[] = {
      {"FITX", "台指期", "TAIEX Futures", "TSE.TW", 1.0, 90000, 0.95},
      {"FIMTX", "小台指", "Mini-TAIEX Futures", "TSE.TW", 1.0, 120000, 0.95},
      {"FITE", "電子期", "Electronics Sector Futures", "TSE23.TW", 1.0, 4000, 0.5},
      {"FITF", "金融期", "Finance Sector Futures", "TSE28.TW", 1.0, 3000, 0.45},
  };
  for (const FutRow& f : futs) {
    const SymbolDef* under = Find(f.underlying);
    std::string cont = std::string(f.product) + "*1.TF";
    // Month contracts: the near month and the two after it.
    std::vector<std::string> months;
    int yy = nearY, mm = nearM;
    for (int k = 0; k < 3; ++k) {
      months.push_back(std::string(f.product) + monthCode(yy, mm) + ".TF");
      if (++mm > 12) mm = 1, ++yy;
    }
    auto fill = [&](SymbolDef& d) {
      d.exch = 2;
      d.type = 6;
      d.subType = 0;
      d.decimals = 0;
      d.spreadType = 4;
      d.tradeUnit = 1;
      d.volumeUnit = 1;
      d.region = Region::TW;
      d.session = SessionKind::TwFutures;
      d.basePrice = under ? under->basePrice : 20000;
      d.volatility = under ? under->volatility * 1.05 : 0.012;
      d.avgVolume = f.lots;
      d.liquidity = f.liquidity;
      d.limitPercent = 10;
      d.underlying = f.underlying;
      d.spotId = f.underlying;
      d.colorCategory = 3;
    };
    SymbolDef c;
    c.id = cont;
    c.readId = months[0];
    c.cname = std::string(f.cname) + "近一";
    c.cfull = std::string(f.cname) + "近月連續";
    c.ename = std::string(f.ename) + " Near Month";
    fill(c);
    c.ext[17] = Fmt("<Ext V1=\"%s\"/>", f.underlying);
    Add(std::move(c));
    yy = nearY, mm = nearM;
    for (size_t k = 0; k < months.size(); ++k) {
      SymbolDef d;
      d.id = months[k];
      d.cname = Fmt("%s%02d", f.cname, mm);
      d.cfull = Fmt("%s%04d年%02d月", f.cname, yy, mm);
      d.ename = Fmt("%s %04d/%02d", f.ename, yy, mm);
      fill(d);
      if (k == 0) d.seriesId = cont;  // the near month is the continuous contract
      d.ext[17] = Fmt("<Ext V1=\"%s\" V2=\"%d\"/>", f.underlying, ThirdWednesday(yy, mm));
      Add(std::move(d));
      if (++mm > 12) mm = 1, ++yy;
    }
  }
  // Bond futures.
  {
    SymbolDef d;
    d.id = "TY.TF";
    d.cname = "十年債期";
    d.cfull = "十年期政府債券期貨";
    d.ename = "10-Year Government Bond Futures";
    d.exch = 2;
    d.type = 6;
    d.decimals = 2;
    d.spreadType = 11;
    d.region = Region::TW;
    d.session = SessionKind::TwFutures;
    d.basePrice = 101.25;
    d.volatility = 0.002;
    d.avgVolume = 300;
    d.liquidity = 0.1;
    d.limitPercent = 3;
    d.colorCategory = 3;
    Add(std::move(d));
  }

  // Options on the index: products and contracts.
  const SymbolDef* tx = Find("FITX*1.TF");
  const SymbolDef* spot = Find("TSE.TW");
  // Strikes every 100 points, centred on the index close of the trading day
  // before the layout date.
  int centre = int(std::lround((spot ? spot->basePrice : 23000) / 100.0)) * 100;
  if (spot) {
    std::vector<DayBar> bars = DailyBars(*spot, PrevTradingDay(Region::TW, m_layoutDate));
    if (!bars.empty()) centre = int(std::lround(bars.back().close / 100.0 / 100.0)) * 100;
  }
  struct ProductRow {
    const char* id;
    const char* cname;
    const char* ename;
    bool weekly;
  };
  const ProductRow products[] = {{"TXO00.TF", "台指選", "TAIEX Options", false},
                                 {"TXOOX.TF", "台指週選", "TAIEX Weekly Options", true}};
  for (const ProductRow& p : products) {
    SymbolDef d;
    d.id = p.id;
    d.cname = p.cname;
    d.ename = p.ename;
    d.exch = 2;
    d.type = 9;
    d.subType = 0;
    d.decimals = 0;
    d.spreadType = 4;
    d.region = Region::TW;
    d.session = SessionKind::TwFutures;
    d.seriesId = "FITX*1.TF";  // the product's quote follows the underlying
    d.underlying = "FITX*1.TF";
    d.spotId = "TSE.TW";
    d.ext[17] = "<Ext V1=\"FITX*1.TF\"/>";
    d.colorCategory = 3;
    Add(std::move(d));
  }
  std::vector<int> strikes;
  for (int k = -10; k <= 10; ++k) strikes.push_back(centre + k * 100);
  auto addContract = [&](const char* product, int ey, int em, int ed, const std::string& series, int strike,
                         bool call) {
    SymbolDef d;
    std::string tag = series == "W6" ? Fmt("%04d%02d", ey, em) : Fmt("%04d%02d%s", ey, em, series.c_str());
    d.id = Fmt("TXO%s%c%d.TF", tag.c_str(), call ? 'C' : 'P', strike);
    d.cname = Fmt("台指%02d%s%d%s", em, series == "W6" ? "" : series.c_str(), strike, call ? "買" : "賣");
    d.cfull = Fmt("臺指選擇權%04d年%02d月%s履約價%d%s權", ey, em, series == "W6" ? "" : series.c_str(), strike,
                  call ? "買" : "賣");
    d.ename = Fmt("TXO %04d/%02d%s %d %s", ey, em, series == "W6" ? "" : series.c_str(), strike, call ? "Call" : "Put");
    d.exch = 2;
    d.type = 9;
    d.subType = 1;
    d.decimals = 1;
    d.spreadType = 5;
    d.region = Region::TW;
    d.session = SessionKind::TwOptions;
    d.underlying = "FITX*1.TF";
    d.spotId = "TSE.TW";
    d.volatility = 0.05;
    d.avgVolume = 2000 * std::exp(-std::abs(strike - centre) / 400.0);
    d.liquidity = 0.05 + 0.5 * std::exp(-std::abs(strike - centre) / 300.0);
    d.colorCategory = 3;
    auto o = std::make_unique<OptionAttr>();
    o->product = product;
    o->year = ey;
    o->month = em;
    o->day = ed;
    o->strike = strike;
    o->call = call;
    o->series = series;
    d.option = std::move(o);
    std::string v5, v6;
    if (series != "W6") v5 = "W", v6 = series.substr(1);
    d.ext[3] = Fmt("<Ext V1=\"%d\" V2=\"%02d\" V3=\"%d\" V4=\"%c\" V5=\"%s\" V6=\"%s\"/>", ey, em, strike,
                   call ? 'C' : 'P', v5.c_str(), v6.c_str());
    d.basePrice = tx ? tx->basePrice : 23000;
    Add(std::move(d));
  };
  int yy = nearY, mm = nearM;
  for (int k = 0; k < 3; ++k) {
    int exp = ThirdWednesday(yy, mm);
    for (int s : strikes)
      for (bool call : {true, false}) addContract("TXO00.TF", yy, mm, exp % 100, "W6", s, call);
    if (++mm > 12) mm = 1, ++yy;
  }
  // Weekly series: the next two Wednesdays that are not a monthly expiry.
  int d = m_layoutDate;
  int added = 0;
  for (int k = 1; k < 40 && added < 2; ++k) {
    int day = AddDays(d, k);
    if (Weekday(day) != 3) continue;
    int ey = day / 10000, em = day / 100 % 100;
    if (day == ThirdWednesday(ey, em)) continue;
    int week = (day % 100 - 1) / 7 + 1;
    std::string series = Fmt("W%d", week);
    for (int s : strikes)
      for (bool call : {true, false}) addContract("TXOOX.TF", ey, em, day % 100, series, s, call);
    ++added;
  }
}

void Universe::BuildWarrants() {
  // Warrants on the liquid stocks: a spread of strikes, both sides, issuers
  // and expiries.
  std::vector<const SymbolDef*> underlyings;
  for (const SymbolDef* s : m_all)
    if (s->type == 1 && s->subType != 4 && s->exch == 1) underlyings.push_back(s);
  int serial = 0;
  const int ly = m_layoutDate / 10000;
  for (const SymbolDef* u : underlyings) {
    int per = 40;
    for (int k = 0; k < per; ++k) {
      uint64_t h = Hash(u->key, 0x57A22A17u, uint64_t(k));
      bool call = k % 4 != 3;
      const IssuerRow& iss = kIssuers[size_t(k) % (sizeof kIssuers / sizeof kIssuers[0])];
      double moneyness = 0.8 + 0.4 * Uniform(Mix(h + 1));
      double strike = u->basePrice * moneyness;
      int months = 3 + int(Uniform(Mix(h + 2)) * 9);
      int em = (m_layoutDate / 100 % 100 + months - 1) % 12 + 1;
      int ey = ly + (m_layoutDate / 100 % 100 + months - 1) / 12;
      int expiry = ey * 10000 + em * 100 + 15;
      ++serial;
      SymbolDef d;
      char codeBuf[16];
      std::snprintf(codeBuf, sizeof codeBuf, "%s%05d%s", call ? "0" : "0", 30000 + serial, call ? "" : "P");
      d.id = std::string(codeBuf) + ".TW";
      int yCode = ey % 10;
      d.cname = Fmt("%s%s%d%X%s%02d", u->cname.c_str(), iss.name, yCode, em, call ? "購" : "售", k % 50 + 1);
      d.cfull = d.cname;
      d.ename = Fmt("%s %s %s %02d", u->ename.c_str(), iss.code, call ? "Call" : "Put", k % 50 + 1);
      d.exch = 1;
      d.type = 1;
      d.subType = 4;
      d.decimals = 2;
      d.spreadType = 3;
      d.tradeUnit = 1000;
      d.volumeUnit = 1000;
      d.region = Region::TW;
      d.session = SessionKind::TwStock;
      d.underlying = u->id;
      d.volatility = u->volatility * 4;
      d.avgVolume = 200 + 1500 * Uniform(Mix(h + 3));
      d.liquidity = 0.02 + 0.1 * Uniform(Mix(h + 4));
      d.limitPercent = 0;  // warrants move with their underlying's limits
      d.industry = "G99";
      d.colorCategory = 1;
      auto w = std::make_unique<WarrantAttr>();
      w->call = call;
      w->strike = int(std::lround(strike * 100));
      w->ratio = 100 + int(Uniform(Mix(h + 5)) * 4) * 50;  // 0.1 .. 0.25 shares
      w->expiry = expiry;
      w->listDate = AddDays(expiry, -365);
      w->issuer = iss.name;
      w->issuerCode = iss.code;
      w->style = k % 5 == 4 ? 'U' : 'E';
      // A rough premium at the base price for the walk's scale.
      double intrinsic = call ? std::max(0.0, u->basePrice - strike) : std::max(0.0, strike - u->basePrice);
      d.basePrice = std::max(0.05, (intrinsic + u->basePrice * 0.06 * std::sqrt(months / 12.0)) * w->ratio / 1000.0);
      d.ext[101] = Fmt("<Ext V1=\"%s\" V2=\"%.2f\" V3=\"%.3f\" V4=\"%c\" V5=\"%d\" V6=\"N\" V7=\"%s\" V8=\"%c\" V9=\"%d\"/>",
                       u->id.c_str(), strike, w->ratio / 1000.0, call ? 'C' : 'P', expiry, iss.code, w->style,
                       AddDays(expiry, -2));
      d.warrant = std::move(w);
      Add(std::move(d));
    }
  }
}

void Universe::BuildForeign() {
  for (const ForeignRow& r : kForeign) {
    SymbolDef d;
    d.id = r.id;
    d.exch = r.exch;
    d.type = 16;
    d.subType = r.sub;
    d.cname = r.cname;
    d.cfull = r.cfull;
    d.ename = r.ename;
    d.efull = r.ename;
    d.basePrice = r.price;
    d.volatility = r.vol;
    d.marketLoad = r.market;
    d.avgVolume = r.lots;
    d.liquidity = r.liquidity;
    d.tradeUnit = r.unit;
    d.volumeUnit = r.exch == 12 ? 100 : 1;
    if (r.exch == 7) {
      d.decimals = 3;
      d.spreadType = 6;
      d.region = Region::HK;
      d.session = SessionKind::HkStock;
    } else if (r.exch == 12) {
      d.decimals = 2;
      d.spreadType = 8;
      d.region = Region::US;
      d.session = SessionKind::UsStock;
    } else {
      d.decimals = 2;
      d.spreadType = 7;
      d.region = Region::CN;
      d.session = SessionKind::CnStock;
      d.limitPercent = 10;
    }
    d.colorCategory = 4;
    if (r.exch == 7) d.ext[16] = Fmt("<Ext V1=\"%s\"/>", "HKW");
    Add(std::move(d));
  }
  struct FxRow {
    const char* id;
    const char* cname;
    const char* ename;
    double rate;
  };
  const FxRow fx[] = {{"TWD.FX", "美元/新台幣", "USD/TWD", 32.415}, {"JPY.FX", "美元/日圓", "USD/JPY", 151.62},
                      {"CNY.FX", "美元/人民幣", "USD/CNY", 7.2615}, {"HKD.FX", "美元/港幣", "USD/HKD", 7.7812}};
  for (const FxRow& r : fx) {
    SymbolDef d;
    d.id = r.id;
    d.exch = 20;
    d.type = 17;
    d.decimals = 4;
    d.spreadType = 10;
    d.cname = r.cname;
    d.ename = r.ename;
    d.basePrice = r.rate;
    d.volatility = 0.003;
    d.marketLoad = 0.5;  // the dollar moves them together
    d.avgVolume = 5000;
    d.liquidity = 0.5;
    d.region = Region::FX;
    d.session = SessionKind::Fx;
    d.colorCategory = 5;
    Add(std::move(d));
  }
}

const SymbolDef* Universe::Find(std::string_view id) const {
  auto it = m_byId.find(UpperId(id));
  return it == m_byId.end() ? nullptr : it->second;
}

const ExchangeDef* Universe::FindExchange(int id) const {
  for (const ExchangeDef& e : m_exchanges)
    if (e.id == id) return &e;
  return nullptr;
}

std::vector<const SymbolDef*> Universe::OfExchange(int exch) const {
  std::vector<const SymbolDef*> out;
  for (const SymbolDef* s : m_all)
    if (s->exch == exch) out.push_back(s);
  return out;
}

std::vector<const SymbolDef*> Universe::OptionChain(std::string_view product) const {
  std::vector<const SymbolDef*> out;
  std::string p = UpperId(product);
  for (const SymbolDef* s : m_all)
    if (s->option && UpperId(s->option->product) == p) out.push_back(s);
  std::sort(out.begin(), out.end(), [](const SymbolDef* a, const SymbolDef* b) { return a->id < b->id; });
  return out;
}

std::vector<const SymbolDef*> Universe::WarrantsOf(std::string_view underlying) const {
  std::vector<const SymbolDef*> out;
  std::string u = UpperId(underlying);
  for (const SymbolDef* s : m_all)
    if (s->warrant && UpperId(s->underlying) == u) out.push_back(s);
  return out;
}

std::vector<const SymbolDef*> Universe::FuturesMonths(std::string_view continuous) const {
  std::vector<const SymbolDef*> out;
  std::string c = UpperId(continuous);
  auto star = c.find('*');
  if (star == std::string::npos) return out;
  std::string product = c.substr(0, star);
  for (const SymbolDef* s : m_all)
    if (s->type == 6 && s->id.find('*') == std::string::npos && UpperId(s->code).rfind(product, 0) == 0 &&
        s->code.size() == product.size() + 6)
      out.push_back(s);
  return out;
}

// ---- Sessions ----

SessionDay SessionOf(const SymbolDef& def, int T) {
  SessionDay s;
  auto hm = [](int h, int m) { return h * 3600 + m * 60; };
  switch (def.session) {
    case SessionKind::TwStock:
      s.preOpen = hm(8, 30);
      s.segments = {{hm(9, 0), hm(13, 25)}};
      s.closeAuction = hm(13, 25);
      s.closeAuctionEnd = hm(13, 30);
      s.dayStart = hm(8, 30);
      s.oddStart = hm(13, 40);
      s.oddEnd = hm(14, 30);
      break;
    case SessionKind::TwIndex:
      s.segments = {{hm(9, 0), hm(13, 30) + 1}};
      s.dayStart = hm(8, 30);
      break;
    case SessionKind::TwFutures:
    case SessionKind::TwOptions: {
      int prev = PrevTradingDay(Region::TW, T);
      int back = prev ? DateToDays(T) - DateToDays(prev) : 1;
      int nightStart = -back * 86400 + hm(15, 0);
      s.segments = {{nightStart, nightStart + hm(14, 0)}, {hm(8, 45), hm(13, 45) + 1}};
      s.preOpen = hm(8, 30);
      s.dayStart = nightStart - hm(0, 15);
      break;
    }
    case SessionKind::HkStock:
      s.preOpen = hm(9, 0);
      s.openAuction = hm(9, 30);
      s.segments = {{hm(9, 30), hm(12, 0)}, {hm(13, 0), hm(16, 0)}};
      s.closeAuction = hm(16, 0);
      s.closeAuctionEnd = hm(16, 10);
      s.dayStart = hm(9, 0);
      break;
    case SessionKind::CnStock:
      s.preOpen = hm(9, 15);
      s.segments = {{hm(9, 30), hm(11, 30) + 1}, {hm(13, 0), hm(15, 0) + 1}};
      s.dayStart = hm(9, 15);
      break;
    case SessionKind::UsStock:
      s.segments = {{hm(22, 30), hm(29, 0) + 1}};
      s.dayStart = hm(22, 0);
      break;
    case SessionKind::Fx:
      s.segments = {{hm(9, 0), hm(16, 0) + 1}};
      s.dayStart = hm(8, 30);
      break;
    case SessionKind::None:
      break;
  }
  s.dayEnd = s.closeAuctionEnd ? s.closeAuctionEnd + 1 : (s.segments.empty() ? 0 : s.segments.back().end);
  return s;
}

int TradeTime(const SymbolDef& def, int i) {
  // HHMMhhmm, the day session first.
  switch (def.session) {
    case SessionKind::TwStock:
    case SessionKind::TwIndex:
      return i == 0 ? 9001330 : 0;
    case SessionKind::TwFutures:
    case SessionKind::TwOptions:
      return i == 0 ? 8451345 : i == 1 ? 15000500 : 0;
    case SessionKind::HkStock:
      return i == 0 ? 9301200 : i == 1 ? 13001600 : 0;
    case SessionKind::CnStock:
      return i == 0 ? 9301130 : i == 1 ? 13001500 : 0;
    case SessionKind::UsStock:
      return i == 0 ? 22300500 : 0;
    case SessionKind::Fx:
      return i == 0 ? 9001600 : 0;
    case SessionKind::None:
      return 0;
  }
  return 0;
}

}  // namespace market
