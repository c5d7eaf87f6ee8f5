// Scroll bars: the control and the standard scroll bars of windows.
#include <gtest/gtest.h>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::Host;

namespace {

class ScrollTest : public dlgtest::ResourceFixture {};

// Records the WM_HSCROLL/WM_VSCROLL a window receives: (code, position, from).
struct ScrollHost : Host {
  struct Entry {
    UINT msg;
    int code;
    int pos;
    HWND from;
  };
  std::vector<Entry> log;
  std::vector<std::pair<int, int>> Codes(UINT msg) const {
    std::vector<std::pair<int, int>> out;
    for (auto& e : log)
      if (e.msg == msg) out.emplace_back(e.code, e.pos);
    return out;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HSCROLL || message == WM_VSCROLL)
      log.push_back(Entry{message, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
    return Host::WindowProc(message, wParam, lParam);
  }
};

using P = std::pair<int, int>;

TEST_F(ScrollTest, ScrollInfoIsClampedToRangeAndPage) {
  Host host;
  CScrollBar bar;
  bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 10, 210, 27), &host, 900);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0};
  bar.SetScrollInfo(&si);
  SCROLLINFO out{sizeof(out), SIF_ALL, 0, 0, 0, 0, 0};
  bar.GetScrollInfo(&out);
  EXPECT_EQ(out.nMin, 0);
  EXPECT_EQ(out.nMax, 99);
  EXPECT_EQ(out.nPage, 10u);
  EXPECT_EQ(out.nPos, 90);  // the last page starts at max - page + 1
  EXPECT_EQ(bar.GetScrollLimit(), 90);
  // A page larger than the range shrinks to it.
  si.fMask = SIF_PAGE;
  si.nPage = 500;
  bar.SetScrollInfo(&si);
  bar.GetScrollInfo(&out, SIF_PAGE | SIF_POS);
  EXPECT_EQ(out.nPage, 100u);
  EXPECT_EQ(out.nPos, 0);
  // The old calls (the page stays as it was set: none here).
  si.nPage = 0;
  bar.SetScrollInfo(&si);
  bar.SetScrollRange(-5, 5);
  int lo = 0, hi = 0;
  bar.GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, -5);
  EXPECT_EQ(hi, 5);
  EXPECT_EQ(bar.SetScrollPos(3), 0);  // the position was 0 and is inside the new range
  EXPECT_EQ(bar.GetScrollPos(), 3);
  EXPECT_EQ(bar.SetScrollPos(99), 3);
  EXPECT_EQ(bar.GetScrollPos(), 5);
}

TEST_F(ScrollTest, ControlArrowsPagesAndThumb) {
  ScrollHost host;
  CScrollBar bar;
  bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 10, 210, 27), &host, 900);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 40, 0};
  bar.SetScrollInfo(&si);
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(bar.GetScrollBarInfo(&info));
  int arrow = info.dxyLineButton;
  CRect c;
  bar.GetClientRect(&c);
  // The control only reports; the parent moves the position.
  click(bar.m_hWnd, c.right - arrow / 2, c.Height() / 2);
  EXPECT_EQ(host.Codes(WM_HSCROLL), (std::vector<P>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  EXPECT_EQ(host.log[0].from, bar.m_hWnd);
  EXPECT_EQ(bar.GetScrollPos(), 40);
  host.log.clear();
  click(bar.m_hWnd, arrow + 2, c.Height() / 2);  // trough left of the thumb
  EXPECT_EQ(host.Codes(WM_HSCROLL), (std::vector<P>{{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}));
  // Holding an arrow repeats.
  host.log.clear();
  mouse_down(bar.m_hWnd, arrow / 2, c.Height() / 2);
  advance(1000);
  mouse_up(bar.m_hWnd, arrow / 2, c.Height() / 2);
  auto codes = host.Codes(WM_HSCROLL);
  ASSERT_GT(codes.size(), 3u);
  EXPECT_EQ(codes.front(), P(SB_LINEUP, 0));
  EXPECT_EQ(codes.back(), P(SB_ENDSCROLL, 0));
  // Dragging the thumb: tracking positions, then the final one.
  host.log.clear();
  int thumbMid = (info.xyThumbTop + info.xyThumbBottom) / 2;
  drag(bar.m_hWnd, POINT{thumbMid, c.Height() / 2}, POINT{c.right - arrow - 1, c.Height() / 2});
  codes = host.Codes(WM_HSCROLL);
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front().first, SB_THUMBTRACK);
  EXPECT_EQ(codes[codes.size() - 2], P(SB_THUMBPOSITION, 81));
  EXPECT_EQ(codes.back(), P(SB_ENDSCROLL, 0));
  SCROLLINFO out{sizeof(out), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  bar.GetScrollInfo(&out, SIF_POS);
  EXPECT_EQ(out.nPos, 40);
  // Disabled arrows do nothing.
  host.log.clear();
  bar.EnableScrollBar(ESB_DISABLE_BOTH);
  click(bar.m_hWnd, c.right - arrow / 2, c.Height() / 2);
  EXPECT_TRUE(host.log.empty());
}

// A window with its own scroll bars that scrolls its content.
class ScrollingView : public CWnd {
 public:
  int pos = 0;
  void Make(CWnd* parent) {
    CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
             CRect(10, 10, 210, 210), parent, 901);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 0, 0};
    SetScrollInfo(SB_VERT, &si);
  }

 protected:
  afx_msg void OnVScroll(UINT code, UINT, CScrollBar*) {
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(SB_VERT, &si);
    int to = pos;
    switch (code) {
      case SB_LINEDOWN: to += 10; break;
      case SB_LINEUP: to -= 10; break;
      case SB_PAGEDOWN: to += int(si.nPage); break;
      case SB_PAGEUP: to -= int(si.nPage); break;
      case SB_THUMBTRACK: to = si.nTrackPos; break;
    }
    to = std::clamp(to, 0, GetScrollLimit(SB_VERT));
    if (to != pos) {
      ScrollWindowEx(0, pos - to, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
      pos = to;
      SetScrollPos(SB_VERT, pos);
    }
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollingView, CWnd)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST_F(ScrollTest, WindowScrollBarsSendToTheWindow) {
  Host host;
  ScrollingView view;
  view.Make(&host);
  pump();
  // The bar takes non-client room at the right.
  CRect wr, cr;
  view.GetWindowRect(&wr);
  view.GetClientRect(&cr);
  int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(wr.Width() - cr.Width(), barWidth);
  // A click on the down arrow (outside the client area).
  POINT down{wr.right - barWidth / 2, wr.bottom - 4};
  ::ScreenToClient(view.m_hWnd, &down);
  click(view.m_hWnd, down.x, down.y);
  EXPECT_EQ(view.pos, 10);
  EXPECT_EQ(view.GetScrollPos(SB_VERT), 10);
  // The thumb follows the position; dragging it tracks.
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(::GetScrollBarInfo(view.m_hWnd, OBJID_VSCROLL, &info));
  POINT thumb{wr.right - barWidth / 2, wr.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
  POINT lower{thumb.x, thumb.y + 60};
  ::ScreenToClient(view.m_hWnd, &thumb);
  ::ScreenToClient(view.m_hWnd, &lower);
  drag(view.m_hWnd, thumb, lower);
  EXPECT_GT(view.pos, 200);
  // Hidden and shown.
  view.ShowScrollBar(SB_VERT, FALSE);
  view.GetClientRect(&cr);
  EXPECT_EQ(cr.Width(), wr.Width());
  view.ShowScrollBar(SB_VERT, TRUE);
  view.GetClientRect(&cr);
  EXPECT_EQ(cr.Width(), wr.Width() - barWidth);
}

}  // namespace
