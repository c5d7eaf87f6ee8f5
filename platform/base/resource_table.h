// The table a resource module exports (symbol "KoResourceTable"). The
// resource compiler writes it; FindResource and friends read it.
#pragma once

#include <cstdint>

struct KoResourceEntry {
  uint32_t typeId;        // numeric type (RT_*), 0 when the type is named
  const char* typeName;   // named type such as "ANIGIF", else nullptr
  uint32_t id;            // numeric id, 0 when the resource is named
  const char* name;       // named resource such as "KOP.XML", else nullptr
  const unsigned char* data;
  uint32_t size;
};

struct KoResourceTableData {
  uint32_t version;  // KO_RESOURCE_TABLE_VERSION
  uint32_t count;
  const KoResourceEntry* entries;
};

#define KO_RESOURCE_TABLE_VERSION 1u
#define KO_RESOURCE_TABLE_SYMBOL "KoResourceTable"

extern "C" typedef const KoResourceTableData* (*KoResourceTableFn)();

// Standard resource types.
#define RT_CURSOR 1u
#define RT_BITMAP 2u
#define RT_ICON 3u
#define RT_MENU 4u
#define RT_DIALOG 5u
#define RT_STRING 6u
#define RT_FONTDIR 7u
#define RT_FONT 8u
#define RT_ACCELERATOR 9u
#define RT_RCDATA 10u
#define RT_MESSAGETABLE 11u
#define RT_GROUP_CURSOR 12u
#define RT_GROUP_ICON 14u
#define RT_VERSION 16u
#define RT_DLGINIT 240u
#define RT_TOOLBAR 241u
#define RT_HTML 23u
#define RT_MANIFEST 24u
