// The command service's "QYSort" ranking, its threads and its clock.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "RHCmdSvc/RHCmdSvc.h"
#include "koStock/koStock.h"
#include "testkit/test_env.h"

namespace {

class Sink : public RHCmdSvr::IRHCmdServiceEvent {
 public:
  void OnCmdData(unsigned id, HANDLE data) override {
    std::lock_guard<std::mutex> lock(m);
    results.push_back({id, data});
    thread = std::this_thread::get_id();
    cv.notify_all();
  }
  void OnCmdEnd(unsigned id) override {
    std::lock_guard<std::mutex> lock(m);
    ended.push_back(id);
    cv.notify_all();
  }
  void WaitFor(size_t n) {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return results.size() >= n; });
  }
  void WaitEnd() {
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [&] { return !ended.empty(); });
  }
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::pair<unsigned, HANDLE>> results;
  std::vector<unsigned> ended;
  std::thread::id thread;
};

}  // namespace

TEST(RHCmdSvc, QYSortRanksByTheFieldAgainAndAgain) {
  auto clock = kotest::InstallDefaultVirtualClock();
  RHCmdSvr::IRHCmdService* svc = RHCmdSvr::rhCmdSvcGet();
  ASSERT_TRUE(RHCmdSvr::rhCmdSvcConnect(false, "127.0.0.1", "key"));
  Sink sink;
  ASSERT_TRUE(svc->AddEventSink(&sink));
  RHCmdSvr::ICmdTask* task = svc->CreateTask();
  ASSERT_NE(task, nullptr);
  ASSERT_NE(task->GetID(), 0u);
  std::string param =
      "<Param><Group></Group><SubGroup></SubGroup><DataSet>PWC</DataSet>"
      "<Data>2330.TW,2317.TW,2454.TW,2412.TW;52;1;0</Data><Exch>1:1</Exch></Param>";
  task->SetName("QYSort");
  task->SetType("Sort");
  task->SetParam("");
  task->SetFlag(1);
  task->SetInterval(10000);
  task->SetData(param.data(), int(param.size()));
  ASSERT_TRUE(task->Start());
  sink.WaitFor(1);
  EXPECT_NE(sink.thread, std::this_thread::get_id());
  std::string xml;
  ASSERT_TRUE(svc->GetResult(sink.results[0].first, sink.results[0].second, xml));
  size_t a = xml.find("ID=\"") + 4;
  std::string ids = xml.substr(a, xml.find('"', a) - a);
  // Descending by total volume, ids as code and exchange number.
  std::vector<std::pair<long, std::string>> expect;
  for (const char* id : {"2330.TW", "2317.TW", "2454.TW", "2412.TW"}) {
    CStaticKey k(id);
    expect.push_back({k.GetField(52), std::string(id).substr(0, 4) + ".1"});
  }
  std::stable_sort(expect.begin(), expect.end(), [](auto& x, auto& y) { return x.first > y.first; });
  std::string want;
  for (auto& e : expect) want += (want.empty() ? "" : ",") + e.second;
  EXPECT_EQ(ids, want);
  // The next run comes with the clock.
  clock->Advance(10000);
  sink.WaitFor(2);
  EXPECT_EQ(sink.results[1].first, task->GetID());
  ASSERT_TRUE(task->Pause());
  unsigned id = task->GetID();
  task->Release();
  sink.WaitEnd();
  EXPECT_EQ(sink.ended.front(), id);
  EXPECT_TRUE(svc->RemoveEventSink(&sink));
  RHCmdSvr::rhCmdSetServerTime(20261217, 100000);
  int d = 0, t = 0;
  ASSERT_TRUE(RHCmdSvr::rhCmdGetServerTime(d, t));
  EXPECT_EQ(d, 20261217);
  RHCmdSvr::rhCmdSvcDisconnect();
  EXPECT_FALSE(RHCmdSvr::rhCmdSvcIsConnected());
}
