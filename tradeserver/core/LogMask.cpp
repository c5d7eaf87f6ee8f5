#include "LogMask.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include "TextCodec.h"

namespace ts {

namespace {

const char kHidden[] = "***";

// Fields whose values never reach a log.
bool IsSecretField(const std::string& name) {
  static const char* const kNames[] = {"u3", "u4", "t1", "s0", "s1", "ca0", "ca1", "ca2", "ca3", "ca4", "ca5", "ca6"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

bool IsAccountAttribute(const std::string& name) {
  static const char* const kNames[] = {"aid", "bankaccount"};
  for (const char* n : kNames)
    if (strcasecmp(name.c_str(), n) == 0) return true;
  return false;
}

CString MaskAccountList(const CString& list) {
  CString out;
  int start = 0;
  while (true) {
    int comma = list.Find(',', start);
    CString part = comma < 0 ? list.Mid(start) : list.Mid(start, comma - start);
    out += MaskAccount(part);
    if (comma < 0) break;
    out += ',';
    start = comma + 1;
  }
  return out;
}

CString MaskField(const std::string& name, const CString& value, const CLogSecrets* secrets) {
  if (IsSecretField(name)) return value.IsEmpty() ? value : CString(kHidden);
  if (name == "u0") return MaskAccountList(value);
  return MaskXmlText(value, secrets);
}

// A form of '&'-separated pairs with every pair rewritten by `rewrite`.
template <class Rewrite>
CString EachFormPair(const CString& form, Rewrite rewrite) {
  CString out;
  int start = 0;
  const int n = form.GetLength();
  while (start <= n && n > 0) {
    int amp = form.Find('&', start);
    if (start > 0) out += '&';
    out += rewrite(amp < 0 ? form.Mid(start) : form.Mid(start, amp - start));
    if (amp < 0) break;
    start = amp + 1;
  }
  return out;
}

}  // namespace

CString MaskAccount(const CString& account) {
  int n = account.GetLength();
  if (n == 0) return account;
  if (n <= 4) return CString('*', n);
  return account.Left(2) + CString('*', n - 4) + account.Right(2);
}

void CLogSecrets::Add(const CString& account) {
  if (account.GetLength() < 4) return;
  if (std::find(m_accounts.begin(), m_accounts.end(), account) == m_accounts.end()) m_accounts.push_back(account);
}

void CLogSecrets::AddAccounts(const ZUDAccountArray* accounts) {
  if (!accounts) return;
  for (INT_PTR i = 0; i < accounts->GetSize(); ++i) {
    const ZUDAccount* a = accounts->GetAt(i);
    if (!a) continue;
    Add(a->m_strAccount);
    Add(a->m_strBlockId);
  }
}

void CLogSecrets::AddOrderBlocks(const ZUDOrderBlockMap* blocks) {
  if (!blocks) return;
  POSITION pos = blocks->GetStartPosition();
  while (pos) {
    CString key;
    void* value = nullptr;
    blocks->GetNextAssoc(pos, key, value);
    auto* block = static_cast<const ZUDOrderBlockParam*>(value);
    if (!block) continue;
    AddAccounts(&block->m_accounts);
    for (INT_PTR r = 0; r < block->m_rows.GetSize(); ++r) {
      const CStringArray* row = block->m_rows.GetAt(r);
      if (row && row->GetSize() > 0) Add(row->GetAt(0));
    }
  }
}

CString CLogSecrets::Apply(const CString& text) const {
  CString out = text;
  // Longer accounts first, so that one account inside another is not half masked.
  std::vector<CString> sorted = m_accounts;
  std::sort(sorted.begin(), sorted.end(), [](const CString& a, const CString& b) { return a.GetLength() > b.GetLength(); });
  for (const CString& a : sorted) out.Replace(a, MaskAccount(a));
  return out;
}

CString MaskXmlText(const CString& text, const CLogSecrets* secrets) {
  const std::string& s = text.str();
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    // <CA0>..</CA6>: certificate texts.
    if (s[i] == '<' && i + 4 < s.size() && (s[i + 1] == 'C' || s[i + 1] == 'c') && (s[i + 2] == 'A' || s[i + 2] == 'a') &&
        s[i + 3] >= '0' && s[i + 3] <= '6' && s[i + 4] == '>') {
      std::string close = "</" + s.substr(i + 1, 3) + ">";
      size_t end = s.find(close, i + 5);
      if (end != std::string::npos) {
        out += s.substr(i, 5);
        if (end > i + 5) out += kHidden;
        out += close;
        i = end + close.size();
        continue;
      }
    }
    // name='value' or name="value" where name is an account attribute.
    if ((s[i] == '\'' || s[i] == '"') && i >= 2 && s[i - 1] == '=') {
      size_t nameEnd = i - 1;
      size_t nameStart = nameEnd;
      while (nameStart > 0 && (std::isalnum(static_cast<unsigned char>(s[nameStart - 1])) || s[nameStart - 1] == '_'))
        --nameStart;
      size_t close = s.find(s[i], i + 1);
      if (close != std::string::npos && IsAccountAttribute(s.substr(nameStart, nameEnd - nameStart))) {
        out += s[i];
        out += MaskAccountList(CString(s.substr(i + 1, close - i - 1))).str();
        out += s[i];
        i = close + 1;
        continue;
      }
    }
    out += s[i++];
  }
  CString result(std::move(out));
  return secrets ? secrets->Apply(result) : result;
}

CString LogFormOfBody(const CString& body, const CLogSecrets* secrets) {
  return EachFormPair(body, [&](const CString& pair) {
    int eq = pair.Find('=');
    if (eq < 0) return CString(FromBig5(UrlDecodeText(pair.str())));
    std::string name = FromBig5(UrlDecodeText(pair.Left(eq).str()));
    CString value(FromBig5(UrlDecodeText(pair.Mid(eq + 1).str())));
    return CString(name) + "=" + MaskField(name, value, secrets);
  });
}

CString MaskDecodedForm(const CString& text, const CLogSecrets* secrets) {
  return EachFormPair(text, [&](const CString& pair) {
    int eq = pair.Find('=');
    if (eq < 0) return MaskXmlText(pair, secrets);
    std::string name = pair.Left(eq).str();
    return CString(name) + "=" + MaskField(name, pair.Mid(eq + 1), secrets);
  });
}

}  // namespace ts
