#include "trade/UserLoginData.h"

namespace {
CString SetIfGiven(CString& field, const CString& value) {
  if (!value.IsEmpty()) field = value;
  return field;
}
}  // namespace

CString CUserLoginData::Name(const CString& value) { return SetIfGiven(m_strName, value); }
CString CUserLoginData::Key(const CString& value) { return SetIfGiven(m_strKey, value); }
CString CUserLoginData::AppID(const CString& value) { return SetIfGiven(m_strAppID, value); }
CString CUserLoginData::UserID(const CString& value) { return SetIfGiven(m_strUserID, value); }
CString CUserLoginData::TSID(const CString& value) { return SetIfGiven(m_strTSID, value); }
CString CUserLoginData::RealAuth(const CString& value) { return SetIfGiven(m_strRealAuth, value); }
CString CUserLoginData::KocVer(const CString& value) { return SetIfGiven(m_strKocVer, value); }
CString CUserLoginData::CompanionUserID(const CString& value) { return SetIfGiven(m_strCompanionUserID, value); }
CString CUserLoginData::BID(const CString& value) { return SetIfGiven(m_strBID, value); }
