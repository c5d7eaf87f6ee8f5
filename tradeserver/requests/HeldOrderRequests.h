// Orders the server holds: conditional orders (entry, execution,
// cancellations) and scheduled orders (entry, cancellations), and the
// queries that list both families.
#pragma once

#include "requests/OrderRequests.h"
#include "requests/RequestCommon.h"

namespace ts {

class CXMLParser_IOrder : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eIOrderSet.aspx"; }
  CString GetApiName() override { return "eIOrderSet"; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_IExe : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eIExecute.aspx"; }
  CString GetApiName() override { return "eIExecute"; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_IOrderCancel : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eIOrderCancel.aspx"; }
  CString GetApiName() override { return "eIOrderCancel"; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_IMultiCancelOrderAll : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eIOrderMultiCancel.aspx"; }
  CString GetApiName() override { return "eIOrderMultiCancel"; }
  BOOL IsMultiAccount() override { return TRUE; }
  BOOL UsesRowList() override { return TRUE; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_SAOrderSet : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eSAOrderSet.aspx"; }
  CString GetApiName() override { return "eSAOrderSet"; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_SAOrderCancel : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eSAOrderCancel.aspx"; }
  CString GetApiName() override { return "eSAOrderCancel"; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_SAMultiCancelOrder : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eSAOrderMultiCancel.aspx"; }
  CString GetApiName() override { return "eSAOrderMultiCancel"; }
  BOOL IsMultiAccount() override { return TRUE; }
  BOOL UsesRowList() override { return TRUE; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

// Held-order lists sort their rows by "CreateTime", newest first.
class CHeldOrderQuery : public CXMLParser {
 public:
  BOOL IsXmlReply() override { return TRUE; }
  int Compare(int* user, const XmlElement& a, const XmlElement& b) override;
};

class CXMLParser_QueryIAll : public CHeldOrderQuery {
 public:
  CString GetPage() override { return "eIQuery.aspx"; }
  BOOL IsQuery() override { return TRUE; }
  BOOL IsMultiAccount() override { return TRUE; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_QuerySAAll : public CHeldOrderQuery {
 public:
  CString GetPage() override { return "eSAQuery.aspx"; }
  BOOL IsQuery() override { return TRUE; }
  BOOL IsMultiAccount() override { return TRUE; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_QuerySAHisOrder : public CHeldOrderQuery {
 public:
  CString GetPage() override { return "eSAHisQuery.aspx"; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

}  // namespace ts
