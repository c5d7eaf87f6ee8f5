// The simulated news feed behind the news centre and the RSS library.
//
// Every headline is a pure function of (symbol or category, date, seed),
// like the simulated market: for each calendar date a channel has a fixed
// list of items, ordered by time. A Taiwan stock gets up to two headlines on
// a trading day (the ones traded most at least one) and now and then one on
// other days; the market gets category news every day (more on trading
// days). Times lie between 06:00 and 22:00 Taipei time; an item is held
// once the platform clock (Taipei time) has passed it.
//
// Numbers: gid counts the items of a provider on a date from 1; a centre
// serial is (days since 2000-01-01 + 1) x 1000 + the item's place in the
// day's list (from 1), so the date can be read back from a serial.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RHNewsCenter/NewsRecords.h"

namespace rhnews {

enum class Channel { Centre, Rss };

struct Named {
  const char* code;
  const char* name;
};
// Providers of a channel, and the news categories (category codes are
// tags of the headlines, beside symbol ids).
const std::vector<Named>& Providers(Channel channel);
const std::vector<Named>& Categories();
bool ProviderName(Channel channel, const std::string& code, std::string* name);
bool CategoryName(const std::string& code, std::string* name);

struct NewsItem {
  int date = 0;  // yyyymmdd
  int sec = 0;   // second of the day
  std::string provider;
  int gid = 0;
  int serial = 0;        // centre items; 0 for RSS items
  std::string symbol;    // symbol id; empty for market news
  std::string category;  // category code
  std::string title;
  uint64_t key = 0;      // the item's random stream
};

// The items of a date in time order; an empty list outside the calendar.
std::shared_ptr<const std::vector<NewsItem>> DayItems(Channel channel, int date);
// The date of a centre serial, 0 when it names none.
int SerialDate(int serial);
// The centre item of a serial (held or not); null when none.
const NewsItem* FindSerial(const std::vector<NewsItem>& day, int serial);

std::shared_ptr<NewsHeadline> MakeHeadline(Channel channel, const NewsItem& item);
void FillStockRecord(const NewsItem& item, StockNewsRecord* record);
// The item's body: HTML paragraphs, or plain lines joined by CR LF.
std::string Body(Channel channel, const NewsItem& item, bool html);

// Taipei date and second of the platform clock.
void Now(int* date, int* sec);
// Whether an item is held at (date, sec).
inline bool IsHeld(const NewsItem& item, int date, int sec) {
  return item.date < date || (item.date == date && item.sec <= sec);
}

}  // namespace rhnews
