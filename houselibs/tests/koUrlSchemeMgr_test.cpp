#include "koUrlSchemeMgr/koUrlSchemeMgr.h"

#include <gtest/gtest.h>

TEST(koUrlSchemeMgr, ProtocolFollowsTheStatusAndTheCurrentServer) {
  CUrlSchemeMgr& mgr = CUrlSchemeMgr::GetInstance();
  EXPECT_EQ(&mgr, &CUrlSchemeMgr::GetInstance());
  mgr.ClearCfgProtocolData();
  mgr.SetProtocolMgrStatus(0);
  mgr.SetDefaultProtocol(0);
  EXPECT_EQ(mgr.GetProtocol(), "http") << "nothing recorded";

  mgr.AddCfgProtocolData("http");
  mgr.AddCfgProtocolData(" HTTPS ");
  EXPECT_EQ(mgr.GetProtocol(), "http");
  mgr.SetDefaultProtocol(1);
  EXPECT_EQ(mgr.GetProtocol(), "https");
  mgr.SetDefaultProtocol(5);
  EXPECT_EQ(mgr.GetProtocol(), "http");
  mgr.SetProtocolMgrStatus(1);
  EXPECT_EQ(mgr.GetProtocol(), "https");
  mgr.SetProtocolMgrStatus(2);
  EXPECT_EQ(mgr.GetProtocol(), "http");

  mgr.SetProtocolMgrStatus(1);
  struct {
    const char* in;
    const char* out;
  } urls[] = {
      {"", ""},
      {"127.0.0.1/kossvr/GetTime.aspx", "https://127.0.0.1/kossvr/GetTime.aspx"},
      {"//host/a", "https://host/a"},
      {"ghttp://[KOP.HTMLSERVER]/x", "https://[KOP.HTMLSERVER]/x"},
      {"http2://h/x?a=1", "https://h/x?a=1"},
      {"http-F10://h/x", "https://h/x"},
      {"http://h/x", "http://h/x"},
      {"https://h/x", "https://h/x"},
      {"page://[KOP.RCFILE]\\1001.kpg", "page://[KOP.RCFILE]\\1001.kpg"},
  };
  for (auto& u : urls) EXPECT_EQ(mgr.GetUrlWithHttp(u.in), u.out) << u.in;
  mgr.SetProtocolMgrStatus(0);
  mgr.ClearCfgProtocolData();
}
