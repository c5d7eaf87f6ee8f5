// The headless web engine control: a child window that keeps and records
// what it is asked, and calls the host's script bridge as an engine does.
#include "koWebEngineCtl/koWebEngineCtl.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include "testkit/local_server.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "KOSObj/KOSLibLog.h"
#include "afx.h"
#include "hl_ui_support.h"
#include "web/HtmlExternal.h"

using namespace kotest;

namespace {

// A host's bridge that writes down the engine events and page calls.
class Bridge : public CHtmlExternal {
 public:
  std::vector<std::string> calls;
  IZRWebCtrl* destroyOnComplete = nullptr;

  void SetUrl(const CString& url, const CString& param, BOOL flag) override {
    calls.push_back("SetUrl " + url.str() + " " + param.str() + " " + std::to_string(flag));
  }
  void GetSize(CString& size) override { size = "640X480"; }
  void OnDocumentComplete(const CString& url) override {
    calls.push_back("Complete " + url.str());
    if (destroyOnComplete) {
      IZRWebCtrl* c = destroyOnComplete;
      destroyOnComplete = nullptr;
      c->Destroy();
    }
  }
  void OnBrowserReady() override { calls.push_back("Ready"); }
  std::vector<std::string> before;  // address|frame name of each OnBeforeNavigate
  void OnBeforeNavigate(DWORD_PTR url, DWORD_PTR, DWORD_PTR frame, DWORD_PTR, DWORD_PTR, DWORD_PTR) override {
    before.push_back(std::string(reinterpret_cast<const char*>(url)) + "|" + reinterpret_cast<const char*>(frame));
  }
  int OnScriptAction(const CString& name, const CString& message, CString& result) override {
    calls.push_back("Action " + name.str() + " " + message.str());
    if (name != "GetTime") {
      result = "nosupport";
      return 0;
    }
    result = "10:00";
    return 1;
  }
};

struct Texts : CStringArray {
  Texts(std::initializer_list<const char*> items) {
    for (const char* s : items) Add(s);
  }
};

using kotest::LocalServer;

class WebEngineTest : public hltest::UiFixture {
 protected:
  void SetUp() override {
    hltest::UiFixture::SetUp();
    host_ = hltest::MakeParent(400, 300);
  }
  void TearDown() override {
    ::DestroyWindow(host_);
    hltest::UiFixture::TearDown();
  }
  IZRWebCtrl* Make(const char* url = "about:blank") {
    return CreatekoWebEngineCtl(host_, &bridge_, "KOP", url, false, RGB(0xFF, 0xFF, 0xFF));
  }
  HWND host_ = nullptr;
  Bridge bridge_;
};

TEST_F(WebEngineTest, EngineStartsAndShutsDownAndKeepsTheLoadingLimit) {
  CStringArray switches;
  EXPECT_TRUE(InitkoWebEngineCtl("KOPSub", switches, "zh-TW", FALSE, 5));
  IZRWebCtrl* c = Make();
  c->Destroy();
  // Once per process: pages are not rendered.
  std::vector<CString> lines;
  ASSERT_TRUE(KOLogReadLines(koslib::Log().GetFilePath(), lines));
  int noted = 0;
  for (const CString& line : lines) noted += line.Find("koWebEngineCtl: no page rendering") >= 0;
  EXPECT_EQ(noted, 1);
  EXPECT_FALSE(IsBrowserShutDown());
  SetLoadingTimeLimit(7);
  EXPECT_EQ(GetLoadingTimeLimit(), 7);
  FinikoWebEngineCtl();
  EXPECT_TRUE(IsBrowserShutDown());
}

TEST_F(WebEngineTest, ControlIsAChildWindowFoundByIdUntilDestroyed) {
  EXPECT_EQ(CreatekoWebEngineCtl(nullptr, &bridge_, "KOP", "about:blank", false, 0xFFFFFF), nullptr);
  IZRWebCtrl* a = Make();
  IZRWebCtrl* b = Make();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->IsValid());
  EXPECT_EQ(::GetParent(a->GetHwnd()), host_);
  EXPECT_EQ(a->GetParentHwnd(), host_);
  EXPECT_TRUE(::IsWindowVisible(a->GetHwnd()));
  EXPECT_EQ(a->GetExternal(), &bridge_);
  EXPECT_NE(a->GetID(), b->GetID());
  EXPECT_GT(a->GetID(), 0);
  EXPECT_EQ(GetZRWebByID(a->GetID()), a);
  EXPECT_EQ(GetZRWebByID(b->GetID()), b);
  EXPECT_EQ(kowebctl::GetRecord(a)->appId, "KOP");
  EXPECT_FALSE(a->IsSuspended());
  kowebctl::SetSuspended(a, true);
  EXPECT_TRUE(a->IsSuspended());
  // Parked in another window and back.
  HWND other = hltest::MakeParent();
  a->SetParentHwnd(other);
  EXPECT_EQ(::GetParent(a->GetHwnd()), other);
  a->SetParentHwnd(host_);
  EXPECT_EQ(a->GetParentHwnd(), host_);
  ::DestroyWindow(other);
  EXPECT_TRUE(a->IsValid());

  int idA = a->GetID();
  HWND wndA = a->GetHwnd();
  int before = kowebctl::ControlCount();
  a->Destroy();
  EXPECT_FALSE(::IsWindow(wndA));
  EXPECT_EQ(GetZRWebByID(idA), nullptr);
  EXPECT_EQ(kowebctl::ControlCount(), before - 1);
  b->Destroy();
  pump();  // the events of the destroyed controls go nowhere
}

TEST_F(WebEngineTest, EngineEventsComeOnTheQueueInOrder) {
  IZRWebCtrl* c = Make("about:blank");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(bridge_.calls.empty());  // nothing during creation
  EXPECT_TRUE(kowebctl::IsLoading(c));
  pump();
  EXPECT_EQ(bridge_.calls, (std::vector<std::string>{"Ready", "Complete about:blank"}));
  EXPECT_EQ(bridge_.before, (std::vector<std::string>{"about:blank|"}));
  EXPECT_FALSE(kowebctl::IsLoading(c));

  bridge_.calls.clear();
  EXPECT_TRUE(c->Navigate(0, "http://127.0.0.1/a.htm", 2, 0, "X-Ko: 1\r\n", nullptr, 0, 1));
  const char* html = "<p>a &amp; b</p><script>x()</script>";
  EXPECT_TRUE(c->Navigate(5, "zrsethtml://news", 2, 0, "", html, int(strlen(html)), 1));
  pump();
  // A load that starts before the last one completed takes its place.
  EXPECT_EQ(bridge_.calls, (std::vector<std::string>{"Complete zrsethtml://news"}));
  EXPECT_EQ(bridge_.before, (std::vector<std::string>{"about:blank|", "zrsethtml://news|"}));
  const kowebctl::Record* r = kowebctl::GetRecord(c);
  ASSERT_EQ(r->navigations.size(), 2u);
  EXPECT_EQ(r->navigations[0].headers, "X-Ko: 1\r\n");
  EXPECT_EQ(r->navigations[0].arg1, 2);
  EXPECT_EQ(r->navigations[0].arg3, 1);
  EXPECT_EQ(r->navigations[1].data, "<p>a &amp; b</p><script>x()</script>");
  EXPECT_EQ(r->url, "zrsethtml://news");
  CString text;
  EXPECT_TRUE(c->GetText(text));
  EXPECT_EQ(text, "a & b");

  // Stop before the completion: no event.
  bridge_.calls.clear();
  c->Navigate(0, "http://127.0.0.1/slow", 2, 0, "", nullptr, 0, 1);
  c->Stop();
  pump();
  EXPECT_TRUE(bridge_.calls.empty());
  EXPECT_EQ(r->loads.back(), "zrsethtml://news");

  // Other kinds and empty addresses are refused, but recorded.
  EXPECT_FALSE(c->Navigate(3, "http://x", 2, 0, "", nullptr, 0, 1));
  EXPECT_FALSE(c->Navigate(0, "", 2, 0, "", nullptr, 0, 1));
  EXPECT_EQ(r->navigations.size(), 5u);
  c->Destroy();
}

TEST_F(WebEngineTest, HistoryMovesBackAndForthAndReloads) {
  IZRWebCtrl* c = Make("");
  pump();
  EXPECT_FALSE(c->GoBack());
  for (const char* u : {"http://127.0.0.1/1", "http://127.0.0.1/2", "http://127.0.0.1/3"}) {
    c->Navigate(0, u, 2, 0, "", nullptr, 0, 1);
    pump();
  }
  EXPECT_TRUE(c->GoBack());
  pump();
  EXPECT_TRUE(c->GoBack());
  pump();
  EXPECT_FALSE(c->GoBack());
  EXPECT_TRUE(c->GoForward());
  pump();
  c->Navigate(0, "http://127.0.0.1/4", 2, 0, "", nullptr, 0, 1);  // drops 3
  pump();
  EXPECT_FALSE(c->GoForward());
  c->Reload();
  pump();
  const kowebctl::Record* r = kowebctl::GetRecord(c);
  EXPECT_EQ(r->loads, (std::vector<CString>{"http://127.0.0.1/1", "http://127.0.0.1/2", "http://127.0.0.1/3",
                                            "http://127.0.0.1/2", "http://127.0.0.1/1", "http://127.0.0.1/2",
                                            "http://127.0.0.1/4", "http://127.0.0.1/4"}));
  c->Destroy();
}

TEST_F(WebEngineTest, CommandsAndOptionsActOnTheWindowAndAreRecorded) {
  IZRWebCtrl* c = Make();
  pump();
  HWND w = c->GetHwnd();
  EXPECT_TRUE(c->Command(3, CStringArray()));
  EXPECT_FALSE(::IsWindowVisible(w));
  EXPECT_TRUE(c->DoCommand(2, CStringArray()));
  EXPECT_TRUE(::IsWindowVisible(w));
  EXPECT_FALSE(c->HasFocus());
  EXPECT_TRUE(c->Command(4, CStringArray()));
  EXPECT_TRUE(c->HasFocus());
  EXPECT_EQ(::GetFocus(), w);
  EXPECT_FALSE(c->Command(13, Texts({"http://127.0.0.1/f.zip,C:\\Temp"})));  // no such folder
  EXPECT_FALSE(c->Command(42, CStringArray()));

  // Zoom level 1.25 = log base 1.2 of the ratio, as "%f".
  CString level;
  level.Format("%f", std::log(1.25) / std::log(1.2));
  EXPECT_TRUE(c->SetValue(3, Texts({level})));
  EXPECT_NEAR(kowebctl::GetRecord(c)->zoomLevel, 1.223901, 1e-6);
  EXPECT_FALSE(c->SetOption(3, Texts({"big"})));
  EXPECT_TRUE(c->SetOption(2, Texts({"0"})));

  const kowebctl::Record* r = kowebctl::GetRecord(c);
  std::vector<int> commandIds;
  for (const auto& q : r->commands) commandIds.push_back(q.id);
  EXPECT_EQ(commandIds, (std::vector<int>{3, 2, 4, 13, 42}));
  ASSERT_EQ(r->commands[3].values.size(), 1u);
  EXPECT_EQ(r->commands[3].values[0], "http://127.0.0.1/f.zip,C:\\Temp");
  ASSERT_EQ(r->options.size(), 3u);
  EXPECT_EQ(r->options[2].id, 2);
  c->Destroy();
}

TEST_F(WebEngineTest, DownloadsGoIntoTheFolderUnlessForbidden) {
  LocalServer web;
  const char raw[] = "PK\x03\x04\0binary\0";
  const std::string body(raw, sizeof raw - 1);  // with its NULs
  web.server().Get("/files/report.zip", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(body, "application/zip");
  });
  namespace fs = std::filesystem;
  fs::path folder = fs::path(getenv("KO_HOME")) / "Downloads";
  fs::create_directories(folder);
  IZRWebCtrl* c = Make();
  CString arg = CString((web.Url("/files/report.zip?x=1") + "," + folder.string()).c_str());
  ASSERT_TRUE(c->Command(13, Texts({arg})));
  const kowebctl::Record* r = kowebctl::GetRecord(c);
  ASSERT_EQ(r->downloads.size(), 1u);
  std::shared_ptr<kowebctl::Download> d = r->downloads[0];
  EXPECT_EQ(d->path, (folder / "report.zip").string());
  ASSERT_TRUE(pump_until([&] { return d->state != 0; }));
  EXPECT_EQ(d->state, 1);
  std::ifstream in(d->path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), body);

  // A missing file fails and leaves nothing behind.
  ASSERT_TRUE(c->Command(13, Texts({CString((web.Url("/files/none.zip") + "," + folder.string()).c_str())})));
  std::shared_ptr<kowebctl::Download> missing = r->downloads.back();
  ASSERT_TRUE(pump_until([&] { return missing->state != 0; }));
  EXPECT_EQ(missing->state, -1);
  EXPECT_FALSE(fs::exists(folder / "none.zip"));
  EXPECT_FALSE(fs::exists(folder / "none.zip.part"));
  // A name that climbs out of the folder stays in it.
  ASSERT_TRUE(c->Command(13, Texts({CString((web.Url("/files/..%2F..%2Fx") + "," + folder.string()).c_str())})));
  EXPECT_EQ(fs::path(r->downloads.back()->path).parent_path(), folder);
  ASSERT_TRUE(pump_until([&] { return r->downloads.back()->state != 0; }));
  c->Destroy();

  IZRWebCtrl* strict = CreatekoWebEngineCtl(host_, &bridge_, "KOP", "about:blank", true, 0xFFFFFF);
  EXPECT_FALSE(strict->Command(13, Texts({arg})));
  EXPECT_TRUE(kowebctl::GetRecord(strict)->downloads.empty());
  strict->Destroy();
}

TEST_F(WebEngineTest, SelectAllCopyAndPasteGoThroughTheClipboard) {
  IZRWebCtrl* c = Make();
  pump();
  const char* html = "<b>台積電</b> 漲";
  c->Navigate(5, "zrsethtml://n", 2, 0, "", html, int(strlen(html)), 1);
  pump();
  // Copy without a selection leaves the clipboard alone.
  ASSERT_TRUE(::OpenClipboard(host_));
  ::EmptyClipboard();
  ::CloseClipboard();
  c->Command(5, CStringArray());
  EXPECT_FALSE(::IsClipboardFormatAvailable(CF_TEXT));
  c->Command(7, CStringArray());
  c->Command(5, CStringArray());
  ASSERT_TRUE(::OpenClipboard(host_));
  HANDLE h = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(static_cast<const char*>(::GlobalLock(h)), "台積電 漲");
  ::GlobalUnlock(h);
  ::CloseClipboard();
  c->Command(6, CStringArray());
  EXPECT_EQ(kowebctl::GetRecord(c)->pasted, (std::vector<CString>{"台積電 漲"}));
  c->Destroy();
}

TEST_F(WebEngineTest, ScriptCallsAnswerWhatThePageHas) {
  IZRWebCtrl* c = Make();
  kowebctl::SetScriptResult(c, "OnSetCSS", "ok");
  CString result = "stale";
  EXPECT_TRUE(c->CallScript("OnSetCSS", Texts({"a.css", "1"}), result, 0));
  EXPECT_EQ(result, "ok");
  EXPECT_FALSE(c->CallFunction("Missing", CStringArray(), result, 0));
  EXPECT_EQ(result, "");
  const kowebctl::Record* r = kowebctl::GetRecord(c);
  ASSERT_EQ(r->scripts.size(), 2u);
  EXPECT_EQ(r->scripts[0].function, "OnSetCSS");
  EXPECT_EQ(r->scripts[0].args, (std::vector<CString>{"a.css", "1"}));
  EXPECT_EQ(r->scripts[1].function, "Missing");

  // The browser object runs the page's commands the same way.
  IZRWebBrowser* browser = c->GetBrowser();
  ASSERT_NE(browser, nullptr);
  CString answer = "stale";
  EXPECT_TRUE(browser->RunCommand("OnSetCSS", "p=1", answer));
  EXPECT_EQ(answer, "ok");
  EXPECT_FALSE(browser->RunCommand("Other", "", answer));
  EXPECT_EQ(answer, "");
  ASSERT_EQ(r->browserCommands.size(), 2u);
  EXPECT_EQ(r->browserCommands[0].args, (std::vector<CString>{"p=1"}));
  browser->SetBrowserSettings({{"a", "1"}, {"b", "2"}});
  browser->SetBrowserSettings({{"a", "3"}});
  EXPECT_EQ(r->browserSettings, (std::map<std::string, std::string>{{"a", "3"}, {"b", "2"}}));
  c->Destroy();
}

TEST_F(WebEngineTest, PageCallsReachTheBridgeTheProgramSetLast) {
  IZRWebCtrl* c = Make();
  pump();
  bridge_.calls.clear();
  CString size;
  ASSERT_TRUE(kowebctl::PostPageCall(c, [&](CHtmlExternal& b) {
    b.SetUrl("page://x", "a=1", FALSE);
    b.GetSize(size);
  }));
  EXPECT_TRUE(bridge_.calls.empty());  // made from the queue
  Bridge other;
  c->SetExternal(&other);
  pump();
  EXPECT_TRUE(bridge_.calls.empty());
  EXPECT_EQ(other.calls, (std::vector<std::string>{"SetUrl page://x a=1 0"}));
  EXPECT_EQ(size, "640X480");

  CString result;
  int handled = -1;
  EXPECT_TRUE(kowebctl::PageAction(c, "GetTime", R"({"Params":[]})", result, &handled));
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(result, "10:00");
  EXPECT_TRUE(kowebctl::PageAction(c, "Nope", "{}", result, &handled));
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(result, "nosupport");

  c->SetExternal(nullptr);
  EXPECT_FALSE(kowebctl::PageAction(c, "GetTime", "{}", result));
  c->Destroy();
}

// A host that also takes the program's own scheme addresses.
class SchemeBridge : public Bridge, public ISchemeExternal {
 public:
  int OnSchemeRequest(IZRSchemeRequest* request) override {
    calls.push_back("Scheme " + request->GetURL().str());
    if (request->GetURL().Find("newsrelatedID") < 0) return 0;
    request->Cancel();
    return 1;
  }
};

TEST_F(WebEngineTest, PageLinksLoadOrGoToTheHostsSchemeHandler) {
  SchemeBridge host;
  IZRWebCtrl* c = CreatekoWebEngineCtl(host_, &host, "KOP", "about:blank", false, 0xFFFFFF);
  pump();
  host.calls.clear();
  ASSERT_TRUE(kowebctl::PageNavigate(c, "https://127.0.0.1/news/1.htm"));
  pump();
  EXPECT_TRUE(c->GoBack());  // the link made a history entry
  pump();
  EXPECT_TRUE(kowebctl::PageNavigate(c, "zrnews://open?a=N123&newsrelatedID"));
  EXPECT_TRUE(kowebctl::PageNavigate(c, "ZRNEWS://open?a=2330.TW&SymbolContextMenu"));
  pump();
  EXPECT_EQ(host.calls, (std::vector<std::string>{"Complete https://127.0.0.1/news/1.htm", "Complete about:blank",
                                                  "Scheme zrnews://open?a=N123&newsrelatedID",
                                                  "Scheme ZRNEWS://open?a=2330.TW&SymbolContextMenu"}));
  const kowebctl::Record* r = kowebctl::GetRecord(c);
  EXPECT_EQ(r->url, "about:blank");  // scheme addresses load nothing
  ASSERT_EQ(r->schemeRequests.size(), 2u);
  EXPECT_EQ(r->schemeRequests[0].answer, 1);
  EXPECT_TRUE(r->schemeRequests[0].cancelled);
  EXPECT_EQ(r->schemeRequests[1].answer, 0);
  EXPECT_FALSE(r->schemeRequests[1].cancelled);

  // A bridge without the scheme interface: recorded, unanswered.
  c->SetExternal(&bridge_);
  EXPECT_TRUE(kowebctl::PageNavigate(c, "zrnews://x"));
  EXPECT_EQ(r->schemeRequests.back().answer, 0);
  c->Destroy();
}

TEST_F(WebEngineTest, HostMayDestroyTheControlInsideAnEvent) {
  IZRWebCtrl* c = Make("http://127.0.0.1/");
  int id = c->GetID();
  bridge_.destroyOnComplete = c;
  kowebctl::PostPageCall(c, [](CHtmlExternal& b) { b.SetUrl("late", "", FALSE); });
  pump();
  EXPECT_EQ(GetZRWebByID(id), nullptr);
  // The page call queued behind the completion never came.
  EXPECT_EQ(bridge_.calls, (std::vector<std::string>{"Ready", "Complete http://127.0.0.1/"}));
}

TEST_F(WebEngineTest, RectanglesPaintingAndKeyFilter) {
  IZRWebCtrl* c = Make();
  pump();
  POINT origin = to_screen(host_, 0, 0);
  c->SetRect(RECT{origin.x + 10, origin.y + 20, origin.x + 210, origin.y + 120});
  RECT got{};
  ASSERT_TRUE(c->GetRect(&got));
  EXPECT_EQ(CRect(got), CRect(origin.x + 10, origin.y + 20, origin.x + 210, origin.y + 120));
  pump();
  EXPECT_EQ(pixel(host_, 15, 25), RGB(0xFF, 0xFF, 0xFF));  // the page's background
  EXPECT_NE(pixel(host_, 5, 5), RGB(0xFF, 0xFF, 0xFF));    // the host around it
  EXPECT_TRUE(snapshot(host_, hltest::SnapshotPath("koWebEngineCtl_page")));

  // Draw paints the background into any DC (printing).
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap bmp;
  CClientDC screen(CWnd::FromHandle(host_));
  bmp.CreateCompatibleBitmap(&screen, 20, 20);
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 0));
  EXPECT_TRUE(c->Draw(mem.GetSafeHdc(), 5, 5, 15, 15));
  EXPECT_EQ(mem.GetPixel(6, 6), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(mem.GetPixel(2, 2), RGB(0, 0, 0));
  mem.SelectObject(old);
  EXPECT_EQ(kowebctl::GetRecord(c)->draws, 1);

  // Filtered keys go to the host; the others to the page.
  hltest::RecorderWnd host;
  ASSERT_TRUE(host.CreateTop());
  IZRWebCtrl* k = CreatekoWebEngineCtl(host.m_hWnd, &bridge_, "KOP", "about:blank", false, 0xFFFFFF);
  k->SetKeyFilter(Texts({"F5", "116x", "27"}));
  EXPECT_EQ(kowebctl::GetRecord(k)->keyFilter.size(), 3u);
  k->Command(4, CStringArray());
  MessageRecorder rec({host.m_hWnd});
  key(VK_F5);
  key('A');
  key(VK_ESCAPE);
  std::vector<UINT> hostKeys;
  for (const Msg& m : rec.messages())
    if (m.message == WM_KEYDOWN) hostKeys.push_back(UINT(m.wParam));
  EXPECT_EQ(hostKeys, (std::vector<UINT>{VK_F5, VK_ESCAPE}));
  EXPECT_EQ(kowebctl::GetRecord(k)->pageKeys, (std::vector<UINT>{'A'}));
  k->Destroy();
  c->Destroy();
}

}  // namespace
