// Account pages, certificate checks and account information queries.
#pragma once

#include "requests/RequestCommon.h"

namespace ts {

// Account pages rendered as text by the server: passed on in a CDATA
// section.
class CXMLParser_AccountStatusHtm : public CXMLParser {
 public:
  CString GetPage() override { return "eAccountStatusHtm.aspx"; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassTextAsCData(result, writer); }
};

class CXMLParser_QueryAccountHtm : public CXMLParser {
 public:
  CString GetPage() override { return "eQueryAccountHtm.aspx"; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassTextAsCData(result, writer); }
};

// Verifies a certificate signature: the body is the four signature values.
class CXMLParser_CASignCheck : public CXMLParser {
 public:
  CString GetPage() override { return "eCASignCheck.aspx"; }
  BOOL NeedsCASign() override { return TRUE; }
  BOOL IsXmlReply() override { return TRUE; }
  CString BuildBody(int pwLevel, const ZUDAccountArray* accounts, const CTSCASign* sign, ZUDParamRows* rows,
                    CMirlFmt* writer) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassDataElement(result, writer); }
};

// The state of the user's certificates: the CA elements that have a type.
class CXMLParser_CAStatusCheck : public CXMLParser {
 public:
  CString GetPage() override { return "eCAStatusCheck.aspx"; }
  BOOL NeedsCASign() override { return TRUE; }
  BOOL IsXmlReply() override { return TRUE; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

// A map-reading account query: page, map, scanner mode and sort.
class CAccountQuery : public CXMLParser {
 public:
  BOOL IsXmlReply() override { return TRUE; }
};

class CXMLParser_BankBalance : public CAccountQuery {
 public:
  CString GetPage() override { return "eBankBalance.aspx"; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_BankBalance2 : public CAccountQuery {
 public:
  CString GetPage() override { return "eBankBalance.aspx"; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_Caveator : public CAccountQuery {
 public:
  CString GetPage() override { return "eCaveator.aspx"; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassDataElement(result, writer); }
};

class CXMLParser_CaveatorGroup : public CAccountQuery {
 public:
  CString GetPage() override { return "eCaveatorGroup.aspx"; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override { return PassDataElement(result, writer); }
};

class CXMLParser_ContactPerson : public CAccountQuery {
 public:
  CString GetPage() override { return "eContactPersonal.aspx"; }
  BOOL UsesRowList() override { return TRUE; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_Credit : public CAccountQuery {
 public:
  CString GetPage() override { return "eCredit.aspx"; }
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_ETDate : public CAccountQuery {
 public:
  CString GetPage() override { return "etdate.aspx"; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_Gains : public CAccountQuery {
 public:
  CString GetPage() override { return "eGains.aspx"; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

class CXMLParser_QueryHisMatch : public CAccountQuery {
 public:
  CString GetPage() override { return "eHisMatch.aspx"; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
  int Compare(int* user, const XmlElement& a, const XmlElement& b) override;
};

class CXMLParser_QueryHisMatch2 : public CXMLParser_QueryHisMatch {
 public:
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
};

class CXMLParser_Iavg : public CAccountQuery {
 public:
  CString GetPage() override { return "eIavg.aspx"; }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override;
  BOOL ParseData(const XmlElement& result, CMirlFmt* writer) override;
};

}  // namespace ts
