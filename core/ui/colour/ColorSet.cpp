#include "core/ui/colour/ColorSet.h"

#include <cstdlib>

#include "koUtil/XmlDoc.h"

namespace {

// "(r,g,b),(r,g,b),..." into at most `count` colours; the number parsed.
int ParseTriples(const CString& text, int count, COLORREF* colors) {
  int parsed = 0;
  int pos = 0;
  while (parsed < count) {
    int open = text.Find('(', pos);
    if (open < 0) break;
    int c1 = text.Find(',', open);
    int c2 = c1 < 0 ? -1 : text.Find(',', c1 + 1);
    int c3 = c2 < 0 ? -1 : text.Find(',', c2 + 1);
    if (c3 < 0) break;
    int r = atoi(text.Mid(open + 1, c1 - open - 1));
    int g = atoi(text.Mid(c1 + 1, c2 - c1 - 1));
    int b = atoi(text.Mid(c2 + 1, c3 - c2 - 2));
    colors[parsed++] = RGB(BYTE(r), BYTE(g), BYTE(b));
    pos = c3 + 1;
  }
  return parsed;
}

}  // namespace

void CColorSet::LoadSelectSymbolColors(int count, COLORREF* colors, int list) {
  if (!colors || count <= 0 || list < 0) return;
  for (UINT id : {141u, 149u}) {
    CXmlDoc doc;
    if (!doc.LoadRes(id)) continue;
    MSXML2::IXMLDOMElementPtr root = doc.GetRootNode();
    if (!root) continue;
    MSXML2::IXMLDOMNodePtr palette = root->selectSingleNode("/Result/SelectSymbolColor");
    if (!palette) continue;
    MSXML2::IXMLDOMNodeListPtr lists = palette->GetchildNodes();
    if (!lists || list >= lists->Getlength()) continue;
    MSXML2::IXMLDOMNodePtr chosen = lists->Getitem(list);
    MSXML2::IXMLDOMNodeListPtr items = chosen ? chosen->GetchildNodes() : nullptr;
    if (!items) continue;
    CString buffer;
    for (long i = 0; i < items->Getlength(); ++i) {
      MSXML2::IXMLDOMNodePtr item = items->Getitem(i);
      CString name, position, rgb;
      if (!CXmlUtil::GetNodeName(item, name) || name != "Color") continue;
      if (!CXmlUtil::GetAttr(item, "List", position) || atoi(position) != int(i)) continue;
      if (!CXmlUtil::GetAttr(item, "RGB", rgb)) continue;
      buffer += rgb + ",";
    }
    ParseTriples(buffer, count, colors);
  }
}
