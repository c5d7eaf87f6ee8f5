#include "XMLParser.h"

#include "MirlFmt.h"
#include "ReqMgr.h"
#include "RequestBody.h"
#include "XmlDoc.h"
#include "ZUDObj.h"
#include "ZUdVantrelApp.h"
#include "requests/ResultCache.h"

namespace ts {

CString& RowAt(CStringArray* row, INT_PTR index) {
  if (!row || index < 0 || index >= row->GetSize()) AfxThrowInvalidArgException();
  return row->ElementAt(index);
}

CResultCache* AppendCache(CMirlFmt* writer, CResultCache* record) {
  CResultMirror* mirror = writer ? writer->GetMirror() : nullptr;
  if (!mirror) {
    delete record;
    return nullptr;
  }
  mirror->m_caches.Add(record);
  return record;
}

void CXMLParser::KeepRecord(CMirlFmt* writer, CResultCache* record) {
  if (AppendCache(writer, record)) m_kept.push_back(record);
}

CResultCache* CXMLParser::KeptRecord(int index) const {
  if (index < 0 || size_t(index) >= m_kept.size()) return nullptr;
  return m_kept[size_t(index)];
}

CResultCache* CXMLParser::GetRowRecord(int user, int rowIndex) const {
  auto it = m_rowRecords.find({user, rowIndex});
  return it == m_rowRecords.end() ? nullptr : it->second;
}

void CXMLParser::SetUserLists(const CStringArray& listA, const CStringArray& listB, const CString& text) {
  MergeDistinct(m_listA, listA);
  MergeDistinct(m_listB, listB);
  m_strUserText = text;
}

BOOL CXMLParser::SetAuxRows(ZUDParamRows* rows) {
  if (!rows) return FALSE;
  m_pAuxRows = rows;
  return TRUE;
}

BOOL CXMLParser::SelectAuxRow(int index) {
  if (!m_pAuxRows) return FALSE;
  m_nCurAuxRow = -1;
  if (index < 0 || index >= m_pAuxRows->GetSize()) return FALSE;
  m_nCurAuxRow = index;
  return TRUE;
}

CStringArray* CXMLParser::GetAuxRow(int index) {
  if (!m_pAuxRows) return nullptr;
  if (index == -1) index = m_nCurAuxRow;
  if (index < 0 || index >= m_pAuxRows->GetSize()) return nullptr;
  return m_pAuxRows->GetAt(index);
}

void CXMLParser::BuildRequest(int pwLevel, const CString& server, const ZUDAccountArray* accounts,
                              const CTSCASign* sign, ZUDParamRows* rows, CMirlFmt* writer) {
  m_strUrl = server + GetPage();
  m_strBody = BuildBody(pwLevel, accounts, sign, rows, writer);
}

namespace {

void AddUserPart(ZUDRequestBody& body, CXMLParser& parser, int pwLevel, const ZUDAccountArray* accounts) {
  INT_PTR n = accounts ? accounts->GetSize() : 0;
  if (n == 1)
    body.AddUserFields(accounts, parser.UsesPassword(pwLevel));
  else if (n > 1 && parser.IsMultiAccount())
    body.AddMultiUserFields(accounts, parser.UsesPassword(pwLevel));
}

}  // namespace

CString CXMLParser::BuildBody(int pwLevel, const ZUDAccountArray* accounts, const CTSCASign* sign, ZUDParamRows* rows,
                              CMirlFmt* writer) {
  ZUDRequestBody body;
  body.SetUserField7Text(m_strU7);
  body.SetUserLists(m_listA, m_listB, m_strUserText);
  AddUserPart(body, *this, pwLevel, accounts);
  if (NeedsCASign() && sign && !sign->m_strText[0].IsEmpty()) body.AddCAFields(sign);
  INT_PTR count = rows ? rows->GetSize() : 0;
  if (UsesRowList()) {
    body.AppendInt("p0", int(count));
    for (INT_PTR i = 0; i < count; ++i) {
      SelectAuxRow(int(i));
      CStringArray* row = PrepareParams(rows->GetAt(i), accounts, writer);
      if (!row) continue;
      CString name;
      name.Format("p%d", int(i + 1));
      body.AddJoinedRow(name, row);
    }
  } else if (count == 1) {
    SelectAuxRow(0);
    CStringArray* row = PrepareParams(rows->GetAt(0), accounts, writer);
    if (row) body.AddParamRow(row);
  }
  return body.GetBody();
}

void CXMLParser::BuildMultiRequest(int pwLevel, const CString& server, const ZUDAccountArray* accounts,
                                   ZUDParamRows* rows, ZUDOrderBlockMap* blocks, CMirlFmt* writer) {
  m_strUrl = server + GetPage();
  ZUDRequestBody body;
  body.SetUserField7Text(m_strU7);
  body.SetUserLists(m_listA, m_listB, m_strUserText);
  AddUserPart(body, *this, pwLevel, accounts);
  if (!m_strRawData.IsEmpty()) {
    if (rows && rows->GetSize() == 1) {
      SelectAuxRow(0);
      CStringArray* row = PrepareParams(rows->GetAt(0), accounts, writer);
      if (row) body.AddParamRow(row);
    }
    m_strBody = body.GetBody();
    return;
  }

  static const int kOrder[7] = {4, 1, 2, 6, 5, 3, 7};
  CString all;
  INT_PTR n = blocks ? blocks->GetCount() : 0;
  for (INT_PTR i = 0; i < n; ++i) {
    CString key;
    key.Format("%d", int(i));
    void* value = nullptr;
    if (!blocks->Lookup(key, value) || !value) continue;
    auto* block = static_cast<ZUDOrderBlockParam*>(value);
    const ZUDAccount* first = block->m_accounts.IsEmpty() ? nullptr : block->m_accounts.GetAt(0);
    if (!first) AfxThrowInvalidArgException();
    CString rowsText;
    SetAuxRows(&block->m_auxRows);
    if (CFmtOrderBlock* added = writer ? writer->AddMirrorOrderBlock() : nullptr) m_mirrorBlocks.push_back(added);
    for (INT_PTR j = 0; j < block->m_rows.GetSize(); ++j) {
      SelectAuxRow(int(j));
      CStringArray* row = block->m_rows.GetAt(j);
      PrepareParams(row, &block->m_accounts, writer);
      CString pieces;
      for (INT_PTR k = 1; row && k < row->GetSize(); ++k) {
        CString piece;
        piece.Format(" p%d='%s'", int(k - 1), XmlEscape(row->GetAt(k)));
        pieces += piece;
      }
      CString element;
      element.Format("<Row aid='%s' %s />", XmlEscape(row && row->GetSize() > 0 ? row->GetAt(0) : CString()), pieces);
      rowsText += element;
    }
    CString ca;
    for (int c = 0; c < 7; ++c) {
      CString piece;
      piece.Format("<CA%d>%s</CA%d>", c, XmlEscape(block->m_strCA[kOrder[c] - 1]), c);
      ca += piece;
    }
    const char* mk = first->m_nMarketKind == 1 ? "S" : first->m_nMarketKind == 2 ? "F" : first->m_nMarketKind == 3 ? "HK" : "";
    CString data;
    data.Format("<Data id='%s' mk='%s'>%s%s</Data>", XmlEscape(first->m_strBlockId), mk, rowsText, ca);
    all += data;
  }
  body.AppendField("p0", "<Result>" + all + "</Result>", TRUE);
  m_strBody = body.GetBody();
}

void CXMLParser::ResetStrings() {
  m_strErrCode.Empty();
  m_strErrMsg.Empty();
  m_strServerTime.Empty();
}

BOOL CXMLParser::HandleReply(ZUDRequest* request, CMirlFmt* writer) {
  if (!request || !writer) return FALSE;
  ResetStrings();
  if (IsXmlReply()) {
    if (ParseReply(request->m_strReply, writer)) return TRUE;
    request->m_nErrorCode = writer->GetCode();
    return FALSE;
  }
  if (!CheckRawReply(request->m_strReply)) {
    request->m_nErrorCode = 8200;
    request->m_strErrorMsg = TsApp().LoadString(4002);
    SetClientError(writer, 8200, request->m_strErrorMsg);
    return FALSE;
  }
  if (!m_strErrCode.IsEmpty() || !m_strErrMsg.IsEmpty()) {
    request->m_nErrorCode = 8200;
    SetResultError(writer, 8200);
    return FALSE;
  }
  if (ParseRawReply(writer)) return TRUE;
  request->m_nErrorCode = 8200;
  request->m_strErrorMsg = TsApp().LoadString(4003);
  SetClientError(writer, 8200, request->m_strErrorMsg);
  return FALSE;
}

BOOL CXMLParser::ParseReply(const CString& reply, CMirlFmt* writer) {
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!CXmlDoc::LoadReplyDocument(reply, doc)) {
    SetClientErrorRes(writer, 8200, 4002);
    return FALSE;
  }
  if (CheckResultError(doc)) {
    SetResultError(writer, 8200);
    return FALSE;
  }
  XmlElement result;
  XmlElement data;
  try {
    result = doc->selectSingleNode("/Result");
    if (result) data = doc->selectSingleNode("/Result/Data");
  } catch (const _com_error&) {
    result = nullptr;
  }
  if (!result) {
    // A reply without its Result element is not an answer to the request.
    SetClientErrorRes(writer, 8200, 4003);
    return FALSE;
  }
  ReadServerTime(result);
  writer->SetServerTime(m_strServerTime);
  ReadResetTime(data);
  writer->SetResetTime(m_strResetStart, m_strResetEnd);
  try {
    if (!ParseData(result, writer)) {
      SetClientErrorRes(writer, 8200, 4003);
      return FALSE;
    }
  } catch (int resource) {
    SetClientErrorRes(writer, 8200, UINT(resource));
    return FALSE;
  } catch (...) {
    DiscardCurrentException();
    SetClientErrorRes(writer, 8200, 4003);
    return FALSE;
  }
  return TRUE;
}

BOOL CXMLParser::MatchesKind(int kinds) {
  return ((kinds & 1) && IsTradeCall()) || ((kinds & 2) && NeedsCASign()) || ((kinds & 4) && IsQuery());
}

void CXMLParser::SetResultError(CMirlFmt* writer, int code) {
  writer->SetCode(code, 0);
  writer->SetErrCode(m_strErrCode);
  writer->SetDesc(m_strErrMsg);
}

void CXMLParser::SetClientError(CMirlFmt* writer, int code, const CString& message) {
  m_strErrCode.Format("%d", code);
  m_strErrMsg = message;
  SetResultError(writer, code);
}

void CXMLParser::SetClientErrorRes(CMirlFmt* writer, int code, UINT resource) {
  SetClientError(writer, code, TsApp().LoadString(resource));
}

BOOL CXMLParser::ReadServerTime(const XmlElement& result) {
  m_strServerTime.Empty();
  if (!result) return FALSE;
  if (!CXmlDoc::GetAttributeString(result, "ServerTime", m_strServerTime)) {
    m_strServerTime.Empty();
    return FALSE;
  }
  return TRUE;
}

BOOL CXMLParser::ReadResetTime(const XmlElement& data) {
  m_strResetStart.Empty();
  m_strResetEnd.Empty();
  if (!data) return FALSE;
  CString text;
  if (!CXmlDoc::GetAttributeString(data, "ResetTime", text)) return FALSE;
  if (text.GetLength() != 13 || text.Find('-') != 6) return FALSE;
  m_strResetStart = text.Left(6);
  m_strResetEnd = text.Mid(7);
  return TRUE;
}

BOOL CXMLParser::CheckResultError(const MSXML2::IXMLDOMDocument2Ptr& doc) {
  if (!doc) return FALSE;
  try {
    MSXML2::IXMLDOMNodeListPtr list = doc->selectNodes("/Result/Error");
    if (!list || list->Getlength() == 0) return FALSE;
    XmlElement error = list->Getitem(0);
    if (!error) return FALSE;
    m_strErrCode = CXmlDoc::GetAttributeText(error, "Code");
    m_strErrMsg = CXmlDoc::GetAttributeText(error, "Msg");
    return !m_strErrCode.IsEmpty() || !m_strErrMsg.IsEmpty();
  } catch (const _com_error&) {
    return FALSE;
  }
}

BOOL CXMLParser::ScanReply(const XmlElement& result, CMirlFmt* writer, const FieldMapEntry* rows,
                           const FieldMapEntry* details, int sort, int mode) {
  CParserEngine engine(TRUE);
  engine.SetResultWriter(writer);
  if (sort != 0) engine.SetSort(this, TRUE, sort);
  if (!engine.ParseRows(result, rows, this, mode, details)) return FALSE;
  if (mode == kScanSummary)
    writer->SetSummaryText(engine.TakeText());
  else
    writer->SetRecordsText(engine.TakeText());
  return TRUE;
}

BOOL CXMLParser::PassDataElement(const XmlElement& result, CMirlFmt* writer) {
  try {
    XmlElement data = result->selectSingleNode("Data");
    if (!data) return FALSE;
    writer->SetInfoText("<Info>" + data->Getxml() + "</Info>");
    return TRUE;
  } catch (const _com_error&) {
    return FALSE;
  }
}

BOOL CXMLParser::PassTextAsCData(const XmlElement& result, CMirlFmt* writer) {
  try {
    if (!result) return FALSE;
    writer->SetRecordsText("<Info><Data><![CDATA[" + CDataSafe(result->Gettext()) + "]]></Data></Info>");
    return TRUE;
  } catch (const _com_error&) {
    return FALSE;
  }
}

int CXMLParser::GetUnitSize(const CString& symbol, int* value) {
  CString s = symbol;
  return ZUDObj::Instance().GetUnitSize(&s, value);
}

CString CXMLParser::GetTSIDText() { return ZUDObj::Instance().GetTSIDString(); }

}  // namespace ts
