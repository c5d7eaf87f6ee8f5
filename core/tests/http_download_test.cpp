#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <random>

#include "core/http/HttpDownload.h"
#include "core_test_util.h"
#include "testkit/raw_http_server.h"

namespace {

namespace fs = std::filesystem;

const char kLastModified[] = "Wed, 16 Dec 2026 08:00:00 GMT";
const int64_t kServerTime = 1797408000;  // the same instant

std::string MakeContent(size_t n) {
  std::mt19937 gen(7);
  std::string s(n, '\0');
  for (auto& c : s) c = char(gen());
  return s;
}

struct Message {
  WPARAM what;
  LPARAM value;
};
std::vector<Message>* g_messages = nullptr;

LRESULT CALLBACK RecordProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_HTTP_DOWNLOAD && g_messages) g_messages->push_back({w, l});
  return DefWindowProc(h, m, w, l);
}

HWND MakeNotifyWindow() {
  WNDCLASS wc = {};
  wc.lpfnWndProc = RecordProc;
  wc.lpszClassName = "DownloadNotify";
  RegisterClass(&wc);
  return CreateWindowEx(0, "DownloadNotify", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

// Serves one file with its ranges, and records what each request asked.
class FileServer {
 public:
  explicit FileServer(std::string content)
      : content(std::move(content)), server([this](const kotest::RawRequest& req) { return Answer(req); }) {}
  std::string Url() { return "http://127.0.0.1:" + std::to_string(server.Port()) + "/data.bin"; }
  size_t Requests() {
    std::lock_guard<std::mutex> lock(m);
    return ranges.size();
  }

  std::string content;
  std::string lastModified = kLastModified;
  bool honourRanges = true;
  int rangeStatus = 206;
  std::mutex m;
  std::vector<std::string> ranges, pragmas;

 private:
  std::optional<std::string> Answer(const kotest::RawRequest& req) {
    std::lock_guard<std::mutex> lock(m);
    ranges.push_back(req.Header("Range"));
    pragmas.push_back(req.Header("Pragma"));
    std::vector<std::string> headers = {"Connection: close"};
    if (!lastModified.empty()) headers.push_back("Last-Modified: " + lastModified);
    std::string range = req.Header("Range");
    if (range.rfind("bytes=", 0) == 0 && honourRanges) {
      if (rangeStatus != 206) return kotest::Response(rangeStatus, "Refused", "");
      size_t from = std::stoull(range.substr(6));
      headers.push_back("Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(content.size() - 1) +
                        "/" + std::to_string(content.size()));
      return kotest::Response(206, "Partial Content", content.substr(from), headers);
    }
    return kotest::Response(200, "OK", content, headers);
  }

 public:
  kotest::RawHttpServer server;
};

// Stops itself once half the file is in.
class HalfwayDownload : public CHttpDownload {
 public:
  BOOL IsStopRequested() override { return GetTotal() && GetPosition() >= GetTotal() / 2; }
};

class HttpDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    dir = coretest::FreshDir();
    target = dir / "data.bin";
    source = dir / "served.bin";
    coretest::WriteFileBytes(source, files.content);
  }
  std::string Temp() const { return target.string() + ".qy!"; }

  FileServer files{MakeContent(300 * 1024 + 123)};
  fs::path dir, target, source;
};

TEST_F(HttpDownloadTest, StoppedHalfwayResumesWithRangeAndEndsEqual) {
  DownloadRecord record;
  InitDownloadRecord(&record);
  {
    HalfwayDownload half;
    half.SetRecord(&record);
    ASSERT_TRUE(half.OpenSession());
    EXPECT_EQ(half.Download(files.Url().c_str(), target.string().c_str(), 0), 0);
    half.CloseSession();
  }
  EXPECT_FALSE(fs::exists(target));
  ASSERT_TRUE(fs::exists(Temp()));
  EXPECT_EQ(record.state, 1);
  const uint32_t got = record.position;
  EXPECT_GE(got, files.content.size() / 2);
  EXPECT_LT(got, files.content.size());
  EXPECT_EQ(fs::file_size(Temp()), sizeof(DownloadRecord) + got);
  EXPECT_EQ(record.total, files.content.size());
  EXPECT_STREQ(record.time, "20261216160000");  // local time of the server's stamp
  // The interrupted file carries the record at its head.
  std::string od = coretest::ShellOutput("od -A d -t c -j 568 -N 9 '" + Temp() + "'");
  EXPECT_NE(od.find("0000568   F   I   N   V   O   R   A   !  \\0"), std::string::npos) << od;
  EXPECT_EQ(coretest::ReadFileBytes(Temp()).substr(sizeof(DownloadRecord)), files.content.substr(0, got));

  CHttpDownload rest;
  rest.SetRecord(&record);
  ASSERT_TRUE(rest.OpenSession());
  EXPECT_EQ(rest.Download(files.Url().c_str(), ("  " + target.string() + " ").c_str(), 0), 0);
  rest.CloseSession();
  ASSERT_EQ(files.ranges.size(), 2u);
  EXPECT_EQ(files.ranges[0], "");
  EXPECT_EQ(files.ranges[1], "bytes=" + std::to_string(got) + "-");
  EXPECT_EQ(files.pragmas[1], "no-cache");
  EXPECT_EQ(coretest::ShellOutput("cmp '" + source.string() + "' '" + target.string() + "' && echo same"), "same\n");
  EXPECT_FALSE(fs::exists(Temp()));
  EXPECT_EQ(record.state, 2);
  EXPECT_STREQ(record.path, target.string().c_str());
  EXPECT_EQ(record.position, files.content.size());
  EXPECT_EQ(fs::last_write_time(target),
            fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(kServerTime)));

  // Up to date: no transfer, state 2 again.
  record.state = 0;
  CHttpDownload again;
  again.SetRecord(&record);
  ASSERT_TRUE(again.OpenSession());
  EXPECT_EQ(again.Download(files.Url().c_str(), target.string().c_str(), 0), 0);
  EXPECT_EQ(record.state, 2);
  EXPECT_EQ(again.GetPosition(), 0u);
  EXPECT_FALSE(fs::exists(Temp()));
}

TEST_F(HttpDownloadTest, UpToDateWithinTwoSecondsOnly) {
  struct Case { int offset; bool transferred; } cases[] = {{0, false}, {2, false}, {-2, false}, {3, true}, {-3, true}};
  for (const auto& c : cases) {
    coretest::WriteFileBytes(target, files.content);
    fs::last_write_time(target, fs::file_time_type::clock::from_sys(
                                    std::chrono::system_clock::from_time_t(kServerTime + c.offset)));
    CHttpDownload d;
    ASSERT_TRUE(d.OpenSession());
    EXPECT_EQ(d.Download(files.Url().c_str(), target.string().c_str(), 0), 0);
    EXPECT_EQ(d.GetPosition() != 0, c.transferred) << c.offset;
    EXPECT_EQ(coretest::ReadFileBytes(target), files.content);
  }
}

TEST_F(HttpDownloadTest, RangeAnsweredWholeOrRefused) {
  // A temporary file with content beyond the record asks for a range.
  auto partial = [&] {
    DownloadRecord head;
    InitDownloadRecord(&head);
    coretest::WriteFileBytes(Temp(), std::string((const char*)&head, sizeof head) + files.content.substr(0, 1000));
  };
  DownloadRecord record;
  InitDownloadRecord(&record);

  partial();
  files.honourRanges = false;  // the server sends the whole file with 200
  CHttpDownload d;
  d.SetRecord(&record);
  ASSERT_TRUE(d.OpenSession());
  EXPECT_EQ(d.Download(files.Url().c_str(), target.string().c_str(), 0), 0);
  EXPECT_EQ(files.ranges.back(), "bytes=1000-");
  EXPECT_EQ(coretest::ReadFileBytes(target), files.content);

  partial();
  fs::remove(target);
  files.honourRanges = true;
  files.rangeStatus = 404;
  EXPECT_EQ(d.Download(files.Url().c_str(), target.string().c_str(), 0), -2);
  EXPECT_FALSE(fs::exists(Temp()));

  // Only the record: no range, a fresh start.
  DownloadRecord head;
  InitDownloadRecord(&head);
  coretest::WriteFileBytes(Temp(), std::string((const char*)&head, sizeof head));
  files.rangeStatus = 206;
  EXPECT_EQ(d.Download(files.Url().c_str(), target.string().c_str(), 0), 0);
  EXPECT_EQ(files.ranges.back(), "");
  EXPECT_EQ(coretest::ReadFileBytes(target), files.content);
}

TEST_F(HttpDownloadTest, BadRepliesAndArguments) {
  CHttpDownload d;
  ASSERT_TRUE(d.OpenSession());
  EXPECT_EQ(d.Download("", target.string().c_str(), 0), -1);
  EXPECT_EQ(d.Download(files.Url().c_str(), "   ", 0), -1);
  EXPECT_EQ(d.Download("ftp://127.0.0.1/data.bin", target.string().c_str(), 0), -1);

  files.lastModified.clear();
  EXPECT_EQ(d.Download(files.Url().c_str(), target.string().c_str(), 0), -2);
  EXPECT_FALSE(fs::exists(Temp()));
  files.lastModified = kLastModified;

  FileServer empty("");
  EXPECT_EQ(d.Download(empty.Url().c_str(), target.string().c_str(), 0), -2);  // the first read ends at once
  EXPECT_FALSE(fs::exists(target));

  // A path the record's 512 bytes cannot hold is refused.
  DownloadRecord record;
  InitDownloadRecord(&record);
  d.SetRecord(&record);
  std::string longPath = (dir / std::string(600, 'n')).string();
  EXPECT_EQ(d.Download(files.Url().c_str(), longPath.c_str(), 0), -1);
}

TEST_F(HttpDownloadTest, SpeedLimitAndDatedBackup) {
  CHttpDownload d;
  struct Case { int limit, pace; } cases[] = {{10240, 7}, {5120, 15}, {81920, 0}, {102400, 0}};
  for (const auto& c : cases) EXPECT_EQ(d.SetSpeedLimit(c.limit), c.pace);
  EXPECT_EQ(d.SetSpeedLimit(0), -1);

  EXPECT_FALSE(d.SetBackupFolder(""));
  fs::path backup = dir / "bak";
  ASSERT_TRUE(d.SetBackupFolder((backup.string() + "/").c_str()));
  EXPECT_TRUE(fs::is_directory(backup));

  fs::path old = dir / "names";  // no dot in the name
  coretest::WriteFileBytes(old, "old version");
  fs::last_write_time(old, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(kServerTime - 86400)));
  coretest::WriteFileBytes(backup / "names20200101000000", "older backup");
  coretest::WriteFileBytes(backup / "other.txt", "kept");
  ASSERT_TRUE(d.OpenSession());
  EXPECT_EQ(d.Download(files.Url().c_str(), old.string().c_str(), 0), 0);
  EXPECT_EQ(coretest::ReadFileBytes(old), files.content);
  EXPECT_FALSE(fs::exists(backup / "names20200101000000"));
  EXPECT_EQ(coretest::ReadFileBytes(backup / "names20261215160000"), "old version");
  EXPECT_TRUE(fs::exists(backup / "other.txt"));
}

TEST(HttpLastModified, Parsing) {
  int64_t t = 0;
  ASSERT_TRUE(ParseHttpLastModified(kLastModified, t));
  EXPECT_EQ(t, kServerTime);
  ASSERT_TRUE(ParseHttpLastModified("Thu, 01 JAN 1970 00:01:05 GMT", t));
  EXPECT_EQ(t, 65);
  EXPECT_FALSE(ParseHttpLastModified("16 Dec 2026 08:00:00 GMT", t));
  EXPECT_FALSE(ParseHttpLastModified("Wed, 16 Dec 1960 08:00:00 GMT", t));
  EXPECT_FALSE(ParseHttpLastModified("Wed,", t));
}

class DownloadThreadTest : public HttpDownloadTest {
 protected:
  void SetUp() override {
    HttpDownloadTest::SetUp();
    g_messages = &messages;
    window = MakeNotifyWindow();
  }
  void TearDown() override {
    DestroyWindow(window);
    g_messages = nullptr;
  }
  std::vector<Message> messages;
  HWND window = nullptr;
};

TEST_F(DownloadThreadTest, ReportsProgressAndTheEnd) {
  CHttpDownloadThread t;
  EXPECT_FALSE(t.Start());  // no task
  EXPECT_FALSE(t.SetTask("", target.string().c_str(), 1));
  ASSERT_TRUE(t.SetTask(files.Url().c_str(), target.string().c_str(), 1));
  t.SetNotifyWindow(window);
  ASSERT_TRUE(t.OpenSession());
  ASSERT_TRUE(t.Start());
  ASSERT_TRUE(kotest::pump_until([&] { return !messages.empty() && messages.back().what >= 4; }, 10000));
  EXPECT_FALSE(t.IsRunning());
  ASSERT_GE(messages.size(), 4u);
  EXPECT_EQ(messages[0].what, 1u);
  EXPECT_EQ(messages[0].value, kServerTime);
  EXPECT_EQ(messages[1].what, 2u);
  EXPECT_EQ(size_t(messages[1].value), files.content.size());
  EXPECT_EQ(messages[2].what, 3u);
  EXPECT_EQ(messages[2].value, 0);
  EXPECT_EQ(size_t(messages[messages.size() - 2].value), files.content.size());
  EXPECT_EQ(messages.back().what, 5u);
  EXPECT_EQ(*reinterpret_cast<const CString*>(messages.back().value), target.string().c_str());
  EXPECT_EQ(coretest::ReadFileBytes(target), files.content);
  t.Stop();  // a finished worker: nothing to wait for
  EXPECT_FALSE(t.IsRunning());
  t.CloseSession();
}

TEST_F(DownloadThreadTest, StopEndsTheWorkerAndNothingIsPostedAfterIt) {
  // A server that holds the rest of the file until the test lets it go.
  coretest::LocalServer slow;
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  const std::string content = files.content;
  slow.server().Get("/slow.bin", [&](const httplib::Request&, httplib::Response& res) {
    res.set_header("Last-Modified", kLastModified);
    res.set_content_provider(content.size(), "application/octet-stream",
                             [&](size_t offset, size_t length, httplib::DataSink& sink) {
                               if (offset >= 20480) {
                                 std::unique_lock<std::mutex> lock(m);
                                 cv.wait(lock, [&] { return release; });
                               }
                               sink.write(content.data() + offset, std::min<size_t>(length, 10240));
                               return true;
                             });
  });
  auto t = std::make_unique<CHttpDownloadThread>();
  ASSERT_TRUE(t->SetTask(slow.Url("/slow.bin").c_str(), target.string().c_str(), 2));
  t->SetNotifyWindow(window);
  ASSERT_TRUE(t->OpenSession());
  ASSERT_TRUE(t->Start());
  ASSERT_TRUE(kotest::pump_until([&] { return t->GetPosition() >= 20480; }, 10000));
  auto stopping = std::async(std::launch::async, [&] { t->Stop(); });
  while (!t->IsStopRequested()) std::this_thread::yield();
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  stopping.get();
  EXPECT_FALSE(t->IsRunning());
  t.reset();  // the temporary file stays for a later attempt
  kotest::pump();
  for (const auto& msg : messages) EXPECT_LT(msg.what, 4u);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::exists(Temp()));
}

}  // namespace
