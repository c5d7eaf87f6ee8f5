// The form body of a trade request: user fields (u0 to u9 with the t- or
// s-fields), certificate fields ca0 to ca6 and parameter fields p0, p1, ...
#pragma once

#include "afx.h"
#include "MemBuffer.h"
#include "TSTypes.h"

namespace ts {

class ZUDRequestBody : public CMemBuffer {
 public:
  ZUDRequestBody();

  void SetUserField7Text(const CString& text) { m_strU7 = text; }
  void SetUserLists(const CStringArray& listA, const CStringArray& listB, const CString& text);
  BOOL AddUserFields(const ZUDAccountArray* accounts, BOOL password);
  BOOL AddMultiUserFields(const ZUDAccountArray* accounts, BOOL password);
  BOOL AddCAFields(const CTSCASign* sign);
  BOOL AddParamRow(const CStringArray* row);
  BOOL AddJoinedRow(const char* name, const CStringArray* row);
  CString GetBody() { return GetString(); }

  // The s-scheme (s0 to s2) in place of u3, t0 and t1; chosen by string
  // resource 2003 being "101".
  void SetSScheme(BOOL on) { m_bSScheme = on; }

  static CString EncryptUserValue(const CString& value, const CString& keyPrefix);
  static BOOL DigestText(const CString& text, CString& out);
  static void DigestOrEmpty(const CString& text, CString& out);
  static void MakeTimeStamp(CString& out);
  static void MakeRequestToken(const CString& account, const CString& stamp, CString& out);

 private:
  void AddFields(const CString& u0, const ZUDAccount* last, BOOL password);

  CString m_strU7;
  CStringArray m_listA;
  CStringArray m_listB;
  CString m_strU9;
  BOOL m_bSScheme = FALSE;
};

// Appends the items of `from` that `to` does not hold yet (exact comparison).
void MergeDistinct(CStringArray& to, const CStringArray& from);

}  // namespace ts
