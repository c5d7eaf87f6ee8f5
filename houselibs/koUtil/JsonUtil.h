// JSON helpers over both JSON libraries the program uses: JsonCpp values
// (KoJSON) and RapidJSON documents.
//
// Parse reads the whole text (JsonCpp with the default features, comments
// allowed) and returns true on success; on failure the value is null and
// GetParseError of RapidJSON or the reader tells why.
// Member readers take the member name, the object and a default:
//   AsCString / AsString  a string member as it is; an integer as "%d", a
//                         real as "%g" with 17 digits, a boolean as
//                         "true"/"false"; anything else (missing, null,
//                         array, object, or the value not an object) gives
//                         the default
//   AsInt                 an integer member; a real truncated; a string
//                         read like atoi when it starts with a number; a
//                         boolean as 0/1; otherwise the default
//   AsBool                a boolean; a number not 0; a string "true"/"1" or
//                         "false"/"0" (any case); otherwise the default
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "KoJSON/KoJSON.h"
#include "base/cstring.h"

class JsonUtil {
 public:
  static bool Parse(const char* text, Json::Value& value);
  static bool Parse(const char* text, rapidjson::Document& document);

  static CString GetValue_AsCString(const char* name, const Json::Value& object, const char* def = "");
  static std::string GetValue_AsString(const char* name, const Json::Value& object, const char* def = "");
  static int GetValue_AsInt(const char* name, const Json::Value& object, int def = 0);
  static bool GetValue_AsBool(const char* name, const Json::Value& object, bool def = false);

  static CString GetValue_AsCString(const char* name, const rapidjson::Value& object, const char* def = "");
  static std::string GetValue_AsString(const char* name, const rapidjson::Value& object, const char* def = "");
  static int GetValue_AsInt(const char* name, const rapidjson::Value& object, int def = 0);
  static bool GetValue_AsBool(const char* name, const rapidjson::Value& object, bool def = false);
};
