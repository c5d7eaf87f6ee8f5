// The day's matches: every match with a CResultMatch record, and matches
// summed per order, newest first.
#pragma once

#include "requests/RequestCommon.h"

namespace ts {

class CXMLParser_Match : public CXMLParser {
 public:
  CString GetPage() override { return "eMatch.aspx"; }
  BOOL IsQuery() override { return TRUE; }
  BOOL IsMultiAccount() override { return TRUE; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
  BOOL UsesRowElements() override { return FALSE; }
};

class CXMLParser_MatchSum : public CXMLParser {
 public:
  CString GetPage() override { return "eMatchSum.aspx"; }
  BOOL IsQuery() override { return TRUE; }
  BOOL IsMultiAccount() override { return TRUE; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
  int Compare(int* user, const XmlElement& a, const XmlElement& b) override;
};

// Match time HHMMSS: the value when shorter than 7 characters, else its
// first six.
CString MatchTimeText(const CString& value);
// Match time HHMMSS.mmm: 6 characters get ".000"; more than 8 get a "."
// after the sixth unless they hold one; anything else is empty.
CString MatchTimeExactText(const CString& value);

}  // namespace ts
