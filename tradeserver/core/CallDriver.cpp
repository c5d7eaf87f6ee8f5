// The call operations of the session: Request, RequestData, the two
// building operations for the caller's transport, ParseReply and the
// trade-connection check.
#include <memory>
#include <vector>

#include "LogMask.h"
#include "MirlFmt.h"
#include "ParserFactory.h"
#include "ReqMgr.h"
#include "TextCodec.h"
#include "XMLParser.h"
#include "ZUDObj.h"
#include "ZUdVantrelApp.h"

namespace ts {

namespace {

// The request objects of one call, destroyed with it.
class CParserList {
 public:
  ~CParserList() {
    for (INT_PTR i = 0; i < m_list.GetSize(); ++i) delete At(i);
  }
  CPtrArray& List() { return m_list; }
  INT_PTR Count() const { return m_list.GetSize(); }
  CXMLParser* At(INT_PTR i) const { return static_cast<CXMLParser*>(m_list[i]); }

 private:
  CPtrArray m_list;
};

// A result record reused from an earlier call starts this call clean.
void AttachMirror(CMirlFmt& writer, CResultMirror* mirror) {
  if (!mirror) return;
  writer.SetMirror(mirror);
  writer.SetCode(0, 0);
  writer.SetErrCode(CString());
  writer.SetDesc(CString());
  writer.SetServerTime(CString());
  writer.SetResetTime(CString(), CString());
}

// Runs a reply through its parser. On failure the writer carries the
// code: the parser's own, 8000 when it set none, 8001 when it threw.
template <class Handle>
bool ReplyHandled(CMirlFmt& writer, Handle handle) {
  try {
    if (handle()) return true;
    if (writer.GetCode() == 0) {
      writer.Reset();
      writer.SetCode(8000, 0);
    }
  } catch (...) {
    DiscardCurrentException();
    writer.Reset();
    writer.SetCode(8001, 0);
  }
  return false;
}

}  // namespace

void ZUDObj::WriteResult(CMirlFmt& writer, CString& result) {
  CMemBuffer buffer(1024, 1024);
  try {
    writer.Write(buffer);
  } catch (...) {
    DiscardCurrentException();
    writer.Reset();
    writer.SetCode(8001, 0);
    buffer.Clear();
    writer.Write(buffer);
  }
  result = CString(ToBig5(std::string_view(buffer.GetText(), size_t(buffer.GetSize()))));
}

void ZUDObj::WriteCallLine(const char* kind, int duration, const CString& where, const CString& logBody,
                           CMirlFmt& writer, int level, const CString* content, const CLogSecrets& secrets) {
  CString line;
  line.Format("Dur=[%6d] %s=[%s?%s] Err=[%d] Code=[%s] Msg=[%s]", duration, kind, where, logBody, writer.GetCode(),
              writer.GetErrCode(), writer.GetDesc());
  line = secrets.Apply(line);
  if (content)
    TsLog()(level).Content(MaskXmlText(*content, &secrets), line);
  else
    TsLog()(level).Write(line.GetString());
}

int ZUDObj::RunCall(int cmd, int subCmd, BOOL data, const char* rawData, ZUDAccountArray* accounts, CTSCASign* sign,
                    ZUDParamRows* rows, ZUDParamRows* auxRows, ZUDOrderBlockMap* blocks, CString& result,
                    CResultMirror* mirror) {
  if (!m_pReqMgr) return 0;

  CString plain = m_strStockServer;
  CString trade = m_strStockTradeServer;
  int marketKind = 1;
  if (cmd == 5) {
    plain = m_strHKServer;
    trade = m_strHKTradeServer;
  } else if (data && cmd == 6 && (subCmd == 3 || subCmd == 4 || subCmd == 6)) {
    plain = m_strHKServer;
    trade = m_strHKTradeServer;
    marketKind = 2;
  } else if (m_nSimMode) {
    plain = m_strSimServer;
    trade = m_strSimTradeServer;
  }
  const int pwLevel = GetPwdLevel(cmd, marketKind);

  CMirlFmt writer;
  AttachMirror(writer, mirror);
  CLogSecrets secrets;
  secrets.AddAccounts(accounts);
  secrets.AddOrderBlocks(blocks);

  CParserList parsers;
  std::vector<std::unique_ptr<ZUDRequest>> requests;
  if (!CreateParsers(m_dwMarketFlags, cmd, subCmd, parsers.List())) {
    writer.SetCode(8003, 1);
  } else if (parsers.Count() == 0) {
    return 1;
  } else {
    bool prepared = true;
    try {
      for (INT_PTR i = 0; i < parsers.Count(); ++i) {
        CXMLParser* p = parsers.At(i);
        const BOOL isTrade = p->IsTradeCall();
        const CString& server = isTrade ? trade : plain;
        if (data)
          p->SetRawData(rawData ? rawData : "");
        else
          p->SetAuxRows(auxRows);
        if (!m_strUserField7.IsEmpty()) p->SetUserField7Text(m_strUserField7);
        p->SetUserLists(m_userListA, m_userListB, CString(m_strUserText));
        if (data)
          p->BuildMultiRequest(pwLevel, server, accounts, rows, blocks, &writer);
        else
          p->BuildRequest(pwLevel, server, accounts, sign, rows, &writer);
        auto request = std::make_unique<ZUDRequest>(p->GetUrl(), p->GetBody(), p->AllowsBodyEncryption(), p,
                                                    GetHttpTimeout(isTrade, cmd, subCmd));
        request->m_strLogBody = LogFormOfBody(request->m_strBody, &secrets);
        requests.push_back(std::move(request));
      }
    } catch (...) {
      DiscardCurrentException();
      writer.Reset();
      writer.SetCode(8001, 1);
      prepared = false;
    }

    if (prepared) {
      bool failed = false;
      for (auto& request : requests) {
        try {
          if (!m_pReqMgr->Send(request.get())) {
            int code = request->m_nErrorCode ? request->m_nErrorCode : 8000;
            writer.SetCode(code, 1);
            writer.SetErrCodeNumber(code);
            writer.SetDesc(request->m_strErrorMsg);
            failed = true;
            break;
          }
          if (!data) request->m_pParser->OnReplyReceived(request.get());
          if (request->m_pParser->IsTradeCall()) StampTradeCheck(cmd);
        } catch (...) {
          DiscardCurrentException();
          writer.Reset();
          writer.SetCode(8001, 1);
          failed = true;
          break;
        }
      }

      for (auto& request : requests) {
        if (!failed)
          failed = !ReplyHandled(writer, [&] { return request->m_pParser->HandleReply(request.get(), &writer); });
        if (failed) {
          WriteCallLine("Url", request->m_nDuration, request->m_strUrl, request->LogBody(), writer, 8,
                        &request->m_strReply, secrets);
          break;
        }
        const bool withContent = request->m_pParser->MatchesKind(m_nLogLevel);
        WriteCallLine("Url", request->m_nDuration, request->m_strUrl, request->LogBody(), writer, 64,
                      withContent ? &request->m_strReply : nullptr, secrets);
      }
    }
  }

  requests.clear();
  WriteResult(writer, result);
  return writer.GetResultKind();
}

int ZUDObj::Request(int cmd, int subCmd, ZUDAccountArray* accounts, CTSCASign* sign, ZUDParamRows* rows,
                    ZUDParamRows* auxRows, CString& result, CResultMirror* mirror) {
  return RunCall(cmd, subCmd, FALSE, nullptr, accounts, sign, rows, auxRows, nullptr, result, mirror);
}

int ZUDObj::RequestData(int cmd, int subCmd, const char* rawData, ZUDAccountArray* accounts, ZUDParamRows* rows,
                        ZUDOrderBlockMap* blocks, CString& result, CResultMirror* mirror) {
  return RunCall(cmd, subCmd, TRUE, rawData, accounts, nullptr, rows, nullptr, blocks, result, mirror);
}

int ZUDObj::BuildForCaller(int cmd, int subCmd, BOOL data, const char* rawData, ZUDAccountArray* accounts,
                           CTSCASign* sign, ZUDParamRows* rows, ZUDParamRows* auxRows, ZUDOrderBlockMap* blocks,
                           ZUDRequestInfo* info, CString& result, CResultMirror* mirror) {
  if (!m_pReqMgr || !info) return 0;
  const int pwLevel = GetPwdLevel(cmd, 1);
  CMirlFmt writer;
  AttachMirror(writer, mirror);
  CLogSecrets secrets;
  secrets.AddAccounts(accounts);
  secrets.AddOrderBlocks(blocks);

  CParserList parsers;
  if (!CreateParsers(m_dwMarketFlags, cmd, subCmd, parsers.List())) {
    writer.SetCode(8003, 1);
  } else if (parsers.Count() != 1 || !parsers.At(0)->IsTradeCall()) {
    writer.SetCode(8001, 1);
  } else {
    CXMLParser* p = parsers.At(0);
    try {
      info->m_strApiName = p->GetApiName();
      if (data) p->SetRawData(rawData ? rawData : "");
      if (!m_strUserField7.IsEmpty()) p->SetUserField7Text(m_strUserField7);
      p->SetUserLists(m_userListA, m_userListB, m_strUserText);
      if (data) {
        p->BuildMultiRequest(pwLevel, CString(), accounts, rows, blocks, &writer);
        info->m_strBody = p->GetBody();
      } else {
        p->SetAuxRows(auxRows);
        info->m_strBody = p->BuildBody(pwLevel, accounts, sign, rows, &writer);
      }
      info->m_nTimeout = GetSocketTimeout(TRUE, cmd, subCmd);
      info->m_strLogBody = LogFormOfBody(info->m_strBody, &secrets);
      ZUDRequest request(info->m_strApiName, info->m_strBody, p->AllowsBodyEncryption(), p, info->m_nTimeout);
      request.m_strLogBody = info->m_strLogBody;
      if (!m_pReqMgr->PrepareForCaller(&request, info->m_headers, &info->m_pBytes, &info->m_nBytes)) {
        int code = request.m_nErrorCode ? request.m_nErrorCode : 8000;
        writer.SetCode(code, 1);
        writer.SetErrCodeNumber(code);
        writer.SetDesc(request.m_strErrorMsg);
      }
    } catch (...) {
      DiscardCurrentException();
      writer.Reset();
      writer.SetCode(8001, 1);
    }
  }

  if (writer.GetCode() != 0) {
    WriteCallLine("API", 0, info->m_strApiName, info->m_strLogBody.IsEmpty() ? LogFormOfBody(info->m_strBody, &secrets)
                                                                              : info->m_strLogBody,
                  writer, 64, nullptr, secrets);
    WriteResult(writer, result);
  }
  return writer.GetResultKind();
}

int ZUDObj::BuildRequest(int cmd, int subCmd, ZUDAccountArray* accounts, CTSCASign* sign, ZUDParamRows* rows,
                         ZUDParamRows* auxRows, ZUDRequestInfo* info, CString& result, CResultMirror* mirror) {
  return BuildForCaller(cmd, subCmd, FALSE, nullptr, accounts, sign, rows, auxRows, nullptr, info, result, mirror);
}

int ZUDObj::BuildRequestData(int cmd, int subCmd, const char* rawData, ZUDAccountArray* accounts, ZUDParamRows* rows,
                             ZUDOrderBlockMap* blocks, ZUDRequestInfo* info, CString& result, CResultMirror* mirror) {
  return BuildForCaller(cmd, subCmd, TRUE, rawData, accounts, nullptr, rows, nullptr, blocks, info, result, mirror);
}

int ZUDObj::ParseReply(int cmd, int subCmd, ZUDRequestInfo* info, CString& result, CResultMirror* mirror) {
  if (!m_pReqMgr || !info) return 0;
  CMirlFmt writer;
  AttachMirror(writer, mirror);
  CLogSecrets secrets;
  CParserList parsers;
  if (!CreateParsers(m_dwMarketFlags, cmd, subCmd, parsers.List())) {
    writer.SetCode(8003, 0);
  } else if (parsers.Count() != 1 || !parsers.At(0)->IsTradeCall()) {
    writer.SetCode(8001, 0);
  } else {
    CXMLParser* p = parsers.At(0);
    ZUDRequest request(info->m_pBytes, info->m_nBytes);
    request.m_pParser = p;
    const bool failed = !ReplyHandled(
        writer, [&] { return m_pReqMgr->DecodeReply(&request, info->m_headers) && p->HandleReply(&request, &writer); });
    const CString logBody = !info->m_strLogBody.IsEmpty() ? MaskDecodedForm(info->m_strLogBody, &secrets)
                                                          : LogFormOfBody(info->m_strBody, &secrets);
    if (failed)
      WriteCallLine("API", info->m_nDuration, info->m_strApiName, logBody, writer, 8, &request.m_strReply, secrets);
    else
      WriteCallLine("API", info->m_nDuration, info->m_strApiName, logBody, writer, 64,
                    p->MatchesKind(m_nLogLevel) ? &request.m_strReply : nullptr, secrets);
  }
  WriteResult(writer, result);
  return writer.GetResultKind();
}

int ZUDObj::GetCheckSlot(int cmd) {
  if (cmd == 2 || cmd == 4) return 0;
  if (cmd == 5) return 1;
  return -1;
}

BOOL ZUDObj::CheckPeriodElapsed(int cmd, int period) {
  if (period <= 0) return FALSE;
  int slot = GetCheckSlot(cmd);
  if (slot < 0) return FALSE;
  CSingleLock lock(&m_checkLock, TRUE);
  return m_tLastCheck[slot] + period < CTime::GetCurrentTime().GetTime();
}

void ZUDObj::StampTradeCheck(int cmd) {
  int slot = GetCheckSlot(cmd);
  if (slot < 0) return;
  CSingleLock lock(&m_checkLock, TRUE);
  m_tLastCheck[slot] = CTime::GetCurrentTime().GetTime();
}

void ZUDObj::CheckTradeConnection(int cmd) {
  if (!m_pReqMgr) return;
  int period;
  CString url;
  if (cmd == 5) {
    period = m_nHKCheckPeriod;
    url = m_strHKTradeServer + "/check.aspx";
  } else {
    period = m_nStockCheckPeriod;
    url = (m_nSimMode ? m_strSimTradeServer : m_strStockTradeServer) + "/check.aspx";
  }
  if (!CheckPeriodElapsed(cmd, period)) return;
  ZUDRequest request(url, CString(), 0, nullptr, 120);
  // Only a post that reached the server counts as a check.
  if (m_pReqMgr->Send(&request))
    StampTradeCheck(cmd);
  else
    TsLog()(8).Write("CheckTradeConnection Fail Cmd=[%d] Url=[%s]", cmd, url);
}

}  // namespace ts
