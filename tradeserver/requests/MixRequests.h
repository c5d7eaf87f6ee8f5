// Orders and cancellations over stock, futures and Hong Kong blocks in one
// request, and the generic data query whose page the caller names.
#pragma once

#include "requests/RequestCommon.h"

namespace ts {

enum { kMarketStock = 1, kMarketFutures = 2, kMarketHK = 3 };

class CMixOrderRequest : public CXMLParser {
 public:
  BOOL IsTradeCall() override { return TRUE; }
  BOOL IsMultiAccount() override { return TRUE; }
  BOOL UsesPassword(int pwLevel) override { return pwLevel == 0 || pwLevel == 1; }
  BOOL IsXmlReply() override { return TRUE; }
  CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;

 protected:
  virtual BOOL IsCancel() const = 0;
  // Makes the market's record from the row as the caller gave it and keeps
  // it in this request's current order block of the caller's record.
  BOOL KeepOrder(CMirlFmt* writer, CStringArray* row, int marketKind);
  BOOL UpdateOrder(CMirlFmt* writer, int rowIndex, IParserContext* ctx, int marketKind);
  // The block of the caller's record that reply Data element `index` answers.
  CFmtOrderBlock* ReplyBlock(int index) const;
};

class CXMLParser_MixMultiOrder : public CMixOrderRequest {
 public:
  CString GetPage() override { return "eXMultiOrder.aspx"; }
  CString GetApiName() override { return "eXMultiOrder"; }

 protected:
  BOOL IsCancel() const override { return FALSE; }
};

class CXMLParser_MixDelMultiOrder : public CMixOrderRequest {
 public:
  CString GetPage() override { return "eXMultiCancelOrder.aspx"; }
  CString GetApiName() override { return "eXMultiCancelOrder"; }

 protected:
  BOOL IsCancel() const override { return TRUE; }
};

class CXMLParser_MixQueryData : public CXMLParser {
 public:
  // The call's data text names the page; only a plain page name is taken.
  CString GetPage() override;
  BOOL IsQuery() override { return TRUE; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassDataElement(result, writer); }
};

}  // namespace ts
