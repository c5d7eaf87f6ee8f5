#include "core/util/TAConvertMgr.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/AppLog.h"
#include "app/koApp.h"

namespace {

// A base-10 integer: leading blanks, an optional sign, digits; what follows
// the digits is ignored. False without digits or outside 32 bits.
bool ReadInt(const std::string& piece, int& out) {
  const char* s = piece.c_str();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  if (end == s || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = int(v);
  return true;
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

bool ReadInts(const std::string& part, std::vector<int>& out) {
  out.clear();
  for (const std::string& piece : Split(part, ',')) {
    int v = 0;
    if (!ReadInt(piece, v)) return false;
    out.push_back(v);
  }
  return true;
}

// The JSON pointer token of a member name.
std::string PointerToken(const std::string& name) {
  std::string t;
  for (char c : name) {
    if (c == '~') t += "~0";
    else if (c == '/') t += "~1";
    else t += c;
  }
  return t;
}

}  // namespace

void CTAConvertMgr::Init(const CString& folder, const CString& key) {
  if (ReadContent(folder)) m_bLoaded = ParserContent(key);
}

void CTAConvertMgr::ConvertID(ID& id) const {
  if (id.size() != 2) return;
  auto it = m_mapID.find(id);
  if (it != m_mapID.end()) id = it->second;
}

bool CTAConvertMgr::ReadContent(const CString& folder) {
  CString appId = theApp.GetAppString("APPID");
  bool quiet = appId == "KOPZRLITE" || appId == "KOP" || appId == "KOPUS";
  CFile f;
  if (!f.Open(folder + "\\TAConvert.json", CFile::modeRead | CFile::shareDenyNone)) {
    if (!quiet) GetKOLog()(KOLOG_ERROR).Write("CTAConvertMgr::ReadContent => Open file fail.");
    return false;
  }
  try {
    ULONGLONG len = f.GetLength();
    std::string buf(size_t(len), '\0');
    if (f.Read(buf.data(), UINT(len)) != UINT(len)) throw 0;
    m_strContent = buf.c_str();  // up to the first NUL
  } catch (...) {
    m_strContent.clear();
    if (!quiet) GetKOLog()(KOLOG_ERROR).Write("CTAConvertMgr::ReadContent => Error: Read error.");
    return false;
  }
  return true;
}

bool CTAConvertMgr::ParserContent(const CString& key) {
  rapidjson::Document doc;
  doc.Parse(m_strContent.c_str());
  if (doc.HasParseError()) {
    GetKOLog()(KOLOG_ERROR).Write("CTAConvertMgr::ParserContent => Error: Parse error.");
    return false;
  }
  if (!doc.IsObject() || !doc.HasMember("Version")) {
    GetKOLog()(KOLOG_ERROR).Write("CTAConvertMgr::ParserContent => Error: Json檔案不正確.");
    return false;
  }
  if (doc["Version"].IsInt()) m_nVersion = doc["Version"].GetInt();
  if (!doc.HasMember(key.GetString())) return false;

  std::string pointer = "/" + PointerToken(key.GetString()) + "/TAID";
  const rapidjson::Value* list = rapidjson::Pointer(pointer.c_str()).Get(doc);
  if (!list || !list->IsArray()) return true;
  for (const auto& item : list->GetArray()) {
    if (!item.IsString()) continue;
    std::vector<std::string> parts = Split(item.GetString(), ';');
    if (parts.size() < 2) continue;
    ID from, to;
    // A piece that is no 32-bit integer leaves its entry out.
    if (!ReadInts(parts[0], from) || from.size() != 2) continue;
    if (!ReadInts(parts[1], to) || to.empty()) continue;
    m_mapID.emplace(from, to);
  }
  return true;
}
