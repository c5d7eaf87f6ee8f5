// Plain list queries of the stock account: payments and positions, quotas,
// real-time positions and transactions, transfers and gains, and the
// underwriting requests.
#pragma once

#include "requests/OrderRequests.h"
#include "requests/RequestCommon.h"

namespace ts {

// A query whose rows become Records by one field map.
class CMapQuery : public CXMLParser {
 public:
  explicit CMapQuery(const char* page, const FieldMapEntry* map) : m_page(page), m_map(map) {}
  CString GetPage() override { return m_page; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return ScanReply(result, writer, m_map); }

 private:
  const char* m_page;
  const FieldMapEntry* m_map;
};

class CXMLParser_PayMoney : public CMapQuery {
 public:
  CXMLParser_PayMoney();
};

class CXMLParser_PositionList : public CMapQuery {
 public:
  CXMLParser_PositionList();
};

class CXMLParser_PositionList2 : public CMapQuery {
 public:
  CXMLParser_PositionList2();
};

class CXMLParser_Quota : public CXMLParser {
 public:
  CString GetPage() override { return "eQuota.aspx"; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL IsQuery() override { return TRUE; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassDataElement(result, writer); }
};

class CXMLParser_RtPosition : public CXMLParser {
 public:
  explicit CXMLParser_RtPosition(int layout) : m_nLayout(layout) {}
  CString GetPage() override { return "eRtPosition.aspx"; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL IsQuery() override { return TRUE; }
  void OnReplyReceived(ZUDRequest* request) override {}
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
  int Compare(int* user, const XmlElement& a, const XmlElement& b) override;

 private:
  int m_nLayout;
};

class CXMLParser_RtQuota : public CMapQuery {
 public:
  CXMLParser_RtQuota();
};

class CXMLParser_RtTrans : public CMapQuery {
 public:
  CXMLParser_RtTrans();
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
};

class CXMLParser_Trans : public CMapQuery {
 public:
  CXMLParser_Trans();
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
};

class CXMLParser_TransMoney : public CMapQuery {
 public:
  CXMLParser_TransMoney();
};

class CXMLParser_TransMoney2 : public CMapQuery {
 public:
  CXMLParser_TransMoney2();
};

class CXMLParser_TransMoney3 : public CMapQuery {
 public:
  CXMLParser_TransMoney3();
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
};

class CXMLParser_UnGains : public CMapQuery {
 public:
  CXMLParser_UnGains();
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
};

class CXMLParser_UnGains_Detail : public CXMLParser {
 public:
  CString GetPage() override { return "eGainlist.aspx"; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassDataElement(result, writer); }
};

class CXMLParser_QueryUnderwriting : public CMapQuery {
 public:
  CXMLParser_QueryUnderwriting();
  BOOL IsQuery() override { return TRUE; }
};

class CXMLParser_ListUnderwriting : public CMapQuery {
 public:
  CXMLParser_ListUnderwriting();
  BOOL IsQuery() override { return TRUE; }
};

// Signed subscription requests whose reply text comes back whole.
class CXMLParser_OrderUnderwriting : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eOrderUnderwriting.aspx"; }
  CString GetApiName() override { return "eOrderUnderwriting"; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassTextAsCData(result, writer); }
};

class CXMLParser_CancelUnderwriting : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eCancelUnderwriting.aspx"; }
  CString GetApiName() override { return "eCancelUnderwriting"; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassTextAsCData(result, writer); }
};

}  // namespace ts
