#include "RequestBody.h"

#include "TextCodec.h"
#include "ZUDObj.h"
#include "ZUdVantrelApp.h"

namespace ts {

void MergeDistinct(CStringArray& to, const CStringArray& from) {
  for (INT_PTR i = 0; i < from.GetSize(); ++i) {
    bool present = false;
    for (INT_PTR j = 0; j < to.GetSize() && !present; ++j) present = to[j] == from[i];
    if (!present) to.Add(from[i]);
  }
}

ZUDRequestBody::ZUDRequestBody() : CMemBuffer(1024, 1024) {
  m_bSScheme = ZUDObj::Instance().GetResText2003() == "101";
}

void ZUDRequestBody::SetUserLists(const CStringArray& listA, const CStringArray& listB, const CString& text) {
  MergeDistinct(m_listA, listA);
  MergeDistinct(m_listB, listB);
  m_strU9 = text;
}

void ZUDRequestBody::AddFields(const CString& u0, const ZUDAccount* last, BOOL password) {
  static const ZUDAccount kNone;
  const ZUDAccount& a = last ? *last : kNone;
  AppendField("u0", u0, TRUE);
  AppendField("u1", a.m_strCode1, TRUE);
  if (password) AppendField("u4", EncryptUserValue(a.m_strPassword, ""), TRUE);
  AppendField("u5", JoinStrings(m_listA, ','), TRUE);
  if (a.m_strCode6.IsEmpty())
    AppendField("u6", "5", FALSE);
  else
    AppendField("u6", a.m_strCode6, TRUE);
  AppendField("u7", m_strU7.IsEmpty() ? CString("0") : m_strU7, TRUE);
  AppendField("u8", JoinStrings(m_listB, ','), TRUE);
  AppendField("u9", m_strU9, TRUE);
  if (!m_bSScheme) {
    AppendField("u3", a.m_strCode3, TRUE);
    CString stamp;
    MakeTimeStamp(stamp);
    AppendField("t0", stamp, TRUE);
    CString token;
    MakeRequestToken(u0, stamp, token);
    AppendField("t1", token, TRUE);
  } else {
    CTime now(GetServerTime());
    CString s;
    s.Format("%04d%02d%02d%02d%02d%02d", now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(),
             now.GetSecond());
    AppendField("s0", EncryptUserValue(a.m_strCode3, s), TRUE);
    CString digest;
    DigestOrEmpty(a.m_strPassword + s, digest);
    AppendField("s1", digest, TRUE);
    AppendField("s2", s, TRUE);
  }
}

BOOL ZUDRequestBody::AddUserFields(const ZUDAccountArray* accounts, BOOL password) {
  if (!accounts || accounts->IsEmpty()) return FALSE;
  const ZUDAccount* a = accounts->GetAt(0);
  if (!a) return FALSE;
  AddFields(a->m_strAccount, a, password);
  return TRUE;
}

BOOL ZUDRequestBody::AddMultiUserFields(const ZUDAccountArray* accounts, BOOL password) {
  if (!accounts || accounts->IsEmpty()) return FALSE;
  CString joined;
  const ZUDAccount* last = nullptr;
  bool first = true;
  for (INT_PTR i = 0; i < accounts->GetSize(); ++i) {
    const ZUDAccount* a = accounts->GetAt(i);
    if (!a) continue;
    if (!first) joined += ',';
    joined += a->m_strAccount;
    first = false;
    last = a;
  }
  AddFields(joined, last, password);
  return TRUE;
}

BOOL ZUDRequestBody::AddCAFields(const CTSCASign* sign) {
  static const int kOrder[7] = {4, 1, 2, 6, 5, 3, 7};
  for (int i = 0; i < 7; ++i) {
    CString name;
    name.Format("ca%d", i);
    AppendField(name, sign ? sign->m_strText[kOrder[i] - 1] : CString(), TRUE);
  }
  return TRUE;
}

BOOL ZUDRequestBody::AddParamRow(const CStringArray* row) {
  if (!row) return FALSE;
  for (INT_PTR i = 0; i < row->GetSize(); ++i) {
    CString name;
    name.Format("p%d", int(i));
    AppendField(name, row->GetAt(i), TRUE);
  }
  return TRUE;
}

BOOL ZUDRequestBody::AddJoinedRow(const char* name, const CStringArray* row) {
  if (!row) return FALSE;
  AppendField(name, JoinStrings(*row, '|'), TRUE);
  return TRUE;
}

CString ZUDRequestBody::EncryptUserValue(const CString& value, const CString& keyPrefix) {
  CEncryptEngine* engine = TsApp().GetCipherEngine();
  if (!engine) return CString();
  CString key;
  if (FAILED(engine->MakeKeyText(keyPrefix + ZUDObj::Instance().GetUserValueSalt(), key))) return CString();
  CString out;
  if (FAILED(engine->EncryptToText(key, ToBig5(value.str()).c_str(), out))) return CString();
  return out;
}

BOOL ZUDRequestBody::DigestText(const CString& text, CString& out) {
  CEncryptEngine* engine = TsApp().GetCipherEngine();
  if (!engine) return FALSE;
  std::string wire = ToBig5(text.str());
  CString digest;
  if (FAILED(engine->Sha1ToText(wire.data(), int(wire.size()), digest))) return FALSE;
  out = digest;
  return TRUE;
}

void ZUDRequestBody::DigestOrEmpty(const CString& text, CString& out) {
  if (!DigestText(text, out)) out.Empty();
}

void ZUDRequestBody::MakeTimeStamp(CString& out) {
  CTime now(GetServerTime());
  out.Format("%04d%02d%02d%02d%02d-%02d", now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
             now.GetMinute(), now.GetSecond());
}

void ZUDRequestBody::MakeRequestToken(const CString& account, const CString& stamp, CString& out) {
  CString digest;
  if (DigestText(account + stamp + ZUDObj::Instance().GetRequestTokenConstant(), digest))
    out = digest.Left(16);
  else
    out.Empty();
}

}  // namespace ts
