#include "RHNewsCenter/NewsFeed.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "base/cp950.h"
#include "market/calendar.h"
#include "market/core.h"
#include "market/universe.h"

namespace rhnews {

namespace {

constexpr int kSerialBaseDays = 10957;  // 2000-01-01 in days since 1970

const std::vector<Named> kCentreProviders = {
    {"CNA", "中央社"}, {"CTE", "工商時報"}, {"UDN", "經濟日報"}, {"MNY", "財訊快報"}};
const std::vector<Named> kRssProviders = {{"RSTW", "台股快訊"}, {"RSIN", "國際快訊"}, {"RSFX", "匯市快訊"}};
const std::vector<Named> kCategories = {{"TWSTK", "台股"}, {"TWFUT", "期權"}, {"INTL", "國際股市"},
                                        {"HKCN", "港陸股"}, {"USSTK", "美股"}, {"FX", "匯市"}};

std::string Fmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Fmt(const char* format, ...) {
  va_list args, count;
  va_start(args, format);
  va_copy(count, args);
  int n = vsnprintf(nullptr, 0, format, count);
  va_end(count);
  std::string out(size_t(n > 0 ? n : 0) + 1, '\0');
  vsnprintf(out.data(), out.size(), format, args);
  va_end(args);
  out.resize(out.size() - 1);
  return out;
}

const char* Pick(uint64_t h, std::initializer_list<const char*> texts) {
  return texts.begin()[h % texts.size()];
}

std::string IndustryName(const market::SymbolDef& def) {
  for (const market::IndustryDef& ind : market::Universe::Get().Industries())
    if (ind.code == def.industry) return ind.name;
  return "電子";
}

std::string StockTitle(const market::SymbolDef& def, uint64_t h, int date) {
  const char* name = def.cname.c_str();
  const char* code = def.code.c_str();
  int month = date / 100 % 100;
  int prevMonth = month == 1 ? 12 : month - 1;
  switch (h % 8) {
    case 0: return Fmt("%s(%s)%d月營收年增%d.%d%%", name, code, prevMonth, int(h >> 8) % 60 + 1, int(h >> 16) % 10);
    case 1: return Fmt("%s法說會 看好明年成長動能", name);
    case 2: return Fmt("外資連%d日買超%s", int(h >> 8) % 7 + 2, name);
    case 3: return Fmt("%s族群走強 %s表現亮眼", IndustryName(def).c_str(), name);
    case 4: return Fmt("投信加碼%s 持股比重創新高", name);
    case 5: return Fmt("%s董事會通過資本支出%d億元", name, int(h >> 8) % 300 + 20);
    case 6: return Fmt("%s(%s)擬配發現金股利%d.%d元", name, code, int(h >> 8) % 20 + 1, int(h >> 16) % 10);
    default: return Fmt("%s新產品出貨 法人估下季營收季增", name);
  }
}

const market::SymbolDef* PickOf(uint64_t h, int exch) {
  std::vector<const market::SymbolDef*> defs = market::Universe::Get().OfExchange(exch);
  defs.erase(std::remove_if(defs.begin(), defs.end(), [](const market::SymbolDef* d) { return !d->quoted; }),
             defs.end());
  return defs.empty() ? nullptr : defs[h % defs.size()];
}

std::string MarketTitle(const std::string& category, uint64_t h) {
  int a = int(h >> 8) % 400 + 20, b = int(h >> 20) % 99 + 1;
  bool up = (h >> 40) & 1;
  if (category == "TWSTK") {
    switch ((h >> 44) % 3) {
      case 0: return Fmt("台股盤前：外資期貨空單%d口 留意量能", a * 100);
      case 1: return Fmt("加權指數%s%d點 成交量放大", up ? "上漲" : "下跌", a);
      default: return Fmt("台股收盤：電子權值股%s 指數震盪", up ? "撐盤" : "回檔");
    }
  }
  if (category == "TWFUT") return Fmt("台指期夜盤%s%d點 法人未平倉%s", up ? "漲" : "跌", a / 2, up ? "增加" : "減少");
  if (category == "INTL") return Fmt("美股四大指數%s 費城半導體指數%s%d.%d%%", up ? "齊揚" : "走低", up ? "漲" : "跌", b % 5, b % 10);
  if (category == "HKCN") return Fmt("港股恒生指數%s%d點 陸股%s", up ? "漲" : "跌", a, up ? "同步走強" : "量縮整理");
  if (category == "USSTK") {
    const market::SymbolDef* us = PickOf(h >> 12, 12);
    return Fmt("%s財報%s預期 盤後%s%d.%d%%", us ? us->cname.c_str() : "美股科技股", up ? "優於" : "不如",
               up ? "漲" : "跌", b % 9 + 1, b % 10);
  }
  return Fmt("新台幣兌美元%s值%d.%d分 收%d.%03d", up ? "升" : "貶", b % 9 + 1, b % 10, 30 + int(h >> 30) % 3,
             int(h >> 33) % 1000);
}

void Generate(Channel channel, int date, std::vector<NewsItem>& out) {
  using market::Hash;
  const uint64_t salt = channel == Channel::Centre ? 0x4E45575343ull : 0x5253534E57ull;
  const std::vector<Named>& providers = Providers(channel);
  const bool trading = market::IsTradingDay(market::Region::TW, date);
  const uint64_t seed = market::Seed();

  for (const market::SymbolDef* def : market::Universe::Get().All()) {
    if (!def->quoted || def->region != market::Region::TW || def->type != 1 || (def->exch != 1 && def->exch != 3))
      continue;
    uint64_t h = Hash(salt, def->key, uint64_t(date), seed);
    int n;
    if (channel == Channel::Centre)
      n = trading ? (def->avgVolume >= 10000 ? 1 : 0) + (h % 3 == 0 ? 1 : 0) : (h % 6 == 0 ? 1 : 0);
    else
      n = trading && def->avgVolume >= 10000 && h % 4 == 0 ? 1 : 0;
    for (int k = 0; k < n; ++k) {
      uint64_t hk = Hash(h, uint64_t(k + 1));
      NewsItem item;
      item.date = date;
      item.sec = 7 * 3600 + int(hk % (14 * 3600));
      item.provider = providers[(hk >> 24) % providers.size()].code;
      item.symbol = def->id;
      item.category = "TWSTK";
      item.title = StockTitle(*def, hk >> 3, date);
      item.key = hk;
      out.push_back(std::move(item));
    }
  }

  uint64_t hm = Hash(salt, 0x4D4B54ull, uint64_t(date), seed);
  int m = channel == Channel::Centre ? (trading ? 8 + int(hm % 5) : 3 + int(hm % 3)) : 4 + int(hm % 4);
  for (int k = 0; k < m; ++k) {
    uint64_t hk = Hash(hm, uint64_t(k + 1));
    NewsItem item;
    item.date = date;
    item.sec = 6 * 3600 + int(hk % (16 * 3600));
    item.provider = providers[(hk >> 24) % providers.size()].code;
    item.category = kCategories[(hk >> 32) % kCategories.size()].code;
    item.title = MarketTitle(item.category, hk >> 5);
    item.key = hk;
    out.push_back(std::move(item));
  }

  std::stable_sort(out.begin(), out.end(), [](const NewsItem& a, const NewsItem& b) { return a.sec < b.sec; });
  std::map<std::string, int> perProvider;
  int base = (market::DateToDays(date) - kSerialBaseDays + 1) * 1000;
  for (size_t i = 0; i < out.size(); ++i) {
    out[i].gid = ++perProvider[out[i].provider];
    out[i].serial = channel == Channel::Centre ? base + int(i) + 1 : 0;
  }
}

std::mutex g_cacheMutex;
std::map<std::pair<int, int>, std::shared_ptr<const std::vector<NewsItem>>>& Cache() {
  static auto* cache = new std::map<std::pair<int, int>, std::shared_ptr<const std::vector<NewsItem>>>;
  return *cache;
}

std::string Hhmmss(int sec) { return Fmt("%02d%02d%02d", sec / 3600, sec / 60 % 60, sec % 60); }

}  // namespace

void CopyText(char* field, size_t size, const char* text) { utf8_copy(field, size, text ? text : ""); }

const std::vector<Named>& Providers(Channel channel) {
  return channel == Channel::Centre ? kCentreProviders : kRssProviders;
}

const std::vector<Named>& Categories() { return kCategories; }

bool ProviderName(Channel channel, const std::string& code, std::string* name) {
  for (const Named& p : Providers(channel))
    if (code == p.code) {
      if (name) *name = p.name;
      return true;
    }
  return false;
}

bool CategoryName(const std::string& code, std::string* name) {
  for (const Named& c : kCategories)
    if (code == c.code) {
      if (name) *name = c.name;
      return true;
    }
  return false;
}

std::shared_ptr<const std::vector<NewsItem>> DayItems(Channel channel, int date) {
  if (!market::IsValidDate(date) || date < market::kCalendarFirst || date > market::kCalendarLast)
    return std::make_shared<const std::vector<NewsItem>>();
  std::pair<int, int> key(int(channel), date);
  {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto it = Cache().find(key);
    if (it != Cache().end()) return it->second;
  }
  auto items = std::make_shared<std::vector<NewsItem>>();
  Generate(channel, date, *items);
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  if (Cache().size() > 64) Cache().clear();
  return Cache().emplace(key, std::move(items)).first->second;
}

int SerialDate(int serial) {
  if (serial < 1000) return 0;
  int days = serial / 1000 - 1 + kSerialBaseDays;
  int date = market::DaysToDate(days);
  return date >= market::kCalendarFirst && date <= market::kCalendarLast ? date : 0;
}

const NewsItem* FindSerial(const std::vector<NewsItem>& day, int serial) {
  int index = serial % 1000 - 1;
  if (index < 0 || index >= int(day.size()) || day[index].serial != serial) return nullptr;
  return &day[index];
}

std::shared_ptr<NewsHeadline> MakeHeadline(Channel channel, const NewsItem& item) {
  struct Holder {
    NewsHeadline headline;
    std::string tags;
  };
  auto holder = std::make_shared<Holder>();
  NewsHeadline& h = holder->headline;
  memset(&h, 0, sizeof h);
  CopyText(h.provider, sizeof h.provider, item.provider.c_str());
  CopyText(h.date, sizeof h.date, Fmt("%08d", item.date).c_str());
  CopyText(h.time, sizeof h.time, Hhmmss(item.sec).c_str());
  h.mark = ' ';
  std::string label;
  CategoryName(item.category, &label);
  CopyText(h.label, sizeof h.label, label.c_str());
  h.gid = int16_t(item.gid);
  std::vector<std::string> tags;
  if (!item.symbol.empty()) tags.push_back(item.symbol);
  tags.push_back(item.category);
  holder->tags.assign(tags.size() * kNewsTagSize, '\0');
  for (size_t i = 0; i < tags.size(); ++i) CopyText(&holder->tags[i * kNewsTagSize], kNewsTagSize, tags[i].c_str());
  h.tagCount = int16_t(tags.size());
  h.tags = holder->tags.data();
  CopyText(h.title, sizeof h.title, item.title.c_str());
  h.newsGid = channel == Channel::Centre ? item.serial : 0;
  h.serial = channel == Channel::Centre ? item.serial : 0;
  return std::shared_ptr<NewsHeadline>(holder, &holder->headline);
}

void FillStockRecord(const NewsItem& item, StockNewsRecord* r) {
  memset(r, 0, sizeof *r);
  CopyText(r->symbol, sizeof r->symbol, item.symbol.c_str());
  CopyText(r->provider, sizeof r->provider, item.provider.c_str());
  CopyText(r->date, sizeof r->date, Fmt("%08d", item.date).c_str());
  CopyText(r->time, sizeof r->time, Hhmmss(item.sec).c_str());
  r->gid = int16_t(item.gid);
  CopyText(r->title, sizeof r->title, item.title.c_str());
}

std::string Body(Channel channel, const NewsItem& item, bool html) {
  std::string provider;
  ProviderName(channel, item.provider, &provider);
  std::vector<std::string> paragraphs;
  paragraphs.push_back(Fmt("【%s／%04d/%02d/%02d %02d:%02d】%s。", provider.c_str(), item.date / 10000,
                           item.date / 100 % 100, item.date % 100, item.sec / 3600, item.sec / 60 % 60,
                           item.title.c_str()));
  uint64_t h = item.key >> 7;
  if (const market::SymbolDef* def = item.symbol.empty() ? nullptr : market::Universe::Get().Find(item.symbol)) {
    paragraphs.push_back(Fmt("%s（%s）為%s的代表性公司，近期營運動向受到市場關注。", def->cfull.c_str(),
                             def->code.c_str(), IndustryName(*def).c_str()));
    paragraphs.push_back(Pick(h, {"法人表示，公司訂單能見度延續至明年上半年，毛利率有望維持高檔。",
                                  "市場人士指出，短線股價波動加大，投資人宜留意成交量變化。",
                                  "公司表示，將持續擴充產能並強化研發投入，以因應客戶需求。",
                                  "分析師認為，產業庫存調整接近尾聲，下半年營運可望逐季回溫。"}));
  } else {
    std::string category;
    CategoryName(item.category, &category);
    paragraphs.push_back(Fmt("%s市場今日焦點整理如下。", category.c_str()));
    paragraphs.push_back(Pick(h, {"資金動向仍是市場觀察重點，法人操作趨於保守。",
                                  "國際情勢變化牽動投資人信心，短線走勢以區間整理看待。",
                                  "市場關注央行最新政策動向，預期將影響後續資金流向。",
                                  "成交量能溫和放大，顯示買盤逐步回籠。"}));
  }
  paragraphs.push_back("本文僅供參考，不構成任何投資建議。");
  std::string body;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (html)
      body += "<p>" + paragraphs[i] + "</p>";
    else
      body += (i ? "\r\n" : "") + paragraphs[i];
  }
  return body;
}

void Now(int* date, int* sec) {
  market::LocalTime now = market::NowTaipei();
  *date = now.date;
  *sec = now.sec;
}

}  // namespace rhnews
