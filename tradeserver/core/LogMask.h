// What the logs may see of a request or a reply: account numbers, passwords,
// tokens and certificate texts are masked before a text reaches a log.
#pragma once

#include <vector>

#include "afx.h"
#include "TSTypes.h"

namespace ts {

// "98******21": the first and last two characters of a longer account.
CString MaskAccount(const CString& account);

// The values a call must not log in clear: its account numbers.
class CLogSecrets {
 public:
  void AddAccounts(const ZUDAccountArray* accounts);
  void AddOrderBlocks(const ZUDOrderBlockMap* blocks);
  void Add(const CString& account);
  // Replaces every known account (four characters or more) by its mask.
  CString Apply(const CString& text) const;

 private:
  std::vector<CString> m_accounts;
};

// A form body (as sent, form-escaped) made fit for the log: the user,
// token, signature and certificate fields masked, the order-block
// certificate elements and account attributes masked, then form-decoded
// into UTF-8 text.
CString LogFormOfBody(const CString& body, const CLogSecrets* secrets);
// The same for a text that is already decoded (a caller's log form).
CString MaskDecodedForm(const CString& text, const CLogSecrets* secrets);
// A reply or other XML text: account attributes masked.
CString MaskXmlText(const CString& text, const CLogSecrets* secrets);

}  // namespace ts
