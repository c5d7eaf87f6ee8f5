#include "koUtil/JsonUtil.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

std::string RealText(double v) {
  char buf[40];
  snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

bool TextBool(const char* s, bool& out) {
  if (!strcasecmp(s, "true") || !strcmp(s, "1")) {
    out = true;
    return true;
  }
  if (!strcasecmp(s, "false") || !strcmp(s, "0")) {
    out = false;
    return true;
  }
  return false;
}

bool TextInt(const char* s, int& out) {
  char* end = nullptr;
  long v = strtol(s, &end, 10);
  if (end == s) return false;
  out = int(v);
  return true;
}

const Json::Value* Member(const char* name, const Json::Value& object) {
  if (!name || !object.isObject() || !object.isMember(name)) return nullptr;
  return &object[name];
}

const rapidjson::Value* Member(const char* name, const rapidjson::Value& object) {
  if (!name || !object.IsObject()) return nullptr;
  auto it = object.FindMember(name);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

}  // namespace

bool JsonUtil::Parse(const char* text, Json::Value& value) {
  value = Json::Value();
  if (!text) return false;
  Json::Reader reader;
  if (reader.parse(std::string(text), value, true)) return true;
  value = Json::Value();
  return false;
}

bool JsonUtil::Parse(const char* text, rapidjson::Document& document) {
  document.Parse(text ? text : "");
  return !document.HasParseError();
}

std::string JsonUtil::GetValue_AsString(const char* name, const Json::Value& object, const char* def) {
  const Json::Value* v = Member(name, object);
  if (!v) return def ? def : "";
  if (v->isString()) return v->asString();
  if (v->isBool()) return v->asBool() ? "true" : "false";
  if (v->isInt64()) return std::to_string(v->asInt64());
  if (v->isUInt64()) return std::to_string(v->asUInt64());
  if (v->isDouble()) return RealText(v->asDouble());
  return def ? def : "";
}

CString JsonUtil::GetValue_AsCString(const char* name, const Json::Value& object, const char* def) {
  return CString(GetValue_AsString(name, object, def));
}

int JsonUtil::GetValue_AsInt(const char* name, const Json::Value& object, int def) {
  const Json::Value* v = Member(name, object);
  if (!v) return def;
  if (v->isBool()) return v->asBool() ? 1 : 0;
  if (v->isInt()) return v->asInt();
  if (v->isDouble() && v->asDouble() > -2147483649.0 && v->asDouble() < 2147483648.0) return int(v->asDouble());
  int out = def;
  if (v->isString() && TextInt(v->asCString(), out)) return out;
  return def;
}

bool JsonUtil::GetValue_AsBool(const char* name, const Json::Value& object, bool def) {
  const Json::Value* v = Member(name, object);
  if (!v) return def;
  if (v->isBool()) return v->asBool();
  if (v->isNumeric()) return v->asDouble() != 0;
  bool out = def;
  if (v->isString() && TextBool(v->asCString(), out)) return out;
  return def;
}

std::string JsonUtil::GetValue_AsString(const char* name, const rapidjson::Value& object, const char* def) {
  const rapidjson::Value* v = Member(name, object);
  if (!v) return def ? def : "";
  if (v->IsString()) return std::string(v->GetString(), v->GetStringLength());
  if (v->IsBool()) return v->GetBool() ? "true" : "false";
  if (v->IsInt64()) return std::to_string(v->GetInt64());
  if (v->IsUint64()) return std::to_string(v->GetUint64());
  if (v->IsDouble()) return RealText(v->GetDouble());
  return def ? def : "";
}

CString JsonUtil::GetValue_AsCString(const char* name, const rapidjson::Value& object, const char* def) {
  return CString(GetValue_AsString(name, object, def));
}

int JsonUtil::GetValue_AsInt(const char* name, const rapidjson::Value& object, int def) {
  const rapidjson::Value* v = Member(name, object);
  if (!v) return def;
  if (v->IsBool()) return v->GetBool() ? 1 : 0;
  if (v->IsInt()) return v->GetInt();
  if (v->IsNumber() && v->GetDouble() > -2147483649.0 && v->GetDouble() < 2147483648.0) return int(v->GetDouble());
  int out = def;
  if (v->IsString() && TextInt(v->GetString(), out)) return out;
  return def;
}

bool JsonUtil::GetValue_AsBool(const char* name, const rapidjson::Value& object, bool def) {
  const rapidjson::Value* v = Member(name, object);
  if (!v) return def;
  if (v->IsBool()) return v->GetBool();
  if (v->IsNumber()) return v->GetDouble() != 0;
  bool out = def;
  if (v->IsString() && TextBool(v->GetString(), out)) return out;
  return def;
}
