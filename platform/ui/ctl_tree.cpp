// The tree view.
#include "ui/ctl_tree.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "base/cp950.h"
#include "ui/ctl_edit.h"
#include "ui/ctl_internal.h"
#include "ui/ctl_scroll.h"

namespace ko::ctl {
namespace {

constexpr UINT_PTR kEditTimer = 0x4C42;

struct Node {
  Node* parent = nullptr;
  std::vector<Node*> children;
  std::string text;
  bool textCallback = false;
  int image = 0;
  int selImage = 0;
  int childrenFlag = 0;  // cChildren: 0, 1 or I_CHILDRENCALLBACK
  bool childrenSet = false;
  LPARAM param = 0;
  UINT state = 0;
};

struct Row {
  Node* node;
  int depth;
};

struct TreeState {
  Node root;
  std::set<Node*> nodes;
  Node* sel = nullptr;
  Node* dropHilite = nullptr;
  int top = 0;  // first visible row
  int indent = 19;
  int itemHeight = 0;
  bool itemHeightSet = false;
  HIMAGELIST images = nullptr;
  HIMAGELIST stateImages = nullptr;
  COLORREF bk = CLR_NONE, text = CLR_NONE, line = CLR_DEFAULT;
  HFONT font = nullptr;
  bool focus = false;
  Node* pressed = nullptr;
  UINT pressedHit = 0;
  bool captured = false;
  Node* editNode = nullptr;
  HWND edit = nullptr;
  Node* pendingEdit = nullptr;
  std::vector<Row> rows;
  bool rowsDirty = true;
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }
HTREEITEM H(Node* n) { return reinterpret_cast<HTREEITEM>(n); }

Node* NodeOf(TreeState* s, HTREEITEM h) {
  if (!h || h == TVI_ROOT) return nullptr;
  Node* n = reinterpret_cast<Node*>(h);
  return s->nodes.count(n) ? n : nullptr;
}

int ItemHeight(TreeState* s) {
  if (s->itemHeightSet) return s->itemHeight;
  int h = FontHeight(s->font) + 4;
  if (s->images) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s->images, &cx, &cy);
    h = std::max(h, cy + 1);
  }
  return h + (h & 1);
}

bool Expanded(const Node* n) { return (n->state & TVIS_EXPANDED) != 0; }

void BuildRows(TreeState* s, Node* n, int depth) {
  for (Node* c : n->children) {
    s->rows.push_back(Row{c, depth});
    if (Expanded(c)) BuildRows(s, c, depth + 1);
  }
}

std::vector<Row>& Rows(TreeState* s) {
  if (s->rowsDirty) {
    s->rows.clear();
    BuildRows(s, &s->root, 0);
    s->rowsDirty = false;
  }
  return s->rows;
}

int RowOf(TreeState* s, Node* n) {
  auto& rows = Rows(s);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].node == n) return int(i);
  return -1;
}

int VisibleCount(HWND hwnd, TreeState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  return std::max(1, int(rc.bottom) / std::max(1, ItemHeight(s)));
}

void Invalidate(HWND hwnd, TreeState* s) {
  s->rowsDirty = true;
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void UpdateScroll(HWND hwnd, TreeState* s) {
  if (StyleOf(hwnd) & TVS_NOSCROLL) return;
  int count = int(Rows(s).size());
  int page = VisibleCount(hwnd, s);
  s->top = std::clamp(s->top, 0, std::max(0, count - page));
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1), UINT(page), s->top, 0};
  ::SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void SetTop(HWND hwnd, TreeState* s, int top) {
  int count = int(Rows(s).size());
  top = std::clamp(top, 0, std::max(0, count - VisibleCount(hwnd, s)));
  if (top != s->top) {
    s->top = top;
    ::InvalidateRect(hwnd, nullptr, TRUE);
  }
  UpdateScroll(hwnd, s);
}

LRESULT Notify(HWND hwnd, UINT code, NMHDR* hdr) { return NotifyParent(hwnd, code, hdr); }

void FillItem(TreeState* s, Node* n, TVITEM& it, UINT mask) {
  it.mask = mask;
  it.hItem = H(n);
  it.state = n->state;
  it.stateMask = 0xFFFF;
  it.lParam = n->param;
  it.iImage = n->image;
  it.iSelectedImage = n->selImage;
  it.cChildren = n->childrenSet ? n->childrenFlag : (n->children.empty() ? 0 : 1);
  it.pszText = nullptr;
  (void)s;
}

// Text of an item, asking the parent (TVN_GETDISPINFO) for callback text.
std::string TextOf(HWND hwnd, TreeState* s, Node* n) {
  if (!n->textCallback) return n->text;
  NMTVDISPINFO di{};
  char buf[260] = {};
  FillItem(s, n, di.item, TVIF_TEXT);
  di.item.pszText = buf;
  di.item.cchTextMax = sizeof(buf);
  Notify(hwnd, TVN_GETDISPINFO, &di.hdr);
  return di.item.pszText ? di.item.pszText : "";
}

bool HasChildren(HWND hwnd, TreeState* s, Node* n) {
  if (!n->childrenSet) return !n->children.empty();
  if (n->childrenFlag != I_CHILDRENCALLBACK) return n->childrenFlag != 0;
  NMTVDISPINFO di{};
  FillItem(s, n, di.item, TVIF_CHILDREN);
  Notify(hwnd, TVN_GETDISPINFO, &di.hdr);
  return di.item.cChildren != 0;
}

bool HasCheckBoxes(HWND hwnd) { return (StyleOf(hwnd) & TVS_CHECKBOXES) != 0; }

int StateWidth(HWND hwnd, TreeState* s) {
  if (s->stateImages) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(s->stateImages, &cx, &cy);
    return cx;
  }
  return HasCheckBoxes(hwnd) ? 16 : 0;
}

int ImageWidth(TreeState* s) {
  if (!s->images) return 0;
  int cx = 0, cy = 0;
  ImageList_GetIconSize(s->images, &cx, &cy);
  return cx + 3;
}

int LevelLeft(HWND hwnd, TreeState* s, int depth) {
  bool atRoot = (StyleOf(hwnd) & TVS_LINESATROOT) != 0;
  return s->indent * (depth + (atRoot ? 1 : 0));
}

int TextWidthOf(HWND hwnd, TreeState* s, Node* n) {
  return TextWidth(s->font, TextOf(hwnd, s, n)) + 4;
}

// Geometry of a row: its rectangle and the parts of an item in it.
struct RowParts {
  RECT row;
  RECT button;
  RECT stateIcon;
  RECT icon;
  RECT label;
};

RowParts PartsOf(HWND hwnd, TreeState* s, int row) {
  RowParts p{};
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  int h = ItemHeight(s);
  int y = (row - s->top) * h;
  const Row& r = Rows(s)[size_t(row)];
  int left = LevelLeft(hwnd, s, r.depth);
  p.row = RECT{0, y, rc.right, y + h};
  p.button = RECT{left - s->indent, y, left, y + h};
  int sw = StateWidth(hwnd, s);
  p.stateIcon = RECT{left, y, left + sw, y + h};
  int iw = ImageWidth(s);
  p.icon = RECT{left + sw, y, left + sw + iw, y + h};
  p.label = RECT{left + sw + iw, y, left + sw + iw + TextWidthOf(hwnd, s, r.node), y + h};
  return p;
}

Node* HitTest(HWND hwnd, TreeState* s, POINT pt, UINT* flags) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  UINT f = 0;
  if (pt.y < 0) f |= TVHT_ABOVE;
  if (pt.y >= rc.bottom) f |= TVHT_BELOW;
  if (pt.x < 0) f |= TVHT_TOLEFT;
  if (pt.x >= rc.right) f |= TVHT_TORIGHT;
  if (f) {
    *flags = f;
    return nullptr;
  }
  int row = s->top + pt.y / std::max(1, ItemHeight(s));
  if (row >= int(Rows(s).size())) {
    *flags = TVHT_NOWHERE;
    return nullptr;
  }
  RowParts p = PartsOf(hwnd, s, row);
  Node* n = Rows(s)[size_t(row)].node;
  if (pt.x < p.button.left) f = TVHT_ONITEMINDENT;
  else if (pt.x < p.button.right) f = TVHT_ONITEMBUTTON;
  else if (pt.x < p.stateIcon.right) f = TVHT_ONITEMSTATEICON;
  else if (pt.x < p.icon.right) f = TVHT_ONITEMICON;
  else if (pt.x < p.label.right) f = TVHT_ONITEMLABEL;
  else f = TVHT_ONITEMRIGHT;
  if (f == TVHT_ONITEMBUTTON && !(StyleOf(hwnd) & TVS_HASBUTTONS)) f = TVHT_ONITEMINDENT;
  *flags = f;
  return n;
}

void NotifyTree(HWND hwnd, UINT code, UINT action, Node* oldNode, Node* newNode, TreeState* s, POINT pt, LRESULT* r) {
  NMTREEVIEW nm{};
  nm.action = action;
  if (oldNode) FillItem(s, oldNode, nm.itemOld, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
  if (newNode) FillItem(s, newNode, nm.itemNew, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE);
  nm.ptDrag = pt;
  LRESULT x = Notify(hwnd, code, &nm.hdr);
  if (r) *r = x;
}

void EnsureVisible(HWND hwnd, TreeState* s, Node* n);

// Changes the selection; TVN_SELCHANGING may refuse a change.
bool Select(HWND hwnd, TreeState* s, Node* n, UINT action) {
  if (n == s->sel) return true;
  LRESULT refuse = 0;
  NotifyTree(hwnd, TVN_SELCHANGING, action, s->sel, n, s, POINT{0, 0}, &refuse);
  if (refuse) return false;
  Node* old = s->sel;
  if (old && s->nodes.count(old)) old->state &= ~UINT(TVIS_SELECTED);
  s->sel = n;
  if (n) n->state |= TVIS_SELECTED;
  if (n) EnsureVisible(hwnd, s, n);
  ::InvalidateRect(hwnd, nullptr, TRUE);
  NotifyTree(hwnd, TVN_SELCHANGED, action, old && s->nodes.count(old) ? old : nullptr, n, s, POINT{0, 0}, nullptr);
  return true;
}

bool Expand(HWND hwnd, TreeState* s, Node* n, UINT code, bool user) {
  if (!n) return false;
  UINT what = code & 3;
  bool expanded = Expanded(n);
  if (what == TVE_TOGGLE) what = expanded ? TVE_COLLAPSE : TVE_EXPAND;
  if (what == TVE_EXPAND && expanded) return true;
  if (what == TVE_COLLAPSE && !expanded && !(code & TVE_COLLAPSERESET)) return true;
  if (what == TVE_EXPAND && !HasChildren(hwnd, s, n)) return false;
  // TVM_EXPAND tells the parent only before an item's first expansion.
  bool notify = user || (what == TVE_EXPAND && !(n->state & TVIS_EXPANDEDONCE));
  if (notify) {
    LRESULT refuse = 0;
    NotifyTree(hwnd, TVN_ITEMEXPANDING, what, nullptr, n, s, POINT{0, 0}, &refuse);
    if (refuse) return false;
    if (!s->nodes.count(n)) return false;
  }
  if (what == TVE_EXPAND) n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else n->state &= ~UINT(TVIS_EXPANDED);
  if (code & TVE_COLLAPSERESET) n->state &= ~UINT(TVIS_EXPANDEDONCE);
  // A selected item hidden by a collapse gives the selection to its parent.
  if (what == TVE_COLLAPSE && s->sel) {
    for (Node* p = s->sel->parent; p; p = p->parent)
      if (p == n) {
        Select(hwnd, s, n, TVC_UNKNOWN);
        break;
      }
  }
  Invalidate(hwnd, s);
  UpdateScroll(hwnd, s);
  if (notify) NotifyTree(hwnd, TVN_ITEMEXPANDED, what, nullptr, n, s, POINT{0, 0}, nullptr);
  return true;
}

void EnsureVisible(HWND hwnd, TreeState* s, Node* n) {
  for (Node* p = n->parent; p && p != &s->root; p = p->parent)
    if (!Expanded(p)) Expand(hwnd, s, p, TVE_EXPAND, false);
  int row = RowOf(s, n);
  if (row < 0) return;
  int page = VisibleCount(hwnd, s);
  if (row < s->top) SetTop(hwnd, s, row);
  else if (row >= s->top + page) SetTop(hwnd, s, row - page + 1);
}

void FreeNode(HWND hwnd, TreeState* s, Node* n) {
  for (Node* c : std::vector<Node*>(n->children)) FreeNode(hwnd, s, c);
  if (n != &s->root) {
    NMTREEVIEW nm{};
    FillItem(s, n, nm.itemOld, TVIF_HANDLE | TVIF_PARAM);
    Notify(hwnd, TVN_DELETEITEM, &nm.hdr);
    s->nodes.erase(n);
    if (s->dropHilite == n) s->dropHilite = nullptr;
    if (s->pressed == n) s->pressed = nullptr;
    if (s->pendingEdit == n) s->pendingEdit = nullptr;
    delete n;
  } else {
    n->children.clear();
  }
}

void Delete(HWND hwnd, TreeState* s, Node* n) {
  Node* target = n ? n : &s->root;
  // The selection moves away from a deleted item first.
  if (s->sel) {
    bool inside = false;
    for (Node* p = s->sel; p; p = p->parent)
      if (p == target) inside = true;
    if (inside) {
      Node* next = nullptr;
      if (n && n->parent) {
        auto& sib = n->parent->children;
        auto it = std::find(sib.begin(), sib.end(), n);
        if (it + 1 != sib.end()) next = *(it + 1);
        else if (it != sib.begin()) next = *(it - 1);
        else if (n->parent != &s->root) next = n->parent;
      }
      if (next) Select(hwnd, s, next, TVC_UNKNOWN);
      else {
        s->sel = nullptr;
      }
    }
  }
  if (n && n->parent) {
    auto& sib = n->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), n), sib.end());
  }
  FreeNode(hwnd, s, target);
  Invalidate(hwnd, s);
  UpdateScroll(hwnd, s);
}

HTREEITEM Insert(HWND hwnd, TreeState* s, const TVINSERTSTRUCT* tis) {
  if (!tis) return nullptr;
  Node* parent = (tis->hParent == TVI_ROOT || !tis->hParent) ? &s->root : NodeOf(s, tis->hParent);
  if (!parent) return nullptr;
  auto* n = new Node;
  n->parent = parent;
  const TVITEM& it = tis->item;
  if (it.mask & TVIF_TEXT) {
    if (it.pszText == LPSTR_TEXTCALLBACK) n->textCallback = true;
    else n->text = it.pszText ? it.pszText : "";
  }
  if (it.mask & TVIF_IMAGE) n->image = it.iImage;
  if (it.mask & TVIF_SELECTEDIMAGE) n->selImage = it.iSelectedImage;
  if (it.mask & TVIF_PARAM) n->param = it.lParam;
  if (it.mask & TVIF_CHILDREN) {
    n->childrenFlag = it.cChildren;
    n->childrenSet = true;
  }
  if (it.mask & TVIF_STATE) n->state = it.state & it.stateMask & ~UINT(TVIS_SELECTED);
  if (HasCheckBoxes(hwnd) && !(n->state & TVIS_STATEIMAGEMASK)) n->state |= INDEXTOSTATEIMAGEMASK(1);
  auto& sib = parent->children;
  HTREEITEM after = tis->hInsertAfter;
  size_t pos = sib.size();
  if (after == TVI_FIRST) {
    pos = 0;
  } else if (after == TVI_SORT) {
    pos = 0;
    while (pos < sib.size() && (sib[pos]->textCallback || CompareNoCase(sib[pos]->text, n->text) <= 0)) ++pos;
  } else if (after != TVI_LAST && after) {
    Node* a = NodeOf(s, after);
    auto itA = std::find(sib.begin(), sib.end(), a);
    if (itA != sib.end()) pos = size_t(itA - sib.begin()) + 1;
  }
  sib.insert(sib.begin() + long(pos), n);
  s->nodes.insert(n);
  Invalidate(hwnd, s);
  UpdateScroll(hwnd, s);
  return H(n);
}

Node* Next(HWND hwnd, TreeState* s, UINT code, Node* n) {
  auto& rows = Rows(s);
  switch (code) {
    case TVGN_ROOT:
      return s->root.children.empty() ? nullptr : s->root.children.front();
    case TVGN_CARET:
      return s->sel;
    case TVGN_DROPHILITE:
      return s->dropHilite;
    case TVGN_FIRSTVISIBLE:
      return s->top < int(rows.size()) ? rows[size_t(s->top)].node : nullptr;
    case TVGN_LASTVISIBLE:
      return rows.empty() ? nullptr : rows.back().node;
  }
  if (!n) return nullptr;
  switch (code) {
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
      auto& sib = n->parent->children;
      auto it = std::find(sib.begin(), sib.end(), n);
      if (code == TVGN_NEXT) return (it + 1 != sib.end()) ? *(it + 1) : nullptr;
      return it == sib.begin() ? nullptr : *(it - 1);
    }
    case TVGN_PARENT:
      return n->parent == &s->root ? nullptr : n->parent;
    case TVGN_CHILD:
      return n->children.empty() ? nullptr : n->children.front();
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      int row = RowOf(s, n);
      if (row < 0) return nullptr;
      row += code == TVGN_NEXTVISIBLE ? 1 : -1;
      return row >= 0 && row < int(rows.size()) ? rows[size_t(row)].node : nullptr;
    }
  }
  (void)hwnd;
  return nullptr;
}

void ToggleCheck(HWND hwnd, TreeState* s, Node* n) {
  UINT img = (n->state & TVIS_STATEIMAGEMASK) >> 12;
  UINT fresh = img == 2 ? 1 : 2;
  n->state = (n->state & ~UINT(TVIS_STATEIMAGEMASK)) | INDEXTOSTATEIMAGEMASK(fresh);
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void EndEdit(HWND hwnd, TreeState* s, bool save);

void BeginEdit(HWND hwnd, TreeState* s, Node* n) {
  if (!n || s->edit) return;
  EnsureVisible(hwnd, s, n);
  NMTVDISPINFO di{};
  FillItem(s, n, di.item, TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE);
  std::string text = TextOf(hwnd, s, n);
  di.item.pszText = const_cast<char*>(text.c_str());
  if (Notify(hwnd, TVN_BEGINLABELEDIT, &di.hdr)) return;
  int row = RowOf(s, n);
  if (row < 0) return;
  RowParts p = PartsOf(hwnd, s, row);
  RECT r = p.label;
  r.right = std::max<int>(r.right + 40, r.left + 80);
  s->editNode = n;
  s->edit = StartLabelEdit(hwnd, r, text, s->font ? s->font : DefaultFont(),
                           [hwnd, s](bool save) { EndEdit(hwnd, s, save); });
}

void EndEdit(HWND hwnd, TreeState* s, bool save) {
  if (!s->edit) return;
  HWND edit = s->edit;
  Node* n = s->editNode;
  s->edit = nullptr;
  s->editNode = nullptr;
  std::string text = WindowText(edit);
  if (n && s->nodes.count(n)) {
    NMTVDISPINFO di{};
    FillItem(s, n, di.item, TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM);
    di.item.pszText = save ? const_cast<char*>(text.c_str()) : nullptr;
    di.item.cchTextMax = int(text.size() + 1);
    LRESULT accept = Notify(hwnd, TVN_ENDLABELEDIT, &di.hdr);
    if (save && accept && s->nodes.count(n) && !n->textCallback) n->text = text;
  }
  bool hadFocus = ::GetFocus() == edit;
  ::DestroyWindow(edit);
  if (hadFocus) ::SetFocus(hwnd);
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void DrawCheck(HDC hdc, const RECT& r, bool checked) {
  int size = 13;
  RECT box{r.left + (r.right - r.left - size) / 2, r.top + (r.bottom - r.top - size) / 2, 0, 0};
  box.right = box.left + size;
  box.bottom = box.top + size;
  DrawCheckBox(hdc, box, checked ? 1 : 0, false, false);
}

void Paint(HWND hwnd, HDC hdc, TreeState* s) {
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  COLORREF bk = s->bk == CLR_NONE ? ::GetSysColor(COLOR_WINDOW) : s->bk;
  FillSolid(hdc, rc, bk);
  auto& rows = Rows(s);
  int h = ItemHeight(s);
  DWORD style = StyleOf(hwnd);
  HGDIOBJ oldFont = ::SelectObject(hdc, s->font ? s->font : DefaultFont());
  COLORREF lineColor = s->line == CLR_DEFAULT ? ::GetSysColor(COLOR_GRAYTEXT) : s->line;
  HPEN pen = ::CreatePen(PS_DOT, 1, lineColor);
  HGDIOBJ oldPen = ::SelectObject(hdc, pen);
  bool disabled = !::IsWindowEnabled(hwnd);
  for (int row = s->top; row < int(rows.size()) && (row - s->top) * h < rc.bottom; ++row) {
    Node* n = rows[size_t(row)].node;
    RowParts p = PartsOf(hwnd, s, row);
    int cy = (p.row.top + p.row.bottom) / 2;
    bool hasKids = HasChildren(hwnd, s, n);
    if ((style & TVS_HASLINES) && (rows[size_t(row)].depth > 0 || (style & TVS_LINESATROOT))) {
      int cx = (p.button.left + p.button.right) / 2;
      ::MoveToEx(hdc, cx, cy, nullptr);
      ::LineTo(hdc, p.button.right, cy);
      bool last = n->parent->children.back() == n;
      ::MoveToEx(hdc, cx, p.row.top, nullptr);
      ::LineTo(hdc, cx, last ? cy : p.row.bottom);
      // Lines of the ancestors that have siblings below.
      int depth = rows[size_t(row)].depth;
      Node* a = n->parent;
      for (int d = depth - 1; a && a != &s->root; --d, a = a->parent) {
        if (a->parent->children.back() != a) {
          int x = LevelLeft(hwnd, s, d) - s->indent / 2;
          ::MoveToEx(hdc, x, p.row.top, nullptr);
          ::LineTo(hdc, x, p.row.bottom);
        }
      }
    }
    if ((style & TVS_HASBUTTONS) && hasKids && (rows[size_t(row)].depth > 0 || (style & TVS_LINESATROOT))) {
      int cx = (p.button.left + p.button.right) / 2;
      RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
      FillSolid(hdc, box, bk);
      FrameSolid(hdc, box, ::GetSysColor(COLOR_BTNSHADOW));
      RECT minus{cx - 2, cy, cx + 3, cy + 1};
      FillSolid(hdc, minus, ::GetSysColor(COLOR_WINDOWTEXT));
      if (!Expanded(n)) {
        RECT plus{cx, cy - 2, cx + 1, cy + 3};
        FillSolid(hdc, plus, ::GetSysColor(COLOR_WINDOWTEXT));
      }
    }
    UINT stateImg = (n->state & TVIS_STATEIMAGEMASK) >> 12;
    if (s->stateImages && stateImg) {
      int cx = 0, cyImg = 0;
      ImageList_GetIconSize(s->stateImages, &cx, &cyImg);
      ImageList_Draw(s->stateImages, int(stateImg), hdc, p.stateIcon.left, p.row.top + (h - cyImg) / 2, ILD_TRANSPARENT);
    } else if (HasCheckBoxes(hwnd) && stateImg) {
      DrawCheck(hdc, p.stateIcon, stateImg == 2);
    }
    if (s->images) {
      int cx = 0, cyImg = 0;
      ImageList_GetIconSize(s->images, &cx, &cyImg);
      int image = n == s->sel ? n->selImage : n->image;
      if (image >= 0) ImageList_Draw(s->images, image, hdc, p.icon.left, p.row.top + (h - cyImg) / 2, ILD_TRANSPARENT);
    }
    bool selected = n == s->sel || n == s->dropHilite;
    bool showSel = selected && (s->focus || (style & TVS_SHOWSELALWAYS) || n == s->dropHilite);
    RECT label = p.label;
    if (style & TVS_FULLROWSELECT) label.right = rc.right;
    COLORREF fg = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : (s->text == CLR_NONE ? ::GetSysColor(COLOR_WINDOWTEXT) : s->text);
    if (showSel) {
      bool active = s->focus || n == s->dropHilite;
      FillSolid(hdc, label, ::GetSysColor(active ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
      if (active) fg = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    RECT tr = label;
    tr.left += 2;
    DrawTextIn(hdc, s->font, TextOf(hwnd, s, n), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT, fg);
    if (n == s->sel && s->focus) ::DrawFocusRect(hdc, &label);
  }
  ::SelectObject(hdc, oldPen);
  ::DeleteObject(pen);
  ::SelectObject(hdc, oldFont);
}

void KeyDown(HWND hwnd, TreeState* s, WPARAM vk) {
  NMTVKEYDOWN kd{};
  kd.wVKey = WORD(vk);
  Notify(hwnd, TVN_KEYDOWN, &kd.hdr);
  auto& rows = Rows(s);
  if (rows.empty()) return;
  Node* cur = s->sel;
  int row = cur ? RowOf(s, cur) : -1;
  Node* target = nullptr;
  switch (vk) {
    case VK_UP: target = row > 0 ? rows[size_t(row - 1)].node : (row < 0 ? rows.front().node : nullptr); break;
    case VK_DOWN: target = row + 1 < int(rows.size()) ? rows[size_t(row + 1)].node : nullptr; break;
    case VK_HOME: target = rows.front().node; break;
    case VK_END: target = rows.back().node; break;
    case VK_PRIOR: target = rows[size_t(std::max(0, row - VisibleCount(hwnd, s) + 1))].node; break;
    case VK_NEXT: target = rows[size_t(std::min(int(rows.size()) - 1, std::max(0, row) + VisibleCount(hwnd, s) - 1))].node; break;
    case VK_LEFT:
      if (!cur) return;
      if (Expanded(cur)) Expand(hwnd, s, cur, TVE_COLLAPSE, true);
      else if (cur->parent != &s->root) target = cur->parent;
      break;
    case VK_RIGHT:
      if (!cur) return;
      if (!Expanded(cur)) Expand(hwnd, s, cur, TVE_EXPAND, true);
      else if (!cur->children.empty()) target = cur->children.front();
      break;
    case VK_ADD:
      if (cur) Expand(hwnd, s, cur, TVE_EXPAND, true);
      return;
    case VK_SUBTRACT:
      if (cur) Expand(hwnd, s, cur, TVE_COLLAPSE, true);
      return;
    case VK_SPACE:
      if (cur && HasCheckBoxes(hwnd)) ToggleCheck(hwnd, s, cur);
      return;
    case VK_RETURN: {
      NMHDR hdr{};
      Notify(hwnd, NM_RETURN, &hdr);
      return;
    }
    case VK_F2:
      if (cur && (StyleOf(hwnd) & TVS_EDITLABELS)) BeginEdit(hwnd, s, cur);
      return;
  }
  if (target) Select(hwnd, s, target, TVC_BYKEYBOARD);
}

LRESULT CALLBACK TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TreeState* s = State<TreeState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) SetState(hwnd, new TreeState);
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NCDESTROY:
      if (s->edit && ::IsWindow(s->edit)) ::DestroyWindow(s->edit);
      FreeNode(hwnd, s, &s->root);
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(hwnd, &ps);
      Paint(hwnd, hdc, s);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SIZE:
      UpdateScroll(hwnd, s);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      UpdateScroll(hwnd, s);
      if (LOWORD(lParam)) ::InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      s->focus = msg == WM_SETFOCUS;
      ::InvalidateRect(hwnd, nullptr, TRUE);
      NMHDR hdr{};
      Notify(hwnd, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, &hdr);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (s->edit) EndEdit(hwnd, s, true);
      ::KillTimer(hwnd, kEditTimer);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UINT flags = 0;
      Node* n = HitTest(hwnd, s, pt, &flags);
      bool wasSelected = n && n == s->sel;
      if (::GetFocus() != hwnd) ::SetFocus(hwnd);
      s->pressed = n;
      s->pressedHit = flags;
      s->pendingEdit = (wasSelected && (flags & TVHT_ONITEMLABEL) && (StyleOf(hwnd) & TVS_EDITLABELS)) ? n : nullptr;
      s->captured = true;
      ::SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!s->captured) return 0;
      s->captured = false;
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      NMHDR hdr{};
      if (Notify(hwnd, NM_CLICK, &hdr)) return 0;
      Node* n = s->pressed && s->nodes.count(s->pressed) ? s->pressed : nullptr;
      UINT flags = s->pressedHit;
      s->pressed = nullptr;
      if (!n) return 0;
      if (flags & TVHT_ONITEMBUTTON) {
        Expand(hwnd, s, n, TVE_TOGGLE, true);
      } else if ((flags & TVHT_ONITEMSTATEICON) && HasCheckBoxes(hwnd)) {
        ToggleCheck(hwnd, s, n);
      } else if (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON) ||
                 ((flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)) && (StyleOf(hwnd) & TVS_FULLROWSELECT))) {
        Select(hwnd, s, n, TVC_BYMOUSE);
        if (s->pendingEdit == n) ::SetTimer(hwnd, kEditTimer, ::GetDoubleClickTime(), nullptr);
      }
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      ::KillTimer(hwnd, kEditTimer);
      s->pendingEdit = nullptr;
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      UINT flags = 0;
      Node* n = HitTest(hwnd, s, pt, &flags);
      NMHDR hdr{};
      if (Notify(hwnd, NM_DBLCLK, &hdr)) return 0;
      if (n && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) Expand(hwnd, s, n, TVE_TOGGLE, true);
      else if (n && (flags & TVHT_ONITEMBUTTON)) Expand(hwnd, s, n, TVE_TOGGLE, true);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kEditTimer) {
        ::KillTimer(hwnd, kEditTimer);
        Node* n = s->pendingEdit;
        s->pendingEdit = nullptr;
        if (n && s->nodes.count(n) && n == s->sel) BeginEdit(hwnd, s, n);
        return 0;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_RBUTTONDOWN:
      if (::GetFocus() != hwnd) ::SetFocus(hwnd);
      return 0;
    case WM_RBUTTONUP: {
      NMHDR hdr{};
      if (!Notify(hwnd, NM_RCLICK, &hdr)) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(hwnd, &pt);
        ::SendMessage(::GetParent(hwnd), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      s->captured = false;
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, s, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      SetTop(hwnd, s, s->top - short(HIWORD(wParam)) / WHEEL_DELTA * 3);
      return 0;
    case WM_VSCROLL:
      switch (LOWORD(wParam)) {
        case SB_LINEUP: SetTop(hwnd, s, s->top - 1); break;
        case SB_LINEDOWN: SetTop(hwnd, s, s->top + 1); break;
        case SB_PAGEUP: SetTop(hwnd, s, s->top - VisibleCount(hwnd, s)); break;
        case SB_PAGEDOWN: SetTop(hwnd, s, s->top + VisibleCount(hwnd, s)); break;
        case SB_TOP: SetTop(hwnd, s, 0); break;
        case SB_BOTTOM: SetTop(hwnd, s, int(Rows(s).size())); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
          ::GetScrollInfo(hwnd, SB_VERT, &si);
          SetTop(hwnd, s, si.nTrackPos);
          break;
        }
      }
      return 0;
    // ---- TVM_ messages ----
    case TVM_INSERTITEM:
      return reinterpret_cast<LRESULT>(Insert(hwnd, s, reinterpret_cast<const TVINSERTSTRUCT*>(lParam)));
    case TVM_DELETEITEM: {
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lParam);
      if (h == TVI_ROOT || !h) {
        Delete(hwnd, s, nullptr);
        return TRUE;
      }
      Node* n = NodeOf(s, h);
      if (!n) return FALSE;
      Delete(hwnd, s, n);
      return TRUE;
    }
    case TVM_EXPAND:
      return Expand(hwnd, s, NodeOf(s, reinterpret_cast<HTREEITEM>(lParam)), UINT(wParam), false);
    case TVM_GETNEXTITEM:
      return reinterpret_cast<LRESULT>(Next(hwnd, s, UINT(wParam), NodeOf(s, reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_SELECTITEM: {
      Node* n = NodeOf(s, reinterpret_cast<HTREEITEM>(lParam));
      switch (wParam & 0xFF) {
        case TVGN_CARET:
          return Select(hwnd, s, n, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
          s->dropHilite = n;
          ::InvalidateRect(hwnd, nullptr, TRUE);
          return TRUE;
        case TVGN_FIRSTVISIBLE:
          if (!n) return FALSE;
          EnsureVisible(hwnd, s, n);
          SetTop(hwnd, s, RowOf(s, n));
          return TRUE;
      }
      return FALSE;
    }
    case TVM_GETITEM: {
      auto* it = reinterpret_cast<TVITEM*>(lParam);
      Node* n = it ? NodeOf(s, it->hItem) : nullptr;
      if (!n) return FALSE;
      if (it->mask & TVIF_STATE) it->state = n->state & (it->stateMask ? it->stateMask : 0xFFFF);
      if (it->mask & TVIF_PARAM) it->lParam = n->param;
      if (it->mask & TVIF_IMAGE) it->iImage = n->image;
      if (it->mask & TVIF_SELECTEDIMAGE) it->iSelectedImage = n->selImage;
      if (it->mask & TVIF_CHILDREN) it->cChildren = n->childrenSet ? n->childrenFlag : (n->children.empty() ? 0 : 1);
      if ((it->mask & TVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
        std::string t = n->textCallback ? TextOf(hwnd, s, n) : n->text;
        utf8_copy(it->pszText, size_t(it->cchTextMax), t);
      }
      return TRUE;
    }
    case TVM_SETITEM: {
      auto* it = reinterpret_cast<const TVITEM*>(lParam);
      Node* n = it ? NodeOf(s, it->hItem) : nullptr;
      if (!n) return FALSE;
      if (it->mask & TVIF_TEXT) {
        n->textCallback = it->pszText == LPSTR_TEXTCALLBACK;
        n->text = n->textCallback || !it->pszText ? std::string() : std::string(it->pszText);
      }
      if (it->mask & TVIF_PARAM) n->param = it->lParam;
      if (it->mask & TVIF_IMAGE) n->image = it->iImage;
      if (it->mask & TVIF_SELECTEDIMAGE) n->selImage = it->iSelectedImage;
      if (it->mask & TVIF_CHILDREN) {
        n->childrenFlag = it->cChildren;
        n->childrenSet = true;
      }
      if (it->mask & TVIF_STATE) {
        UINT mask = it->stateMask & ~UINT(TVIS_SELECTED);
        bool expandChange = (mask & TVIS_EXPANDED) && ((it->state ^ n->state) & TVIS_EXPANDED);
        n->state = (n->state & ~mask) | (it->state & mask);
        if (expandChange) s->rowsDirty = true;
        if ((it->stateMask & TVIS_SELECTED) && (it->state & TVIS_SELECTED)) Select(hwnd, s, n, TVC_UNKNOWN);
      }
      Invalidate(hwnd, s);
      UpdateScroll(hwnd, s);
      return TRUE;
    }
    case TVM_GETITEMSTATE: {
      Node* n = NodeOf(s, reinterpret_cast<HTREEITEM>(wParam));
      return n ? LRESULT(n->state & UINT(lParam)) : 0;
    }
    case TVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return FALSE;
      Node* n = NodeOf(s, *reinterpret_cast<HTREEITEM*>(r));
      int row = n ? RowOf(s, n) : -1;
      if (row < 0) return FALSE;
      RowParts p = PartsOf(hwnd, s, row);
      *r = wParam ? p.label : p.row;
      return TRUE;
    }
    case TVM_GETCOUNT:
      return LRESULT(s->nodes.size());
    case TVM_GETINDENT:
      return s->indent;
    case TVM_SETINDENT:
      s->indent = std::max(1, int(wParam));
      Invalidate(hwnd, s);
      return 0;
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? s->stateImages : s->images);
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wParam == TVSIL_STATE ? s->stateImages : s->images;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      Invalidate(hwnd, s);
      UpdateScroll(hwnd, s);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_HITTEST: {
      auto* hti = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!hti) return 0;
      hti->hItem = H(HitTest(hwnd, s, hti->pt, &hti->flags));
      return reinterpret_cast<LRESULT>(hti->hItem);
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      Node* n = nullptr;
      PFNTVCOMPARE cmp = nullptr;
      LPARAM data = 0;
      if (msg == TVM_SORTCHILDREN) {
        HTREEITEM h = reinterpret_cast<HTREEITEM>(lParam);
        n = (h == TVI_ROOT || !h) ? &s->root : NodeOf(s, h);
      } else {
        auto* cb = reinterpret_cast<const TVSORTCB*>(lParam);
        if (!cb) return FALSE;
        n = (cb->hParent == TVI_ROOT || !cb->hParent) ? &s->root : NodeOf(s, cb->hParent);
        cmp = cb->lpfnCompare;
        data = cb->lParam;
      }
      if (!n) return FALSE;
      std::stable_sort(n->children.begin(), n->children.end(), [&](Node* a, Node* b) {
        if (cmp) return cmp(a->param, b->param, data) < 0;
        return CompareNoCase(TextOf(hwnd, s, a), TextOf(hwnd, s, b)) < 0;
      });
      Invalidate(hwnd, s);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
      Node* n = NodeOf(s, reinterpret_cast<HTREEITEM>(lParam));
      if (!n) return FALSE;
      EnsureVisible(hwnd, s, n);
      return TRUE;
    }
    case TVM_GETVISIBLECOUNT:
      return VisibleCount(hwnd, s);
    case TVM_SETITEMHEIGHT: {
      int old = ItemHeight(s);
      int h = int(short(wParam));
      s->itemHeightSet = h > 0;
      s->itemHeight = h;
      Invalidate(hwnd, s);
      UpdateScroll(hwnd, s);
      return old;
    }
    case TVM_GETITEMHEIGHT:
      return ItemHeight(s);
    case TVM_SETBKCOLOR: {
      COLORREF old = s->bk;
      s->bk = COLORREF(lParam) == CLR_DEFAULT ? CLR_NONE : COLORREF(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return LRESULT(old == CLR_NONE ? COLORREF(-1) : old);
    }
    case TVM_GETBKCOLOR:
      return LRESULT(s->bk == CLR_NONE ? COLORREF(-1) : s->bk);
    case TVM_SETTEXTCOLOR: {
      COLORREF old = s->text;
      s->text = COLORREF(lParam) == CLR_DEFAULT ? CLR_NONE : COLORREF(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return LRESULT(old == CLR_NONE ? COLORREF(-1) : old);
    }
    case TVM_GETTEXTCOLOR:
      return LRESULT(s->text == CLR_NONE ? COLORREF(-1) : s->text);
    case TVM_SETLINECOLOR: {
      COLORREF old = s->line;
      s->line = COLORREF(lParam);
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return LRESULT(old);
    }
    case TVM_GETLINECOLOR:
      return LRESULT(s->line);
    case TVM_EDITLABEL:
      BeginEdit(hwnd, s, NodeOf(s, reinterpret_cast<HTREEITEM>(lParam)));
      return reinterpret_cast<LRESULT>(s->edit);
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(s->edit);
    case TVM_ENDEDITLABELNOW:
      if (!s->edit) return FALSE;
      EndEdit(hwnd, s, wParam == 0);
      return TRUE;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterTreeClass() { RegisterControlClass(WC_TREEVIEW, TreeProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW); }

}  // namespace ko::ctl

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CTreeCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::CreateEx(dwExStyle, WC_TREEVIEW, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCT tis{};
  tis.hParent = hParent;
  tis.hInsertAfter = hInsertAfter;
  tis.item.mask = nMask;
  tis.item.pszText = const_cast<LPSTR>(lpszItem);
  tis.item.iImage = nImage;
  tis.item.iSelectedImage = nSelectedImage;
  tis.item.state = nState;
  tis.item.stateMask = nStateMask;
  tis.item.lParam = lParam;
  return InsertItem(&tis);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
  TVITEM it{};
  it.hItem = hItem;
  it.mask = nMask;
  it.pszText = const_cast<LPSTR>(lpszItem);
  it.iImage = nImage;
  it.iSelectedImage = nSelectedImage;
  it.state = nState;
  it.stateMask = nStateMask;
  it.lParam = lParam;
  return SetItem(&it);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  char buf[1024] = {};
  TVITEM it{};
  it.hItem = hItem;
  it.mask = TVIF_TEXT;
  it.pszText = buf;
  it.cchTextMax = sizeof(buf);
  GetItem(&it);
  return CString(buf);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEM it{};
  it.hItem = hItem;
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  BOOL ok = GetItem(&it);
  nImage = it.iImage;
  nSelectedImage = it.iSelectedImage;
  return ok;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEM it{};
  it.hItem = hItem;
  it.mask = TVIF_PARAM;
  GetItem(&it);
  return DWORD_PTR(it.lParam);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TVITEM it{};
  it.hItem = hItem;
  it.mask = TVIF_CHILDREN;
  GetItem(&it);
  return it.cChildren != 0;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
  return BOOL(SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}

CImageList* CTreeCtrl::GetImageList(UINT nImageList) const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, nImageList)));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(TVM_SETIMAGELIST, WPARAM(nImageListType), reinterpret_cast<LPARAM>(pImageList->GetSafeHandle()))));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  TVHITTESTINFO hti{};
  hti.pt = pt;
  HTREEITEM h = HitTest(&hti);
  if (pFlags) *pFlags = hti.flags;
  return h;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
  return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(hItem)))));
}

CEdit* CTreeCtrl::GetEditControl() const {
  return static_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL))));
}
