// Property sheets and wizards.
#include "ui/sheet.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "base/cp950.h"
#include "base/thread.h"
#include "ui/ctl_internal.h"
#include "ui/modal.h"

struct SheetAccess {
  static std::vector<CPropertyPage*>& Pages(CPropertySheet* s) { return s->m_pages; }
  static CString& Caption(CPropertySheet* s) { return s->m_strCaption; }
  static CWnd* Parent(CPropertySheet* s) { return s->m_pParentWnd; }
  static BOOL& FirstSetActive(CPropertyPage* p) { return p->m_bFirstSetActive; }
};

namespace ko {
namespace {

const char kSheetProp[] = "ko.sheet.info";

struct SheetInfo {
  CPropertySheet* sheet = nullptr;
  int active = -1;
  bool activeValid = true;
  bool wizard = false;
  bool hasFinish = false;
  RECT pageRect{};
  std::set<HWND> changed;
  INT_PTR result = 0;
};

SheetInfo* InfoOf(HWND hwnd) { return static_cast<SheetInfo*>(::GetProp(hwnd, kSheetProp)); }

std::vector<CPropertyPage*>& PagesOf(SheetInfo* info) { return SheetAccess::Pages(info->sheet); }

bool PageTemplate(CPropertyPage* page, DialogTemplate* t) {
  if (page->m_lpDialogTemplate) {
    *t = *page->m_lpDialogTemplate;
    return true;
  }
  HINSTANCE inst = (page->m_psp.dwFlags & PSP_DLGINDIRECT) ? nullptr : page->m_psp.hInstance;
  return page->m_lpszTemplateName && LoadDialogTemplate(inst, page->m_lpszTemplateName, t);
}

UINT PageId(CPropertyPage* page) {
  return IS_INTRESOURCE(page->m_lpszTemplateName) ? UINT(reinterpret_cast<ULONG_PTR>(page->m_lpszTemplateName)) : 0;
}

std::string PageCaption(CPropertyPage* page) {
  if ((page->m_psp.dwFlags & PSP_USETITLE) && page->m_psp.pszTitle) return page->m_psp.pszTitle;
  DialogTemplate t;
  return PageTemplate(page, &t) ? t.caption : std::string();
}

SIZE BaseUnits(const DialogTemplate& t) {
  LONG units = ::GetDialogBaseUnits();
  if (!t.hasFont) return SIZE{LOWORD(units), HIWORD(units)};
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(t.font.pointSize, int(::GetDpiForSystem()), 72);
  lf.lfWeight = t.font.weight ? t.font.weight : FW_NORMAL;
  lf.lfCharSet = t.font.charset;
  utf8_copy(lf.lfFaceName, LF_FACESIZE, t.font.face);
  HFONT font = ::CreateFontIndirect(&lf);
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font);
  SIZE ext{};
  ::GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &ext);
  TEXTMETRIC tm{};
  ::GetTextMetrics(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  ::DeleteObject(font);
  return DialogBaseUnitsFromMetrics(ext.cx, tm.tmHeight);
}

SIZE PageSize(CPropertyPage* page) {
  DialogTemplate t;
  if (!PageTemplate(page, &t)) return SIZE{0, 0};
  SIZE base = BaseUnits(t);
  return SIZE{MulDiv(t.cx, base.cx, 4), MulDiv(t.cy, base.cy, 8)};
}

LRESULT NotifyPage(SheetInfo* info, HWND sheet, CPropertyPage* page, UINT code, LPARAM lParam = 0) {
  if (!page->m_hWnd) return 0;
  PSHNOTIFY n{};
  n.hdr.hwndFrom = sheet;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lParam = lParam;
  ::SetWindowLongPtr(page->m_hWnd, DWLP_MSGRESULT, 0);
  LRESULT r = ::SendMessage(page->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
  (void)info;
  return r;
}

CPropertyPage* ActivePage(SheetInfo* info) {
  auto& pages = PagesOf(info);
  return info->active >= 0 && info->active < int(pages.size()) ? pages[size_t(info->active)] : nullptr;
}

bool CreatePage(SheetInfo* info, HWND sheet, int index) {
  CPropertyPage* page = PagesOf(info)[size_t(index)];
  if (page->m_hWnd) return true;
  DialogTemplate t;
  if (!PageTemplate(page, &t)) return false;
  t.style &= ~DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | DS_CENTER | DS_CENTERMOUSE |
                    WS_THICKFRAME | WS_DISABLED);
  t.style |= WS_CHILD | WS_TABSTOP | DS_CONTROL | DS_3DLOOK;
  t.exStyle |= WS_EX_CONTROLPARENT;
  t.x = t.y = 0;
  t.menu = ResourceRef{};
  HWND hwnd = CreateDialogFromTemplate(t, nullptr, sheet, AfxDlgProc, 0, page, PageId(page));
  if (!hwnd) return false;
  HWND after = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
  ::SetWindowPos(hwnd, after ? after : HWND_TOP, info->pageRect.left, info->pageRect.top,
                 info->pageRect.right - info->pageRect.left, info->pageRect.bottom - info->pageRect.top,
                 SWP_NOACTIVATE | (after ? 0 : SWP_NOZORDER));
  return true;
}

void UpdateHelp(SheetInfo* info, HWND sheet) {
  HWND help = ::GetDlgItem(sheet, IDHELP);
  CPropertyPage* page = ActivePage(info);
  if (help) ::EnableWindow(help, page && (page->m_psp.dwFlags & PSP_HASHELP));
}

void FocusFirst(HWND page, HWND sheet) {
  HWND first = ::GetNextDlgTabItem(page, nullptr, FALSE);
  if (first && ::IsChild(page, first)) {
    if (::SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) ::SendMessage(first, EM_SETSEL, 0, -1);
    ::SetFocus(first);
  } else if (HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL)) {
    ::SetFocus(tab);
  }
}

// Makes a page current (the caller checked that the current one may go).
// A page that answers PSN_SETACTIVE with -1 is passed over in a wizard.
bool SetCurSel(SheetInfo* info, HWND sheet, int index, int direction) {
  auto& pages = PagesOf(info);
  while (index >= 0 && index < int(pages.size())) {
    if (!CreatePage(info, sheet, index)) return false;
    CPropertyPage* page = pages[size_t(index)];
    LRESULT r = NotifyPage(info, sheet, page, PSN_SETACTIVE);
    if (r == -1 && info->wizard && direction != 0) {
      index += direction;
      continue;
    }
    if (r == -1) return false;
    CPropertyPage* old = ActivePage(info);
    info->active = index;
    if (HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL)) ::SendMessage(tab, TCM_SETCURSEL, WPARAM(index), 0);
    ::ShowWindow(page->m_hWnd, SW_SHOW);
    if (old && old != page && old->m_hWnd) ::ShowWindow(old->m_hWnd, SW_HIDE);
    UpdateHelp(info, sheet);
    if (info->wizard) FocusFirst(page->m_hWnd, sheet);
    return true;
  }
  return false;
}

bool CanLeave(SheetInfo* info, HWND sheet) {
  CPropertyPage* page = ActivePage(info);
  if (!page) return true;
  return NotifyPage(info, sheet, page, PSN_KILLACTIVE) == 0;
}

void EndSheet(SheetInfo* info, HWND sheet, INT_PTR result) {
  info->result = result;
  info->activeValid = false;
  ::PostMessage(sheet, WM_NULL, 0, 0);
}

bool Apply(SheetInfo* info, HWND sheet, bool ok) {
  if (!CanLeave(info, sheet)) return false;
  auto& pages = PagesOf(info);
  for (size_t i = 0; i < pages.size(); ++i) {
    CPropertyPage* page = pages[i];
    if (!page->m_hWnd) continue;
    LRESULT r = NotifyPage(info, sheet, page, PSN_APPLY, ok ? 1 : 0);
    if (r == PSNRET_INVALID_NOCHANGEPAGE) {
      if (int(i) != info->active) SetCurSel(info, sheet, int(i), 0);
      return false;
    }
    if (r == PSNRET_INVALID) return false;
  }
  info->changed.clear();
  if (HWND apply = ::GetDlgItem(sheet, ID_APPLY_NOW)) {
    // The focus does not stay on a button that goes grey.
    if (::GetFocus() == apply) ::SendMessage(sheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(sheet, IDOK)), TRUE);
    ::EnableWindow(apply, FALSE);
  }
  return true;
}

void Cancel(SheetInfo* info, HWND sheet) {
  if (CPropertyPage* page = ActivePage(info))
    if (NotifyPage(info, sheet, page, PSN_QUERYCANCEL)) return;
  for (CPropertyPage* page : PagesOf(info))
    if (page->m_hWnd) NotifyPage(info, sheet, page, PSN_RESET);
  EndSheet(info, sheet, IDCANCEL);
}

int IndexOfId(SheetInfo* info, LRESULT id) {
  auto& pages = PagesOf(info);
  for (size_t i = 0; i < pages.size(); ++i)
    if (LRESULT(PageId(pages[i])) == id) return int(i);
  return -1;
}

void Wizard(SheetInfo* info, HWND sheet, UINT code) {
  CPropertyPage* page = ActivePage(info);
  if (!page) return;
  if (code == PSN_WIZFINISH) {
    if (NotifyPage(info, sheet, page, PSN_WIZFINISH)) return;
    EndSheet(info, sheet, ID_WIZFINISH);
    return;
  }
  LRESULT r = NotifyPage(info, sheet, page, code);
  if (r == -1) return;
  int direction = code == PSN_WIZNEXT ? 1 : -1;
  int target = r == 0 ? info->active + direction : IndexOfId(info, r);
  if (target < 0 || target >= int(PagesOf(info).size())) return;
  if (!CanLeave(info, sheet)) return;
  SetCurSel(info, sheet, target, direction);
}

void SetWizButtons(SheetInfo* info, HWND sheet, DWORD flags) {
  HWND back = ::GetDlgItem(sheet, ID_WIZBACK), next = ::GetDlgItem(sheet, ID_WIZNEXT),
       finish = ::GetDlgItem(sheet, ID_WIZFINISH);
  bool enableFinish = ((flags & PSWIZB_FINISH) || info->hasFinish) && !(flags & PSWIZB_DISABLEDFINISH);
  ::EnableWindow(back, (flags & PSWIZB_BACK) != 0);
  ::EnableWindow(next, (flags & PSWIZB_NEXT) != 0);
  ::EnableWindow(finish, enableFinish);
  if (enableFinish) ::SendMessage(sheet, DM_SETDEFID, ID_WIZFINISH, 0);
  else if (flags & PSWIZB_NEXT) ::SendMessage(sheet, DM_SETDEFID, ID_WIZNEXT, 0);
  else if (flags & PSWIZB_BACK) ::SendMessage(sheet, DM_SETDEFID, ID_WIZBACK, 0);
  else ::SendMessage(sheet, DM_SETDEFID, IDCANCEL, 0);
  if (!info->hasFinish) {
    bool showFinish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    ::ShowWindow(next, showFinish ? SW_HIDE : SW_SHOW);
    ::ShowWindow(finish, showFinish ? SW_SHOW : SW_HIDE);
  }
}

void Layout(SheetInfo* info, HWND sheet) {
  auto& pages = PagesOf(info);
  SIZE page{0, 0};
  for (CPropertyPage* p : pages) {
    SIZE s = PageSize(p);
    page.cx = std::max(page.cx, s.cx);
    page.cy = std::max(page.cy, s.cy);
  }
  LONG units = DialogBaseUnits(sheet);
  int bx = LOWORD(units), by = HIWORD(units);
  int margin = MulDiv(4, bx, 4), gap = MulDiv(4, bx, 4);
  int bw = MulDiv(50, bx, 4), bh = MulDiv(14, by, 8);
  std::vector<int> buttons;
  if (info->wizard) buttons = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL, IDHELP};
  else buttons = {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP};
  std::vector<HWND> present;
  for (int id : buttons)
    if (HWND b = ::GetDlgItem(sheet, id)) present.push_back(b);
  // The row of buttons decides the width when the pages are narrower.
  int row = 0;
  for (HWND b : present) {
    int id = ::GetDlgCtrlID(b);
    if (info->wizard && id == ID_WIZFINISH && !info->hasFinish) continue;
    row += bw + ((info->wizard && id == ID_WIZBACK) ? 0 : gap);
  }
  row = std::max(0, row - gap);
  int width, top;
  if (info->wizard) {
    info->pageRect = RECT{0, 0, page.cx, page.cy};
    top = page.cy + margin;
    if (HWND line = ::GetDlgItem(sheet, IDC_SHEET_LINE))
      ::SetWindowPos(line, nullptr, margin, top, std::max<int>(page.cx, row + 2 * margin) - 2 * margin, 2,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    top += 2 + margin;
    width = std::max<int>(page.cx, row + 2 * margin);
  } else {
    HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
    RECT tr{margin, margin, margin + page.cx, margin + page.cy};
    ::SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tr));
    ::OffsetRect(&tr, margin - tr.left, margin - tr.top);
    ::SetWindowPos(tab, nullptr, tr.left, tr.top, tr.right - tr.left, tr.bottom - tr.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT display = tr;
    ::SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    info->pageRect = display;
    top = tr.bottom + margin;
    width = std::max<int>(tr.right + margin, row + 2 * margin);
    if (width > tr.right + margin) {
      // A wider row of buttons widens the tab control and the page area with it.
      tr.right = width - margin;
      ::SetWindowPos(tab, nullptr, 0, 0, tr.right - tr.left, tr.bottom - tr.top, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
      info->pageRect.right = tr.right - (display.left - tr.left);
    }
  }
  // Buttons from the right edge; a wizard's Next and Back touch, and Finish
  // takes Next's place unless the wizard always has it.
  int x = width - margin;
  std::vector<std::pair<HWND, int>> placed;
  for (auto it = present.rbegin(); it != present.rend(); ++it) {
    int id = ::GetDlgCtrlID(*it);
    if (info->wizard && id == ID_WIZNEXT && !info->hasFinish) {
      HWND finish = ::GetDlgItem(sheet, ID_WIZFINISH);
      RECT fr;
      ::GetWindowRect(finish, &fr);
      ::MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&fr), 2);
      ::SetWindowPos(*it, nullptr, fr.left, top, bw, bh, SWP_NOZORDER | SWP_NOACTIVATE);
      x = fr.left;
      continue;
    }
    x -= bw;
    ::SetWindowPos(*it, nullptr, x, top, bw, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(info->wizard && id == ID_WIZNEXT)) x -= gap;
  }
  if (info->wizard) {
    // Back sits right before Next.
    HWND next = ::GetDlgItem(sheet, ID_WIZNEXT), back = ::GetDlgItem(sheet, ID_WIZBACK);
    RECT nr;
    ::GetWindowRect(next, &nr);
    ::MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&nr), 2);
    ::SetWindowPos(back, nullptr, nr.left - bw, top, bw, bh, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT wr{0, 0, std::max(width, margin), top + bh + margin};
  ::AdjustWindowRectEx(&wr, DWORD(::GetWindowLong(sheet, GWL_STYLE)), FALSE, DWORD(::GetWindowLong(sheet, GWL_EXSTYLE)));
  ::SetWindowPos(sheet, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT Result(HWND sheet, LRESULT r) {
  ::SetWindowLongPtr(sheet, DWLP_MSGRESULT, r);
  return TRUE;
}

CPropertyPage* PageFromHandle(SheetInfo* info, HPROPSHEETPAGE h) {
  for (CPropertyPage* p : PagesOf(info))
    if (reinterpret_cast<HPROPSHEETPAGE>(p) == h) return p;
  return nullptr;
}

void AddTab(HWND sheet, int index, CPropertyPage* page) {
  HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL);
  if (!tab) return;
  std::string caption = PageCaption(page);
  TCITEM ti{};
  ti.mask = TCIF_TEXT;
  ti.pszText = const_cast<char*>(caption.c_str());
  ::SendMessage(tab, TCM_INSERTITEM, WPARAM(index), reinterpret_cast<LPARAM>(&ti));
}

void RemoveAt(SheetInfo* info, HWND sheet, int index) {
  auto& pages = PagesOf(info);
  if (index < 0 || index >= int(pages.size())) return;
  CPropertyPage* page = pages[size_t(index)];
  if (index == info->active) {
    int next = index + 1 < int(pages.size()) ? index + 1 : index - 1;
    if (next >= 0) SetCurSel(info, sheet, next, 0);
  }
  if (page->m_hWnd) page->DestroyWindow();
  if (HWND tab = ::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL)) ::SendMessage(tab, TCM_DELETEITEM, WPARAM(index), 0);
  pages.erase(pages.begin() + index);
  if (info->active > index) --info->active;
  else if (info->active == index) info->active = -1;
}

INT_PTR CALLBACK SheetDlgProc(HWND sheet, UINT msg, WPARAM wParam, LPARAM lParam) {
  SheetInfo* info = InfoOf(sheet);
  if (msg == WM_INITDIALOG) {
    info = reinterpret_cast<SheetInfo*>(lParam);
    ::SetProp(sheet, kSheetProp, info);
    auto& pages = PagesOf(info);
    for (size_t i = 0; i < pages.size(); ++i) AddTab(sheet, int(i), pages[i]);
    Layout(info, sheet);
    int start = std::clamp(int(info->sheet->m_psh.nStartPage), 0, std::max(0, int(pages.size()) - 1));
    if (!pages.empty() && !SetCurSel(info, sheet, start, 1)) SetCurSel(info, sheet, 0, 1);
    if (info->wizard) SetWizButtons(info, sheet, 0);
    if (CPropertyPage* page = ActivePage(info)) FocusFirst(page->m_hWnd, sheet);
    return FALSE;
  }
  if (!info) return FALSE;
  switch (msg) {
    case WM_NCDESTROY:
      ::RemoveProp(sheet, kSheetProp);
      for (CPropertyPage* p : PagesOf(info))
        if (p->m_hWnd && ::IsWindow(p->m_hWnd) && !::IsChild(sheet, p->m_hWnd)) p->DestroyWindow();
      delete info;
      return FALSE;
    case WM_COMMAND: {
      switch (LOWORD(wParam)) {
        case IDOK:
          if (Apply(info, sheet, true)) EndSheet(info, sheet, IDOK);
          return TRUE;
        case IDCANCEL:
          Cancel(info, sheet);
          return TRUE;
        case ID_APPLY_NOW:
          Apply(info, sheet, false);
          return TRUE;
        case IDHELP:
          if (CPropertyPage* page = ActivePage(info)) NotifyPage(info, sheet, page, PSN_HELP);
          return TRUE;
        case ID_WIZBACK:
          Wizard(info, sheet, PSN_WIZBACK);
          return TRUE;
        case ID_WIZNEXT:
          Wizard(info, sheet, PSN_WIZNEXT);
          return TRUE;
        case ID_WIZFINISH:
          Wizard(info, sheet, PSN_WIZFINISH);
          return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      if (hdr->idFrom != AFX_IDC_TAB_CONTROL) return FALSE;
      if (hdr->code == TCN_SELCHANGING) return Result(sheet, CanLeave(info, sheet) ? FALSE : TRUE);
      if (hdr->code == TCN_SELCHANGE) {
        int sel = int(::SendMessage(hdr->hwndFrom, TCM_GETCURSEL, 0, 0));
        if (!SetCurSel(info, sheet, sel, 0)) ::SendMessage(hdr->hwndFrom, TCM_SETCURSEL, WPARAM(info->active), 0);
        return Result(sheet, 0);
      }
      return FALSE;
    }
    case PSM_SETCURSEL: {
      int index = int(wParam);
      if (lParam) {
        CPropertyPage* page = PageFromHandle(info, reinterpret_cast<HPROPSHEETPAGE>(lParam));
        auto& pages = PagesOf(info);
        auto it = std::find(pages.begin(), pages.end(), page);
        index = (page && it != pages.end()) ? int(it - pages.begin()) : -1;
      }
      if (index < 0 || index >= int(PagesOf(info).size())) return Result(sheet, FALSE);
      if (index == info->active) return Result(sheet, TRUE);
      if (!CanLeave(info, sheet)) return Result(sheet, FALSE);
      return Result(sheet, SetCurSel(info, sheet, index, 0));
    }
    case PSM_SETCURSELID: {
      int index = IndexOfId(info, lParam);
      if (index < 0) return Result(sheet, FALSE);
      if (index != info->active && !CanLeave(info, sheet)) return Result(sheet, FALSE);
      return Result(sheet, SetCurSel(info, sheet, index, 0));
    }
    case PSM_ADDPAGE:
    case PSM_INSERTPAGE: {
      auto* page = reinterpret_cast<CPropertyPage*>(lParam);
      if (!page) return Result(sheet, FALSE);
      auto& pages = PagesOf(info);
      int index = msg == PSM_ADDPAGE ? int(pages.size()) : std::clamp(int(wParam), 0, int(pages.size()));
      if (std::find(pages.begin(), pages.end(), page) == pages.end())
        pages.insert(pages.begin() + index, page);
      else
        index = int(std::find(pages.begin(), pages.end(), page) - pages.begin());
      if (info->active >= index && msg == PSM_INSERTPAGE) ++info->active;
      AddTab(sheet, index, page);
      if (info->active < 0) SetCurSel(info, sheet, index, 0);
      return Result(sheet, TRUE);
    }
    case PSM_REMOVEPAGE: {
      int index = int(wParam);
      if (lParam) {
        CPropertyPage* page = PageFromHandle(info, reinterpret_cast<HPROPSHEETPAGE>(lParam));
        auto& pages = PagesOf(info);
        index = int(std::find(pages.begin(), pages.end(), page) - pages.begin());
      }
      RemoveAt(info, sheet, index);
      return Result(sheet, 0);
    }
    case PSM_CHANGED:
      info->changed.insert(reinterpret_cast<HWND>(wParam));
      if (HWND apply = ::GetDlgItem(sheet, ID_APPLY_NOW)) ::EnableWindow(apply, TRUE);
      return Result(sheet, 0);
    case PSM_UNCHANGED:
      info->changed.erase(reinterpret_cast<HWND>(wParam));
      if (info->changed.empty())
        if (HWND apply = ::GetDlgItem(sheet, ID_APPLY_NOW)) ::EnableWindow(apply, FALSE);
      return Result(sheet, 0);
    case PSM_CANCELTOCLOSE:
      if (HWND cancel = ::GetDlgItem(sheet, IDCANCEL)) ::EnableWindow(cancel, FALSE);
      if (HWND ok = ::GetDlgItem(sheet, IDOK)) ::SetWindowText(ok, "關閉");
      return Result(sheet, 0);
    case PSM_QUERYSIBLINGS: {
      for (CPropertyPage* p : PagesOf(info)) {
        if (!p->m_hWnd) continue;
        LRESULT r = ::SendMessage(p->m_hWnd, PSM_QUERYSIBLINGS, wParam, lParam);
        if (r) return Result(sheet, r);
      }
      return Result(sheet, 0);
    }
    case PSM_APPLY:
      return Result(sheet, Apply(info, sheet, false));
    case PSM_SETTITLE: {
      std::string title = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (wParam & PSH_PROPTITLE) title = title + " 內容";
      ::SetWindowText(sheet, title.c_str());
      return Result(sheet, 0);
    }
    case PSM_SETWIZBUTTONS:
      SetWizButtons(info, sheet, DWORD(lParam));
      return Result(sheet, 0);
    case PSM_SETFINISHTEXT: {
      HWND finish = ::GetDlgItem(sheet, ID_WIZFINISH);
      ::SetWindowText(finish, lParam ? reinterpret_cast<const char*>(lParam) : "");
      ::ShowWindow(::GetDlgItem(sheet, ID_WIZNEXT), SW_HIDE);
      ::ShowWindow(finish, SW_SHOW);
      ::EnableWindow(finish, TRUE);
      return Result(sheet, 0);
    }
    case PSM_PRESSBUTTON: {
      int id = 0;
      switch (wParam) {
        case PSBTN_BACK: id = ID_WIZBACK; break;
        case PSBTN_NEXT: id = ID_WIZNEXT; break;
        case PSBTN_FINISH: id = ID_WIZFINISH; break;
        case PSBTN_OK: id = IDOK; break;
        case PSBTN_APPLYNOW: id = ID_APPLY_NOW; break;
        case PSBTN_CANCEL: id = IDCANCEL; break;
        case PSBTN_HELP: id = IDHELP; break;
      }
      HWND button = ::GetDlgItem(sheet, id);
      if (id && (!button || ::IsWindowEnabled(button)))
        ::SendMessage(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
      return Result(sheet, 0);
    }
    case PSM_GETTABCONTROL:
      return Result(sheet, reinterpret_cast<LRESULT>(::GetDlgItem(sheet, AFX_IDC_TAB_CONTROL)));
    case PSM_GETCURRENTPAGEHWND: {
      CPropertyPage* page = info->activeValid ? ActivePage(info) : nullptr;
      return Result(sheet, reinterpret_cast<LRESULT>(page ? page->m_hWnd : nullptr));
    }
    case PSM_ISDIALOGMESSAGE: {
      auto* m = reinterpret_cast<MSG*>(lParam);
      if (m && m->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 &&
          (m->wParam == VK_TAB || m->wParam == VK_PRIOR || m->wParam == VK_NEXT) && !info->wizard) {
        bool back = m->wParam == VK_PRIOR || (m->wParam == VK_TAB && ::GetKeyState(VK_SHIFT) < 0);
        int count = int(PagesOf(info).size());
        if (count > 1 && CanLeave(info, sheet)) SetCurSel(info, sheet, (info->active + (back ? count - 1 : 1)) % count, 0);
        return Result(sheet, TRUE);
      }
      return Result(sheet, m ? ::IsDialogMessage(sheet, m) : FALSE);
    }
    case PSM_HWNDTOINDEX: {
      auto& pages = PagesOf(info);
      for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->m_hWnd == reinterpret_cast<HWND>(wParam)) return Result(sheet, LRESULT(i));
      return Result(sheet, -1);
    }
    case PSM_INDEXTOHWND: {
      auto& pages = PagesOf(info);
      return Result(sheet, wParam < pages.size() ? reinterpret_cast<LRESULT>(pages[wParam]->m_hWnd) : 0);
    }
    case PSM_PAGETOINDEX: {
      auto& pages = PagesOf(info);
      auto it = std::find(pages.begin(), pages.end(), reinterpret_cast<CPropertyPage*>(lParam));
      return Result(sheet, it == pages.end() ? -1 : LRESULT(it - pages.begin()));
    }
    case PSM_INDEXTOPAGE: {
      auto& pages = PagesOf(info);
      return Result(sheet, wParam < pages.size() ? reinterpret_cast<LRESULT>(pages[wParam]) : 0);
    }
    case PSM_IDTOINDEX:
      return Result(sheet, IndexOfId(info, lParam));
    case PSM_INDEXTOID: {
      auto& pages = PagesOf(info);
      return Result(sheet, wParam < pages.size() ? LRESULT(PageId(pages[wParam])) : 0);
    }
    case PSM_GETRESULT:
      return Result(sheet, info->activeValid ? -1 : info->result);
    case PSM_RECALCPAGESIZES:
      Layout(info, sheet);
      return Result(sheet, TRUE);
  }
  return FALSE;
}

DialogTemplate SheetTemplate(CPropertySheet* sheet, bool wizard, const DialogTemplate* firstPage) {
  DialogTemplate t;
  t.style = DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  t.cx = 200;
  t.cy = 150;
  t.caption = SheetAccess::Caption(sheet).str();
  if (sheet->m_psh.dwFlags & PSH_PROPTITLE) t.caption += " 內容";
  t.hasFont = true;
  if (firstPage && firstPage->hasFont) {
    t.font = firstPage->font;
  } else {
    t.font.pointSize = 9;
    t.font.charset = CHINESEBIG5_CHARSET;
    t.font.face = "新細明體";
  }
  auto button = [&](int id, const char* text, DWORD style) {
    DialogItemTemplate b;
    b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    b.id = DWORD(id);
    b.className = "Button";
    b.text.name = text;
    t.items.push_back(b);
  };
  DWORD flags = sheet->m_psh.dwFlags;
  if (wizard) {
    DialogItemTemplate line;
    line.style = WS_CHILD | WS_VISIBLE | SS_ETCHEDHORZ;
    line.id = IDC_SHEET_LINE;
    line.className = "Static";
    t.items.push_back(line);
    button(ID_WIZBACK, "< 上一步(&B)", BS_PUSHBUTTON | WS_GROUP);
    button(ID_WIZNEXT, "下一步(&N) >", BS_DEFPUSHBUTTON);
    button(ID_WIZFINISH, "完成", BS_PUSHBUTTON);
    button(IDCANCEL, "取消", BS_PUSHBUTTON);
    if (flags & PSH_HASHELP) button(IDHELP, "說明", BS_PUSHBUTTON);
  } else {
    DialogItemTemplate tab;
    tab.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_GROUP;
    tab.id = AFX_IDC_TAB_CONTROL;
    tab.className = WC_TABCONTROL;
    t.items.push_back(tab);
    button(IDOK, "確定", BS_DEFPUSHBUTTON | WS_GROUP);
    button(IDCANCEL, "取消", BS_PUSHBUTTON);
    if (!(flags & PSH_NOAPPLYNOW)) button(ID_APPLY_NOW, "套用(&A)", BS_PUSHBUTTON | WS_DISABLED);
    if (flags & PSH_HASHELP) button(IDHELP, "說明", BS_PUSHBUTTON);
  }
  return t;
}

CWnd* MainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

}  // namespace
}  // namespace ko

// ---- CPropertyPage ----

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() { CommonConstruct(nullptr, 0); }

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, DWORD) {
  CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, DWORD) {
  CommonConstruct(lpszTemplateName, nIDCaption);
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle, DWORD) {
  CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
  if (nIDHeaderTitle && m_strHeaderTitle.LoadString(nIDHeaderTitle)) {
    m_psp.pszHeaderTitle = m_strHeaderTitle.GetString();
    m_psp.dwFlags |= PSP_USEHEADERTITLE;
  }
  if (nIDHeaderSubTitle && m_strHeaderSubTitle.LoadString(nIDHeaderSubTitle)) {
    m_psp.pszHeaderSubTitle = m_strHeaderSubTitle.GetString();
    m_psp.dwFlags |= PSP_USEHEADERSUBTITLE;
  }
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) { CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption); }

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption) { CommonConstruct(lpszTemplateName, nIDCaption); }

void CPropertyPage::CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption) {
  m_psp = PROPSHEETPAGE{};
  m_psp.dwSize = sizeof(m_psp);
  m_psp.dwFlags = PSP_USECALLBACK | PSP_HASHELP;
  if (IS_INTRESOURCE(lpszTemplateName)) {
    m_lpszTemplateName = lpszTemplateName;
    if (lpszTemplateName) m_nIDHelp = LOWORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
  } else {
    m_templateNameStore = lpszTemplateName;
    m_lpszTemplateName = m_templateNameStore.c_str();
  }
  m_psp.pszTemplate = m_lpszTemplateName;
  m_psp.pfnDlgProc = AfxDlgProc;
  m_psp.lParam = reinterpret_cast<LPARAM>(this);
  if (nIDCaption && m_strCaption.LoadString(nIDCaption)) {
    m_psp.pszTitle = m_strCaption.GetString();
    m_psp.dwFlags |= PSP_USETITLE;
  }
  m_bFirstSetActive = TRUE;
}

CPropertySheet* CPropertyPage::GetParentSheet() { return dynamic_cast<CPropertySheet*>(GetParent()); }

void CPropertyPage::CancelToClose() {
  if (CWnd* sheet = GetParent()) sheet->SendMessage(PSM_CANCELTOCLOSE);
}

void CPropertyPage::SetModified(BOOL bChanged) {
  if (CWnd* sheet = GetParent()) sheet->SendMessage(bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd));
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  CWnd* sheet = GetParent();
  return sheet ? sheet->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnSetActive() {
  if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
  else UpdateData(FALSE);
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

LRESULT CPropertyPage::OnWizardBack() { return 0; }

LRESULT CPropertyPage::OnWizardNext() { return 0; }

BOOL CPropertyPage::OnWizardFinish() { return TRUE; }

HWND CPropertyPage::OnWizardFinishEx() { return OnWizardFinish() ? nullptr : reinterpret_cast<HWND>(1); }

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) {
  // The sheet translates the keys of its pages.
  CWnd::PreTranslateMessage(pMsg);
  return FALSE;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (CDialog::OnNotify(wParam, lParam, pResult)) return TRUE;
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr->hwndFrom != m_hWnd && hdr->hwndFrom != ::GetParent(m_hWnd)) return FALSE;
  LRESULT r = 0;
  switch (hdr->code) {
    case PSN_SETACTIVE: {
      CPropertySheet* sheet = GetParentSheet();
      if (sheet && !(sheet->m_nFlags & WF_CONTINUEMODAL) && !sheet->m_bModeless) r = -1;
      else r = OnSetActive() ? 0 : -1;
      break;
    }
    case PSN_KILLACTIVE:
      r = !OnKillActive();
      break;
    case PSN_APPLY:
      r = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      break;
    case PSN_RESET:
      OnReset();
      break;
    case PSN_QUERYCANCEL:
      r = !OnQueryCancel();
      break;
    case PSN_WIZNEXT:
      r = OnWizardNext();
      break;
    case PSN_WIZBACK:
      r = OnWizardBack();
      break;
    case PSN_WIZFINISH:
      r = OnWizardFinishEx() ? 1 : 0;
      break;
    case PSN_HELP:
      SendMessage(WM_COMMAND, ID_HELP);
      break;
    default:
      return FALSE;
  }
  ::SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, r);
  if (pResult) *pResult = r;
  return TRUE;
}

// ---- CPropertySheet ----

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption.LoadString(nIDCaption);
  CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption = pszCaption ? pszCaption : "";
  CommonConstruct(pParentWnd, iSelectPage);
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
  m_psh = PROPSHEETHEADER{};
  m_psh.dwSize = sizeof(m_psh);
  m_psh.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_HASHELP;
  m_psh.nStartPage = iSelectPage;
  m_pParentWnd = pParentWnd;
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (!pPage) return;
  if (m_hWnd) {
    ::SendMessage(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(pPage));
    return;
  }
  m_pages.push_back(pPage);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }

void CPropertySheet::RemovePage(int nPage) {
  if (nPage < 0 || nPage >= int(m_pages.size())) return;
  if (m_hWnd) {
    ::SendMessage(m_hWnd, PSM_REMOVEPAGE, WPARAM(nPage), 0);
    return;
  }
  m_pages.erase(m_pages.begin() + nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  return nPage >= 0 && nPage < int(m_pages.size()) ? m_pages[size_t(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) {
  auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
  return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const {
  if (!m_hWnd) return int(m_psh.nStartPage);
  HWND page = reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i]->m_hWnd == page && page) return int(i);
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  int i = GetActiveIndex();
  return GetPage(i);
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (!m_hWnd) {
    m_psh.nStartPage = UINT(nPage);
    return TRUE;
  }
  return BOOL(::SendMessage(m_hWnd, PSM_SETCURSEL, WPARAM(nPage), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) {
  int i = GetPageIndex(pPage);
  return i >= 0 && SetActivePage(i);
}

CTabCtrl* CPropertySheet::GetTabControl() const {
  return static_cast<CTabCtrl*>(FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0))));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle) {
  m_strCaption = lpszText ? lpszText : "";
  m_psh.dwFlags = (m_psh.dwFlags & ~DWORD(PSH_PROPTITLE)) | (nStyle & PSH_PROPTITLE);
  if (m_hWnd) ::SendMessage(m_hWnd, PSM_SETTITLE, nStyle, reinterpret_cast<LPARAM>(lpszText));
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText) {
  ::SendMessage(m_hWnd, PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags) { ::PostMessage(m_hWnd, PSM_SETWIZBUTTONS, 0, LPARAM(dwFlags)); }

void CPropertySheet::EndDialog(int nEndID) {
  CWnd::EndModalLoop(nEndID);
  if (m_bModeless) DestroyWindow();
  else PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
}

HWND CPropertySheet::CreateSheetWindow(HWND parent, bool modal) {
  ko::ctl::RegisterClasses();
  auto* info = new ko::SheetInfo;
  info->sheet = this;
  info->wizard = IsWizard();
  info->hasFinish = (m_psh.dwFlags & PSH_WIZARDHASFINISH) != 0;
  ko::DialogTemplate first;
  bool haveFirst = !m_pages.empty() && ko::PageTemplate(m_pages.front(), &first);
  ko::DialogTemplate t = ko::SheetTemplate(this, info->wizard, haveFirst ? &first : nullptr);
  if (!modal) t.style |= WS_VISIBLE;
  for (CPropertyPage* p : m_pages) SheetAccess::FirstSetActive(p) = TRUE;
  UINT id = m_pages.empty() ? 0 : ko::PageId(m_pages.front());
  HWND hwnd = ko::CreateDialogFromTemplate(t, nullptr, parent, ko::SheetDlgProc, reinterpret_cast<LPARAM>(info), this, id);
  if (!hwnd) delete info;
  return hwnd;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
  (void)dwStyle;
  (void)dwExStyle;
  if (!pParentWnd) pParentWnd = m_pParentWnd ? m_pParentWnd : ko::MainWnd();
  m_bModeless = TRUE;
  m_psh.dwFlags |= PSH_MODELESS;
  HWND hwnd = CreateSheetWindow(pParentWnd->GetSafeHwnd(), false);
  m_psh.dwFlags &= ~DWORD(PSH_MODELESS);
  return hwnd != nullptr;
}

INT_PTR CPropertySheet::DoModal() {
  HWND top = nullptr;
  HWND parent = m_pParentWnd->GetSafeHwnd();
  if (!parent) parent = ko::MainWnd()->GetSafeHwnd();
  while (parent && (::GetWindowLong(parent, GWL_STYLE) & WS_CHILD)) parent = ::GetParent(parent);
  for (HWND t = parent; t; t = ::GetParent(t)) top = t;
  if (top == parent || (top && !::IsWindowEnabled(top))) top = nullptr;
  if (top) ::EnableWindow(top, FALSE);
  bool enableParent = false;
  if (parent && ::IsWindowEnabled(parent)) {
    ::EnableWindow(parent, FALSE);
    enableParent = true;
  }
  if (HWND capture = ::GetCapture()) ::SendMessage(capture, WM_CANCELMODE, 0, 0);
  m_nModalResult = 0;
  m_nFlags |= WF_CONTINUEMODAL;
  m_psh.dwFlags |= PSH_MODELESS;
  HWND hwnd = CreateSheetWindow(parent, true);
  m_psh.dwFlags &= ~DWORD(PSH_MODELESS);
  if (!hwnd) {
    m_nFlags &= ~UINT(WF_CONTINUEMODAL);
    m_nModalResult = -1;
  }
  int result = m_nModalResult;
  if (hwnd && ContinueModal()) {
    ko::PostDialogScript(m_hWnd);
    DWORD flags = MLF_SHOWONIDLE;
    if (GetStyle() & DS_NOIDLEMSG) flags |= MLF_NOIDLEMSG;
    result = RunModalLoop(flags);
  }
  m_nFlags &= ~UINT(WF_CONTINUEMODAL);
  if (m_hWnd) SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  if (enableParent) ::EnableWindow(parent, TRUE);
  if (parent && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(parent);
  if (m_hWnd) DestroyWindow();
  if (top && ::IsWindow(top)) ::EnableWindow(top, TRUE);
  return result;
}

BOOL CPropertySheet::ContinueModal() {
  if (!CWnd::ContinueModal()) return FALSE;
  return ::IsWindow(m_hWnd) && ::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CPropertySheet::OnInitDialog() {
  BOOL r = BOOL(Default());
  if (!(GetStyle() & WS_CHILD)) CenterWindow();
  return r;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (pMsg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0 &&
      (pMsg->wParam == VK_TAB || pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT)) {
    if (SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg))) return TRUE;
  }
  UINT m = pMsg->message;
  if ((m < WM_KEYFIRST || m > WM_KEYLAST) && (m < WM_MOUSEFIRST || m > WM_MOUSELAST)) return FALSE;
  return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  UINT nID = LOWORD(wParam);
  HWND ctrl = reinterpret_cast<HWND>(lParam);
  if (ctrl && HIWORD(wParam) == BN_CLICKED && (::SendMessage(ctrl, WM_GETDLGCODE, 0, 0) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON))) {
    LONG style = ::GetWindowLong(ctrl, GWL_STYLE) & 0x0F;
    if (style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON || style == BS_USERBUTTON || style == BS_OWNERDRAW)
      m_nModalResult = int(nID);
  }
  return FALSE;
}
