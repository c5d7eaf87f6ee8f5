#include <gtest/gtest.h>

#include "app/koApp.h"
#include "core/util/WebCtrlUtil.h"
#include "koWebEngineCtl/koWebEngineCtl.h"
#include "trade/UserHtmlSink.h"

namespace {

class RecordingSink : public CUserHtmlSink {
 public:
  void SetUrl(const CString& u, const CString& p, BOOL f) override { calls.push_back("SetUrl|" + u + "|" + p + "|" + (f ? "1" : "0")); }
  void SetUrlV2(const CString& a, const CString& b, const CString& c) override { calls.push_back("V2|" + a + "|" + b + "|" + c); }
  void SetPageParam(const CString& a, const CString& b, const CString& c) override { calls.push_back("Page|" + a + b + c); }
  void GetSize(CString& s) override { s = "100,200"; }
  void ShowSymbolMenu(const CString& s) override { calls.push_back("Menu|" + s); }
  void GetHostValue(const CString& n, const CString& a, const CString& b, CString& v) override {
    calls.push_back("Attr|" + n + "|" + a + "|" + b);
    v = "value";
  }
  void Search(const CString& t) override { calls.push_back("Search|" + t); }
  void SetHtmlSetting(const CString& k, const CString& v) override { calls.push_back("Set|" + k + "=" + v); }
  void GetHtmlSetting(const CString& k, CString& v) override { v = "got " + k; }
  std::vector<CString> calls;
};

TEST(WebCtrlUtil, DispatchesParamsArrays) {
  RecordingSink s;
  CString r;
  EXPECT_TRUE(s.DispatchParams("SetUrl", R"({"Params":["u","a%20b","1"]})", r));
  EXPECT_TRUE(s.DispatchParams("SetUrl", R"({"Params":["u","a%20b","0"]})", r));
  EXPECT_TRUE(s.DispatchParams("SetUrl", R"({"Params":["u"]})", r));
  EXPECT_TRUE(s.DispatchParams("SetPageParam", R"({"Params":["a","b"]})", r));  // too few: handled, nothing called
  EXPECT_TRUE(s.DispatchParams("GetAttr", R"({"Params":["name"]})", r));
  EXPECT_EQ(r, "value");
  EXPECT_TRUE(s.DispatchParams("SymbolContextMenu", R"({"Params":[5]})", r));  // a number counts as an empty text
  EXPECT_TRUE(s.DispatchParams("GetSize", R"({"Params":[]})", r));
  EXPECT_EQ(r, "100,200");
  EXPECT_TRUE(s.DispatchParams("SetHtmlSetting", R"({"Params":["k","v"]})", r));
  EXPECT_TRUE(s.DispatchParams("GetHtmlSetting", R"({"Params":["k"]})", r));
  EXPECT_EQ(r, "got k");
  EXPECT_FALSE(s.DispatchParams("setUrl", R"({"Params":["u"]})", r));
  EXPECT_FALSE(s.DispatchParams("SetUrl", R"({"Other":1})", r));
  EXPECT_FALSE(s.DispatchParams("SetUrl", "not json", r));
  EXPECT_EQ(s.calls, (std::vector<CString>{"SetUrl|u|a b|1", "SetUrl|u|a%20b|0", "SetUrl|u||0", "Attr|name||",
                                           "Menu|", "Set|k=v"}));
}

TEST(WebCtrlUtil, ControlCreation) {
  RecordingSink s;
  EXPECT_EQ(CWebCtrlUtil::CreateChromeCtrl(1, RECT{}, nullptr, &s, 1, 0x50000000, 0, "about:blank", false, 0xFFFFFF),
            nullptr);
  // Kind 0 needs a parent window for its control.
  EXPECT_EQ(CWebCtrlUtil::CreateChromeCtrl(0, RECT{}, nullptr, &s, 1, 0x50000000, 0, "about:blank", false, 0xFFFFFF),
            nullptr);
  EXPECT_EQ(CWebCtrlUtil::GetEngineKind("http://x"), 0);
  CallPageScript(nullptr, "fn", "arg");

  // In a window: a control with the application's id and the bridge.
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr));
  IZRWebCtrl* ctrl =
      CWebCtrlUtil::CreateChromeCtrl(0, RECT{}, &host, &s, 1, 0x50000000, 0, "about:blank", false, 0xFFFFFF);
  ASSERT_NE(ctrl, nullptr);
  EXPECT_EQ(ctrl->GetExternal(), &s);
  EXPECT_EQ(kowebctl::GetRecord(ctrl)->appId, theApp.GetAppString("APPID"));
  CallPageScript(ctrl, "fn", "arg");
  ASSERT_EQ(kowebctl::GetRecord(ctrl)->scripts.size(), 1u);
  EXPECT_EQ(kowebctl::GetRecord(ctrl)->scripts[0].args, (std::vector<CString>{"arg"}));
  ctrl->Destroy();
  host.DestroyWindow();
}

}  // namespace
