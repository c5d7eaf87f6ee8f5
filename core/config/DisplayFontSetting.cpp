#include "core/config/DisplayFontSetting.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/Config.h"
#include "app/FontMgr2.h"
#include "app/koApp.h"
#include "core/config/XmlTextFile.h"
#include "koUtil/XmlDoc.h"

namespace {

CDisplayFontSetting theSetting;

bool ParseInt(const CString& text, int& out) {
  const char* s = text.GetString();
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s, &end, 10);
  if (end == s || *end != '\0' || errno == ERANGE) return false;
  out = int(v);
  return true;
}

int DefaultSize(int item, int x, int y) {
  return g_pFontMgr ? g_pFontMgr->GetResolutionFontSize(item, CRect(0, 0, x, y)) : 16;
}

CString ItemName(int item) { return g_pFontMgr ? g_pFontMgr->GetFontItemName(item) : CString(); }

}  // namespace

CDisplayFontSetting* GetDisplayFontSetting() { return &theSetting; }

CString CDisplayFontSetting::GetFilePath() const {
  CString path;
  path.Format("%s\\%s", g_pConfig ? g_pConfig->GetDataPath().GetString() : "", "DisplayFontSetting.xml");
  return path;
}

bool CDisplayFontSetting::Matches(const DisplayFontRecord& r, const CRect& screen, int dpi) {
  return r.DisplayX == screen.Width() && r.DisplayY == screen.Height() && r.DPI == dpi;
}

int CDisplayFontSetting::GetFontSize(int appId, int item, const CRect& screen, int dpi) const {
  auto it = m_frames.find(appId);
  if (it != m_frames.end()) {
    for (const DisplayFontRecord& r : it->second) {
      if (!Matches(r, screen, dpi)) continue;
      auto s = r.sizes.find(item);
      if (s != r.sizes.end()) return s->second;
    }
  }
  return g_pFontMgr ? g_pFontMgr->GetResolutionFontSize(item, screen) : 16;
}

void CDisplayFontSetting::SetFontSize(int appId, int item, int size, const CRect& screen, int dpi) {
  std::vector<DisplayFontRecord>& records = m_frames[appId];
  for (DisplayFontRecord& r : records) {
    if (Matches(r, screen, dpi)) {
      r.sizes[item] = size;
      return;
    }
  }
  DisplayFontRecord r;
  r.DisplayX = screen.Width();
  r.DisplayY = screen.Height();
  r.DPI = dpi;
  r.sizes[item] = size;
  records.push_back(r);
}

BOOL CDisplayFontSetting::Save() const {
  CString text = theApp.GetXmlHeader();
  text.AppendFormat("<DisplayFont ver='%d'>\n", 1);
  for (const auto& [appId, records] : m_frames) {
    text.AppendFormat("<Frame AppID='%d'>\n", appId);
    for (const DisplayFontRecord& r : records) {
      text.AppendFormat("<Font DisplayX='%d' DisplayY='%d' DPI='%d' ", r.DisplayX, r.DisplayY, r.DPI);
      for (const auto& [item, size] : r.sizes) {
        CString name = ItemName(item);
        if (name.IsEmpty() || size == DefaultSize(item, r.DisplayX, r.DisplayY)) continue;
        text.AppendFormat("%s='%d' ", name.GetString(), size);
      }
      text += "/>\n";
    }
    text += "</Frame>\n";
  }
  text += "</DisplayFont>\n";
  return WriteXmlTextFile(GetFilePath(), text);
}

BOOL CDisplayFontSetting::Load() {
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!CXMLHelper::ParseXMLFile(GetFilePath(), doc)) return FALSE;
  try {
    MSXML2::IXMLDOMNodeListPtr frames = doc->selectNodes("/DisplayFont/Frame");
    if (!frames) return FALSE;
    for (long i = 0; i < frames->Getlength(); ++i) {
      MSXML2::IXMLDOMElementPtr frame = frames->Getitem(i);
      if (!frame) continue;
      int appId = 0;
      if (auto a = frame->getAttribute("AppID")) ParseInt(*a, appId);
      MSXML2::IXMLDOMNodeListPtr children = frame->GetchildNodes();
      if (!children) return FALSE;
      for (long j = 0; j < children->Getlength(); ++j) {
        MSXML2::IXMLDOMElementPtr font = children->Getitem(j);
        if (!font) continue;
        auto xs = font->getAttribute("DisplayX"), ys = font->getAttribute("DisplayY"), ds = font->getAttribute("DPI");
        if (!xs || !ys || !ds) continue;
        int x = 0, y = 0, dpi = 0;
        // A record whose screen numbers are not integers is left out.
        if (!ParseInt(*xs, x) || !ParseInt(*ys, y) || !ParseInt(*ds, dpi)) continue;
        CRect screen(0, 0, x, y);
        for (int item = 1; item <= 30; ++item) {
          CString name = ItemName(item);
          if (name.IsEmpty()) continue;
          int size = 0;
          auto v = font->getAttribute(name);
          // A size that is not an integer counts as absent: the default.
          if (!v || !ParseInt(*v, size)) size = DefaultSize(item, x, y);
          SetFontSize(appId, item, size, screen, dpi);
        }
      }
    }
  } catch (_com_error&) {
    return FALSE;
  }
  return TRUE;
}
