// Menu objects and the menu functions, CMenu, the menu handlers of CWnd and
// the menu operations of CCmdUI.
#include "ui/menu.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "base/cp950.h"
#include "ui/ctl_internal.h"
#include "ui/gdi.h"
#include "ui/menu_internal.h"
#include "ui/wm_internal.h"

namespace ko::menu {
namespace {

std::map<HMENU, std::unique_ptr<Menu>>& Table() {
  static auto* t = new std::map<HMENU, std::unique_ptr<Menu>>;
  return *t;
}

uintptr_t g_next = 0x30010;

HMENU NewMenu(bool popup) {
  ko::ctl::RegisterClasses();
  Guard g(Lock());
  HMENU h = reinterpret_cast<HMENU>(g_next);
  g_next += 4;
  auto m = std::make_unique<Menu>();
  m->popup = popup;
  Table()[h] = std::move(m);
  return h;
}

bool LocateIn(HMENU menu, UINT id, HMENU* where, int* index, int depth) {
  Menu* m = Find(menu);
  if (!m || depth > 32) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (it.sub) {
      if (LocateIn(it.sub, id, where, index, depth + 1)) return true;
      if (reinterpret_cast<UINT_PTR>(it.sub) == UINT_PTR(id) || (it.id == id && id != 0 && id != UINT(-1))) {
        *where = menu;
        *index = int(i);
        return true;
      }
    } else if (it.id == id && !it.Separator()) {
      *where = menu;
      *index = int(i);
      return true;
    }
  }
  return false;
}

// Item fields from the MF_ flags of AppendMenu and friends.
bool FillItem(Item& it, UINT flags, UINT_PTR idNewItem, LPCTSTR newItem) {
  it.type = flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
  it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
  it.sub = nullptr;
  it.id = 0;
  if (flags & MF_POPUP) {
    it.sub = reinterpret_cast<HMENU>(idNewItem);
    it.id = UINT(-1);
  } else {
    it.id = UINT(idNewItem);
  }
  it.text.clear();
  it.bmpItem = nullptr;
  it.data = 0;
  if (flags & MF_SEPARATOR) {
    it.id = 0;
    return true;
  }
  if (flags & MF_BITMAP) it.bmpItem = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
  else if (flags & MF_OWNERDRAW) it.data = reinterpret_cast<ULONG_PTR>(newItem);
  else it.text = newItem ? newItem : "";
  return true;
}

void FreeMenu(HMENU menu, int depth) {
  std::unique_ptr<Menu> m;
  {
    Guard g(Lock());
    auto it = Table().find(menu);
    if (it == Table().end()) return;
    m = std::move(it->second);
    Table().erase(it);
  }
  if (depth > 32) return;
  for (const Item& item : m->items)
    if (item.sub) FreeMenu(item.sub, depth + 1);
}

HMENU FromTemplate(const std::vector<ko::MenuTemplateItem>& items, bool popup) {
  HMENU h = NewMenu(popup);
  for (const ko::MenuTemplateItem& t : items) {
    MENUITEMINFO mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING | (t.popup ? MIIM_SUBMENU : 0);
    mii.fType = t.type;
    mii.fState = t.state;
    mii.wID = t.popup ? (t.id ? t.id : UINT(-1)) : t.id;
    if (t.popup) mii.hSubMenu = FromTemplate(t.children, true);
    mii.dwTypeData = const_cast<char*>(t.text.c_str());
    ::InsertMenuItem(h, UINT(::GetMenuItemCount(h)), TRUE, &mii);
  }
  return h;
}

}  // namespace

std::recursive_mutex& Lock() {
  static auto* m = new std::recursive_mutex;
  return *m;
}

Menu* Find(HMENU menu) {
  auto& t = Table();
  auto it = t.find(menu);
  return it == t.end() ? nullptr : it->second.get();
}

bool Locate(HMENU menu, UINT item, UINT flags, HMENU* where, int* index) {
  Menu* m = Find(menu);
  if (!m) return false;
  if (flags & MF_BYPOSITION) {
    if (int(item) < 0 || item >= m->items.size()) return false;
    *where = menu;
    *index = int(item);
    return true;
  }
  return LocateIn(menu, item, where, index, 0);
}

HFONT MenuFont() {
  static HFONT font = [] {
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(9, int(::GetDpiForSystem()), 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = CHINESEBIG5_CHARSET;
    std::strncpy(lf.lfFaceName, "新細明體", LF_FACESIZE - 1);
    return ::CreateFontIndirect(&lf);
  }();
  return font;
}

}  // namespace ko::menu

using namespace ko::menu;

HMENU CreateMenu() { return NewMenu(false); }

HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  {
    Guard g(Lock());
    if (!Find(menu)) return FALSE;
  }
  FreeMenu(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  Guard g(Lock());
  return Find(menu) != nullptr;
}

HMENU LoadMenuIndirect(const ko::MenuTemplate* t) {
  if (!t) return nullptr;
  return FromTemplate(t->items, false);
}

HMENU LoadMenu(HINSTANCE instance, LPCTSTR name) {
  ko::MenuTemplate t;
  if (!ko::LoadMenuTemplate(instance, name, &t)) return nullptr;
  return LoadMenuIndirect(&t);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCTSTR newItem) {
  Guard g(Lock());
  Menu* m = Find(menu);
  if (!m) return FALSE;
  HMENU where = menu;
  int index = int(m->items.size());
  if (flags & MF_BYPOSITION) {
    if (position != UINT(-1) && position < m->items.size()) index = int(position);
  } else if (!Locate(menu, position, flags, &where, &index)) {
    where = menu;
    index = int(m->items.size());
  }
  Menu* target = Find(where);
  Item it;
  FillItem(it, flags, idNewItem, newItem);
  target->items.insert(target->items.begin() + index, it);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCTSTR newItem) {
  return InsertMenu(menu, UINT(-1), flags | MF_BYPOSITION, idNewItem, newItem);
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCTSTR newItem) {
  Guard g(Lock());
  HMENU where;
  int index;
  if (!Locate(menu, position, flags, &where, &index)) return FALSE;
  Item& it = Find(where)->items[size_t(index)];
  HMENU oldSub = it.sub;
  Item fresh = it;
  FillItem(fresh, flags, idNewItem, newItem);
  fresh.bmpChecked = it.bmpChecked;
  fresh.bmpUnchecked = it.bmpUnchecked;
  it = fresh;
  // A popup replaced by something else is destroyed, as the system does.
  if (oldSub && oldSub != it.sub) FreeMenu(oldSub, 0);
  return TRUE;
}

namespace {
BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroy) {
  HMENU sub = nullptr;
  {
    Guard g(Lock());
    HMENU where;
    int index;
    if (!Locate(menu, position, flags, &where, &index)) return FALSE;
    Menu* m = Find(where);
    sub = m->items[size_t(index)].sub;
    m->items.erase(m->items.begin() + index);
  }
  if (destroy && sub) FreeMenu(sub, 0);
  return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

int GetMenuItemCount(HMENU menu) {
  Guard g(Lock());
  Menu* m = Find(menu);
  return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
  Guard g(Lock());
  Menu* m = Find(menu);
  if (!m || pos < 0 || size_t(pos) >= m->items.size()) return UINT(-1);
  const Item& it = m->items[size_t(pos)];
  if (it.sub) return UINT(-1);
  return it.id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  Guard g(Lock());
  Menu* m = Find(menu);
  if (!m || pos < 0 || size_t(pos) >= m->items.size()) return nullptr;
  return m->items[size_t(pos)].sub;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int maxCount, UINT flags) {
  Guard g(Lock());
  HMENU where;
  int index;
  if (!Locate(menu, item, flags, &where, &index)) return 0;
  const Item& it = Find(where)->items[size_t(index)];
  if (it.type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR)) {
    if (buffer && maxCount > 0) buffer[0] = 0;
    return 0;
  }
  if (!buffer || maxCount <= 0) return int(it.text.size());
  return int(utf8_copy(buffer, size_t(maxCount), it.text));
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  Guard g(Lock());
  HMENU where;
  int index;
  if (!Locate(menu, item, flags, &where, &index)) return UINT(-1);
  const Item& it = Find(where)->items[size_t(index)];
  UINT r = it.type | it.state;
  if (it.sub) {
    Menu* sub = Find(it.sub);
    r = ((sub ? UINT(sub->items.size()) : 0) << 8) | ((it.type | it.state) & 0xFF) | MF_POPUP;
  }
  return r;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  Guard g(Lock());
  HMENU where;
  int index;
  if (!Locate(menu, item, check, &where, &index)) return DWORD(-1);
  Item& it = Find(where)->items[size_t(index)];
  DWORD old = it.state & MF_CHECKED;
  if (check & MF_CHECKED) it.state |= MF_CHECKED;
  else it.state &= ~UINT(MF_CHECKED);
  return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  HWND bar = nullptr;
  BOOL old;
  {
    Guard g(Lock());
    HMENU where;
    int index;
    if (!Locate(menu, item, enable, &where, &index)) return -1;
    Menu* m = Find(where);
    Item& it = m->items[size_t(index)];
    old = BOOL(it.state & (MF_GRAYED | MF_DISABLED));
    it.state = (it.state & ~UINT(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    if (!m->popup) bar = m->window;
  }
  if (bar && ::IsWindow(bar)) ::DrawMenuBar(bar);
  return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  Guard g(Lock());
  HMENU where = nullptr;
  int a = 0, b = 0;
  if (flags & MF_BYPOSITION) {
    Menu* m = Find(menu);
    if (!m || last >= m->items.size() || first > last) return FALSE;
    where = menu;
    a = int(first);
    b = int(last);
  } else {
    HMENU w1, w2;
    int i1, i2;
    if (!Locate(menu, first, flags, &w1, &i1) || !Locate(menu, last, flags, &w2, &i2) || w1 != w2) return FALSE;
    where = w1;
    a = std::min(i1, i2);
    b = std::max(i1, i2);
  }
  Menu* m = Find(where);
  bool found = false;
  for (int i = a; i <= b; ++i) {
    Item& it = m->items[size_t(i)];
    bool on = (flags & MF_BYPOSITION) ? UINT(i) == check : it.id == check;
    if (on) {
      it.state |= MF_CHECKED;
      it.type |= MFT_RADIOCHECK;
      found = true;
    } else {
      it.state &= ~UINT(MF_CHECKED);
    }
  }
  return found;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite) {
  {
    Guard g(Lock());
    HMENU where;
    int index;
    if (!Locate(menu, item, hilite, &where, &index)) return FALSE;
    Item& it = Find(where)->items[size_t(index)];
    if (hilite & MF_HILITE) it.state |= MF_HILITE;
    else it.state &= ~UINT(MF_HILITE);
  }
  if (hwnd) ::DrawMenuBar(hwnd);
  return TRUE;
}

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info) {
  if (!info) return FALSE;
  Guard g(Lock());
  HMENU where;
  int index;
  if (!Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, &where, &index)) return FALSE;
  const Item& it = Find(where)->items[size_t(index)];
  if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = it.type;
  if (info->fMask & MIIM_STATE) info->fState = it.state;
  if (info->fMask & MIIM_ID) info->wID = it.id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it.sub;
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = it.bmpChecked;
    info->hbmpUnchecked = it.bmpUnchecked;
  }
  if (info->fMask & MIIM_DATA) info->dwItemData = it.data;
  if (info->fMask & MIIM_BITMAP) info->hbmpItem = it.bmpItem;
  if ((info->fMask & (MIIM_STRING | MIIM_TYPE)) && !(it.type & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW))) {
    if (info->dwTypeData && info->cch > 0) {
      utf8_copy(info->dwTypeData, size_t(info->cch), it.text);
    }
    info->cch = UINT(it.text.size());
  } else if (info->fMask & MIIM_TYPE) {
    if (it.type & MFT_BITMAP) info->dwTypeData = reinterpret_cast<LPSTR>(it.bmpItem);
    else if (it.type & MFT_OWNERDRAW) info->dwTypeData = reinterpret_cast<LPSTR>(it.data);
  }
  return TRUE;
}

namespace {
void ApplyInfo(Item& it, LPCMENUITEMINFO info) {
  if (info->fMask & MIIM_TYPE) {
    it.type = info->fType;
    if (info->fType & MFT_BITMAP) it.bmpItem = reinterpret_cast<HBITMAP>(info->dwTypeData);
    else if (!(info->fType & (MFT_SEPARATOR | MFT_OWNERDRAW))) it.text = info->dwTypeData ? info->dwTypeData : "";
  }
  if (info->fMask & MIIM_FTYPE) it.type = (it.type & MFT_BITMAP & 0) | info->fType;
  if (info->fMask & MIIM_STRING) it.text = info->dwTypeData ? info->dwTypeData : "";
  if (info->fMask & MIIM_STATE) it.state = info->fState;
  if (info->fMask & MIIM_ID) it.id = info->wID;
  if (info->fMask & MIIM_SUBMENU) it.sub = info->hSubMenu;
  if (info->fMask & MIIM_CHECKMARKS) {
    it.bmpChecked = info->hbmpChecked;
    it.bmpUnchecked = info->hbmpUnchecked;
  }
  if (info->fMask & MIIM_DATA) it.data = info->dwItemData;
  if (info->fMask & MIIM_BITMAP) it.bmpItem = info->hbmpItem;
}
}  // namespace

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
  if (!info) return FALSE;
  Guard g(Lock());
  HMENU where;
  int index;
  if (!Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, &where, &index)) return FALSE;
  ApplyInfo(Find(where)->items[size_t(index)], info);
  return TRUE;
}

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
  if (!info) return FALSE;
  Guard g(Lock());
  Menu* m = Find(menu);
  if (!m) return FALSE;
  HMENU where = menu;
  int index = int(m->items.size());
  if (byPosition) {
    if (item < m->items.size()) index = int(item);
  } else if (!Locate(menu, item, MF_BYCOMMAND, &where, &index)) {
    where = menu;
    index = int(m->items.size());
  }
  Item it;
  ApplyInfo(it, info);
  Menu* target = Find(where);
  target->items.insert(target->items.begin() + index, it);
  return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPos) {
  Guard g(Lock());
  Menu* m = Find(menu);
  if (!m) return FALSE;
  for (Item& it : m->items) it.state &= ~UINT(MFS_DEFAULT);
  if (item == UINT(-1)) return TRUE;
  for (size_t i = 0; i < m->items.size(); ++i) {
    bool match = byPos ? i == item : m->items[i].id == item;
    if (match) {
      m->items[i].state |= MFS_DEFAULT;
      return TRUE;
    }
  }
  return FALSE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPos, UINT flags) {
  Guard g(Lock());
  Menu* m = Find(menu);
  if (!m) return UINT(-1);
  for (size_t i = 0; i < m->items.size(); ++i) {
    const Item& it = m->items[i];
    if (!(it.state & MFS_DEFAULT)) continue;
    if (it.Disabled() && !(flags & GMDI_USEDISABLED)) return UINT(-1);
    if (it.sub && (flags & GMDI_GOINTOPOPUPS)) {
      UINT inner = GetMenuDefaultItem(it.sub, byPos, flags);
      if (inner != UINT(-1)) return inner;
    }
    return byPos ? UINT(i) : it.id;
  }
  return UINT(-1);
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  Guard g(Lock());
  HMENU where;
  int index;
  if (!Locate(menu, position, flags, &where, &index)) return FALSE;
  Item& it = Find(where)->items[size_t(index)];
  it.bmpUnchecked = unchecked;
  it.bmpChecked = checked;
  return TRUE;
}

LONG GetMenuCheckMarkDimensions() {
  return MAKELONG(::GetSystemMetrics(SM_CXMENUCHECK), ::GetSystemMetrics(SM_CYMENUCHECK));
}

// ---- Menu bars ----

BOOL SetMenu(HWND hwnd, HMENU menu) {
  ko::ctl::RegisterClasses();
  if (::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) return FALSE;
  HMENU old;
  {
    ko::wm::Guard g(ko::wm::Lock());
    ko::wm::Window* w = ko::wm::Find(hwnd);
    if (!w) return FALSE;
    old = w->menu;
    w->menu = menu;
  }
  {
    Guard g(Lock());
    if (Menu* m = Find(old); m && m->window == hwnd) m->window = nullptr;
    if (Menu* m = Find(menu)) {
      m->popup = false;
      m->window = hwnd;
    }
  }
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  ko::wm::Guard g(ko::wm::Lock());
  ko::wm::Window* w = ko::wm::Find(hwnd);
  if (!w || (w->style & WS_CHILD)) return nullptr;
  return w->menu;
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!::GetMenu(hwnd)) return FALSE;
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN | RDW_NOERASE);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT* rect) {
  return BOOL(TrackPopup(menu, flags, x, y, owner, rect));
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params) {
  return BOOL(TrackPopup(menu, flags, x, y, owner, params ? &params->rcExclude : nullptr));
}

// ---- CMenu ----

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
// Permanent objects by handle, and the temporary ones FromHandle makes.
std::map<HMENU, CMenu*>& Permanent() {
  static auto* m = new std::map<HMENU, CMenu*>;
  return *m;
}
thread_local std::map<HMENU, CMenu*>* t_temps = nullptr;
std::map<HMENU, CMenu*>& Temps() {
  if (!t_temps) t_temps = new std::map<HMENU, CMenu*>;
  return *t_temps;
}
}  // namespace

CMenu::~CMenu() {
  if (m_hMenu) {
    auto& t = Temps();
    auto it = t.find(m_hMenu);
    if (it != t.end() && it->second == this) {
      t.erase(it);
      return;
    }
    DestroyMenu();
  }
}

BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu) return FALSE;
  m_hMenu = hMenu;
  Guard g(Lock());
  Permanent()[hMenu] = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) {
    Guard g(Lock());
    auto it = Permanent().find(h);
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  return ::DestroyMenu(Detach());
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
  Guard g(Lock());
  auto it = Permanent().find(hMenu);
  return it == Permanent().end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  if (CMenu* p = FromHandlePermanent(hMenu)) return p;
  DeleteTempMap();
  auto& t = Temps();
  auto it = t.find(hMenu);
  if (it != t.end()) return it->second;
  CMenu* temp = new CMenu;
  temp->m_hMenu = hMenu;
  t[hMenu] = temp;
  return temp;
}

void CMenu::DeleteTempMap() {
  // Temporary objects go with their menus, so pointers stay valid while the menu lives.
  auto& t = Temps();
  for (auto it = t.begin(); it != t.end();) {
    if (!::IsMenu(it->first)) {
      CMenu* p = it->second;
      it = t.erase(it);
      p->m_hMenu = nullptr;
      delete p;
    } else {
      ++it;
    }
  }
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  int n = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
  std::string buf(size_t(n) + 1, '\0');
  n = ::GetMenuString(m_hMenu, nIDItem, buf.data(), n + 1, nFlags);
  buf.resize(size_t(n));
  rString = CString(buf);
  return n;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  return ::AppendMenu(m_hMenu, nFlags | MF_BITMAP, nIDNewItem,
                      reinterpret_cast<LPCTSTR>(static_cast<HBITMAP>(pBmp->GetSafeHandle())));
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  return ::InsertMenu(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                      reinterpret_cast<LPCTSTR>(static_cast<HBITMAP>(pBmp->GetSafeHandle())));
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
  return ::ModifyMenu(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
                      reinterpret_cast<LPCTSTR>(static_cast<HBITMAP>(pBmp->GetSafeHandle())));
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked, const CBitmap* pBmpChecked) {
  return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, static_cast<HBITMAP>(pBmpUnchecked->GetSafeHandle()),
                              static_cast<HBITMAP>(pBmpChecked->GetSafeHandle()));
}

// ---- CWnd's menu members ----

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu()); }

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
void CWnd::OnUnInitMenuPopup(CMenu*, UINT) { Default(); }

namespace ko {

LRESULT ThunkInitMenu(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM wParam, LPARAM, BOOL*) {
  (static_cast<CWnd*>(target)->*reinterpret_cast<void (CWnd::*)(CMenu*)>(pfn))(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
  return 0;
}

LRESULT ThunkInitMenuPopup(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM wParam, LPARAM lParam, BOOL*) {
  (static_cast<CWnd*>(target)->*reinterpret_cast<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(
      CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), BOOL(HIWORD(lParam)));
  return 0;
}

LRESULT ThunkMenuSelect(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM wParam, LPARAM lParam, BOOL*) {
  (static_cast<CWnd*>(target)->*reinterpret_cast<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(
      LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
  return 0;
}

LRESULT ThunkMenuChar(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM wParam, LPARAM lParam, BOOL*) {
  return (static_cast<CWnd*>(target)->*reinterpret_cast<LRESULT (CWnd::*)(UINT, UINT, CMenu*)>(pfn))(
      LOWORD(wParam), HIWORD(wParam), CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
}

LRESULT ThunkUnInitMenuPopup(CCmdTarget* target, AFX_PMSG pfn, UINT, WPARAM wParam, LPARAM lParam, BOOL*) {
  (static_cast<CWnd*>(target)->*reinterpret_cast<void (CWnd::*)(CMenu*, UINT)>(pfn))(
      CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), UINT(HIWORD(lParam)));
  return 0;
}

}  // namespace ko

// ---- CCmdUI on menu items ----

namespace {

void UiEnable(CCmdUI* ui, BOOL on) {
  HMENU menu = ui->m_pMenu->GetSafeHmenu();
  UINT flags = MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED));
  if (ui->m_pSubMenu) {
    // A popup item follows the state of its submenu.
    ::EnableMenuItem(ui->m_pParentMenu ? ui->m_pParentMenu->GetSafeHmenu() : menu, ui->m_nIndex, flags);
    return;
  }
  ::EnableMenuItem(menu, ui->m_nIndex, flags);
}

void UiCheck(CCmdUI* ui, int check) {
  ::CheckMenuItem(ui->m_pMenu->GetSafeHmenu(), ui->m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void UiRadio(CCmdUI* ui, BOOL on) {
  HMENU menu = ui->m_pMenu->GetSafeHmenu();
  MENUITEMINFO mii{};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_FTYPE | MIIM_STATE;
  ::GetMenuItemInfo(menu, ui->m_nIndex, TRUE, &mii);
  mii.fType |= MFT_RADIOCHECK;
  if (on) mii.fState |= MFS_CHECKED;
  else mii.fState &= ~UINT(MFS_CHECKED);
  ::SetMenuItemInfo(menu, ui->m_nIndex, TRUE, &mii);
}

void UiText(CCmdUI* ui, LPCTSTR text) {
  HMENU menu = ui->m_pMenu->GetSafeHmenu();
  MENUITEMINFO mii{};
  mii.cbSize = sizeof(mii);
  mii.fMask = MIIM_STRING;
  mii.dwTypeData = const_cast<LPSTR>(text ? text : "");
  ::SetMenuItemInfo(menu, ui->m_nIndex, TRUE, &mii);
}

struct InstallOps {
  InstallOps() {
    ko::CmdUIMenuOps ops;
    ops.enable = &UiEnable;
    ops.check = &UiCheck;
    ops.radio = &UiRadio;
    ops.text = &UiText;
    ko::SetCmdUIMenuOps(ops);
  }
};

}  // namespace

namespace ko::ctl {
void InstallMenuCmdUI() { static InstallOps once; }
}  // namespace ko::ctl
