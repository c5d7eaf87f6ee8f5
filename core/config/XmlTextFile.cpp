#include "core/config/XmlTextFile.h"

#include <cstdio>
#include <string>

#include "koXmlKit3/koXmlKit3.h"

BOOL WriteXmlTextFile(const CString& path, const CString& text) {
  std::string bytes = text.str();
  CString version, encoding;
  if (PugiXMLHelper::ReadDeclaration(bytes, version, encoding)) {
    unsigned cp = PugiXMLHelper::CodePageOfEncoding(encoding);
    if (cp != 0) {
      std::string converted;
      if (!ko::Utf8ToCodePage(cp, text.str(), converted)) return FALSE;
      bytes.swap(converted);
    }
  }
  std::string target = ko::HostPath(path.GetString());
  std::string temp = target + ".new";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return FALSE;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    std::remove(temp.c_str());
    return FALSE;
  }
  return TRUE;
}
