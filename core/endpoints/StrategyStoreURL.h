// The strategy store's addresses: the URL service (one kind per edition
// family) that reads the address templates, exchanges the store token and
// hands out finished URLs; the shared store host; and the facade through
// which the rest of the program reaches the stock manager's service.
#pragma once

#include <memory>
#include <unordered_map>

#include "afx.h"
#include "core/endpoints/StrategyStoreText.h"

class IStrategyStoreURL {
 public:
  virtual ~IStrategyStoreURL() = default;
  virtual bool LoadURLs() = 0;
  virtual bool DoParserJson() = 0;
  virtual CString GetTokenURL() = 0;
  virtual CString GetHomeURL() = 0;
  virtual CString GetMyURL() = 0;
  virtual CString GetLogoutURL() = 0;
  virtual CString GetCodeURL() = 0;
  virtual CString GetStrategyURL() = 0;
  virtual CString GetTriggersURL() = 0;
  virtual CString GetHost() = 0;
  virtual CString GetToken() = 0;
  virtual bool IsConfigured() = 0;
  virtual void SetVariant(int variant) = 0;
  virtual int GetVariant() = 0;
  virtual bool IsURLConfigMissing() = 0;
  // The same question under its older name.
  bool IsServerHostMissing() { return IsURLConfigMissing(); }
};

// The part both kinds share.
class CStrategyStoreURLBase : public IStrategyStoreURL {
 public:
  bool DoParserJson() override;
  CString GetHomeURL() override;
  CString GetMyURL() override;
  CString GetLogoutURL() override { return Url(4); }
  CString GetCodeURL() override { return Url(5); }
  CString GetTriggersURL() override;
  CString GetHost() override { return m_pText ? m_pText->GetHost() : CString(); }
  CString GetToken() override { return m_strToken; }
  void SetVariant(int variant) override { m_nVariant = variant; }
  int GetVariant() override { return m_nVariant; }
  bool IsURLConfigMissing() override { return !m_pText || m_pText->IsURLConfigMissing(); }

 protected:
  CStrategyStoreURLBase(std::shared_ptr<IStrategyStoreURLText> text, int variant)
      : m_pText(std::move(text)), m_nVariant(variant) {}
  CString Url(int key) const;
  // The template of `key` without its label, with the token put in.
  CString TokenAddress(int key, const char* label) const;
  // Fills the URL table from the JSON object of templates.
  bool TakeJsonTemplates(const CString& text);
  CString BuildTokenURL(const CString& userIdText);
  virtual bool IsMainFamily() const = 0;

  std::shared_ptr<IStrategyStoreURLText> m_pText;
  std::unordered_map<int, CString> m_urls;
  CString m_strToken;
  int m_nVariant;
};

// Editions of the main product family.
class CZRStrategyStoreURL : public CStrategyStoreURLBase {
 public:
  explicit CZRStrategyStoreURL(std::shared_ptr<IStrategyStoreURLText> text)
      : CStrategyStoreURLBase(std::move(text), 1) {}
  bool LoadURLs() override;
  CString GetTokenURL() override;
  CString GetStrategyURL() override { return Url(6); }
  bool IsConfigured() override;

 protected:
  bool IsMainFamily() const override { return true; }
};

// Trade-based editions.
class CPWStrategyStoreURL : public CStrategyStoreURLBase {
 public:
  explicit CPWStrategyStoreURL(std::shared_ptr<IStrategyStoreURLText> text)
      : CStrategyStoreURLBase(std::move(text), 0) {}
  bool LoadURLs() override;
  CString GetTokenURL() override;
  CString GetStrategyURL() override;
  bool IsConfigured() override;

 protected:
  bool IsMainFamily() const override { return false; }

 private:
  CStringArray m_items;
};

// The shared store host: a copy, and the assignment (which also gives the
// stock manager's URL information the host under keys 1 and 8).
CString GetSharedHost();
void SetSharedHost(const CString& host);
// The text itself, for the service host that reads and switches it.
CString& SharedStoreHost();

// The logged-in user id as the store expects it from trade-based
// editions: "__QYC__" and the URL-encoded cipher of the id under the store
// key text ("__QYC__" alone when encryption fails).
CString BuildProtectedUserId();
// The store key text: profile "Encryption"/"StrategyStoreKeyText", with
// the key the store shares as its default.
CString GetStrategyStoreKeyText();

// The one object through which windows reach the stock manager's
// strategy-store service; empty answers without it.
class CStrategyStoreURLHelper {
 public:
  // The program's one facade, made on first use.
  static CStrategyStoreURLHelper& GetInstance();
  // A facade over the stock manager's service as it is now.
  CStrategyStoreURLHelper();

  bool Init();
  bool Uninit() { return true; }

  bool DoParserJson() { return m_svc && m_svc->DoParserJson(); }
  CString GetTokenURL() { return m_svc ? m_svc->GetTokenURL() : CString(); }
  CString GetHomeURL() { return m_svc ? m_svc->GetHomeURL() : CString(); }
  CString GetMyURL() { return m_svc ? m_svc->GetMyURL() : CString(); }
  CString GetLogoutURL() { return m_svc ? m_svc->GetLogoutURL() : CString(); }
  CString GetCodeURL() { return m_svc ? m_svc->GetCodeURL() : CString(); }
  CString GetStrategyURL() { return m_svc ? m_svc->GetStrategyURL() : CString(); }
  CString GetTriggersURL() { return m_svc ? m_svc->GetTriggersURL() : CString(); }
  CString GetHost() { return m_svc ? m_svc->GetHost() : CString(); }
  CString GetToken() { return m_svc ? m_svc->GetToken() : CString(); }
  bool IsConfigured() { return m_svc && m_svc->IsConfigured(); }
  int GetVariant() { return m_svc ? m_svc->GetVariant() : 0; }
  bool IsURLConfigMissing() { return !m_svc || m_svc->IsURLConfigMissing(); }
  bool IsServerHostMissing() { return IsURLConfigMissing(); }
  // The user identity store pages expect: the user id in the main family,
  // the protected form otherwise; empty without a stock manager.
  CString GetUserIdentity();

 private:
  std::shared_ptr<IStrategyStoreURL> m_svc;
};
