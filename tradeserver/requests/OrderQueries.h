// Order lists: the day's orders with their details (and an order record
// per row), and the order history in two forms, newest first.
#pragma once

#include "requests/RequestCommon.h"

namespace ts {

class CXMLParser_QueryAll : public CXMLParser {
 public:
  CString GetPage() override { return "eQueryAll.aspx"; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL IsQuery() override { return TRUE; }
  BOOL IsMultiAccount() override { return TRUE; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
  int Compare(int* user, const XmlElement& a, const XmlElement& b) override;
};

class CXMLParser_QueryHisOrder : public CXMLParser {
 public:
  CString GetPage() override { return "eQueryHisOrder.aspx"; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
  int Compare(int* user, const XmlElement& a, const XmlElement& b) override;
};

class CXMLParser_QueryHisOrder2 : public CXMLParser {
 public:
  CString GetPage() override { return "eQueryHisOrder.aspx"; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
  int Compare(int* user, const XmlElement& a, const XmlElement& b) override;
};

// hhmmss.fff from a match time: 6 characters get ".000", 9 get a "." after
// the sixth; anything else is empty.
CString DetailMatchTime(const CString& value);

}  // namespace ts
