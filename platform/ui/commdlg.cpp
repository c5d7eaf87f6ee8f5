// The common dialogs.
#include "ui/commdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/cp950.h"
#include "base/file.h"
#include "base/memory.h"
#include "base/paths.h"
#include "shell/folders.h"
#include "ui/controls.h"
#include "ui/ctl_internal.h"
#include "ui/modal.h"

#ifndef PDERR_RETDEFFAILURE
#define PDERR_RETDEFFAILURE 0x1009
#endif
#ifndef BOLD_FONTTYPE
#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#endif

namespace ko {
namespace {

thread_local DWORD t_error = 0;
// The class-library object the next common dialog window is attached to.
thread_local CWnd* t_attach = nullptr;

PrinterDialogSupport& Printer() {
  static PrinterDialogSupport support;
  return support;
}

CWnd* TakeAttach() {
  CWnd* w = t_attach;
  t_attach = nullptr;
  return w;
}

// ---- templates built in code ----

struct Builder {
  DialogTemplate t;
  Builder(const std::string& caption, short cx, short cy) {
    t.style = DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = cx;
    t.cy = cy;
    t.caption = caption;
    t.hasFont = true;
    t.font.pointSize = 9;
    t.font.face = "新細明體";
  }
  void Add(WORD atom, const char* cls, const std::string& text, DWORD id, DWORD style, short x, short y, short cx,
           short cy, DWORD exStyle = 0) {
    DialogItemTemplate it;
    it.classAtom = atom;
    it.className = cls;
    it.text.name = text;
    it.id = id;
    it.style = style | WS_CHILD | WS_VISIBLE;
    it.exStyle = exStyle;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    t.items.push_back(it);
  }
  void Button(const std::string& text, DWORD id, DWORD style, short x, short y, short cx, short cy) {
    Add(0x80, "Button", text, id, style | WS_TABSTOP, x, y, cx, cy);
  }
  void Edit(DWORD id, DWORD style, short x, short y, short cx, short cy) {
    Add(0x81, "Edit", "", id, style | WS_TABSTOP | WS_BORDER, x, y, cx, cy, WS_EX_CLIENTEDGE);
  }
  void Label(const std::string& text, DWORD id, DWORD style, short x, short y, short cx, short cy) {
    Add(0x82, "Static", text, id, style, x, y, cx, cy);
  }
  void List(DWORD id, DWORD style, short x, short y, short cx, short cy) {
    Add(0x83, "ListBox", "", id, style | WS_TABSTOP | WS_BORDER | WS_VSCROLL, x, y, cx, cy, WS_EX_CLIENTEDGE);
  }
  void Combo(DWORD id, DWORD style, short x, short y, short cx, short cy) {
    Add(0x85, "ComboBox", "", id, style | WS_TABSTOP | WS_VSCROLL, x, y, cx, cy);
  }
};

void SetDlgResult(HWND hwnd, LRESULT v) { ::SetWindowLongPtr(hwnd, DWLP_MSGRESULT, v); }

std::string ItemText(HWND dlg, int id) {
  HWND h = ::GetDlgItem(dlg, id);
  return h ? ctl::WindowText(h) : std::string();
}

int Ask(HWND owner, const std::string& text, UINT type) {
  return ShowMessageBox(owner, text, ctl::WindowText(owner), type, 0);
}

// ---- file dialogs ----

std::string NameOf(const std::string& path) {
  size_t s = path.find_last_of("/\\");
  return s == std::string::npos ? path : path.substr(s + 1);
}

std::string FolderOf(const std::string& path) {
  size_t s = path.find_last_of("/\\");
  if (s == std::string::npos) return std::string();
  return s == 0 ? std::string("/") : path.substr(0, s);
}

// The extension of a name without its dot, empty when none.
std::string ExtOf(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// "*.kok", ".kok" and "kok" all mean "kok".
std::string CleanDefExt(const char* ext) {
  std::string e = ext ? ext : "";
  while (!e.empty() && (e[0] == '*' || e[0] == '.')) e.erase(0, 1);
  return e;
}

bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(HostPath(path), ec);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(HostPath(path), ec);
}

std::string CurrentFolder() {
  char buf[MAX_PATH * 4] = {};
  ::GetCurrentDirectory(sizeof(buf), buf);
  return buf[0] ? NormalizePath(buf) : std::string("/");
}

struct Filter {
  std::string description;
  std::vector<std::string> patterns;
};

std::vector<Filter> ParseFilters(const char* list) {
  std::vector<Filter> out;
  if (!list) return out;
  for (const char* p = list; *p;) {
    Filter f;
    f.description = p;
    p += f.description.size() + 1;
    if (!*p) break;
    std::string pat = p;
    p += pat.size() + 1;
    size_t start = 0;
    while (start <= pat.size()) {
      size_t semi = pat.find(';', start);
      std::string one = pat.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      while (!one.empty() && one.front() == ' ') one.erase(0, 1);
      if (!one.empty()) f.patterns.push_back(one);
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    out.push_back(f);
  }
  return out;
}

// Writes the chosen files into the structure: one path, or for several the
// folder and the names, each ending in NUL, the list in another NUL.
bool StoreFiles(OPENFILENAME* ofn, const std::string& folder, const std::vector<std::string>& names) {
  std::string buf;
  WORD offset = 0, extension = 0;
  if (names.size() == 1) {
    std::string path = JoinPath(folder, names[0]);
    buf = path;
    buf.push_back('\0');
    offset = WORD(path.size() - NameOf(path).size());
    std::string ext = ExtOf(NameOf(path));
    size_t dot = path.rfind('.');
    extension = ext.empty() ? ((!path.empty() && path.back() == '.') ? WORD(path.size()) : 0) : WORD(dot + 1);
  } else {
    buf = folder;
    buf.push_back('\0');
    offset = WORD(folder.size() + 1);
    for (const std::string& n : names) {
      buf += n;
      buf.push_back('\0');
    }
  }
  buf.push_back('\0');
  if (!ofn->lpstrFile || ofn->nMaxFile < buf.size() - (names.size() == 1 ? 1 : 0)) {
    // Too small: the first two bytes say how much is needed.
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
      WORD need = WORD(std::min<size_t>(names.size() == 1 ? buf.size() - 1 : buf.size(), 0xFFFF));
      std::memcpy(ofn->lpstrFile, &need, sizeof(need));
    }
    t_error = FNERR_BUFFERTOOSMALL;
    return false;
  }
  std::memcpy(ofn->lpstrFile, buf.data(), std::min<size_t>(buf.size(), ofn->nMaxFile));
  ofn->nFileOffset = offset;
  ofn->nFileExtension = extension;
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    std::string title = names.size() == 1 ? NameOf(names[0]) : std::string();
    utf8_copy(ofn->lpstrFileTitle, ofn->nMaxFileTitle, title);
  }
  std::string def = CleanDefExt(ofn->lpstrDefExt);
  ofn->Flags &= ~DWORD(OFN_EXTENSIONDIFFERENT);
  if (!def.empty() && names.size() == 1 && !EqualsNoCase(ExtOf(NameOf(names[0])), def)) ofn->Flags |= OFN_EXTENSIONDIFFERENT;
  if (!(ofn->Flags & OFN_NOCHANGEDIR) && IsFolder(folder)) ::SetCurrentDirectory(folder.c_str());
  return true;
}

// A typed name made a path: relative to the folder, the default extension
// added when the name has none.
std::string Resolve(const OPENFILENAME* ofn, const std::string& folder, const std::string& typed) {
  std::string path = IsAbsolutePath(typed) ? NormalizePath(typed) : JoinPath(folder, typed);
  std::string def = CleanDefExt(ofn->lpstrDefExt);
  if (!def.empty() && ExtOf(NameOf(path)).empty() && !(path.size() && path.back() == '.') && !IsFolder(path))
    path += "." + def;
  return path;
}

std::string StartFolder(const OPENFILENAME* ofn) {
  std::string file = ofn->lpstrFile ? ofn->lpstrFile : "";
  if (!file.empty() && IsAbsolutePath(file) && IsFolder(file)) return NormalizePath(file);
  if (!file.empty() && IsAbsolutePath(file) && IsFolder(FolderOf(NormalizePath(file)))) return FolderOf(NormalizePath(file));
  if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir && IsFolder(ofn->lpstrInitialDir)) return NormalizePath(ofn->lpstrInitialDir);
  return CurrentFolder();
}

struct FileDlg {
  OPENFILENAME* ofn = nullptr;
  bool open = true;
  std::string folder;
  std::vector<Filter> filters;
  std::vector<std::string> typedPatterns;  // a wildcard typed into the name box
  struct Entry {
    std::string name;
    bool folder;
  };
  std::vector<Entry> entries;
  HWND child = nullptr;
  CWnd* wnd = nullptr;
  std::string defExt;
};

bool MultiSelect(FileDlg* d) { return (d->ofn->Flags & OFN_ALLOWMULTISELECT) != 0; }

LRESULT NotifyChild(HWND hwnd, FileDlg* d, UINT code, LPSTR file = nullptr) {
  if (!d->child) return 0;
  OFNOTIFY nm{};
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = 0;
  nm.hdr.code = code;
  nm.lpOFN = d->ofn;
  nm.pszFile = file;
  return ::SendMessage(d->child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

std::vector<std::string> CurrentPatterns(HWND hwnd, FileDlg* d) {
  if (!d->typedPatterns.empty()) return d->typedPatterns;
  int i = int(::SendDlgItemMessage(hwnd, cmb1, CB_GETCURSEL, 0, 0));
  if (i >= 0 && i < int(d->filters.size())) return d->filters[size_t(i)].patterns;
  return {"*"};
}

void Fill(HWND hwnd, FileDlg* d) {
  HWND list = ::GetDlgItem(hwnd, lst1);
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  d->entries.clear();
  std::vector<FileDlg::Entry> folders, files;
  std::error_code ec;
  std::vector<std::string> patterns = CurrentPatterns(hwnd, d);
  for (const auto& e : std::filesystem::directory_iterator(HostPath(d->folder), ec)) {
    std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code ec2;
    if (e.is_directory(ec2)) {
      folders.push_back({name, true});
      continue;
    }
    for (const std::string& p : patterns)
      if (WildcardMatch(name, p)) {
        files.push_back({name, false});
        break;
      }
  }
  auto byName = [](const FileDlg::Entry& a, const FileDlg::Entry& b) { return ctl::CompareNoCase(a.name, b.name) < 0; };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  if (d->folder != "/") d->entries.push_back({"..", true});
  d->entries.insert(d->entries.end(), folders.begin(), folders.end());
  d->entries.insert(d->entries.end(), files.begin(), files.end());
  for (size_t i = 0; i < d->entries.size(); ++i) {
    const auto& e = d->entries[i];
    std::string text = e.folder ? "[" + e.name + "]" : e.name;
    LRESULT at = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessage(list, LB_SETITEMDATA, WPARAM(at), LPARAM(i));
  }
  ::SetDlgItemText(hwnd, stc1, d->folder.c_str());
}

void Navigate(HWND hwnd, FileDlg* d, const std::string& folder) {
  d->folder = NormalizePath(folder);
  if (d->folder.empty()) d->folder = "/";
  Fill(hwnd, d);
  NotifyChild(hwnd, d, CDN_FOLDERCHANGE);
}

// The names typed in the name box: one, or several in quotes.
std::vector<std::string> TypedNames(const std::string& text) {
  std::vector<std::string> out;
  if (text.find('"') == std::string::npos) {
    std::string t = text;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    if (!t.empty()) out.push_back(t);
    return out;
  }
  size_t i = 0;
  while ((i = text.find('"', i)) != std::string::npos) {
    size_t end = text.find('"', i + 1);
    if (end == std::string::npos) break;
    if (end > i + 1) out.push_back(text.substr(i + 1, end - i - 1));
    i = end + 1;
  }
  return out;
}

// The OK button: a folder is entered, a wildcard becomes the filter, names
// are checked as the flags ask and the dialog ends with them.
void FileOk(HWND hwnd, FileDlg* d) {
  std::string text = ItemText(hwnd, edt1);
  std::vector<std::string> names = TypedNames(text);
  if (names.empty()) {
    int sel = int(::SendDlgItemMessage(hwnd, lst1, LB_GETCARETINDEX, 0, 0));
    if (sel >= 0 && sel < int(d->entries.size()) && d->entries[size_t(sel)].folder) {
      const auto& e = d->entries[size_t(sel)];
      Navigate(hwnd, d, e.name == ".." ? FolderOf(d->folder) : JoinPath(d->folder, e.name));
    }
    return;
  }
  if (names.size() == 1 && names[0].find_first_of("*?") != std::string::npos) {
    d->typedPatterns = {names[0]};
    Fill(hwnd, d);
    return;
  }
  if (names.size() == 1) {
    std::string plain = IsAbsolutePath(names[0]) ? NormalizePath(names[0]) : JoinPath(d->folder, names[0]);
    if (IsFolder(plain)) {
      ::SetDlgItemText(hwnd, edt1, "");
      Navigate(hwnd, d, plain);
      return;
    }
  }
  std::vector<std::string> paths;
  for (const std::string& n : names) paths.push_back(Resolve(d->ofn, d->folder, n));
  DWORD flags = d->ofn->Flags;
  for (const std::string& p : paths) {
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(FolderOf(p))) {
      Ask(hwnd, p + "\n路徑不存在。\n請確認輸入的路徑是否正確。", MB_OK | MB_ICONWARNING);
      return;
    }
    if (d->open && (flags & OFN_FILEMUSTEXIST) && !Exists(p)) {
      Ask(hwnd, p + "\n找不到檔案。\n請確認輸入的檔名是否正確。", MB_OK | MB_ICONWARNING);
      return;
    }
    if (d->open && (flags & OFN_CREATEPROMPT) && !Exists(p) &&
        Ask(hwnd, p + "\n此檔案不存在。\n要建立它嗎?", MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    if (!d->open && (flags & OFN_OVERWRITEPROMPT) && Exists(p) &&
        Ask(hwnd, p + " 已經存在。\n要取代它嗎?", MB_YESNO | MB_ICONWARNING) != IDYES)
      return;
  }
  d->ofn->nFilterIndex = DWORD(std::max<LRESULT>(0, ::SendDlgItemMessage(hwnd, cmb1, CB_GETCURSEL, 0, 0)) + 1);
  if (::IsDlgButtonChecked(hwnd, chx1)) d->ofn->Flags |= OFN_READONLY;
  else d->ofn->Flags &= ~DWORD(OFN_READONLY);
  std::vector<std::string> leaves;
  for (const std::string& p : paths) leaves.push_back(NameOf(p));
  if (!StoreFiles(d->ofn, FolderOf(paths[0]), leaves)) {
    ::EndDialog(hwnd, IDABORT);
    return;
  }
  // The hook may keep the dialog open.
  if (NotifyChild(hwnd, d, CDN_FILEOK, d->ofn->lpstrFile)) return;
  ::EndDialog(hwnd, IDOK);
}

void SelectionToName(HWND hwnd, FileDlg* d) {
  HWND list = ::GetDlgItem(hwnd, lst1);
  std::vector<std::string> files;
  int count = int(::SendMessage(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    bool sel = MultiSelect(d) ? ::SendMessage(list, LB_GETSEL, WPARAM(i), 0) > 0 : ::SendMessage(list, LB_GETCURSEL, 0, 0) == i;
    if (!sel) continue;
    size_t k = size_t(::SendMessage(list, LB_GETITEMDATA, WPARAM(i), 0));
    if (k < d->entries.size() && !d->entries[k].folder) files.push_back(d->entries[k].name);
  }
  if (files.size() == 1) ::SetDlgItemText(hwnd, edt1, files[0].c_str());
  else if (files.size() > 1) {
    std::string t;
    for (const std::string& f : files) t += "\"" + f + "\" ";
    ::SetDlgItemText(hwnd, edt1, t.c_str());
  }
  NotifyChild(hwnd, d, CDN_SELCHANGE);
}

INT_PTR CALLBACK ChildDefaultProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The hook's child dialog: the program's template (or an empty one) below
// the standard controls, attached to the class-library object.
void CreateChild(HWND hwnd, FileDlg* d) {
  OPENFILENAME* ofn = d->ofn;
  if (!(ofn->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE)) && !d->wnd) return;
  DialogTemplate t;
  bool have = false;
  if ((ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName)
    have = LoadDialogTemplate(ofn->hInstance, ofn->lpTemplateName, &t);
  if (!have) {
    t = DialogTemplate{};
    t.hasFont = true;
    t.font.pointSize = 9;
    t.font.face = "新細明體";
  }
  t.style = (t.style & ~DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE)) | WS_CHILD | DS_CONTROL;
  DLGPROC proc = (ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook ? reinterpret_cast<DLGPROC>(ofn->lpfnHook) : ChildDefaultProc;
  RECT client;
  ::GetClientRect(hwnd, &client);
  t.x = 0;
  t.y = 0;
  HWND child = CreateDialogFromTemplate(t, ofn->hInstance, hwnd, proc, reinterpret_cast<LPARAM>(ofn), d->wnd, 0);
  if (!child) return;
  d->child = child;
  RECT cr;
  ::GetWindowRect(child, &cr);
  int h = cr.bottom - cr.top;
  ::SetWindowPos(child, HWND_BOTTOM, 0, client.bottom, client.right, h, SWP_NOACTIVATE);
  if (h > 0) {
    RECT wr;
    ::GetWindowRect(hwnd, &wr);
    ::SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, wr.bottom - wr.top + h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::ShowWindow(child, SW_SHOWNA);
}

INT_PTR CALLBACK FileDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<FileDlg*>(::GetProp(hwnd, "ko.filedlg"));
  switch (msg) {
    case WM_INITDIALOG: {
      d = reinterpret_cast<FileDlg*>(lParam);
      ::SetProp(hwnd, "ko.filedlg", reinterpret_cast<HANDLE>(d));
      OPENFILENAME* ofn = d->ofn;
      if (ofn->lpstrTitle) ::SetWindowText(hwnd, ofn->lpstrTitle);
      for (const Filter& f : d->filters) ::SendDlgItemMessage(hwnd, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
      if (d->filters.empty()) {
        d->filters.push_back(Filter{"*.*", {"*"}});
        ::SendDlgItemMessage(hwnd, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("*.*"));
      }
      int index = std::clamp(int(ofn->nFilterIndex) - 1, 0, int(d->filters.size()) - 1);
      ::SendDlgItemMessage(hwnd, cmb1, CB_SETCURSEL, WPARAM(index), 0);
      std::string file = ofn->lpstrFile ? ofn->lpstrFile : "";
      ::SetDlgItemText(hwnd, edt1, IsAbsolutePath(file) ? NameOf(NormalizePath(file)).c_str() : file.c_str());
      if ((ofn->Flags & OFN_HIDEREADONLY) || !d->open) ::ShowWindow(::GetDlgItem(hwnd, chx1), SW_HIDE);
      else ::CheckDlgButton(hwnd, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
      if (!(ofn->Flags & OFN_SHOWHELP)) ::ShowWindow(::GetDlgItem(hwnd, pshHelp), SW_HIDE);
      Fill(hwnd, d);
      CreateChild(hwnd, d);
      NotifyChild(hwnd, d, CDN_INITDONE);
      HWND name = ::GetDlgItem(hwnd, edt1);
      ::SetFocus(name);
      ::SendMessage(name, EM_SETSEL, 0, -1);
      return FALSE;
    }
    case WM_DESTROY:
      ::RemoveProp(hwnd, "ko.filedlg");
      return FALSE;
    case WM_COMMAND:
      if (!d) return FALSE;
      switch (LOWORD(wParam)) {
        case IDOK:
          FileOk(hwnd, d);
          return TRUE;
        case IDCANCEL:
          ::EndDialog(hwnd, IDCANCEL);
          return TRUE;
        case psh1:
          if (d->folder != "/") Navigate(hwnd, d, FolderOf(d->folder));
          return TRUE;
        case pshHelp:
          NotifyChild(hwnd, d, CDN_HELP);
          return TRUE;
        case cmb1:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            d->typedPatterns.clear();
            Fill(hwnd, d);
            d->ofn->nFilterIndex = DWORD(::SendDlgItemMessage(hwnd, cmb1, CB_GETCURSEL, 0, 0) + 1);
            NotifyChild(hwnd, d, CDN_TYPECHANGE);
          }
          return TRUE;
        case lst1:
          if (HIWORD(wParam) == LBN_SELCHANGE) {
            SelectionToName(hwnd, d);
          } else if (HIWORD(wParam) == LBN_DBLCLK) {
            int i = int(::SendDlgItemMessage(hwnd, lst1, LB_GETCARETINDEX, 0, 0));
            size_t k = size_t(::SendDlgItemMessage(hwnd, lst1, LB_GETITEMDATA, WPARAM(i), 0));
            if (k < d->entries.size() && d->entries[k].folder) {
              const auto& e = d->entries[k];
              Navigate(hwnd, d, e.name == ".." ? FolderOf(d->folder) : JoinPath(d->folder, e.name));
            } else {
              FileOk(hwnd, d);
            }
          }
          return TRUE;
      }
      return FALSE;
    case CDM_GETSPEC:
    case CDM_GETFILEPATH:
    case CDM_GETFOLDERPATH: {
      if (!d) return FALSE;
      std::string v = msg == CDM_GETFOLDERPATH ? d->folder
                      : msg == CDM_GETSPEC     ? ItemText(hwnd, edt1)
                                               : Resolve(d->ofn, d->folder, ItemText(hwnd, edt1));
      if (lParam && wParam > 0) {
        utf8_copy(reinterpret_cast<char*>(lParam), size_t(wParam), v);
      }
      SetDlgResult(hwnd, LRESULT(v.size() + 1));
      return TRUE;
    }
    case CDM_SETCONTROLTEXT:
      ::SetDlgItemText(hwnd, int(wParam), reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case CDM_HIDECONTROL:
      ::ShowWindow(::GetDlgItem(hwnd, int(wParam)), SW_HIDE);
      return TRUE;
    case CDM_SETDEFEXT:
      if (d) {
        d->defExt = CleanDefExt(reinterpret_cast<LPCSTR>(lParam));
        d->ofn->lpstrDefExt = d->defExt.c_str();
      }
      return TRUE;
  }
  return FALSE;
}

BOOL RunFileDialog(OPENFILENAME* ofn, bool open) {
  t_error = 0;
  CWnd* wnd = TakeAttach();
  if (!ofn || ofn->lStructSize < OPENFILENAME_SIZE_VERSION_400) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  std::string folder = StartFolder(ofn);
  if (ModalScript* script = GetModalScript()) {
    std::string initial = ofn->lpstrFile && *ofn->lpstrFile ? JoinPath(folder, NameOf(ofn->lpstrFile)) : folder;
    std::string answer;
    if (!script->OnFileDialog(open, initial, &answer)) {
      script->Unhandled(std::string(open ? "open" : "save") + " file dialog \"" + (ofn->lpstrTitle ? ofn->lpstrTitle : "") + "\"");
      return FALSE;
    }
    if (answer.empty()) return FALSE;
    std::vector<std::string> paths;
    size_t start = 0;
    while (start <= answer.size()) {
      size_t nl = answer.find('\n', start);
      std::string one = answer.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!one.empty()) paths.push_back(Resolve(ofn, folder, one));
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
    if (paths.empty()) return FALSE;
    if (paths.size() > 1 && !(ofn->Flags & OFN_ALLOWMULTISELECT)) paths.resize(1);
    std::vector<std::string> names;
    for (const std::string& p : paths) names.push_back(NameOf(p));
    return StoreFiles(ofn, FolderOf(paths[0]), names) ? TRUE : FALSE;
  }
  FileDlg d;
  d.ofn = ofn;
  d.open = open;
  d.folder = folder;
  d.filters = ParseFilters(ofn->lpstrFilter);
  d.wnd = wnd;
  Builder b(open ? "開啟" : "另存新檔", 280, 176);
  b.Label("查詢(&I):", stc4, SS_LEFT, 7, 7, 40, 8);
  b.Label("", stc1, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 50, 7, 188, 8);
  b.Button("上一層", psh1, BS_PUSHBUTTON, 243, 4, 30, 14);
  b.List(lst1, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | ((ofn->Flags & OFN_ALLOWMULTISELECT) ? LBS_EXTENDEDSEL : 0), 7, 20, 266, 98);
  b.Label("檔案名稱(&N):", stc3, SS_LEFT, 7, 126, 50, 8);
  b.Edit(edt1, ES_AUTOHSCROLL, 60, 124, 157, 12);
  b.Label("檔案類型(&T):", stc2, SS_LEFT, 7, 144, 50, 8);
  b.Combo(cmb1, CBS_DROPDOWNLIST, 60, 142, 157, 80);
  b.Button(open ? "開啟(&O)" : "儲存(&S)", IDOK, BS_DEFPUSHBUTTON, 223, 123, 50, 14);
  b.Button("取消", IDCANCEL, BS_PUSHBUTTON, 223, 141, 50, 14);
  b.Button("以唯讀開啟(&R)", chx1, BS_AUTOCHECKBOX, 60, 159, 100, 10);
  b.Button("說明(&H)", pshHelp, BS_PUSHBUTTON, 223, 158, 50, 14);
  INT_PTR r = DialogBoxFromTemplate(b.t, nullptr, ofn->hwndOwner, FileDlgProc, reinterpret_cast<LPARAM>(&d), nullptr, 0);
  if (r == -1) t_error = CDERR_DIALOGFAILURE;
  return r == IDOK ? TRUE : FALSE;
}

// ---- folder browser ----

struct FolderDlg {
  BROWSEINFO* bi = nullptr;
  std::string root = "/";
  std::string folder;
  std::vector<std::string> subfolders;
};

void FolderCallback(HWND hwnd, FolderDlg* d, UINT msg, LPARAM lParam) {
  if (d->bi->lpfn) d->bi->lpfn(hwnd, msg, lParam, d->bi->lParam);
}

void FolderFill(HWND hwnd, FolderDlg* d) {
  HWND list = ::GetDlgItem(hwnd, lst1);
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  d->subfolders.clear();
  if (d->folder != d->root) d->subfolders.push_back("..");
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(HostPath(d->folder), ec)) {
    std::string name = e.path().filename().string();
    std::error_code ec2;
    if (name.empty() || name[0] == '.') continue;
    if (e.is_directory(ec2) || (d->bi->ulFlags & BIF_BROWSEINCLUDEFILES)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return ctl::CompareNoCase(a, b) < 0; });
  d->subfolders.insert(d->subfolders.end(), names.begin(), names.end());
  for (const std::string& n : d->subfolders) {
    std::string text = n == ".." ? "[..]" : n;
    ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  ::SetDlgItemText(hwnd, stc2, d->folder.c_str());
  if (d->bi->ulFlags & BIF_EDITBOX) ::SetDlgItemText(hwnd, edt1, NameOf(d->folder).c_str());
  LPITEMIDLIST pidl = NewItemIdList(d->folder.c_str());
  FolderCallback(hwnd, d, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(pidl));
  ILFree(pidl);
}

bool Within(const std::string& path, const std::string& root) {
  if (root == "/") return true;
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

void FolderGo(HWND hwnd, FolderDlg* d, const std::string& path) {
  std::string p = NormalizePath(path);
  if (!IsFolder(p) || !Within(p, d->root)) return;
  d->folder = p;
  FolderFill(hwnd, d);
}

INT_PTR CALLBACK FolderDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<FolderDlg*>(::GetProp(hwnd, "ko.folderdlg"));
  switch (msg) {
    case WM_INITDIALOG:
      d = reinterpret_cast<FolderDlg*>(lParam);
      ::SetProp(hwnd, "ko.folderdlg", reinterpret_cast<HANDLE>(d));
      if (d->bi->lpszTitle) ::SetDlgItemText(hwnd, stc1, d->bi->lpszTitle);
      if (!(d->bi->ulFlags & BIF_STATUSTEXT)) ::ShowWindow(::GetDlgItem(hwnd, stc3), SW_HIDE);
      if (!(d->bi->ulFlags & BIF_EDITBOX)) {
        ::ShowWindow(::GetDlgItem(hwnd, edt1), SW_HIDE);
        ::ShowWindow(::GetDlgItem(hwnd, stc4), SW_HIDE);
      }
      FolderFill(hwnd, d);
      FolderCallback(hwnd, d, BFFM_INITIALIZED, 0);
      return TRUE;
    case WM_DESTROY:
      ::RemoveProp(hwnd, "ko.folderdlg");
      return FALSE;
    case BFFM_SETSELECTION: {
      if (!d || !lParam) return TRUE;
      char path[MAX_PATH * 4] = {};
      if (wParam) utf8_copy(path, sizeof(path), reinterpret_cast<LPCSTR>(lParam));
      else SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path);
      FolderGo(hwnd, d, path);
      return TRUE;
    }
    case BFFM_SETSTATUSTEXT:
      ::SetDlgItemText(hwnd, stc3, reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case BFFM_ENABLEOK:
      ::EnableWindow(::GetDlgItem(hwnd, IDOK), lParam != 0);
      return TRUE;
    case WM_COMMAND:
      if (!d) return FALSE;
      switch (LOWORD(wParam)) {
        case IDOK: {
          if (d->bi->ulFlags & BIF_EDITBOX) {
            std::string typed = ItemText(hwnd, edt1);
            if (!typed.empty() && typed != NameOf(d->folder)) {
              std::string p = IsAbsolutePath(typed) ? NormalizePath(typed) : JoinPath(d->folder, typed);
              if (!IsFolder(p)) {
                if (d->bi->ulFlags & BIF_VALIDATE) {
                  int keep = d->bi->lpfn ? d->bi->lpfn(hwnd, BFFM_VALIDATEFAILED, reinterpret_cast<LPARAM>(typed.c_str()), d->bi->lParam) : 0;
                  if (keep) return TRUE;
                }
                return TRUE;
              }
              d->folder = p;
            }
          }
          ::EndDialog(hwnd, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          ::EndDialog(hwnd, IDCANCEL);
          return TRUE;
        case lst1:
          if (HIWORD(wParam) == LBN_DBLCLK) {
            int i = int(::SendDlgItemMessage(hwnd, lst1, LB_GETCURSEL, 0, 0));
            if (i >= 0 && i < int(d->subfolders.size()))
              FolderGo(hwnd, d, d->subfolders[size_t(i)] == ".." ? FolderOf(d->folder) : JoinPath(d->folder, d->subfolders[size_t(i)]));
          }
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// ---- colour ----

const COLORREF kBasicColors[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128), RGB(128, 255, 255), RGB(0, 128, 255),
    RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(128, 255, 0),   RGB(0, 255, 64),
    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192), RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),
    RGB(0, 255, 0),     RGB(0, 128, 128),   RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),
    RGB(128, 0, 0),     RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),      RGB(0, 64, 64),
    RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),    RGB(0, 0, 0),       RGB(128, 128, 0),
    RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),  RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};

constexpr int kBasicBox = 720;   // the basic colours (owner-drawn)
constexpr int kCustomBox = 721;  // the custom colours (owner-drawn)

struct ColorDlg {
  CHOOSECOLOR* cc = nullptr;
  COLORREF current = 0;
  int nextCustom = 0;
  bool updating = false;
};

UINT_PTR CallHook(LPCCHOOKPROC hook, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return hook ? hook(hwnd, msg, wParam, lParam) : 0;
}

void ColorShow(HWND hwnd, ColorDlg* d, COLORREF c, bool edits) {
  d->current = c & 0xFFFFFF;
  if (edits) {
    d->updating = true;
    ::SetDlgItemInt(hwnd, COLOR_RED, GetRValue(c), FALSE);
    ::SetDlgItemInt(hwnd, COLOR_GREEN, GetGValue(c), FALSE);
    ::SetDlgItemInt(hwnd, COLOR_BLUE, GetBValue(c), FALSE);
    d->updating = false;
  }
  ::InvalidateRect(::GetDlgItem(hwnd, COLOR_CURRENT), nullptr, TRUE);
}

// The cell of a swatch box under a point (columns of 8).
int SwatchAt(HWND box, POINT screen, int count) {
  ::ScreenToClient(box, &screen);
  RECT r;
  ::GetClientRect(box, &r);
  int rows = (count + 7) / 8;
  int cw = std::max<int>(1, r.right / 8), ch = std::max<int>(1, r.bottom / rows);
  int col = screen.x / cw, row = screen.y / ch;
  if (screen.x < 0 || screen.y < 0 || col >= 8 || row >= rows) return -1;
  int i = row * 8 + col;
  return i < count ? i : -1;
}

void DrawSwatches(const DRAWITEMSTRUCT* dis, const COLORREF* colors, int count, COLORREF current) {
  RECT r = dis->rcItem;
  int rows = (count + 7) / 8;
  int cw = (r.right - r.left) / 8, ch = (r.bottom - r.top) / rows;
  ctl::FillSolid(dis->hDC, r, ::GetSysColor(COLOR_BTNFACE));
  for (int i = 0; i < count; ++i) {
    RECT c{r.left + (i % 8) * cw + 2, r.top + (i / 8) * ch + 2, r.left + (i % 8 + 1) * cw - 2, r.top + (i / 8 + 1) * ch - 2};
    ctl::FillSolid(dis->hDC, c, colors[i]);
    ctl::FrameSolid(dis->hDC, c, (colors[i] & 0xFFFFFF) == (current & 0xFFFFFF) ? RGB(0, 0, 0) : ::GetSysColor(COLOR_BTNSHADOW));
  }
}

INT_PTR CALLBACK ColorDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<ColorDlg*>(::GetProp(hwnd, "ko.colordlg"));
  if (msg == WM_INITDIALOG) {
    d = reinterpret_cast<ColorDlg*>(lParam);
    ::SetProp(hwnd, "ko.colordlg", reinterpret_cast<HANDLE>(d));
    for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE}) ::SendDlgItemMessage(hwnd, id, EM_LIMITTEXT, 3, 0);
    if (!(d->cc->Flags & CC_SHOWHELP)) ::ShowWindow(::GetDlgItem(hwnd, pshHelp), SW_HIDE);
    ColorShow(hwnd, d, (d->cc->Flags & CC_RGBINIT) ? d->cc->rgbResult : RGB(0, 0, 0), true);
    if (d->cc->Flags & CC_ENABLEHOOK)
      return INT_PTR(CallHook(d->cc->lpfnHook, hwnd, msg, wParam, reinterpret_cast<LPARAM>(d->cc)));
    return TRUE;
  }
  if (!d) return FALSE;
  if (msg == WM_DESTROY) {
    ::RemoveProp(hwnd, "ko.colordlg");
    return FALSE;
  }
  if ((d->cc->Flags & CC_ENABLEHOOK) && CallHook(d->cc->lpfnHook, hwnd, msg, wParam, lParam)) return TRUE;
  switch (msg) {
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (dis->CtlID == UINT(kBasicBox)) DrawSwatches(dis, kBasicColors, 48, d->current);
      else if (dis->CtlID == UINT(kCustomBox) && d->cc->lpCustColors) DrawSwatches(dis, d->cc->lpCustColors, 16, d->current);
      else if (dis->CtlID == UINT(COLOR_CURRENT)) {
        ctl::FillSolid(dis->hDC, dis->rcItem, d->current);
        ctl::FrameSolid(dis->hDC, dis->rcItem, RGB(0, 0, 0));
      } else {
        return FALSE;
      }
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kBasicBox:
        case kCustomBox:
          if (HIWORD(wParam) == STN_CLICKED || HIWORD(wParam) == STN_DBLCLK) {
            DWORD pos = ::GetMessagePos();
            POINT pt{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
            bool basic = LOWORD(wParam) == kBasicBox;
            int i = SwatchAt(::GetDlgItem(hwnd, LOWORD(wParam)), pt, basic ? 48 : 16);
            if (i >= 0 && (basic || d->cc->lpCustColors)) {
              ColorShow(hwnd, d, basic ? kBasicColors[i] : d->cc->lpCustColors[i], true);
              ::InvalidateRect(::GetDlgItem(hwnd, kBasicBox), nullptr, TRUE);
              ::InvalidateRect(::GetDlgItem(hwnd, kCustomBox), nullptr, TRUE);
              if (HIWORD(wParam) == STN_DBLCLK) ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
            }
          }
          return TRUE;
        case COLOR_RED:
        case COLOR_GREEN:
        case COLOR_BLUE:
          if (HIWORD(wParam) == EN_CHANGE && !d->updating) {
            auto part = [&](int id) { return std::min(255u, ::GetDlgItemInt(hwnd, id, nullptr, FALSE)); };
            ColorShow(hwnd, d, RGB(part(COLOR_RED), part(COLOR_GREEN), part(COLOR_BLUE)), false);
          }
          return TRUE;
        case COLOR_ADD:
          if (d->cc->lpCustColors) {
            d->cc->lpCustColors[d->nextCustom] = d->current;
            d->nextCustom = (d->nextCustom + 1) % 16;
            ::InvalidateRect(::GetDlgItem(hwnd, kCustomBox), nullptr, TRUE);
          }
          return TRUE;
        case IDOK:
          d->cc->rgbResult = d->current;
          ::EndDialog(hwnd, IDOK);
          return TRUE;
        case IDCANCEL:
          ::EndDialog(hwnd, IDCANCEL);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

// ---- font ----

const char* const kFaces[] = {"新細明體", "細明體", "標楷體", "微軟正黑體", "Arial", "Courier New", "Tahoma", "Times New Roman", "Verdana"};
const char* const kStyles[] = {"標準", "斜體", "粗體", "粗斜體"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
struct NamedColor {
  const char* name;
  COLORREF color;
};
const NamedColor kFontColors[] = {{"黑色", RGB(0, 0, 0)},         {"褐紫紅色", RGB(128, 0, 0)}, {"綠色", RGB(0, 128, 0)},
                                  {"橄欖綠", RGB(128, 128, 0)},   {"深藍色", RGB(0, 0, 128)},   {"紫色", RGB(128, 0, 128)},
                                  {"深藍綠色", RGB(0, 128, 128)}, {"灰色", RGB(128, 128, 128)}, {"銀色", RGB(192, 192, 192)},
                                  {"紅色", RGB(255, 0, 0)},       {"萊姆色", RGB(0, 255, 0)},   {"黃色", RGB(255, 255, 0)},
                                  {"藍色", RGB(0, 0, 255)},       {"紫紅色", RGB(255, 0, 255)}, {"水藍色", RGB(0, 255, 255)},
                                  {"白色", RGB(255, 255, 255)}};

struct FontDlg {
  CHOOSEFONT* cf = nullptr;
  HFONT sample = nullptr;
};

int ScreenDpi() {
  HDC dc = ::GetDC(nullptr);
  int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
  ::ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// The LOGFONT the controls describe; false (with a message) when they do not describe one.
bool FontFromControls(HWND hwnd, FontDlg* d, LOGFONT* lf, int* tenths, bool report) {
  CHOOSEFONT* cf = d->cf;
  std::string face = ItemText(hwnd, cmb1);
  if (face.empty()) {
    if (report) Ask(hwnd, "請從字型清單中選擇一個字型。", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if (cf->Flags & CF_FORCEFONTEXIST) {
    bool known = std::any_of(std::begin(kFaces), std::end(kFaces), [&](const char* f) { return EqualsNoCase(f, face); });
    if (!known) {
      if (report) Ask(hwnd, "沒有這個名稱的字型。\n請從字型清單中選擇一個字型。", MB_OK | MB_ICONINFORMATION);
      return false;
    }
  }
  std::string sizeText = ItemText(hwnd, cmb3);
  char* end = nullptr;
  double size = std::strtod(sizeText.c_str(), &end);
  if (sizeText.empty() || (end && *end) || size <= 0) {
    if (report) Ask(hwnd, "大小必須是數字。", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  if ((cf->Flags & CF_LIMITSIZE) && (size < cf->nSizeMin || size > cf->nSizeMax)) {
    if (report) {
      char msg[96];
      std::snprintf(msg, sizeof(msg), "大小必須介於 %d 和 %d 點之間。", cf->nSizeMin, cf->nSizeMax);
      Ask(hwnd, msg, MB_OK | MB_ICONINFORMATION);
    }
    return false;
  }
  int style = std::max(0, int(::SendDlgItemMessage(hwnd, cmb2, CB_GETCURSEL, 0, 0)));
  *tenths = int(size * 10 + 0.5);
  LOGFONT out = cf->lpLogFont ? *cf->lpLogFont : LOGFONT{};
  out.lfHeight = -MulDiv(*tenths, ScreenDpi(), 720);
  out.lfWidth = 0;
  out.lfWeight = (style & 2) ? FW_BOLD : FW_NORMAL;
  out.lfItalic = (style & 1) ? TRUE : FALSE;
  if (cf->Flags & CF_EFFECTS) {
    out.lfStrikeOut = ::IsDlgButtonChecked(hwnd, chx1) ? TRUE : FALSE;
    out.lfUnderline = ::IsDlgButtonChecked(hwnd, chx2) ? TRUE : FALSE;
  }
  std::snprintf(out.lfFaceName, LF_FACESIZE, "%s", face.c_str());
  *lf = out;
  return true;
}

void UpdateSample(HWND hwnd, FontDlg* d) {
  LOGFONT lf{};
  int tenths = 0;
  if (!FontFromControls(hwnd, d, &lf, &tenths, false)) return;
  HFONT f = ::CreateFontIndirect(&lf);
  ::SendDlgItemMessage(hwnd, stc5, WM_SETFONT, reinterpret_cast<WPARAM>(f), TRUE);
  if (d->sample) ::DeleteObject(d->sample);
  d->sample = f;
}

INT_PTR CALLBACK FontDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<FontDlg*>(::GetProp(hwnd, "ko.fontdlg"));
  if (msg == WM_INITDIALOG) {
    d = reinterpret_cast<FontDlg*>(lParam);
    ::SetProp(hwnd, "ko.fontdlg", reinterpret_cast<HANDLE>(d));
    CHOOSEFONT* cf = d->cf;
    for (const char* f : kFaces) ::SendDlgItemMessage(hwnd, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
    for (const char* s : kStyles) ::SendDlgItemMessage(hwnd, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    for (int s : kSizes) {
      if ((cf->Flags & CF_LIMITSIZE) && (s < cf->nSizeMin || s > cf->nSizeMax)) continue;
      std::string t = std::to_string(s);
      ::SendDlgItemMessage(hwnd, cmb3, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    }
    for (const NamedColor& c : kFontColors) {
      LRESULT at = ::SendDlgItemMessage(hwnd, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.name));
      ::SendDlgItemMessage(hwnd, cmb4, CB_SETITEMDATA, WPARAM(at), LPARAM(c.color));
    }
    LOGFONT lf{};
    bool init = (cf->Flags & CF_INITTOLOGFONTSTRUCT) && cf->lpLogFont;
    if (init) lf = *cf->lpLogFont;
    std::string face = init && lf.lfFaceName[0] ? lf.lfFaceName : "新細明體";
    ::SetDlgItemText(hwnd, cmb1, face.c_str());
    ::SendDlgItemMessage(hwnd, cmb1, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(face.c_str()));
    int style = (init && lf.lfItalic ? 1 : 0) | (init && lf.lfWeight >= FW_SEMIBOLD ? 2 : 0);
    ::SendDlgItemMessage(hwnd, cmb2, CB_SETCURSEL, WPARAM(style), 0);
    int points = 9;
    if (init && lf.lfHeight) points = MulDiv(std::abs(int(lf.lfHeight)), 72, ScreenDpi());
    std::string size = std::to_string(points);
    ::SetDlgItemText(hwnd, cmb3, size.c_str());
    ::SendDlgItemMessage(hwnd, cmb3, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(size.c_str()));
    if (cf->Flags & CF_EFFECTS) {
      ::CheckDlgButton(hwnd, chx1, init && lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
      ::CheckDlgButton(hwnd, chx2, init && lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
      int colors = int(std::size(kFontColors));
      int pick = 0;
      for (int i = 0; i < colors; ++i)
        if (kFontColors[i].color == (cf->rgbColors & 0xFFFFFF)) pick = i;
      ::SendDlgItemMessage(hwnd, cmb4, CB_SETCURSEL, WPARAM(pick), 0);
    } else {
      for (int id : {grp1, chx1, chx2, stc4, cmb4}) ::ShowWindow(::GetDlgItem(hwnd, id), SW_HIDE);
    }
    if (!(cf->Flags & CF_SHOWHELP)) ::ShowWindow(::GetDlgItem(hwnd, pshHelp), SW_HIDE);
    UpdateSample(hwnd, d);
    if (cf->Flags & CF_ENABLEHOOK) return INT_PTR(CallHook(cf->lpfnHook, hwnd, msg, wParam, reinterpret_cast<LPARAM>(cf)));
    return TRUE;
  }
  if (!d) return FALSE;
  if (msg == WM_DESTROY) {
    ::SendDlgItemMessage(hwnd, stc5, WM_SETFONT, 0, FALSE);
    if (d->sample) ::DeleteObject(d->sample);
    d->sample = nullptr;
    ::RemoveProp(hwnd, "ko.fontdlg");
    return FALSE;
  }
  if ((d->cf->Flags & CF_ENABLEHOOK) && CallHook(d->cf->lpfnHook, hwnd, msg, wParam, lParam)) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case cmb1:
    case cmb2:
    case cmb3:
      if (HIWORD(wParam) == CBN_SELCHANGE) {
        // The edit of a combo shows the chosen item only after this notification.
        int i = int(::SendDlgItemMessage(hwnd, LOWORD(wParam), CB_GETCURSEL, 0, 0));
        if (i >= 0 && LOWORD(wParam) != cmb2) {
          char buf[64] = {};
          ::SendDlgItemMessage(hwnd, LOWORD(wParam), CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buf));
          ::SetDlgItemText(hwnd, LOWORD(wParam), buf);
        }
        UpdateSample(hwnd, d);
      } else if (HIWORD(wParam) == CBN_EDITCHANGE) {
        UpdateSample(hwnd, d);
      }
      return TRUE;
    case chx1:
    case chx2:
      UpdateSample(hwnd, d);
      return TRUE;
    case IDOK: {
      LOGFONT lf{};
      int tenths = 0;
      if (!FontFromControls(hwnd, d, &lf, &tenths, true)) return TRUE;
      CHOOSEFONT* cf = d->cf;
      if (cf->lpLogFont) *cf->lpLogFont = lf;
      cf->iPointSize = tenths;
      if (cf->Flags & CF_EFFECTS) {
        int i = int(::SendDlgItemMessage(hwnd, cmb4, CB_GETCURSEL, 0, 0));
        if (i >= 0) cf->rgbColors = COLORREF(::SendDlgItemMessage(hwnd, cmb4, CB_GETITEMDATA, WPARAM(i), 0));
      }
      cf->nFontType = WORD(SCREEN_FONTTYPE | (lf.lfWeight >= FW_SEMIBOLD ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                           (lf.lfItalic ? ITALIC_FONTTYPE : 0));
      if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle) {
        int style = std::max(0, int(::SendDlgItemMessage(hwnd, cmb2, CB_GETCURSEL, 0, 0)));
        std::snprintf(cf->lpszStyle, LF_FACESIZE, "%s", kStyles[style]);
      }
      ::EndDialog(hwnd, IDOK);
      return TRUE;
    }
    case IDCANCEL:
      ::EndDialog(hwnd, IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

// ---- print ----

struct PrintDlgState {
  PRINTDLG* pd = nullptr;
};

std::string DeviceName(HGLOBAL devNames) {
  if (!devNames) return {};
  auto* w = static_cast<const WORD*>(::GlobalLock(devNames));
  if (!w) return {};
  std::string name = reinterpret_cast<const char*>(w) + w[1];
  ::GlobalUnlock(devNames);
  return name;
}

std::string DevNamesString(HGLOBAL devNames, int which) {
  if (!devNames) return {};
  auto* w = static_cast<const WORD*>(::GlobalLock(devNames));
  if (!w) return {};
  std::string s = reinterpret_cast<const char*>(w) + w[which];
  ::GlobalUnlock(devNames);
  return s;
}

bool EnsureDevice(PRINTDLG* pd) {
  if (pd->hDevNames) return true;
  if (!Printer().defaults) return false;
  HGLOBAL mode = nullptr, names = nullptr;
  if (!Printer().defaults(&mode, &names)) return false;
  if (pd->hDevMode) ::GlobalFree(mode);
  else pd->hDevMode = mode;
  pd->hDevNames = names;
  return true;
}

bool MakeDC(PRINTDLG* pd) {
  if (!(pd->Flags & (PD_RETURNDC | PD_RETURNIC))) return true;
  if (!Printer().createDC || !pd->hDevNames) return false;
  pd->hDC = Printer().createDC(pd->hDevMode, pd->hDevNames);
  return pd->hDC != nullptr;
}

UINT_PTR CallPrintHook(PRINTDLG* pd, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!(pd->Flags & PD_ENABLEPRINTHOOK) || !pd->lpfnPrintHook) return 0;
  return pd->lpfnPrintHook(hwnd, msg, wParam, lParam);
}

void EnablePages(HWND hwnd, bool on) {
  for (int id : {edt1, edt2, stc2, stc3}) ::EnableWindow(::GetDlgItem(hwnd, id), on);
}

bool PageField(HWND hwnd, PRINTDLG* pd, int id, WORD* out) {
  BOOL ok = FALSE;
  UINT v = ::GetDlgItemInt(hwnd, id, &ok, FALSE);
  if (!ok || v < pd->nMinPage || v > pd->nMaxPage) {
    char msg[128];
    std::snprintf(msg, sizeof(msg), "這個值不在頁數範圍內。\n請輸入介於 %u 和 %u 之間的數字。", unsigned(pd->nMinPage),
                  unsigned(pd->nMaxPage));
    Ask(hwnd, msg, MB_OK | MB_ICONWARNING);
    HWND edit = ::GetDlgItem(hwnd, id);
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, -1);
    return false;
  }
  *out = WORD(v);
  return true;
}

INT_PTR CALLBACK PrintDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<PrintDlgState*>(::GetProp(hwnd, "ko.printdlg"));
  if (msg == WM_INITDIALOG) {
    s = reinterpret_cast<PrintDlgState*>(lParam);
    ::SetProp(hwnd, "ko.printdlg", reinterpret_cast<HANDLE>(s));
    PRINTDLG* pd = s->pd;
    std::string name = DeviceName(pd->hDevNames);
    HWND printers = ::GetDlgItem(hwnd, cmb4);
    ::SendMessage(printers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.empty() ? "(沒有印表機)" : name.c_str()));
    ::SendMessage(printers, CB_SETCURSEL, 0, 0);
    int range = (pd->Flags & PD_SELECTION) ? rad2 : (pd->Flags & PD_PAGENUMS) ? rad3 : rad1;
    ::CheckRadioButton(hwnd, rad1, rad3, range);
    if (pd->Flags & PD_NOSELECTION) ::EnableWindow(::GetDlgItem(hwnd, rad2), FALSE);
    if (pd->Flags & PD_NOPAGENUMS) {
      ::EnableWindow(::GetDlgItem(hwnd, rad3), FALSE);
      EnablePages(hwnd, false);
    }
    if (pd->nFromPage != 0xFFFF) ::SetDlgItemInt(hwnd, edt1, pd->nFromPage, FALSE);
    if (pd->nToPage != 0xFFFF) ::SetDlgItemInt(hwnd, edt2, pd->nToPage, FALSE);
    int copies = pd->nCopies ? pd->nCopies : 1;
    if ((pd->Flags & PD_USEDEVMODECOPIES) && pd->hDevMode && Printer().copies) copies = std::max(1, Printer().copies(pd->hDevMode));
    ::SetDlgItemInt(hwnd, edt3, UINT(copies), FALSE);
    ::CheckDlgButton(hwnd, chx2, (pd->Flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
    if (pd->Flags & PD_HIDEPRINTTOFILE) ::ShowWindow(::GetDlgItem(hwnd, chx1), SW_HIDE);
    if (pd->Flags & PD_DISABLEPRINTTOFILE) ::EnableWindow(::GetDlgItem(hwnd, chx1), FALSE);
    ::CheckDlgButton(hwnd, chx1, (pd->Flags & PD_PRINTTOFILE) ? BST_CHECKED : BST_UNCHECKED);
    if (!(pd->Flags & PD_SHOWHELP)) ::ShowWindow(::GetDlgItem(hwnd, pshHelp), SW_HIDE);
    if (name.empty()) ::EnableWindow(::GetDlgItem(hwnd, IDOK), FALSE);
    if (pd->Flags & PD_ENABLEPRINTHOOK) return INT_PTR(CallPrintHook(pd, hwnd, msg, wParam, reinterpret_cast<LPARAM>(pd)));
    return TRUE;
  }
  if (!s) return FALSE;
  PRINTDLG* pd = s->pd;
  if (msg == WM_DESTROY) {
    ::RemoveProp(hwnd, "ko.printdlg");
    return FALSE;
  }
  if (CallPrintHook(pd, hwnd, msg, wParam, lParam)) return TRUE;
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case edt1:
    case edt2:
      // Typing a page number chooses the page range.
      if (HIWORD(wParam) == EN_CHANGE && ::GetFocus() == reinterpret_cast<HWND>(lParam) &&
          ::IsWindowEnabled(::GetDlgItem(hwnd, rad3)))
        ::CheckRadioButton(hwnd, rad1, rad3, rad3);
      return TRUE;
    case IDOK: {
      DWORD flags = pd->Flags & ~DWORD(PD_SELECTION | PD_PAGENUMS | PD_COLLATE | PD_PRINTTOFILE);
      if (::IsDlgButtonChecked(hwnd, rad2)) flags |= PD_SELECTION;
      if (::IsDlgButtonChecked(hwnd, rad3)) {
        // A template without the page edits keeps the structure's pages.
        WORD from = pd->nFromPage, to = pd->nToPage;
        if (::GetDlgItem(hwnd, edt1) && !PageField(hwnd, pd, edt1, &from)) return TRUE;
        if (::GetDlgItem(hwnd, edt2) && !PageField(hwnd, pd, edt2, &to)) return TRUE;
        if (from > to) std::swap(from, to);
        pd->nFromPage = from;
        pd->nToPage = to;
        flags |= PD_PAGENUMS;
      }
      int copies = 1;
      if (HWND c = ::GetDlgItem(hwnd, edt3)) {
        BOOL ok = FALSE;
        copies = int(::GetDlgItemInt(hwnd, edt3, &ok, FALSE));
        if (!ok || copies < 1 || copies > 9999) {
          Ask(hwnd, "份數必須介於 1 和 9999 之間。", MB_OK | MB_ICONWARNING);
          ::SetFocus(c);
          return TRUE;
        }
      }
      if (::IsDlgButtonChecked(hwnd, chx2)) flags |= PD_COLLATE;
      if (::IsDlgButtonChecked(hwnd, chx1)) flags |= PD_PRINTTOFILE;
      pd->Flags = flags;
      if ((flags & PD_USEDEVMODECOPIES) && pd->hDevMode && Printer().setCopies) {
        Printer().setCopies(pd->hDevMode, copies);
        pd->nCopies = 1;
      } else {
        pd->nCopies = WORD(copies);
      }
      ::EndDialog(hwnd, IDOK);
      return TRUE;
    }
    case IDCANCEL:
      ::EndDialog(hwnd, IDCANCEL);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void SetPrinterDialogSupport(PrinterDialogSupport support) { Printer() = std::move(support); }

}  // namespace ko

using namespace ko;

DWORD CommDlgExtendedError() { return t_error; }

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return RunFileDialog(ofn, true); }
BOOL GetSaveFileName(LPOPENFILENAME ofn) { return RunFileDialog(ofn, false); }

short GetFileTitle(LPCSTR lpszFile, LPSTR buf, WORD cchSize) {
  if (!lpszFile) return -1;
  std::string name = NameOf(lpszFile);
  if (!buf || cchSize <= name.size()) return short(name.size() + 1);
  std::memcpy(buf, name.c_str(), name.size() + 1);
  return 0;
}

ITEMIDLIST* SHBrowseForFolder(LPBROWSEINFO bi) {
  t_error = 0;
  if (!bi) return nullptr;
  FolderDlg d;
  d.bi = bi;
  if (bi->pidlRoot) {
    char root[MAX_PATH * 4] = {};
    if (SHGetPathFromIDList(bi->pidlRoot, root) && root[0]) d.root = NormalizePath(root);
  }
  std::string chosen;
  if (ModalScript* script = GetModalScript()) {
    std::string answer;
    if (!script->OnFileDialog(true, d.root, &answer)) {
      script->Unhandled(std::string("folder browser \"") + (bi->lpszTitle ? bi->lpszTitle : "") + "\"");
      return nullptr;
    }
    if (answer.empty()) return nullptr;
    chosen = IsAbsolutePath(answer) ? NormalizePath(answer) : JoinPath(d.root, answer);
  } else {
    const char* home = std::getenv("HOME");
    d.folder = home && Within(NormalizePath(home), d.root) && IsFolder(home) ? NormalizePath(home) : d.root;
    Builder b("瀏覽資料夾", 220, 190);
    b.Label("", stc1, SS_LEFT | SS_NOPREFIX, 7, 5, 206, 20);
    b.Label("", stc3, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 7, 26, 206, 8);
    b.Label("", stc2, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_SUNKEN, 7, 36, 206, 10);
    b.List(lst1, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 7, 50, 206, 96);
    b.Label("資料夾(&F):", stc4, SS_LEFT, 7, 152, 40, 8);
    b.Edit(edt1, ES_AUTOHSCROLL, 50, 150, 163, 12);
    b.Button("確定", IDOK, BS_DEFPUSHBUTTON, 109, 170, 50, 14);
    b.Button("取消", IDCANCEL, BS_PUSHBUTTON, 163, 170, 50, 14);
    INT_PTR r = DialogBoxFromTemplate(b.t, nullptr, bi->hwndOwner, FolderDlgProc, reinterpret_cast<LPARAM>(&d), nullptr, 0);
    if (r != IDOK) return nullptr;
    chosen = d.folder;
  }
  if (bi->pszDisplayName) std::snprintf(bi->pszDisplayName, MAX_PATH, "%s", NameOf(chosen).c_str());
  return NewItemIdList(chosen.c_str());
}

BOOL ChooseColor(LPCHOOSECOLOR cc) {
  t_error = 0;
  CWnd* wnd = TakeAttach();
  if (!cc || cc->lStructSize < sizeof(CHOOSECOLOR) - sizeof(LPCSTR)) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  Builder b("色彩", 180, 150);
  b.Label("基本色彩(&B):", stc1, SS_LEFT, 6, 4, 100, 8);
  b.Label("", 720, SS_OWNERDRAW | SS_NOTIFY, 6, 14, 168, 60);
  b.Label("自訂色彩(&C):", stc2, SS_LEFT, 6, 78, 100, 8);
  b.Label("", 721, SS_OWNERDRAW | SS_NOTIFY, 6, 88, 168, 20);
  b.Label("", COLOR_CURRENT, SS_OWNERDRAW, 6, 112, 30, 30);
  b.Label("紅(&R):", stc3, SS_LEFT, 40, 113, 22, 8);
  b.Edit(COLOR_RED, ES_NUMBER, 62, 111, 22, 12);
  b.Label("綠(&G):", stc4, SS_LEFT, 40, 127, 22, 8);
  b.Edit(COLOR_GREEN, ES_NUMBER, 62, 125, 22, 12);
  b.Label("藍(&U):", stc5, SS_LEFT, 88, 113, 22, 8);
  b.Edit(COLOR_BLUE, ES_NUMBER, 110, 111, 22, 12);
  b.Button("新增(&A)", COLOR_ADD, BS_PUSHBUTTON, 88, 125, 44, 14);
  b.Button("確定", IDOK, BS_DEFPUSHBUTTON, 136, 110, 38, 14);
  b.Button("取消", IDCANCEL, BS_PUSHBUTTON, 136, 127, 38, 14);
  b.Button("說明(&H)", pshHelp, BS_PUSHBUTTON, 136, 4, 38, 12);
  DialogTemplate t = b.t;
  if ((cc->Flags & CC_ENABLETEMPLATE) && cc->lpTemplateName &&
      !LoadDialogTemplate(reinterpret_cast<HINSTANCE>(cc->hInstance), cc->lpTemplateName, &t)) {
    t_error = CDERR_NOTEMPLATE;
    return FALSE;
  }
  ColorDlg d;
  d.cc = cc;
  UINT id = (cc->Flags & CC_ENABLETEMPLATE) && IS_INTRESOURCE(cc->lpTemplateName)
                ? UINT(reinterpret_cast<ULONG_PTR>(cc->lpTemplateName))
                : DLG_COLOR;
  INT_PTR r = DialogBoxFromTemplate(t, reinterpret_cast<HINSTANCE>(cc->hInstance), cc->hwndOwner, ColorDlgProc,
                                    reinterpret_cast<LPARAM>(&d), wnd, id);
  if (r == -1) t_error = CDERR_DIALOGFAILURE;
  return r == IDOK ? TRUE : FALSE;
}

BOOL ChooseFont(LPCHOOSEFONT cf) {
  t_error = 0;
  CWnd* wnd = TakeAttach();
  if (!cf || cf->lStructSize < sizeof(CHOOSEFONT) - 2 * sizeof(INT)) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) {
    t_error = CFERR_MAXLESSTHANMIN;
    return FALSE;
  }
  Builder b("字型", 250, 160);
  b.Label("字型(&F):", stc1, SS_LEFT, 7, 7, 90, 8);
  b.Combo(cmb1, CBS_DROPDOWN | CBS_AUTOHSCROLL, 7, 17, 98, 100);
  b.Label("字型樣式(&Y):", stc2, SS_LEFT, 110, 7, 60, 8);
  b.Combo(cmb2, CBS_DROPDOWNLIST, 110, 17, 60, 80);
  b.Label("大小(&S):", stc3, SS_LEFT, 175, 7, 30, 8);
  b.Combo(cmb3, CBS_DROPDOWN, 175, 17, 30, 100);
  b.Button("確定", IDOK, BS_DEFPUSHBUTTON, 212, 16, 32, 14);
  b.Button("取消", IDCANCEL, BS_PUSHBUTTON, 212, 33, 32, 14);
  b.Button("說明(&H)", pshHelp, BS_PUSHBUTTON, 212, 50, 32, 14);
  b.Button("效果", grp1, BS_GROUPBOX, 7, 38, 98, 72);
  b.Button("刪除線(&K)", chx1, BS_AUTOCHECKBOX, 13, 50, 80, 10);
  b.Button("底線(&U)", chx2, BS_AUTOCHECKBOX, 13, 64, 80, 10);
  b.Label("色彩(&C):", stc4, SS_LEFT, 13, 80, 40, 8);
  b.Combo(cmb4, CBS_DROPDOWNLIST, 13, 90, 86, 100);
  b.Button("範例", grp2, BS_GROUPBOX, 110, 38, 134, 72);
  b.Label("AaBbYyZz 中文字型", stc5, SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 116, 50, 122, 54);
  DialogTemplate t = b.t;
  if ((cf->Flags & CF_ENABLETEMPLATE) && cf->lpTemplateName &&
      !LoadDialogTemplate(cf->hInstance, cf->lpTemplateName, &t)) {
    t_error = CDERR_NOTEMPLATE;
    return FALSE;
  }
  FontDlg d;
  d.cf = cf;
  UINT id = (cf->Flags & CF_ENABLETEMPLATE) && IS_INTRESOURCE(cf->lpTemplateName)
                ? UINT(reinterpret_cast<ULONG_PTR>(cf->lpTemplateName))
                : FORMATDLGORD31;
  INT_PTR r = DialogBoxFromTemplate(t, cf->hInstance, cf->hwndOwner, FontDlgProc, reinterpret_cast<LPARAM>(&d), wnd, id);
  if (r == -1) t_error = CDERR_DIALOGFAILURE;
  return r == IDOK ? TRUE : FALSE;
}

BOOL PrintDlg(LPPRINTDLG pd) {
  t_error = 0;
  CWnd* wnd = TakeAttach();
  if (!pd || pd->lStructSize < sizeof(PRINTDLG) - 2 * sizeof(void*)) {
    t_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (pd->Flags & PD_RETURNDEFAULT) {
    if (pd->hDevMode || pd->hDevNames) {
      t_error = PDERR_RETDEFFAILURE;
      return FALSE;
    }
    if (!EnsureDevice(pd)) {
      t_error = PDERR_NODEFAULTPRN;
      return FALSE;
    }
    if (!MakeDC(pd)) {
      t_error = PDERR_PRINTERNOTFOUND;
      return FALSE;
    }
    return TRUE;
  }
  if (pd->Flags & (PD_PRINTSETUP | PD_ENABLEPRINTTEMPLATEHANDLE)) {
    t_error = CDERR_INITIALIZATION;
    return FALSE;
  }
  EnsureDevice(pd);
  DialogTemplate t;
  UINT id = PRINTDLGORD;
  if (pd->Flags & PD_ENABLEPRINTTEMPLATE) {
    if (!pd->lpPrintTemplateName || !LoadDialogTemplate(pd->hInstance, pd->lpPrintTemplateName, &t)) {
      t_error = CDERR_NOTEMPLATE;
      return FALSE;
    }
    id = IS_INTRESOURCE(pd->lpPrintTemplateName) ? UINT(reinterpret_cast<ULONG_PTR>(pd->lpPrintTemplateName)) : 0;
  } else {
    Builder b("列印", 240, 170);
    b.Button("印表機", grp4, BS_GROUPBOX, 7, 4, 226, 34);
    b.Label("名稱(&N):", stc6, SS_LEFT, 14, 19, 36, 8);
    b.Combo(cmb4, CBS_DROPDOWNLIST, 52, 17, 174, 60);
    b.Button("列印範圍", grp1, BS_GROUPBOX, 7, 42, 120, 78);
    b.Button("全部(&A)", rad1, BS_AUTORADIOBUTTON | WS_GROUP, 14, 55, 100, 10);
    b.Button("選取範圍(&S)", rad2, BS_AUTORADIOBUTTON, 14, 69, 100, 10);
    b.Button("頁數(&G)", rad3, BS_AUTORADIOBUTTON, 14, 83, 100, 10);
    b.Label("從(&F):", stc2, SS_LEFT | WS_GROUP, 24, 100, 20, 8);
    b.Edit(edt1, ES_NUMBER, 44, 98, 26, 12);
    b.Label("到(&T):", stc3, SS_LEFT, 74, 100, 20, 8);
    b.Edit(edt2, ES_NUMBER, 94, 98, 26, 12);
    b.Button("份數", grp2, BS_GROUPBOX, 133, 42, 100, 78);
    b.Label("份數(&C):", stc5, SS_LEFT, 140, 57, 36, 8);
    b.Edit(edt3, ES_NUMBER, 180, 55, 30, 12);
    b.Button("自動分頁(&O)", chx2, BS_AUTOCHECKBOX, 140, 75, 80, 10);
    b.Button("列印到檔案(&L)", chx1, BS_AUTOCHECKBOX, 7, 128, 100, 10);
    b.Button("確定", IDOK, BS_DEFPUSHBUTTON, 129, 148, 50, 14);
    b.Button("取消", IDCANCEL, BS_PUSHBUTTON, 183, 148, 50, 14);
    b.Button("說明(&H)", pshHelp, BS_PUSHBUTTON, 7, 148, 50, 14);
    t = b.t;
  }
  PrintDlgState s;
  s.pd = pd;
  INT_PTR r = DialogBoxFromTemplate(t, pd->hInstance, pd->hwndOwner, PrintDlgProc, reinterpret_cast<LPARAM>(&s), wnd, id);
  if (r == -1) t_error = CDERR_DIALOGFAILURE;
  if (r != IDOK) return FALSE;
  if (!MakeDC(pd)) {
    t_error = PDERR_PRINTERNOTFOUND;
    return FALSE;
  }
  return TRUE;
}

// ---- CCommonDialog ----

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

void CCommonDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  Default();
}

void CCommonDialog::OnCancel() { Default(); }

namespace {

// The class-library hook: the attached dialog object's OnInitDialog.
UINT_PTR CommonHook(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  if (msg != WM_INITDIALOG) return 0;
  auto* dlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
  return dlg ? UINT_PTR(dlg->OnInitDialog()) : 1;
}

}  // namespace

// ---- CFileDialog ----

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags, LPCTSTR lpszFilter,
                         CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd), m_ofn(m_ofnStore), m_bOpenFileDialog(bOpenFileDialog) {
  std::memset(&m_ofnStore, 0, sizeof(m_ofnStore));
  std::memset(m_szFileName, 0, sizeof(m_szFileName));
  std::memset(m_szFileTitle, 0, sizeof(m_szFileTitle));
  m_ofn.lStructSize = sizeof(OPENFILENAME);
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = MAX_PATH;
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
  m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
  m_ofn.lpfnHook = &CFileDialog::HookProc;
  if (lpszDefExt) SetDefExt(lpszDefExt);
  if (lpszFileName) utf8_copy(m_szFileName, sizeof(m_szFileName), lpszFileName);
  if (lpszFilter) {
    m_strFilter = lpszFilter;
    m_filterBuf = lpszFilter;
    for (char& c : m_filterBuf)
      if (c == '|') c = '\0';
    m_filterBuf.push_back('\0');
    m_ofn.lpstrFilter = m_filterBuf.data();
  }
}

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = PreModal();
  // A bigger buffer given by the caller stays in use.
  t_attach = this;
  BOOL ok = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
  t_attach = nullptr;
  PostModal();
  if (m_hWnd) Detach();
  return ok ? IDOK : IDCANCEL;
}

UINT_PTR CFileDialog::HookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CommonHook(hwnd, msg, wParam, lParam);
}

void CFileDialog::SetDefExt(LPCSTR lpsz) {
  m_defExt = ko::CleanDefExt(lpsz);
  m_ofn.lpstrDefExt = lpsz ? m_defExt.c_str() : nullptr;
  if (m_hWnd) ::SendMessage(::GetParent(m_hWnd), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(m_defExt.c_str()));
}

void CFileDialog::SetControlText(int nID, LPCSTR lpsz) {
  if (m_hWnd) ::SendMessage(::GetParent(m_hWnd), CDM_SETCONTROLTEXT, WPARAM(nID), reinterpret_cast<LPARAM>(lpsz));
}

void CFileDialog::HideControl(int nID) {
  if (m_hWnd) ::SendMessage(::GetParent(m_hWnd), CDM_HIDECONTROL, WPARAM(nID), 0);
}

CString CFileDialog::GetPathName() const {
  if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.lpstrFile) {
    // Several files: the folder first; a single file is a whole path.
    const char* p = m_ofn.lpstrFile;
    if (m_ofn.nFileOffset > 0 && p[m_ofn.nFileOffset - 1] == '\0') return CString(p);
  }
  return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : "");
}

CString CFileDialog::GetFileName() const {
  if (!m_ofn.lpstrFile) return CString();
  return CString(ko::NameOf(m_ofn.lpstrFile));
}

CString CFileDialog::GetFileExt() const {
  if (!m_ofn.lpstrFile) return CString();
  return CString(ko::ExtOf(ko::NameOf(m_ofn.lpstrFile)));
}

CString CFileDialog::GetFileTitle() const {
  std::string name = ko::NameOf(m_ofn.lpstrFile ? m_ofn.lpstrFile : "");
  size_t dot = name.rfind('.');
  return CString(dot == std::string::npos || dot == 0 ? name : name.substr(0, dot));
}

CString CFileDialog::GetFolderPath() const {
  if (!m_ofn.lpstrFile) return CString();
  const char* p = m_ofn.lpstrFile;
  if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && p[m_ofn.nFileOffset - 1] == '\0') return CString(p);
  return CString(ko::FolderOf(p));
}

POSITION CFileDialog::GetStartPosition() const {
  return m_ofn.lpstrFile && *m_ofn.lpstrFile ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

CString CFileDialog::GetNextPathName(POSITION& pos) const {
  const char* p = reinterpret_cast<const char*>(pos);
  if (!p) return CString();
  const char* buf = m_ofn.lpstrFile;
  bool several = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && buf[m_ofn.nFileOffset - 1] == '\0';
  if (!several) {
    pos = nullptr;
    return CString(buf);
  }
  if (p == buf) p = buf + m_ofn.nFileOffset;  // the first name follows the folder
  std::string name = p;
  const char* next = p + name.size() + 1;
  pos = *next ? reinterpret_cast<POSITION>(const_cast<char*>(next)) : nullptr;
  return CString(ko::JoinPath(buf, name));
}

BOOL CFileDialog::OnFileNameOK() { return FALSE; }
void CFileDialog::OnInitDone() {}
void CFileDialog::OnFileNameChange() {}
void CFileDialog::OnFolderChange() {}
void CFileDialog::OnTypeChange() {}

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* nm = reinterpret_cast<OFNOTIFY*>(lParam);
  switch (nm->hdr.code) {
    case CDN_INITDONE:
      OnInitDone();
      *pResult = 0;
      return TRUE;
    case CDN_SELCHANGE:
      OnFileNameChange();
      *pResult = 0;
      return TRUE;
    case CDN_FOLDERCHANGE:
      OnFolderChange();
      *pResult = 0;
      return TRUE;
    case CDN_TYPECHANGE:
      OnTypeChange();
      *pResult = 0;
      return TRUE;
    case CDN_FILEOK:
      *pResult = OnFileNameOK();
      return TRUE;
  }
  return CCommonDialog::OnNotify(wParam, lParam, pResult);
}

// ---- CColorDialog ----

IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

COLORREF* PASCAL CColorDialog::GetSavedCustomColors() {
  static COLORREF colors[16] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return colors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  std::memset(&m_cc, 0, sizeof(m_cc));
  m_cc.lStructSize = sizeof(m_cc);
  m_cc.lpCustColors = GetSavedCustomColors();
  m_cc.Flags = dwFlags | CC_ENABLEHOOK;
  m_cc.lpfnHook = &CColorDialog::HookProc;
  if ((m_cc.rgbResult = clrInit) != 0) m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal() {
  m_cc.hwndOwner = PreModal();
  t_attach = this;
  BOOL ok = ::ChooseColor(&m_cc);
  t_attach = nullptr;
  PostModal();
  if (m_hWnd) Detach();
  return ok ? IDOK : IDCANCEL;
}

UINT_PTR CColorDialog::HookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CommonHook(hwnd, msg, wParam, lParam);
}

void CColorDialog::SetCurrentColor(COLORREF clr) {
  if (!m_hWnd) return;
  ::SetDlgItemInt(m_hWnd, COLOR_RED, GetRValue(clr), FALSE);
  ::SetDlgItemInt(m_hWnd, COLOR_GREEN, GetGValue(clr), FALSE);
  ::SetDlgItemInt(m_hWnd, COLOR_BLUE, GetBValue(clr), FALSE);
}

// ---- CFontDialog ----

IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd) {
  std::memset(&m_cf, 0, sizeof(m_cf));
  std::memset(&m_lf, 0, sizeof(m_lf));
  std::memset(m_szStyleName, 0, sizeof(m_szStyleName));
  m_cf.lStructSize = sizeof(m_cf);
  m_cf.lpszStyle = m_szStyleName;
  m_cf.Flags = dwFlags | CF_ENABLEHOOK;
  m_cf.lpfnHook = &CFontDialog::HookProc;
  m_cf.lpLogFont = &m_lf;
  if (lplfInitial) {
    m_lf = *lplfInitial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  }
  if (pdcPrinter) {
    m_cf.hDC = pdcPrinter->m_hDC;
    m_cf.Flags |= CF_PRINTERFONTS;
  }
}

INT_PTR CFontDialog::DoModal() {
  m_cf.hwndOwner = PreModal();
  t_attach = this;
  BOOL ok = ::ChooseFont(&m_cf);
  t_attach = nullptr;
  PostModal();
  if (m_hWnd) Detach();
  return ok ? IDOK : IDCANCEL;
}

UINT_PTR CFontDialog::HookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CommonHook(hwnd, msg, wParam, lParam);
}

void CFontDialog::GetCurrentFont(LPLOGFONT lplf) {
  if (m_hWnd) {
    auto* d = reinterpret_cast<ko::FontDlg*>(::GetProp(m_hWnd, "ko.fontdlg"));
    int tenths = 0;
    if (d && ko::FontFromControls(m_hWnd, d, lplf, &tenths, false)) return;
  }
  *lplf = m_lf;
}

// ---- CPrintDialog ----

IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_pd(m_pdActual) {
  std::memset(&m_pdActual, 0, sizeof(m_pdActual));
  m_pd.lStructSize = sizeof(m_pdActual);
  m_pd.Flags = dwFlags | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
  m_pd.lpfnPrintHook = &CPrintDialog::HookProc;
  m_pd.lpfnSetupHook = &CPrintDialog::HookProc;
  if (bPrintSetupOnly) m_pd.Flags |= PD_PRINTSETUP;
  else m_pd.Flags |= PD_RETURNDC;
  m_pd.nFromPage = m_pd.nToPage = 0xFFFF;
  m_pd.nMinPage = 1;
  m_pd.nMaxPage = 0xFFFF;
  m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
  if (m_pd.hDC) ::DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal() {
  m_pd.hwndOwner = PreModal();
  if (m_pd.hDC) {
    ::DeleteDC(m_pd.hDC);
    m_pd.hDC = nullptr;
  }
  t_attach = this;
  BOOL ok = ::PrintDlg(&m_pd);
  t_attach = nullptr;
  PostModal();
  if (m_hWnd) Detach();
  return ok ? IDOK : IDCANCEL;
}

UINT_PTR CPrintDialog::HookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CommonHook(hwnd, msg, wParam, lParam);
}

BOOL CPrintDialog::GetDefaults() {
  DWORD saved = m_pd.Flags;
  m_pd.Flags |= PD_RETURNDEFAULT;
  m_pd.Flags &= ~DWORD(PD_RETURNDC);
  BOOL ok = ::PrintDlg(&m_pd);
  m_pd.Flags = saved;
  if (ok && (saved & PD_RETURNDC) && ko::Printer().createDC) m_pd.hDC = ko::Printer().createDC(m_pd.hDevMode, m_pd.hDevNames);
  return ok;
}

HDC CPrintDialog::GetPrinterDC() const { return m_pd.hDC; }

HDC CPrintDialog::CreatePrinterDC() {
  if (!m_pd.hDevNames || !ko::Printer().createDC) return nullptr;
  m_pd.hDC = ko::Printer().createDC(m_pd.hDevMode, m_pd.hDevNames);
  return m_pd.hDC;
}

LPDEVMODE CPrintDialog::GetDevMode() const {
  return m_pd.hDevMode ? static_cast<LPDEVMODE>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

CString CPrintDialog::GetDriverName() const { return CString(ko::DevNamesString(m_pd.hDevNames, 0)); }
CString CPrintDialog::GetDeviceName() const { return CString(ko::DevNamesString(m_pd.hDevNames, 1)); }
CString CPrintDialog::GetPortName() const { return CString(ko::DevNamesString(m_pd.hDevNames, 2)); }

int CPrintDialog::GetCopies() const {
  if ((m_pd.Flags & PD_USEDEVMODECOPIES) && m_pd.hDevMode && ko::Printer().copies) return ko::Printer().copies(m_pd.hDevMode);
  return m_pd.nCopies;
}
