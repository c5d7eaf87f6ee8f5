// The news records that the news centre (RHNewsCenter) and the RSS library
// (koRSS) hand to the program.
//
// Texts are NUL-terminated UTF-8 (the in-memory text of this system), cut
// at a character boundary to fit their field. Layout: the fields keep the
// order and sizes of the 32-bit record; on this 64-bit system the two tag
// pointers of NewsHeadline take 8 bytes, so its fields from `tag2Count` on
// lie 4 bytes, and from `title` on 12 bytes, further than the 32-bit
// offsets (title 88 instead of 76, link 759 instead of 747, serial 1276
// instead of 1264) and the record is 1280 bytes. The other records keep
// their offsets exactly.
#pragma once

#include <cstddef>
#include <cstdint>

struct NewsHeadline {
  char provider[7];   // provider code
  char date[9];       // yyyymmdd
  char time[7];       // hhmmss
  char mark;          // ' ' for a plain headline
  char label[33];     // category name
  char reserved1;
  int16_t gid;        // number within provider and date, from 1
  int16_t tagCount;
  char reserved2[2];
  const char* tags;   // tagCount entries of 19 bytes: symbol ids and category codes, NUL-ended
  int16_t tag2Count;
  char reserved3[6];
  const char* tags2;  // tag2Count entries of 19 bytes (none are given)
  char title[121];
  char reference[37];  // the link item's reference; empty for news
  char reserved4[513];
  char link[513];      // a link item's address; empty for news
  int32_t newsGid;     // the centre's number of the headline (its serial)
  int32_t serial;      // the centre's serial: identity and key of content requests
};

static_assert(offsetof(NewsHeadline, gid) == 58);
static_assert(offsetof(NewsHeadline, tags) == 64);
static_assert(offsetof(NewsHeadline, tag2Count) == 72);
static_assert(offsetof(NewsHeadline, title) == 88);
static_assert(offsetof(NewsHeadline, link) == 759);
static_assert(offsetof(NewsHeadline, serial) == 1276);
static_assert(sizeof(NewsHeadline) == 1280);

constexpr int kNewsTagSize = 19;

// A headline's body: bytes not NUL-terminated.
struct NewsContent {
  int32_t reserved;
  int32_t length;
  const char* data;
};

// One headline of a symbol query of the news centre (1230 bytes).
struct StockNewsRecord {
  char symbol[20];
  char provider[7];
  char date[9];
  char time[8];
  int16_t gid;  // number within provider and date
  char title[121];
  char rest[1063];  // zero
};
static_assert(offsetof(StockNewsRecord, provider) == 20);
static_assert(offsetof(StockNewsRecord, time) == 36);
static_assert(offsetof(StockNewsRecord, gid) == 44);
static_assert(offsetof(StockNewsRecord, title) == 46);
static_assert(sizeof(StockNewsRecord) == 1230);

// The key of an RSS headline (20 bytes).
struct RssHeadlineKey {
  char provider[7];
  char date[9];  // "%08d"
  int32_t gid;
};
static_assert(sizeof(RssHeadlineKey) == 20);

// The key of an RSS headline of a symbol (52 bytes).
struct RssSymbolKey {
  char symbol[20];
  char reserved1[16];
  char date[9];  // "%08d"
  char reserved2[3];
  int32_t gid;
};
static_assert(offsetof(RssSymbolKey, date) == 36);
static_assert(offsetof(RssSymbolKey, gid) == 48);
static_assert(sizeof(RssSymbolKey) == 52);

namespace rhnews {
// Copies UTF-8 text into a field of `size` bytes, cut at a character
// boundary, NUL-terminated.
void CopyText(char* field, size_t size, const char* text);
}  // namespace rhnews
