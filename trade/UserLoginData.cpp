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
