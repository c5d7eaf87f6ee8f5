#include <gtest/gtest.h>

#include "app/FrameMgr.h"
#include "core/util/FrameMgrEvents.h"

namespace {

TEST(FrameMgrEvents, StatusNoticesOncePerChange) {
  CFrameMgr fm;
  fm.SetStatusNotice(0, "start");  // the initial state: no notice
  fm.FlushStatusNotice();
  EXPECT_TRUE(fm.GetNotices().empty());
  const DWORD seq[] = {5, 5, 6, 5};
  for (DWORD s : seq) {
    CString text;
    text.Format("state %u", unsigned(s));
    fm.SetStatusNotice(s, text);
    fm.FlushStatusNotice();
  }
  ASSERT_EQ(fm.GetNotices().size(), 3u);
  EXPECT_EQ(fm.GetNotices()[0].text, "state 5");
  EXPECT_EQ(fm.GetNotices()[1].text, "state 6");
  EXPECT_EQ(fm.GetNotices()[2].kind, 0);
  EXPECT_EQ(fm.GetNotices()[2].value, 0);
}

TEST(FrameMgrEvents, WindowEventSinkAndWebControlMessage) {
  CFrameMgr fm;
  CExtUIWindowEventImp sink;
  EXPECT_EQ(sink.GetTarget(), nullptr);
  sink.SetTarget(&fm);
  EXPECT_EQ(sink.GetTarget(), &fm);
  auto* window = reinterpret_cast<IExtUIWindow*>(0x10);
  sink.OnWindowEvent(window, 1);
  sink.OnWindowEvent(window, 3);
  sink.OnWindowEvent(nullptr, 2);
  sink.OnWindowEvent(window, 2);  // no module lists it: nothing changes
  sink.OnEvent(1, 2);
  EXPECT_EQ(fm.OnHtmlChromeEvent(42, 0), 0);  // no such control
}

}  // namespace
