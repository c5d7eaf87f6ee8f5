// The edit control.
#include "ui/ctl_edit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/cp950.h"
#include "base/memory.h"
#include "shell/clipboard.h"
#include "shell/sound.h"
#include "ui/ctl_internal.h"
#include "ui/menu.h"

namespace ko::ctl {
namespace {

constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaxLimit = 0x7FFFFFFE;

struct Line {
  size_t start = 0;
  size_t end = 0;  // the line's text ends here; a break may follow
};

struct EditState {
  std::string text;
  size_t anchor = 0;
  size_t caret = 0;
  HFONT font = nullptr;
  size_t limit = kDefaultLimit;
  bool modified = false;
  bool canUndo = false;
  std::string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  bool typing = false;  // consecutive typing forms one undo step
  char password = '*';
  int xOffset = 0;
  int firstLine = 0;
  bool focus = false;
  bool selecting = false;
  bool dialogMode = false;
  int leftMargin = 1;
  int rightMargin = 1;
  bool hasFormatRect = false;
  RECT formatRect{};
  std::vector<Line> lines;
  int lineHeight = 0;
};

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }
bool Multi(HWND h) { return (StyleOf(h) & ES_MULTILINE) != 0; }
HFONT FontOf(EditState* s) { return s->font ? s->font : DefaultFont(); }

// What is shown for a part of the text (a password shows its mask).
std::string Shown(HWND hwnd, EditState* s, size_t from, size_t to) {
  if (to <= from) return std::string();
  if (!(StyleOf(hwnd) & ES_PASSWORD) || Multi(hwnd)) return s->text.substr(from, to - from);
  size_t n = 0;
  for (size_t p = from; p < to; p = NextChar(s->text, p)) ++n;
  return std::string(n, s->password);
}

int WidthOf(HDC dc, const std::string& t) {
  if (t.empty()) return 0;
  SIZE sz{};
  ::GetTextExtentPoint32(dc, t.c_str(), int(t.size()), &sz);
  return sz.cx;
}

struct MeasureDC {
  HDC dc;
  HGDIOBJ old;
  explicit MeasureDC(HFONT font) : dc(::GetDC(nullptr)), old(::SelectObject(dc, font)) {}
  ~MeasureDC() {
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
  }
};

RECT FormatRect(HWND hwnd, EditState* s) {
  if (s->hasFormatRect) return s->formatRect;
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  rc.left += s->leftMargin;
  rc.right -= s->rightMargin;
  if (!Multi(hwnd)) rc.top += 1;
  if (rc.right < rc.left) rc.right = rc.left;
  return rc;
}

void Layout(HWND hwnd, EditState* s) {
  s->lines.clear();
  s->lineHeight = FontHeight(FontOf(s));
  if (!Multi(hwnd)) {
    s->lines.push_back(Line{0, s->text.size()});
    return;
  }
  bool wrap = !(StyleOf(hwnd) & ES_AUTOHSCROLL);
  RECT fr = FormatRect(hwnd, s);
  int width = fr.right - fr.left;
  MeasureDC m(FontOf(s));
  size_t pos = 0;
  const std::string& t = s->text;
  for (;;) {
    size_t brk = t.find('\n', pos);
    size_t hardEnd = brk == std::string::npos ? t.size() : (brk > pos && t[brk - 1] == '\r' ? brk - 1 : brk);
    size_t start = pos;
    if (wrap && width > 0) {
      while (start < hardEnd && WidthOf(m.dc, t.substr(start, hardEnd - start)) > width) {
        // The longest run that fits, broken after a space when there is one.
        size_t fit = start, lastSpace = std::string::npos;
        for (size_t p = start; p < hardEnd;) {
          size_t q = NextChar(t, p);
          if (WidthOf(m.dc, t.substr(start, q - start)) > width) break;
          if (t[p] == ' ') lastSpace = q;
          fit = q;
          p = q;
        }
        if (fit == start) fit = NextChar(t, start);
        size_t cut = (lastSpace != std::string::npos && lastSpace > start) ? lastSpace : fit;
        s->lines.push_back(Line{start, cut});
        start = cut;
      }
    }
    s->lines.push_back(Line{start, hardEnd});
    if (brk == std::string::npos) break;
    pos = brk + 1;
  }
}

size_t LineOf(EditState* s, size_t pos) {
  for (size_t i = 0; i < s->lines.size(); ++i) {
    bool last = i + 1 == s->lines.size();
    if (pos < s->lines[i].end || (pos == s->lines[i].end && (last || s->lines[i + 1].start > pos))) return i;
    if (!last && pos < s->lines[i + 1].start) return i;
  }
  return s->lines.empty() ? 0 : s->lines.size() - 1;
}

// Horizontal start of a line's text (alignment), before scrolling.
int LineLeft(HWND hwnd, EditState* s, size_t line, HDC dc) {
  RECT fr = FormatRect(hwnd, s);
  DWORD style = StyleOf(hwnd);
  if (!(style & (ES_CENTER | ES_RIGHT))) return fr.left;
  const Line& l = s->lines[line];
  int w = WidthOf(dc, Shown(hwnd, s, l.start, l.end));
  int avail = fr.right - fr.left;
  if (w >= avail) return fr.left;
  return (style & ES_RIGHT) ? fr.right - w : fr.left + (avail - w) / 2;
}

POINT PosToPoint(HWND hwnd, EditState* s, size_t pos) {
  MeasureDC m(FontOf(s));
  size_t line = LineOf(s, pos);
  const Line& l = s->lines[line];
  RECT fr = FormatRect(hwnd, s);
  int x = LineLeft(hwnd, s, line, m.dc) + WidthOf(m.dc, Shown(hwnd, s, l.start, std::min(pos, l.end))) - s->xOffset;
  int y = fr.top + (int(line) - s->firstLine) * s->lineHeight;
  return POINT{x, y};
}

size_t PointToPos(HWND hwnd, EditState* s, POINT pt) {
  RECT fr = FormatRect(hwnd, s);
  int line = s->firstLine + (s->lineHeight > 0 ? (pt.y - fr.top) / s->lineHeight : 0);
  if (pt.y < fr.top) line = s->firstLine - 1;
  line = std::clamp(line, 0, int(s->lines.size()) - 1);
  const Line& l = s->lines[size_t(line)];
  MeasureDC m(FontOf(s));
  int x0 = LineLeft(hwnd, s, size_t(line), m.dc) - s->xOffset;
  size_t best = l.start;
  int bestDist = std::abs(pt.x - x0);
  for (size_t p = l.start; p < l.end;) {
    size_t q = NextChar(s->text, p);
    int x = x0 + WidthOf(m.dc, Shown(hwnd, s, l.start, q));
    int d = std::abs(pt.x - x);
    if (d < bestDist) {
      best = q;
      bestDist = d;
    }
    p = q;
  }
  return best;
}

int VisibleLines(HWND hwnd, EditState* s) {
  RECT fr = FormatRect(hwnd, s);
  return s->lineHeight > 0 ? std::max(1, int(fr.bottom - fr.top) / s->lineHeight) : 1;
}

void UpdateCaret(HWND hwnd, EditState* s) {
  if (!s->focus) return;
  POINT p = PosToPoint(hwnd, s, s->caret);
  ::SetCaretPos(p.x, p.y);
}

void ScrollCaret(HWND hwnd, EditState* s) {
  RECT fr = FormatRect(hwnd, s);
  size_t line = LineOf(s, s->caret);
  if (Multi(hwnd)) {
    int visible = VisibleLines(hwnd, s);
    if (int(line) < s->firstLine) s->firstLine = int(line);
    else if (int(line) >= s->firstLine + visible) s->firstLine = int(line) - visible + 1;
  }
  MeasureDC m(FontOf(s));
  const Line& l = s->lines[line];
  int x = LineLeft(hwnd, s, line, m.dc) + WidthOf(m.dc, Shown(hwnd, s, l.start, s->caret));
  int width = fr.right - fr.left;
  if (x - s->xOffset > fr.right - 1) s->xOffset = x - fr.left - width + std::max(1, width / 4);
  if (x - s->xOffset < fr.left) s->xOffset = std::max(0, x - fr.left - width / 4);
  if (s->xOffset < 0) s->xOffset = 0;
  UpdateCaret(hwnd, s);
}

void Repaint(HWND hwnd) { ::InvalidateRect(hwnd, nullptr, TRUE); }

void SyncWindowText(HWND hwnd, EditState* s) {
  ::DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->text.c_str()));
}

size_t SelMin(EditState* s) { return std::min(s->anchor, s->caret); }
size_t SelMax(EditState* s) { return std::max(s->anchor, s->caret); }

// Replaces the selection; the caret ends after the new text. Returns false
// when the text limit refused it (EN_MAXTEXT sent).
bool ReplaceSelection(HWND hwnd, EditState* s, std::string insert, bool canUndo, bool notify, bool typing = false) {
  size_t a = SelMin(s), b = SelMax(s);
  std::string fresh = s->text.substr(0, a) + insert + s->text.substr(b);
  size_t freshLen = size_t(cp950_len(fresh.c_str()));
  if (!insert.empty() && freshLen > s->limit) {
    // Keep what fits, whole characters only.
    size_t room = s->limit > size_t(cp950_len((s->text.substr(0, a) + s->text.substr(b)).c_str()))
                      ? s->limit - size_t(cp950_len((s->text.substr(0, a) + s->text.substr(b)).c_str()))
                      : 0;
    std::string kept = cp950_left(insert.c_str(), int(room)).str();
    if (notify) NotifyCommand(hwnd, EN_MAXTEXT);
    if (kept.empty()) return false;
    insert = kept;
    fresh = s->text.substr(0, a) + insert + s->text.substr(b);
  }
  if (!Multi(hwnd) && !(StyleOf(hwnd) & ES_AUTOHSCROLL) && !insert.empty()) {
    // Without horizontal scrolling the text must fit the control.
    MeasureDC m(FontOf(s));
    RECT fr = FormatRect(hwnd, s);
    std::string shown = (StyleOf(hwnd) & ES_PASSWORD) ? std::string() : fresh;
    if (StyleOf(hwnd) & ES_PASSWORD) {
      size_t n = 0;
      for (size_t p = 0; p < fresh.size(); p = NextChar(fresh, p)) ++n;
      shown.assign(n, s->password);
    }
    if (WidthOf(m.dc, shown) > fr.right - fr.left) {
      if (notify) NotifyCommand(hwnd, EN_MAXTEXT);
      return false;
    }
  }
  if (canUndo) {
    if (!(typing && s->typing && s->canUndo)) {
      s->undoText = s->text;
      s->undoAnchor = s->anchor;
      s->undoCaret = s->caret;
      s->canUndo = true;
    }
    s->typing = typing;
  }
  s->text = fresh;
  s->anchor = s->caret = a + insert.size();
  s->modified = true;
  Layout(hwnd, s);
  SyncWindowText(hwnd, s);
  ScrollCaret(hwnd, s);
  if (notify) NotifyCommand(hwnd, EN_UPDATE);
  Repaint(hwnd);
  if (notify) NotifyCommand(hwnd, EN_CHANGE);
  return true;
}

void SetSel(HWND hwnd, EditState* s, LONG_PTR start, LONG_PTR end) {
  size_t len = s->text.size();
  if (start == -1) {
    s->anchor = s->caret;
  } else {
    auto clampPos = [&](LONG_PTR v) {
      size_t p = v < 0 ? len : std::min(size_t(v), len);
      while (p > 0 && p < len && (static_cast<unsigned char>(s->text[p]) & 0xC0) == 0x80) --p;
      return p;
    };
    s->anchor = clampPos(start);
    s->caret = clampPos(end);
  }
  s->typing = false;
  ScrollCaret(hwnd, s);
  Repaint(hwnd);
}

bool IsWordChar(uint32_t c) { return c > 0x7F || std::isalnum(int(c)) || c == '_'; }

size_t WordLeft(EditState* s, size_t pos) {
  const std::string& t = s->text;
  while (pos > 0 && !IsWordChar(CodePointAt(t, PrevChar(t, pos)))) pos = PrevChar(t, pos);
  while (pos > 0 && IsWordChar(CodePointAt(t, PrevChar(t, pos)))) pos = PrevChar(t, pos);
  return pos;
}

size_t WordRight(EditState* s, size_t pos) {
  const std::string& t = s->text;
  while (pos < t.size() && IsWordChar(CodePointAt(t, pos))) pos = NextChar(t, pos);
  while (pos < t.size() && !IsWordChar(CodePointAt(t, pos)) && t[pos] != '\r') pos = NextChar(t, pos);
  return pos;
}

void MoveCaret(HWND hwnd, EditState* s, size_t pos, bool extend) {
  s->caret = pos;
  if (!extend) s->anchor = pos;
  s->typing = false;
  ScrollCaret(hwnd, s);
  Repaint(hwnd);
}

// Step over a "\r\n" pair as one position.
size_t Next(EditState* s, size_t pos) {
  if (pos + 1 < s->text.size() && s->text[pos] == '\r' && s->text[pos + 1] == '\n') return pos + 2;
  return NextChar(s->text, pos);
}
size_t Prev(EditState* s, size_t pos) {
  if (pos >= 2 && s->text[pos - 1] == '\n' && s->text[pos - 2] == '\r') return pos - 2;
  return PrevChar(s->text, pos);
}

void Copy(HWND hwnd, EditState* s) {
  if (SelMin(s) == SelMax(s) || (StyleOf(hwnd) & ES_PASSWORD)) return;
  std::string sel = s->text.substr(SelMin(s), SelMax(s) - SelMin(s));
  if (!::OpenClipboard(hwnd)) return;
  ::EmptyClipboard();
  HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, sel.size() + 1);
  if (mem) {
    auto* p = static_cast<char*>(::GlobalLock(mem));
    std::memcpy(p, sel.c_str(), sel.size() + 1);
    ::GlobalUnlock(mem);
    ::SetClipboardData(CF_TEXT, mem);
  }
  ::CloseClipboard();
}

std::string ClipboardText(HWND hwnd) {
  std::string out;
  if (!::OpenClipboard(hwnd)) return out;
  if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
    if (auto* p = static_cast<const char*>(::GlobalLock(h))) {
      out = p;
      ::GlobalUnlock(h);
    }
  }
  ::CloseClipboard();
  return out;
}

std::string Filter(HWND hwnd, std::string in) {
  DWORD style = StyleOf(hwnd);
  if (!Multi(hwnd)) {
    // A single line keeps the text up to its first line break.
    size_t brk = in.find_first_of("\r\n");
    if (brk != std::string::npos) in.resize(brk);
  }
  if (style & ES_UPPERCASE) in = AsciiUpper(in);
  else if (style & ES_LOWERCASE) in = AsciiLower(in);
  return in;
}

void Undo(HWND hwnd, EditState* s) {
  if (!s->canUndo) return;
  std::swap(s->text, s->undoText);
  std::swap(s->anchor, s->undoAnchor);
  std::swap(s->caret, s->undoCaret);
  s->anchor = std::min(s->anchor, s->text.size());
  s->caret = std::min(s->caret, s->text.size());
  s->typing = false;
  s->modified = true;
  Layout(hwnd, s);
  SyncWindowText(hwnd, s);
  ScrollCaret(hwnd, s);
  NotifyCommand(hwnd, EN_UPDATE);
  Repaint(hwnd);
  NotifyCommand(hwnd, EN_CHANGE);
}

void OnChar(HWND hwnd, EditState* s, uint32_t ch) {
  DWORD style = StyleOf(hwnd);
  bool readOnly = (style & ES_READONLY) != 0;
  switch (ch) {
    case 1:  // Ctrl+A
      SetSel(hwnd, s, 0, -1);
      return;
    case 3:  // Ctrl+C
      Copy(hwnd, s);
      return;
    case 22:  // Ctrl+V
      if (!readOnly) ::SendMessage(hwnd, WM_PASTE, 0, 0);
      return;
    case 24:  // Ctrl+X
      if (!readOnly) ::SendMessage(hwnd, WM_CUT, 0, 0);
      return;
    case 26:  // Ctrl+Z
      if (!readOnly) Undo(hwnd, s);
      return;
    case '\b':
      if (readOnly) return;
      if (SelMin(s) == SelMax(s)) {
        if (s->caret == 0) return;
        s->anchor = Prev(s, s->caret);
      }
      ReplaceSelection(hwnd, s, std::string(), true, true);
      return;
    case '\r':
    case '\n':
      if (!Multi(hwnd) || readOnly) return;
      if (s->dialogMode && !(style & ES_WANTRETURN)) return;
      ReplaceSelection(hwnd, s, "\r\n", true, true, true);
      return;
    case '\t':
      if (!Multi(hwnd) || readOnly || s->dialogMode) return;
      ReplaceSelection(hwnd, s, "\t", true, true, true);
      return;
    case 0x1B:
      return;
  }
  if (ch < 0x20 || readOnly) return;
  if ((style & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
    ::MessageBeep(MB_OK);
    return;
  }
  std::string insert;
  AppendUtf8(insert, ch);
  ReplaceSelection(hwnd, s, Filter(hwnd, insert), true, true, true);
}

void OnKeyDown(HWND hwnd, EditState* s, WPARAM vk) {
  bool shift = ::GetKeyState(VK_SHIFT) < 0;
  bool control = ::GetKeyState(VK_CONTROL) < 0;
  DWORD style = StyleOf(hwnd);
  bool multi = Multi(hwnd);
  switch (vk) {
    case VK_LEFT: {
      size_t pos = s->caret;
      if (!shift && SelMin(s) != SelMax(s)) pos = SelMin(s);
      else pos = control ? WordLeft(s, pos) : Prev(s, pos);
      MoveCaret(hwnd, s, pos, shift);
      break;
    }
    case VK_RIGHT: {
      size_t pos = s->caret;
      if (!shift && SelMin(s) != SelMax(s)) pos = SelMax(s);
      else pos = control ? WordRight(s, pos) : Next(s, pos);
      MoveCaret(hwnd, s, pos, shift);
      break;
    }
    case VK_HOME:
      MoveCaret(hwnd, s, (control || !multi) ? 0 : s->lines[LineOf(s, s->caret)].start, shift);
      break;
    case VK_END:
      MoveCaret(hwnd, s, (control || !multi) ? s->text.size() : s->lines[LineOf(s, s->caret)].end, shift);
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      if (!multi) {
        if (vk == VK_UP || vk == VK_PRIOR) MoveCaret(hwnd, s, Prev(s, s->caret), shift);
        else MoveCaret(hwnd, s, Next(s, s->caret), shift);
        break;
      }
      int step = (vk == VK_UP || vk == VK_DOWN) ? 1 : VisibleLines(hwnd, s);
      int dir = (vk == VK_UP || vk == VK_PRIOR) ? -1 : 1;
      POINT p = PosToPoint(hwnd, s, s->caret);
      int line = std::clamp(int(LineOf(s, s->caret)) + dir * step, 0, int(s->lines.size()) - 1);
      RECT fr = FormatRect(hwnd, s);
      p.y = fr.top + (line - s->firstLine) * s->lineHeight;
      if (line < s->firstLine || line >= s->firstLine + VisibleLines(hwnd, s)) {
        s->firstLine = std::clamp(line - (dir > 0 ? VisibleLines(hwnd, s) - 1 : 0), 0, int(s->lines.size()) - 1);
        p.y = fr.top + (line - s->firstLine) * s->lineHeight;
      }
      MoveCaret(hwnd, s, PointToPos(hwnd, s, p), shift);
      break;
    }
    case VK_DELETE:
      if (style & ES_READONLY) break;
      if (shift) {
        ::SendMessage(hwnd, WM_CUT, 0, 0);
        break;
      }
      if (SelMin(s) == SelMax(s)) {
        if (s->caret >= s->text.size()) break;
        s->anchor = Next(s, s->caret);
      }
      ReplaceSelection(hwnd, s, std::string(), true, true);
      break;
    case VK_INSERT:
      if (control) Copy(hwnd, s);
      else if (shift && !(style & ES_READONLY)) ::SendMessage(hwnd, WM_PASTE, 0, 0);
      break;
    case VK_RETURN:
      if (multi && !(style & ES_WANTRETURN) && s->dialogMode && !control) {
        HWND parent = ::GetParent(hwnd);
        DWORD dw = DWORD(::SendMessage(parent, DM_GETDEFID, 0, 0));
        if (HIWORD(dw) == DC_HASDEFID) {
          if (HWND def = ::GetDlgItem(parent, LOWORD(dw))) {
            ::SendMessage(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(def), TRUE);
            ::PostMessage(def, WM_KEYDOWN, VK_RETURN, 0);
          }
        }
      }
      break;
    case VK_ESCAPE:
      if (multi && s->dialogMode) ::PostMessage(::GetParent(hwnd), WM_CLOSE, 0, 0);
      break;
    case VK_TAB:
      if (multi && s->dialogMode) ::SendMessage(::GetParent(hwnd), WM_NEXTDLGCTL, shift, 0);
      break;
  }
}

void Paint(HWND hwnd, HDC hdc, EditState* s) {
  DWORD style = StyleOf(hwnd);
  bool disabled = !::IsWindowEnabled(hwnd);
  UINT msg = (disabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH br = CtlColor(hwnd, hdc, msg);
  COLORREF textColor = disabled ? ::GetSysColor(COLOR_GRAYTEXT) : ::GetTextColor(hdc);
  RECT rc;
  ::GetClientRect(hwnd, &rc);
  ::FillRect(hdc, &rc, br);
  RECT fr = FormatRect(hwnd, s);
  HRGN clip = ::CreateRectRgn(fr.left, fr.top, fr.right, Multi(hwnd) ? fr.bottom : rc.bottom);
  ::ExtSelectClipRgn(hdc, clip, RGN_AND);
  ::DeleteObject(clip);
  HGDIOBJ oldFont = ::SelectObject(hdc, FontOf(s));
  ::SetBkMode(hdc, TRANSPARENT);
  bool showSel = (s->focus || (style & ES_NOHIDESEL)) && SelMin(s) != SelMax(s);
  size_t a = SelMin(s), b = SelMax(s);
  int visible = VisibleLines(hwnd, s) + 1;
  for (int i = s->firstLine; i < int(s->lines.size()) && i < s->firstLine + visible; ++i) {
    const Line& l = s->lines[size_t(i)];
    int y = fr.top + (i - s->firstLine) * s->lineHeight;
    int x = LineLeft(hwnd, s, size_t(i), hdc) - s->xOffset;
    size_t cuts[4] = {l.start, std::clamp(a, l.start, l.end), std::clamp(b, l.start, l.end), l.end};
    for (int part = 0; part < 3; ++part) {
      std::string seg = Shown(hwnd, s, cuts[part], cuts[part + 1]);
      if (seg.empty()) continue;
      int w = WidthOf(hdc, seg);
      bool selected = showSel && part == 1;
      if (selected) {
        RECT sr{x, y, x + w, y + s->lineHeight};
        FillSolid(hdc, sr, ::GetSysColor(COLOR_HIGHLIGHT));
        ::SetTextColor(hdc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        ::SetTextColor(hdc, textColor);
      }
      ::TextOut(hdc, x, y, seg.c_str(), int(seg.size()));
      x += w;
    }
  }
  ::SelectObject(hdc, oldFont);
}

// The edit of a combo box hands the list keys to the combo.
bool InCombo(HWND hwnd) {
  char cls[16] = {};
  ::GetClassName(::GetParent(hwnd), cls, sizeof(cls));
  return AsciiLower(cls) == "combobox";
}

bool ComboKey(HWND hwnd, WPARAM vk) {
  if (!InCombo(hwnd)) return false;
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_F4:
    case VK_PRIOR:
    case VK_NEXT:
      return true;
    case VK_RETURN:
    case VK_ESCAPE:
      return ::SendMessage(::GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0) != 0;
  }
  return false;
}

void SetFocusState(HWND hwnd, EditState* s, bool focus) {
  s->focus = focus;
  if (focus) {
    ::CreateCaret(hwnd, nullptr, 1, std::max(1, s->lineHeight));
    UpdateCaret(hwnd, s);
    ::ShowCaret(hwnd);
  } else {
    ::DestroyCaret();
  }
  Repaint(hwnd);
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  EditState* s = State<EditState>(hwnd);
  if (!s) {
    if (msg == WM_NCCREATE) {
      s = new EditState;
      SetState(hwnd, s);
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->text = Filter(hwnd, cs->lpszName);
      if (DWORD(cs ? cs->style : 0) & ES_MULTILINE) s->limit = kDefaultLimit;
      ::DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
      SyncWindowText(hwnd, s);
      Layout(hwnd, s);
      return TRUE;
    }
    return ::DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_NCDESTROY:
      if (s->focus) ::DestroyCaret();
      SetState(hwnd, nullptr);
      delete s;
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: {
      LRESULT r = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
      if (Multi(hwnd)) r |= DLGC_WANTALLKEYS;
      if (lParam) {
        s->dialogMode = true;
        auto* m = reinterpret_cast<MSG*>(lParam);
        if (m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE) && ComboKey(hwnd, m->wParam))
          r |= DLGC_WANTMESSAGE;
      }
      return r;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(hwnd, &ps);
      bool caret = s->focus;
      if (caret) ::HideCaret(hwnd);
      Paint(hwnd, hdc, s);
      ::EndPaint(hwnd, &ps);
      if (caret) ::ShowCaret(hwnd);
      return 0;
    }
    case WM_SIZE:
      Layout(hwnd, s);
      ScrollCaret(hwnd, s);
      Repaint(hwnd);
      return 0;
    case WM_ENABLE:
      Repaint(hwnd);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      Layout(hwnd, s);
      if (s->focus) {
        ::DestroyCaret();
        SetFocusState(hwnd, s, true);
      }
      if (LOWORD(lParam)) Repaint(hwnd);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(lParam);
      s->text = Filter(hwnd, t ? t : "");
      s->anchor = s->caret = 0;
      s->xOffset = 0;
      s->firstLine = 0;
      s->modified = false;
      s->canUndo = false;
      s->typing = false;
      Layout(hwnd, s);
      SyncWindowText(hwnd, s);
      ScrollCaret(hwnd, s);
      Repaint(hwnd);
      char cls[16] = {};
      ::GetClassName(::GetParent(hwnd), cls, sizeof(cls));
      if (!Multi(hwnd) && AsciiLower(cls) != "combobox") {
        NotifyCommand(hwnd, EN_UPDATE);
        NotifyCommand(hwnd, EN_CHANGE);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buf = reinterpret_cast<char*>(lParam);
      if (!buf || wParam == 0) return 0;
      return LRESULT(utf8_copy(buf, size_t(wParam), s->text));
    }
    case WM_GETTEXTLENGTH:
      return LRESULT(s->text.size());
    case WM_SETFOCUS:
      SetFocusState(hwnd, s, true);
      NotifyCommand(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      SetFocusState(hwnd, s, false);
      NotifyCommand(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, s, uint32_t(wParam));
      return 0;
    case WM_KEYDOWN:
      if (ComboKey(hwnd, wParam)) return ::SendMessage(::GetParent(hwnd), msg, wParam, lParam);
      OnKeyDown(hwnd, s, wParam);
      return 0;
    case WM_SYSKEYDOWN:
      if ((wParam == VK_DOWN || wParam == VK_UP) && InCombo(hwnd)) return ::SendMessage(::GetParent(hwnd), msg, wParam, lParam);
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN: {
      if (::GetFocus() != hwnd) ::SetFocus(hwnd);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      MoveCaret(hwnd, s, PointToPos(hwnd, s, pt), (wParam & MK_SHIFT) != 0);
      s->selecting = true;
      ::SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s->selecting && ::GetCapture() == hwnd) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        size_t pos = PointToPos(hwnd, s, pt);
        if (pos != s->caret) MoveCaret(hwnd, s, pos, true);
      }
      return 0;
    case WM_LBUTTONUP:
      if (s->selecting) {
        s->selecting = false;
        if (::GetCapture() == hwnd) ::ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      s->selecting = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      size_t pos = PointToPos(hwnd, s, pt);
      s->anchor = WordLeft(s, pos == s->text.size() ? pos : NextChar(s->text, pos));
      s->caret = WordRight(s, s->anchor);
      ScrollCaret(hwnd, s);
      Repaint(hwnd);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (Multi(hwnd)) {
        int lines = -short(HIWORD(wParam)) / WHEEL_DELTA * 3;
        ::SendMessage(hwnd, EM_LINESCROLL, 0, lines);
        return 0;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_VSCROLL:
      switch (LOWORD(wParam)) {
        case SB_LINEUP: ::SendMessage(hwnd, EM_LINESCROLL, 0, -1); break;
        case SB_LINEDOWN: ::SendMessage(hwnd, EM_LINESCROLL, 0, 1); break;
        case SB_PAGEUP: ::SendMessage(hwnd, EM_LINESCROLL, 0, -VisibleLines(hwnd, s)); break;
        case SB_PAGEDOWN: ::SendMessage(hwnd, EM_LINESCROLL, 0, VisibleLines(hwnd, s)); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ::SendMessage(hwnd, EM_LINESCROLL, 0, int(HIWORD(wParam)) - s->firstLine); break;
      }
      return 0;
    case WM_CONTEXTMENU: {
      // The edit's own menu; a command is the message it sends itself.
      if (::GetFocus() != hwnd) ::SetFocus(hwnd);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (pt.x == -1 && pt.y == -1) {
        RECT r;
        ::GetWindowRect(hwnd, &r);
        pt = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      }
      bool readOnly = (StyleOf(hwnd) & ES_READONLY) != 0;
      bool password = (StyleOf(hwnd) & ES_PASSWORD) != 0;
      bool selection = SelMin(s) != SelMax(s);
      HMENU menu = ::CreatePopupMenu();
      auto add = [&](UINT id, const char* text, bool on) { ::AppendMenu(menu, MF_STRING | (on ? 0 : MF_GRAYED), id, text); };
      add(EM_UNDO, "復原(&U)", s->canUndo && !readOnly);
      ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
      add(WM_CUT, "剪下(&T)", selection && !readOnly && !password);
      add(WM_COPY, "複製(&C)", selection && !password);
      add(WM_PASTE, "貼上(&P)", !readOnly && ::IsClipboardFormatAvailable(CF_TEXT));
      add(WM_CLEAR, "刪除(&D)", selection && !readOnly);
      ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
      add(EM_SETSEL, "全選(&A)", !s->text.empty() && !(SelMin(s) == 0 && SelMax(s) == s->text.size()));
      UINT cmd = UINT(::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, 0,
                                       hwnd, nullptr));
      ::DestroyMenu(menu);
      if (!::IsWindow(hwnd)) return 0;
      if (cmd == EM_SETSEL) ::SendMessage(hwnd, EM_SETSEL, 0, -1);
      else if (cmd) ::SendMessage(hwnd, cmd, 0, 0);
      return 0;
    }
    case WM_CUT:
      if (StyleOf(hwnd) & ES_READONLY) return 0;
      Copy(hwnd, s);
      [[fallthrough]];
    case WM_CLEAR:
      if (StyleOf(hwnd) & ES_READONLY) return 0;
      if (SelMin(s) != SelMax(s)) ReplaceSelection(hwnd, s, std::string(), true, true);
      return 0;
    case WM_COPY:
      Copy(hwnd, s);
      return 0;
    case WM_PASTE: {
      if (StyleOf(hwnd) & ES_READONLY) return 0;
      std::string t = Filter(hwnd, ClipboardText(hwnd));
      if (StyleOf(hwnd) & ES_NUMBER) {
        for (char c : t)
          if (c < '0' || c > '9') {
            ::MessageBeep(MB_OK);
            return 0;
          }
      }
      if (!t.empty()) ReplaceSelection(hwnd, s, t, true, true);
      return 0;
    }
    case WM_UNDO:
    case EM_UNDO:
      if (!s->canUndo) return FALSE;
      Undo(hwnd, s);
      return TRUE;
    case EM_CANUNDO:
      return s->canUndo;
    case EM_EMPTYUNDOBUFFER:
      s->canUndo = false;
      s->undoText.clear();
      return 0;
    case EM_GETSEL: {
      DWORD a = DWORD(SelMin(s)), b = DWORD(SelMax(s));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
      return MAKELONG(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
    }
    case EM_SETSEL:
      SetSel(hwnd, s, LONG_PTR(int(wParam)), LONG_PTR(int(lParam)));
      return 0;
    case EM_REPLACESEL: {
      const char* t = reinterpret_cast<const char*>(lParam);
      ReplaceSelection(hwnd, s, Filter(hwnd, t ? t : ""), wParam != 0, true);
      return 0;
    }
    case EM_LIMITTEXT: {
      // 0 lifts the limit: all of a UINT for a multi-line edit, 0x7FFFFFFE
      // for a single-line one, which never holds more.
      size_t n = size_t(UINT(wParam));
      if (n == 0) n = 0xFFFFFFFFu;
      if (!(::GetWindowLong(hwnd, GWL_STYLE) & ES_MULTILINE)) n = std::min(n, kMaxLimit);
      s->limit = n;
      return 0;
    }
    case EM_GETLIMITTEXT:
      return LRESULT(s->limit);
    case EM_GETMODIFY:
      return s->modified;
    case EM_SETMODIFY:
      s->modified = wParam != 0;
      return 0;
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      ::SetWindowLong(hwnd, GWL_STYLE, LONG(wParam ? (style | ES_READONLY) : (style & ~DWORD(ES_READONLY))));
      Repaint(hwnd);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      DWORD style = StyleOf(hwnd);
      if (Multi(hwnd)) return 0;
      if (wParam) {
        s->password = char(wParam);
        ::SetWindowLong(hwnd, GWL_STYLE, LONG(style | ES_PASSWORD));
      } else {
        ::SetWindowLong(hwnd, GWL_STYLE, LONG(style & ~DWORD(ES_PASSWORD)));
      }
      Layout(hwnd, s);
      Repaint(hwnd);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      return (StyleOf(hwnd) & ES_PASSWORD) ? static_cast<unsigned char>(s->password) : 0;
    case EM_GETLINECOUNT:
      return Multi(hwnd) ? LRESULT(s->lines.size()) : 1;
    case EM_LINEINDEX: {
      LONG_PTR line = LONG_PTR(int(wParam));
      if (line < 0) return LRESULT(s->lines[LineOf(s, s->caret)].start);
      if (size_t(line) >= s->lines.size()) return -1;
      return LRESULT(s->lines[size_t(line)].start);
    }
    case EM_LINELENGTH: {
      LONG_PTR pos = LONG_PTR(int(wParam));
      if (pos < 0) {
        // The parts of the selected lines outside the selection.
        size_t la = LineOf(s, SelMin(s)), lb = LineOf(s, SelMax(s));
        return LRESULT((SelMin(s) - s->lines[la].start) + (s->lines[lb].end - SelMax(s)));
      }
      const Line& l = s->lines[LineOf(s, std::min(size_t(pos), s->text.size()))];
      return LRESULT(l.end - l.start);
    }
    case EM_GETLINE: {
      size_t line = Multi(hwnd) ? size_t(wParam) : 0;
      char* buf = reinterpret_cast<char*>(lParam);
      if (!buf || line >= s->lines.size()) return 0;
      WORD size = *reinterpret_cast<WORD*>(buf);
      const Line& l = s->lines[line];
      size_t n = std::min(size_t(size), l.end - l.start);
      std::memcpy(buf, s->text.data() + l.start, n);
      return LRESULT(n);
    }
    case EM_LINEFROMCHAR: {
      LONG_PTR pos = LONG_PTR(int(wParam));
      if (pos < 0) return LRESULT(LineOf(s, SelMin(s)));
      return LRESULT(LineOf(s, std::min(size_t(pos), s->text.size())));
    }
    case EM_GETFIRSTVISIBLELINE:
      if (Multi(hwnd)) return s->firstLine;
      return LRESULT(PointToPos(hwnd, s, POINT{FormatRect(hwnd, s).left, FormatRect(hwnd, s).top}));
    case EM_LINESCROLL:
      if (!Multi(hwnd)) return FALSE;
      s->firstLine = std::clamp(s->firstLine + int(lParam), 0, std::max(0, int(s->lines.size()) - 1));
      if (wParam) {
        MeasureDC m(FontOf(s));
        s->xOffset = std::max(0, s->xOffset + int(wParam) * std::max(1, WidthOf(m.dc, "x")));
      }
      UpdateCaret(hwnd, s);
      Repaint(hwnd);
      return TRUE;
    case EM_SCROLL: {
      if (!Multi(hwnd)) return FALSE;
      int before = s->firstLine;
      switch (wParam) {
        case SB_LINEUP: ::SendMessage(hwnd, EM_LINESCROLL, 0, -1); break;
        case SB_LINEDOWN: ::SendMessage(hwnd, EM_LINESCROLL, 0, 1); break;
        case SB_PAGEUP: ::SendMessage(hwnd, EM_LINESCROLL, 0, -VisibleLines(hwnd, s)); break;
        case SB_PAGEDOWN: ::SendMessage(hwnd, EM_LINESCROLL, 0, VisibleLines(hwnd, s)); break;
      }
      return MAKELONG(WORD(s->firstLine - before), TRUE);
    }
    case EM_SCROLLCARET:
      ScrollCaret(hwnd, s);
      Repaint(hwnd);
      return TRUE;
    case EM_POSFROMCHAR: {
      if (wParam > s->text.size()) return -1;
      POINT p = PosToPoint(hwnd, s, size_t(wParam));
      return MAKELONG(WORD(short(p.x)), WORD(short(p.y)));
    }
    case EM_CHARFROMPOS: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      size_t pos = PointToPos(hwnd, s, pt);
      return MAKELONG(WORD(pos), WORD(LineOf(s, pos)));
    }
    case EM_SETMARGINS:
      if (wParam & EC_LEFTMARGIN) s->leftMargin = LOWORD(lParam) == EC_USEFONTINFO ? 1 : LOWORD(lParam);
      if (wParam & EC_RIGHTMARGIN) s->rightMargin = HIWORD(lParam) == EC_USEFONTINFO ? 1 : HIWORD(lParam);
      Layout(hwnd, s);
      Repaint(hwnd);
      return 0;
    case EM_GETMARGINS:
      return MAKELONG(s->leftMargin, s->rightMargin);
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT*>(lParam) = FormatRect(hwnd, s);
      return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
      if (lParam) {
        s->formatRect = *reinterpret_cast<const RECT*>(lParam);
        s->hasFormatRect = true;
      } else {
        s->hasFormatRect = false;
      }
      Layout(hwnd, s);
      if (msg == EM_SETRECT) Repaint(hwnd);
      return 0;
    case EM_FMTLINES:
      return wParam != 0;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterEditClass() {
  RegisterControlClass(WC_EDIT, EditProc, CS_DBLCLKS | CS_PARENTDC, ::LoadCursor(nullptr, IDC_IBEAM));
}

}  // namespace ko::ctl

IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  ko::ctl::RegisterClasses();
  return CWnd::Create(WC_EDIT, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD a = 0, b = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  nStartChar = int(a);
  nEndChar = int(b);
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer) const {
  return int(::SendMessage(m_hWnd, EM_GETLINE, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
  if (nMaxLength < int(sizeof(WORD))) return 0;
  *reinterpret_cast<WORD*>(lpszBuffer) = WORD(nMaxLength);
  return int(::SendMessage(m_hWnd, EM_GETLINE, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

CPoint CEdit::PosFromChar(UINT nChar) const {
  DWORD r = DWORD(::SendMessage(m_hWnd, EM_POSFROMCHAR, nChar, 0));
  return CPoint(short(LOWORD(r)), short(HIWORD(r)));
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  ::SendMessage(m_hWnd, EM_SETSEL, WPARAM(nStartChar), nEndChar);
  if (!bNoScroll) ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}
