#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "RHHttpDataSvc/RHHttpDataSvc.h"

TEST(RHHttpDataSvc, ReadsPagesOfTheServerItWasStartedWith) {
  httplib::Server server;
  int port = server.bind_to_any_port("127.0.0.1");
  server.Get("/data/quote.xml", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("<Page app=\"" + req.get_param_value("app") + "\" user=\"" + req.get_param_value("user") + "\"/>",
                    "text/xml");
  });
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
  EXPECT_EQ(RHHttpDataSvc_GetSvc(), nullptr);
  ASSERT_TRUE(RHHttpDataSvc_Init());
  IRHHttpDataSvc* svc = RHHttpDataSvc_GetSvc();
  ASSERT_NE(svc, nullptr);
  std::string text;
  EXPECT_FALSE(svc->GetData("data/quote.xml", text));  // not started
  ASSERT_TRUE(svc->Start(("127.0.0.1:" + std::to_string(port)).c_str(), "KOP", "王 小明", "zh-TW"));
  ASSERT_TRUE(svc->GetData("/data/quote.xml", text));
  EXPECT_EQ(text, "<Page app=\"KOP\" user=\"王 小明\"/>");
  EXPECT_FALSE(svc->GetData("/missing", text));
  EXPECT_TRUE(svc->Stop());
  EXPECT_FALSE(svc->IsRunning());
  RHHttpDataSvc_Fini();
  server.stop();
  t.join();
}
