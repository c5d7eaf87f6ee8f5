// KoJSON: the JSON classes the program reads and writes JSON with. They are
// JsonCpp's own (Json::Value, Json::Reader, Json::Features, the writers);
// this header is the one place the program reaches them through.
//
// Texts are UTF-8 in and out, like every text in memory.
#pragma once

#include <json/json.h>
