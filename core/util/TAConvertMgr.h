// CTAConvertMgr: the indicator key conversion table of "TAConvert.json":
// per edition, which old two-number indicator key becomes which new key.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "afx.h"

class CTAConvertMgr {
 public:
  typedef std::vector<int> ID;

  // Reads the file from the folder, then parses the edition's list; loaded
  // takes the parse result (unchanged when the file cannot be read).
  void Init(const CString& folder, const CString& key);
  bool IsLoaded() const { return m_bLoaded; }
  // Replaces a listed two-element id by its new id; anything else stays.
  void ConvertID(ID& id) const;

  bool ReadContent(const CString& folder);
  bool ParserContent(const CString& key);
  int GetVersion() const { return m_nVersion; }

 private:
  bool m_bLoaded = false;
  int m_nVersion = 0;
  std::string m_strContent;
  std::map<ID, ID> m_mapID;
};
