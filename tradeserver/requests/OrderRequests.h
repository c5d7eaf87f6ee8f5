// Stock orders into and out of the market: a single order, a change of an
// order, several orders and several cancellations in one call. Each keeps a
// CResultOrder per order it sends; the reply row at the same position
// completes it.
#pragma once

#include "requests/RequestCommon.h"

namespace ts {

// Order-type requests: trade calls with the certificate signature and the
// password field at levels 0 and 1.
class COrderTypeRequest : public CXMLParser {
 public:
  BOOL IsTradeCall() override { return TRUE; }
  BOOL NeedsCASign() override { return TRUE; }
  BOOL UsesPassword(int pwLevel) override { return pwLevel == 0 || pwLevel == 1; }
  BOOL IsXmlReply() override { return TRUE; }
};

class CXMLParser_Order : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eOrder.aspx"; }
  CString GetApiName() override { return "eOrder"; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_ModifyOrder : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eModifyOrder.aspx"; }
  CString GetApiName() override { return "eModifyOrder"; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_MultiOrder : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eMultiOrder.aspx"; }
  CString GetApiName() override { return "eMultiOrder"; }
  BOOL IsMultiAccount() override { return TRUE; }
  BOOL UsesRowList() override { return TRUE; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_MultiCancelOrderAll : public COrderTypeRequest {
 public:
  CString GetPage() override { return "eMultiCancelOrder.aspx"; }
  CString GetApiName() override { return "eMultiCancelOrder"; }
  BOOL IsMultiAccount() override { return TRUE; }
  BOOL UsesRowList() override { return TRUE; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

// The order-type flag of an order reply row: "Type", else from "IsPreOrder".
CString OrderTypeFlag(const CString& type, const CString& isPreOrder);
// "1" when the row's "Code" is empty or "0".
CString SuccessFlag(const CString& code);
// "8200" when the row carries an error code or message, else "0".
CString RowErrorFlag(const CString& errCode, const CString& errMsg);
// The millisecond split of a date-time into a record's date, exact time
// and time; FALSE (nothing set) when it does not split.
BOOL SplitInto(const CString& value, CString& date, CString& exact, CString& time);

}  // namespace ts
