#include "MirlFmt.h"

#include <cstdio>
#include <cstdlib>

#include "XmlDoc.h"
#include "requests/ResultCache.h"

CFmtOrderBlock::~CFmtOrderBlock() {
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) {
    if (m_bTypedRecords)
      delete static_cast<CResultCache*>(m_records[i]);
    else
      delete static_cast<CStringArray*>(m_records[i]);
  }
}

namespace ts {

namespace {

void AppendText(CMemBuffer& buffer, const CString& text) { buffer.Append(text.GetString(), text.GetLength()); }

// " F<n>='<escaped value>' ", written whole whatever its length.
void AppendFieldPiece(CMemBuffer& buffer, int position, const CString& value, const char* lead) {
  char head[24];
  int n = std::snprintf(head, sizeof head, "%sF%d='", lead, position);
  buffer.Append(head, n);
  AppendText(buffer, XmlEscape(value));
  buffer.Append("' ", 2);
}

}  // namespace

CString CDataSafe(const CString& text) {
  CString out = text;
  out.Replace("]]>", "]]]]><![CDATA[>");
  return out;
}

CFmtRecord::~CFmtRecord() {
  for (INT_PTR i = 0; i < m_details.GetSize(); ++i) delete static_cast<CStringArray*>(m_details[i]);
}

CMirlFmt::~CMirlFmt() { Reset(); }

void CMirlFmt::Reset() {
  m_nCode = 0;
  m_nClientError = 0;
  m_strErrCode.Empty();
  m_strDesc.Empty();
  m_strServerTime.Empty();
  m_strInfo.Empty();
  m_summary.RemoveAll();
  for (INT_PTR i = 0; i < m_records.GetSize(); ++i) delete static_cast<CFmtRecord*>(m_records[i]);
  m_records.RemoveAll();
  for (INT_PTR i = 0; i < m_orderBlocks.GetSize(); ++i) delete static_cast<CFmtOrderBlock*>(m_orderBlocks[i]);
  m_orderBlocks.RemoveAll();
}

void CMirlFmt::SetCode(int code, int clientError) {
  m_nCode = code;
  m_nClientError = clientError;
  if (m_pMirror) {
    m_pMirror->m_strCode.Format("%d", code);
    m_pMirror->m_strClientError.Format("%d", clientError);
  }
}

int CMirlFmt::GetResultKind() const {
  if (m_nCode == 0) return 1;
  if (m_nCode == 100) return 2;
  return 0;
}

void CMirlFmt::SetErrCode(const CString& text) {
  m_strErrCode = XmlEscape(text);
  if (m_pMirror) m_pMirror->m_strErrCode = m_strErrCode;
}

void CMirlFmt::SetErrCodeNumber(int code) {
  CString text;
  text.Format("%d", code);
  SetErrCode(text);
}

void CMirlFmt::SetDesc(const CString& text) {
  m_strDesc = XmlEscape(text);
  if (m_pMirror) m_pMirror->m_strDesc = m_strDesc;
}

void CMirlFmt::SetServerTime(const CString& text) {
  m_strServerTime = text;
  if (m_pMirror) m_pMirror->m_strServerTime = text;
}

void CMirlFmt::SetResetTime(const CString& part1, const CString& part2) {
  m_strResetTime1 = part1;
  m_strResetTime2 = part2;
  if (m_pMirror) {
    m_pMirror->m_strResetTime1 = part1;
    m_pMirror->m_strResetTime2 = part2;
  }
}

void CMirlFmt::SetSummary(const CStringArray& values) { m_summary.Copy(values); }

void CMirlFmt::AddRecord(const CStringArray& fields) {
  auto* record = new CFmtRecord;
  record->m_fields.Copy(fields);
  m_records.Add(record);
}

INT_PTR CMirlFmt::AddRecordObject(CFmtRecord* record) { return m_records.Add(record); }

BOOL CMirlFmt::AddOrderBlock(const CString& id, const CString& mk) {
  auto* block = new (std::nothrow) CFmtOrderBlock(id, mk);
  if (!block) return FALSE;
  m_orderBlocks.Add(block);
  return TRUE;
}

CPtrArray& CMirlFmt::GetLastOrderBlockRecords() {
  if (m_orderBlocks.IsEmpty()) AfxThrowInvalidArgException();
  return static_cast<CFmtOrderBlock*>(m_orderBlocks[m_orderBlocks.GetUpperBound()])->m_records;
}

void CMirlFmt::SetRequestEcho(int code, const CStringArray& echo) {
  SetCode(code, 0);
  m_echo.Copy(echo);
}

CFmtOrderBlock* CMirlFmt::AddMirrorOrderBlock() {
  if (!m_pMirror) return nullptr;
  auto* block = new (std::nothrow) CFmtOrderBlock;
  if (!block) return nullptr;
  block->m_bTypedRecords = TRUE;
  m_pMirror->m_orderBlocks.Add(block);
  return block;
}

CFmtOrderBlock* CMirlFmt::GetMirrorOrderBlock(int index) const {
  if (!m_pMirror || m_pMirror->m_orderBlocks.IsEmpty()) AfxThrowInvalidArgException();
  INT_PTR n = m_pMirror->m_orderBlocks.GetSize();
  if (index < 0 || index >= n) index = int(n - 1);
  return m_pMirror->GetOrderBlock(index);
}

void CMirlFmt::Write(CMemBuffer& buffer) {
  if (m_nCode == 100) {
    WriteEcho(buffer);
    return;
  }
  // Room for the fragments at once, so that a long list is not copied over
  // as the buffer grows.
  buffer.Reserve(buffer.GetSize() + 1024 + m_strInfoText.GetLength() + m_strRecordsText.GetLength() +
                 m_strSummaryText.GetLength() + m_strOrderBlocksText.GetLength());
  buffer.AppendFormat("<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='%d'>\r\n", m_nCode);
  if (m_nCode != 0) WriteError(buffer);
  WriteData(buffer);
  buffer.Append("</Result>");
}

void CMirlFmt::WriteError(CMemBuffer& buffer) {
  buffer.Append("\t<Error>\r\n");
  buffer.Append("\t\t<ErrCode>");
  AppendText(buffer, m_strErrCode);
  buffer.Append("</ErrCode>\r\n\t\t<Desc>");
  AppendText(buffer, m_strDesc);
  buffer.Append("</Desc>\r\n");
  buffer.AppendFormat("\t\t<ClientError>%d</ClientError>\r\n", m_nClientError);
  buffer.Append("\t</Error>\r\n");
}

void CMirlFmt::WriteData(CMemBuffer& buffer) {
  buffer.Append("\t<Data>\r\n");
  buffer.Append("\t\t<ServerTime>");
  AppendText(buffer, XmlEscape(m_strServerTime));
  buffer.Append("</ServerTime>\r\n");

  if (!m_strInfoText.IsEmpty()) {
    AppendText(buffer, m_strInfoText);
  } else if (!m_strInfo.IsEmpty()) {
    buffer.Append("\t\t<Info>");
    AppendText(buffer, XmlEscape(m_strInfo));
    buffer.Append("</Info>\r\n");
  }

  if (!m_strSummaryText.IsEmpty()) {
    AppendText(buffer, m_strSummaryText);
  } else if (!m_summary.IsEmpty()) {
    buffer.Append("\t\t<Summary  ");
    for (INT_PTR i = 0; i < m_summary.GetSize(); ++i) AppendFieldPiece(buffer, int(i), m_summary[i], " ");
    buffer.Append(" />\r\n");
  }

  if (!m_strRecordsText.IsEmpty()) {
    AppendText(buffer, m_strRecordsText);
  } else if (!m_records.IsEmpty()) {
    buffer.Append("\t\t<Records>\r\n");
    for (INT_PTR r = 0; r < m_records.GetSize(); ++r) {
      const CFmtRecord* record = static_cast<const CFmtRecord*>(m_records[r]);
      buffer.Append("\t\t\t<Record  ");
      for (INT_PTR i = 0; i < record->m_fields.GetSize(); ++i)
        AppendFieldPiece(buffer, int(i), record->m_fields[i], " ");
      if (record->m_details.IsEmpty()) {
        buffer.Append(" />\r\n");
        continue;
      }
      buffer.Append(" >\r\n");
      for (INT_PTR d = 0; d < record->m_details.GetSize(); ++d) {
        const CStringArray* detail = static_cast<const CStringArray*>(record->m_details[d]);
        buffer.Append("\t\t\t\t<Detail ");
        for (INT_PTR i = 0; i < detail->GetSize(); ++i) AppendFieldPiece(buffer, int(i), detail->GetAt(i), " ");
        buffer.Append(" />\r\n");
      }
      buffer.Append("\t\t\t</Record>\r\n");
    }
    buffer.Append("\t\t</Records>\r\n");
  }

  if (!m_strOrderBlocksText.IsEmpty()) {
    AppendText(buffer, m_strOrderBlocksText);
  } else if (!m_orderBlocks.IsEmpty()) {
    buffer.Append("<OrderBlocks>\r\n");
    for (INT_PTR b = 0; b < m_orderBlocks.GetSize(); ++b) {
      const CFmtOrderBlock* block = static_cast<const CFmtOrderBlock*>(m_orderBlocks[b]);
      if (block->m_records.IsEmpty()) continue;
      buffer.Append("<OrderBlock id='");
      AppendText(buffer, XmlEscape(block->m_strId));
      buffer.Append("' mk='");
      AppendText(buffer, XmlEscape(block->m_strMk));
      buffer.Append("'>\r\n");
      for (INT_PTR r = 0; r < block->m_records.GetSize(); ++r) {
        const CStringArray* record = static_cast<const CStringArray*>(block->m_records[r]);
        buffer.Append("<Record ");
        for (INT_PTR i = 0; i < record->GetSize(); ++i) AppendFieldPiece(buffer, int(i), record->GetAt(i), " ");
        buffer.Append(" />\r\n");
      }
      buffer.Append("</OrderBlock>\r\n");
    }
    buffer.Append("</OrderBlocks>\r\n");
  }
  buffer.Append("\t</Data>\r\n");
}

void CMirlFmt::WriteEcho(CMemBuffer& buffer) {
  if (m_echo.GetSize() < 2) AfxThrowInvalidArgException();
  buffer.AppendFormat("<Request Cmd='%d' SubCmd= '%d'>\r\n", std::atoi(m_echo.GetAt(0)), std::atoi(m_echo.GetAt(1)));
  buffer.AppendFormat("\t<ParametersArray Count='%d'>\r\n", 1);
  buffer.AppendFormat("\t\t<Parameters Count='%d'>\r\n", int(m_echo.GetSize() - 2));
  for (INT_PTR i = 2; i < m_echo.GetSize(); ++i) {
    buffer.AppendFormat("\t\t\t<P%d>", int(i - 2));
    AppendText(buffer, XmlEscape(m_echo[i]));
    buffer.AppendFormat("</P%d>\r\n", int(i - 2));
  }
  buffer.Append("\t\t</Parameters>\r\n");
  buffer.Append("\t</ParametersArray>\r\n");
  buffer.Append("</Request>\r\n");
}

}  // namespace ts
