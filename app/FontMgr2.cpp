#include "app/FontMgr2.h"

#include <cstdlib>

#include "app/Config.h"
#include "koXmlKit3/koXmlKit3.h"
#include "ui/gdi.h"

namespace {

CFontMgr2 theFontMgr;

std::vector<CString> SplitCommas(const CString& text) {
  std::vector<CString> out;
  int start = 0;
  for (;;) {
    int at = text.Find(',', start);
    out.push_back(at < 0 ? text.Mid(start) : text.Mid(start, at - start));
    if (at < 0) break;
    start = at + 1;
  }
  return out;
}

CSize ScreenSize() {
  static CSize size = [] {
    HDC dc = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    CSize s(dc ? ::GetDeviceCaps(dc, HORZRES) : 0, dc ? ::GetDeviceCaps(dc, VERTRES) : 0);
    if (dc) ::DeleteDC(dc);
    return s;
  }();
  return size;
}

}  // namespace

CFontMgr2* g_pFontMgr = &theFontMgr;

BOOL CFontMgr2::LoadFontSetting() {
  if (!g_pConfig) return FALSE;
  CPugiXmlDocument doc;
  if (!doc.LoadFile(g_pConfig->GetSystemConfigPath() + "\\FontSetting.xml")) return FALSE;
  CPugiXmlNode res = doc.SelectSingleNode("/Settings/Resolutions");
  if (res.Empty()) return FALSE;
  for (const CPugiXmlNode& n : res.SelectNodes("Resolution")) {
    CString id = n.Attribute("ID").Value(), fonts = n.Attribute("Fonts").Value();
    if (n.Attribute("ID").Empty() || fonts.IsEmpty()) continue;
    m_resolutionRows[std::atoi(id)] = SplitCommas(fonts);
  }
  CPugiXmlNode ranges = doc.SelectSingleNode("/Settings/Ranges");
  if (ranges.Empty()) return FALSE;
  for (const CPugiXmlNode& n : ranges.SelectNodes("Range")) {
    CString fonts = n.Attribute("Fonts").Value();
    if (n.Attribute("ID").Empty() || fonts.IsEmpty()) continue;
    m_rangeRows[std::atoi(n.Attribute("ID").Value())] = SplitCommas(fonts);
  }
  return TRUE;
}

CString CFontMgr2::GetFontItemName(int item) const {
  switch (item) {
    case 1: return "BigLabel";
    case 2: return "SmallLabel";
    case 3: return "Ridiva";
    case 4: return "Inspect";
    case 5: return "VScroll";
    case 6: return "TickBtn";
    case 7: return "BtnControl";
    case 8: return "MainMenu";
    case 9: return "Statusbar";
    case 10: return "WATitle";
    case 21: return "Toolbar";
    case 22: return "AlertInspect";
    case 23: return "ZRHelpPane";
    case 28: return "KScroll";
    case 30: return "KFastSwitchBtn";
    default: return CString();
  }
}

int CFontMgr2::ResolutionClass(int cx, int cy) {
  if (cy == 0) return 0;
  int v = cx;
  if (cx / cy >= 2) v = cx < cy ? cx : cy;
  if (v < 1024) return 0;
  if (v == 1024) return 1;
  static const int b[] = {1024, 1680, 1920, 2048, 2204, 2560, 2800, 3200, 3840, 4096, 5120, 6400, 7680};
  for (int i = 1; i <= 12; ++i)
    if (b[i - 1] < v && v <= b[i]) return i + 1;
  return 14;
}

int CFontMgr2::GetResolutionFontSize(int item, const CRect& rect) const {
  CSize size = rect.IsRectEmpty() ? ScreenSize() : CSize(rect.Width(), rect.Height());
  CString ini = (g_pConfig ? g_pConfig->GetAppPath() : CString()) + "\\ko.ini";
  int cls = ::GetPrivateProfileInt("App", "DisableFontMgrScaling", 0, ini) == 1 ? 1 : ResolutionClass(size.cx, size.cy);
  auto it = m_resolutionRows.find(item);
  if (it == m_resolutionRows.end()) it = m_resolutionRows.find(0);
  if (it == m_resolutionRows.end() || cls >= int(it->second.size())) return 16;
  return std::atoi(it->second[size_t(cls)]);
}

BOOL CFontMgr2::Start() {
  LoadFontSetting();
  m_bStarted = true;
  return TRUE;
}

int CFontMgr2::StepFontSize(int size, int direction) {
  static const int sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
  const int n = int(sizeof sizes / sizeof sizes[0]);
  if (direction > 0) {
    for (int i = 0; i < n; ++i)
      if (sizes[i] > size) return sizes[i];
    return size;
  }
  for (int i = n - 1; i >= 0; --i)
    if (sizes[i] < size) return sizes[i];
  return size;
}

void CFontMgr2::ReleaseFonts() { m_bStarted = false; }
