// Helpers of the trade-server tests: settings texts, accounts and rows,
// and a fixture that starts the mock brokerage and initialises the session.
#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MockBrokerage.h"
#include "afx.h"
#include "core/ZUDObj.h"
#include "core/ZUdVantrelApp.h"
#include "requests/ResultCache.h"
#include "testkit/test_env.h"

namespace tstest {

// A "TSInitData" text (Big5, as the trade manager hands it over).
inline std::string SettingsText(const std::string& server, const std::map<std::string, std::string>& more = {}) {
  std::string xml = "<?xml version='1.0' encoding='big5' ?><TSInitData>";
  if (!server.empty()) xml += "<StockServer>" + server + "</StockServer>";
  for (const auto& [name, value] : more) xml += "<" + name + ">" + value + "</" + name + ">";
  xml += "</TSInitData>";
  return ko::Utf8ToCp950(xml);
}

// Accounts, rows and order blocks that free themselves.
struct Accounts {
  std::vector<std::unique_ptr<ZUDAccount>> owned;
  ZUDAccountArray array;
  ZUDAccount& Add(const char* account, const char* password = "pw1234", int marketKind = 1, const char* blockId = "") {
    owned.push_back(std::make_unique<ZUDAccount>());
    ZUDAccount& a = *owned.back();
    a.m_strAccount = account;
    a.m_strPassword = password;
    a.m_strCode1 = "9A95";
    a.m_strCode3 = "A123456789";
    a.m_nMarketKind = marketKind;
    a.m_strBlockId = blockId;
    array.Add(&a);
    return a;
  }
};

struct Rows {
  std::vector<std::unique_ptr<CStringArray>> owned;
  ZUDParamRows array;
  CStringArray& Add(std::initializer_list<const char*> values) {
    owned.push_back(std::make_unique<CStringArray>());
    for (const char* v : values) owned.back()->Add(v);
    array.Add(owned.back().get());
    return *owned.back();
  }
};

struct Blocks {
  std::vector<std::unique_ptr<ZUDOrderBlockParam>> owned;
  std::vector<std::unique_ptr<Rows>> rows;
  std::vector<std::unique_ptr<Accounts>> accounts;
  ZUDOrderBlockMap map;
  ZUDOrderBlockParam& Add(const char* key, const char* account, int marketKind, const char* blockId) {
    owned.push_back(std::make_unique<ZUDOrderBlockParam>());
    accounts.push_back(std::make_unique<Accounts>());
    accounts.back()->Add(account, "pw", marketKind, blockId);
    ZUDOrderBlockParam& b = *owned.back();
    b.m_accounts.Add(accounts.back()->array.GetAt(0));
    map.SetAt(key, &b);
    return b;
  }
  void AddRow(ZUDOrderBlockParam& block, std::initializer_list<const char*> values) {
    auto* row = new CStringArray;
    for (const char* v : values) row->Add(v);
    rowsOwned.emplace_back(row);
    block.m_rows.Add(row);
  }
  std::vector<std::unique_ptr<CStringArray>> rowsOwned;
};

// SHA-1 of a text in Base64.
inline std::string Sha1Base64(const std::string& text) {
  unsigned char digest[20];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), digest, &n, EVP_sha1(), nullptr);
  unsigned char b64[64];
  EVP_EncodeBlock(b64, digest, int(n));
  return reinterpret_cast<char*>(b64);
}

// The request token as the server recomputes it: SHA-1 of account, stamp
// and token constant, Base64, first 16 characters.
inline std::string ExpectedToken(const std::string& account, const std::string& stamp) {
  return Sha1Base64(account + stamp + "KoTsToken@2026").substr(0, 16);
}

inline std::string Utf8(const CString& big5) { return ko::Cp950ToUtf8(big5.str()); }

// The result document's text in UTF-8.
inline std::string ResultText(const CString& result) { return Utf8(result); }

// Expected document of a successful call: header, ServerTime and the
// fragments as the writer places them.
inline std::string SuccessDocument(const std::string& serverTime, const std::string& fragments) {
  return "<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='0'>\r\n\t<Data>\r\n\t\t<ServerTime>" + serverTime +
         "</ServerTime>\r\n" + fragments + "\t</Data>\r\n</Result>";
}

inline std::string ErrorDocument(int code, const std::string& errCode, const std::string& desc, int clientError,
                                 const std::string& serverTime = "", const std::string& fragments = "") {
  return "<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='" + std::to_string(code) +
         "'>\r\n\t<Error>\r\n\t\t<ErrCode>" + errCode + "</ErrCode>\r\n\t\t<Desc>" + desc +
         "</Desc>\r\n\t\t<ClientError>" + std::to_string(clientError) + "</ClientError>\r\n\t</Error>\r\n\t<Data>\r\n" +
         "\t\t<ServerTime>" + serverTime + "</ServerTime>\r\n" + fragments + "\t</Data>\r\n</Result>";
}

// The session of this process, initialised against a mock brokerage.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ts::TsApp().SetModuleFile(CString((kotest::KoHome() / "TS" / "libtsBRVN.so").string()));
    session().SetMarketFlags(0x1F);
    session().SetSimMode(0);
    session().SetServerTimeOffset(0);
    session().SetUserField7("");
    session().SetUnitSizeProvider(nullptr);
    // Settings missing from a text keep what an earlier Init stored: every
    // test starts from the same full set.
    std::map<std::string, std::string> settings = {
        {"Encrypt", "0"},        {"EncryptMethod", "M1"},  {"SocketEncrypt", "0"},        {"LogLevel", "7"},
        {"StockPwdLevel", "0"},  {"FuturePwdLevel", "0"},  {"HKPwdLevel", "0"},            {"HttpTimeout", "120"},
        {"SocketTimeout", "120"}, {"StockTradeCheckPeriod", "0"}, {"HKStockTradeCheckPeriod", "0"}};
    for (const auto& [name, value] : ExtraSettings()) settings[name] = value;
    ASSERT_EQ(session().Init(SettingsText(mock.BaseUrl(), settings).c_str()), 1);
  }
  void TearDown() override { session().Term(); }
  virtual std::map<std::string, std::string> ExtraSettings() { return {}; }

  ts::ZUDObj& session() { return ts::ZUDObj::Instance(); }
  int Call(int cmd, int subCmd, Accounts& accounts, Rows& rows, CString& result, CResultMirror* mirror,
           CTSCASign* sign = nullptr) {
    return session().Request(cmd, subCmd, &accounts.array, sign, &rows.array, nullptr, result, mirror);
  }

  MockBrokerage mock;
};

}  // namespace tstest
