// The holdings query: orders with their details, fills and holdings of one
// reply, each row handed to the caller as a typed record. The first form
// folds the holdings rows of one stock together before the reply is read;
// the second form may name several accounts and reads the rows as sent.
#pragma once

#include <vector>

#include "requests/RequestCommon.h"

namespace ts {

class CXMLParser_QueryTrade : public CXMLParser {
 public:
  CString GetPage() override { return "eQueryTrade.aspx"; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL IsQuery() override { return TRUE; }
  void OnReplyReceived(ZUDRequest* request) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) override;
  int Compare(int* user, const XmlElement& a, const XmlElement& b) override;

  static std::vector<const char*> GetMergeList(int type);
  static void SumRowAttributes(const std::vector<const char*>& names, const XmlElement& first,
                               const XmlElement& other);
  // Folds the holdings rows of one stock into its first row.
  void MergeHoldingRows(ZUDRequest* request);

 protected:
  // The second form differs in these.
  virtual BOOL ExactTimes() { return TRUE; }
  virtual void HoldingNetValues(IParserContext* ctx, CResultHolding& holding);

 private:
  void MakeOrderRecord(int rowIndex, IParserContext* ctx);
  void MakeMatchRecord(IParserContext* ctx);
  void MakeHoldingRecord(IParserContext* ctx);
};

class CXMLParser_QueryTrade2 : public CXMLParser_QueryTrade {
 public:
  CString GetPage() override { return "eQueryTrade2.aspx"; }
  BOOL IsMultiAccount() override { return TRUE; }
  void OnReplyReceived(ZUDRequest* request) override {}

 protected:
  BOOL ExactTimes() override { return FALSE; }
  void HoldingNetValues(IParserContext* ctx, CResultHolding& holding) override;
};

}  // namespace ts
