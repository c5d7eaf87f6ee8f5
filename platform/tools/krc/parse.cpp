// The rc statements and the compiled layouts (see ui/resource_formats.h).
#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "krc.h"

namespace krc {

namespace {

// Windows values the compiler itself needs for default styles and flags.
constexpr uint32_t WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_VISIBLE = 0x10000000u,
                   WS_CAPTION = 0x00C00000u, WS_BORDER = 0x00800000u, WS_SYSMENU = 0x00080000u,
                   WS_GROUP = 0x00020000u, WS_TABSTOP = 0x00010000u, DS_SETFONT = 0x40u;
constexpr uint32_t RT_CURSOR = 1, RT_BITMAP = 2, RT_MENU = 4, RT_DIALOG = 5, RT_STRING = 6, RT_ACCELERATOR = 9,
                   RT_RCDATA = 10, RT_GROUP_CURSOR = 12, RT_GROUP_ICON = 14, RT_VERSION = 16, RT_HTML = 23,
                   RT_DLGINIT = 240, RT_TOOLBAR = 241;
constexpr uint32_t MFT_SEPARATOR = 0x800, MF_GRAYED = 0x1, MF_DISABLED = 0x2, MF_CHECKED = 0x8,
                   MF_MENUBARBREAK = 0x20, MF_MENUBREAK = 0x40, MF_HELP = 0x4000;
constexpr uint16_t FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10, ACCEL_END = 0x80;

std::string Upper(std::string s) {
  for (auto& c : s) c = char(std::toupper((unsigned char)c));
  return s;
}

struct Buf {
  std::string s;
  void u8(uint32_t v) { s += char(v & 0xFF); }
  void u16(uint32_t v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void sz(const std::string& str) {
    s += str;
    s += '\0';
  }
};

// A name or an ordinal, as dialogs store menu, class and text fields.
struct NameOrOrd {
  bool isOrd = false;
  uint32_t ord = 0;
  std::string name;
  void Write(Buf& b) const {
    if (isOrd) {
      b.u8(0xFF);
      b.u16(ord);
    } else {
      b.sz(name);
    }
  }
};

void AppendUtf16(std::string& out, const std::string& utf8) {
  size_t i = 0;
  auto put = [&](uint32_t u) {
    out += char(u & 0xFF);
    out += char((u >> 8) & 0xFF);
  };
  while (i < utf8.size()) {
    unsigned char c = (unsigned char)utf8[i];
    uint32_t cp;
    int n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
    cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= n && i + size_t(k) < utf8.size(); ++k) cp = (cp << 6) | ((unsigned char)utf8[i + size_t(k)] & 0x3F);
    i += size_t(n) + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
}

struct ControlKind {
  const char* keyword;
  uint16_t atom;
  uint32_t style;
  bool text;
};

const ControlKind kControls[] = {
    {"LTEXT", 0x82, 0x0 | WS_GROUP, true},           // SS_LEFT
    {"RTEXT", 0x82, 0x2 | WS_GROUP, true},           // SS_RIGHT
    {"CTEXT", 0x82, 0x1 | WS_GROUP, true},           // SS_CENTER
    {"PUSHBUTTON", 0x80, 0x0 | WS_TABSTOP, true},    // BS_PUSHBUTTON
    {"DEFPUSHBUTTON", 0x80, 0x1 | WS_TABSTOP, true}, // BS_DEFPUSHBUTTON
    {"PUSHBOX", 0x80, 0xA | WS_TABSTOP, true},       // BS_PUSHBOX
    {"GROUPBOX", 0x80, 0x7, true},                   // BS_GROUPBOX
    {"CHECKBOX", 0x80, 0x2 | WS_TABSTOP, true},      // BS_CHECKBOX
    {"AUTOCHECKBOX", 0x80, 0x3 | WS_TABSTOP, true},  // BS_AUTOCHECKBOX
    {"STATE3", 0x80, 0x5 | WS_TABSTOP, true},        // BS_3STATE
    {"AUTO3STATE", 0x80, 0x6 | WS_TABSTOP, true},    // BS_AUTO3STATE
    {"RADIOBUTTON", 0x80, 0x4 | WS_TABSTOP, true},   // BS_RADIOBUTTON
    {"AUTORADIOBUTTON", 0x80, 0x9 | WS_TABSTOP, true},  // BS_AUTORADIOBUTTON
    {"EDITTEXT", 0x81, 0x0 | WS_BORDER | WS_TABSTOP, false},  // ES_LEFT
    {"COMBOBOX", 0x85, 0x1 | WS_TABSTOP, false},     // CBS_SIMPLE
    {"LISTBOX", 0x83, 0x1 | WS_BORDER, false},       // LBS_NOTIFY
    {"SCROLLBAR", 0x84, 0x0, false},                 // SBS_HORZ
    {"ICON", 0x82, 0x3, true},                       // SS_ICON
};

struct PredefinedClass {
  const char* name;
  uint16_t atom;
};
const PredefinedClass kClasses[] = {{"BUTTON", 0x80},    {"EDIT", 0x81},      {"STATIC", 0x82},
                                    {"LISTBOX", 0x83},   {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};

struct MenuItem {
  uint32_t type = 0, state = 0, id = 0, helpId = 0;
  bool popup = false;
  std::string text;
  std::vector<MenuItem> children;
};

void WriteMenuItems(Buf& b, const std::vector<MenuItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& m = items[i];
    b.u32(m.type);
    b.u32(m.state);
    b.u32(m.id);
    b.u16((m.popup ? 0x01 : 0) | (i + 1 == items.size() ? 0x80 : 0));
    b.sz(m.text);
    if (m.popup) {
      b.u32(m.helpId);
      WriteMenuItems(b, m.children);
    }
  }
}

struct VersionNode {
  std::string key;
  bool text = false;
  std::string value;
  std::vector<VersionNode> children;
};

class Parser {
 public:
  Parser(const std::vector<Token>& toks, Preprocessor& pp) : t_(toks), pp_(pp) {
    if (!t_.empty()) end_ = t_.back().loc;
  }

  std::vector<Resource> Run() {
    while (p_ < t_.size()) Statement();
    for (auto& [block, strings] : blocks_) {
      Resource r;
      r.typeId = RT_STRING;
      r.id = block + 1;
      r.loc = blockLocs_[block];
      for (auto& s : strings) {
        Buf b;
        b.u16(uint32_t(s.size()));
        r.data += b.s + s;
      }
      Add(std::move(r));
    }
    return std::move(out_);
  }

 private:
  const std::vector<Token>& t_;
  Preprocessor& pp_;
  size_t p_ = 0;
  Loc end_;
  std::vector<Resource> out_;
  std::map<uint32_t, std::array<std::string, 16>> blocks_;
  std::map<uint32_t, Loc> blockLocs_;
  std::map<uint32_t, Loc> stringLocs_;

  // ---- tokens
  const Token* Peek(size_t k = 0) const { return p_ + k < t_.size() ? &t_[p_ + k] : nullptr; }
  Loc Here() const { return p_ < t_.size() ? t_[p_].loc : end_; }
  bool AtKw(const char* kw, size_t k = 0) const {
    const Token* x = Peek(k);
    return x && x->kind == Tok::Ident && strcasecmp(x->text.c_str(), kw) == 0;
  }
  bool AtPunct(const char* s, size_t k = 0) const {
    const Token* x = Peek(k);
    return x && x->kind == Tok::Punct && x->text == s;
  }
  bool AtString() const { return Peek() && Peek()->kind == Tok::String; }
  bool Accept(const char* punct) {
    if (!AtPunct(punct)) return false;
    ++p_;
    return true;
  }
  bool AcceptKw(const char* kw) {
    if (!AtKw(kw)) return false;
    ++p_;
    return true;
  }
  std::string Describe(const Token* x) const {
    if (!x) return "end of file";
    if (x->kind == Tok::String) return "string \"" + x->str + "\"";
    return "'" + x->text + "'";
  }
  [[noreturn]] void Fail(const std::string& what) const { throw Error(Here(), what + ", found " + Describe(Peek())); }
  void Expect(const char* punct) {
    if (!Accept(punct)) Fail(std::string("'") + punct + "' expected");
  }
  void ExpectBegin() {
    if (!AcceptKw("BEGIN") && !Accept("{")) Fail("BEGIN expected");
  }
  bool AtEnd() const { return AtKw("END") || AtPunct("}"); }
  void ExpectEnd() {
    if (!AcceptKw("END") && !Accept("}")) Fail("END expected");
  }
  // A file name is one string token: the next statement may begin with a
  // string (a named resource), which must not be joined to it.
  std::string FileName() {
    if (!AtString()) Fail("file name expected");
    return t_[p_++].str;
  }
  std::string String() {
    if (!AtString()) Fail("string expected");
    std::string s = t_[p_++].str;
    while (AtString()) s += t_[p_++].str;  // adjacent strings join
    return s;
  }

  // ---- values
  int64_t Expr(bool* isLong = nullptr) { return EvalExpr(t_, p_, false, false, isLong, end_); }
  bool AtExprStart() const {
    const Token* x = Peek();
    return x && (x->kind == Tok::Number ||
                 (x->kind == Tok::Punct && (x->text == "(" || x->text == "-" || x->text == "~" || x->text == "+")));
  }
  uint32_t U16(int64_t v, const Loc& at, const char* what) {
    if (v < -32768 || v > 65535) throw Error(at, std::string(what) + " out of range: " + std::to_string(v));
    return uint32_t(v) & 0xFFFF;
  }
  int16_t Coord() {
    Loc at = Here();
    int64_t v = Expr();
    if (v < -32768 || v > 32767) throw Error(at, "coordinate out of range: " + std::to_string(v));
    return int16_t(v);
  }
  // A style list: terms joined by '|', where NOT clears bits.
  uint32_t Style(uint32_t base) {
    uint32_t acc = base;
    for (;;) {
      bool neg = AcceptKw("NOT");
      uint32_t v = uint32_t(EvalExpr(t_, p_, false, true, nullptr, end_));
      if (neg) acc &= ~v;
      else acc |= v;
      if (!Accept("|")) break;
    }
    return acc;
  }
  // A resource name: a number, or a string or an undefined identifier (upper-cased as rc does).
  NameOrOrd Name(const char* what) {
    NameOrOrd n;
    const Token* x = Peek();
    if (x && x->kind == Tok::String) {
      n.name = Upper(x->str);  // one string: a file name may follow
      ++p_;
    } else if (x && x->kind == Tok::Ident) {
      n.name = Upper(x->text);
      ++p_;
    } else if (AtExprStart()) {
      Loc at = Here();
      n.isOrd = true;
      int64_t v = Expr();
      if (v < 0 || v > 65535) throw Error(at, std::string(what) + " out of range: " + std::to_string(v));
      n.ord = uint32_t(v);
    } else {
      Fail(std::string(what) + " expected");
    }
    if (!n.isOrd && n.name.empty()) throw Error(Here(), std::string("empty ") + what);
    return n;
  }
  void SkipMemoryFlags() {
    static const char* kFlags[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                   "PURE",    "IMPURE",     "SHARED", "NONSHARED"};
    for (;;) {
      bool any = false;
      for (const char* f : kFlags)
        if (AcceptKw(f)) any = true;
      if (!any) return;
    }
  }
  // LANGUAGE's two values are not used, so names such as LANG_CHINESE need no header.
  void Language() {
    for (int i = 0; i < 2; ++i) {
      if (i) Expect(",");
      if (Peek() && Peek()->kind == Tok::Ident) ++p_;
      else Expr();
    }
  }
  // LANGUAGE, CHARACTERISTICS and VERSION: accepted, not stored.
  bool CommonOption() {
    if (AcceptKw("LANGUAGE")) {
      Language();
      return true;
    }
    if (AcceptKw("CHARACTERISTICS") || AcceptKw("VERSION")) {
      Expr();
      return true;
    }
    return false;
  }

  void Add(Resource r) {
    for (const Resource& o : out_) {
      bool sameType = o.typeId == r.typeId && o.typeName == r.typeName;
      bool sameName = o.id == r.id && o.name == r.name;
      if (sameType && sameName)
        throw Error(r.loc, "duplicate resource " + (r.name.empty() ? std::to_string(r.id) : r.name) +
                               " (first defined at " + pp_.files().Where(o.loc) + ")");
    }
    out_.push_back(std::move(r));
  }

  // ---- statements
  void Statement() {
    if (AcceptKw("LANGUAGE")) {
      Language();
      return;
    }
    if (AcceptKw("CHARACTERISTICS") || AcceptKw("VERSION")) {
      Expr();
      return;
    }
    if (AtKw("STRINGTABLE")) {
      ++p_;
      StringTable();
      return;
    }
    Resource r;
    r.loc = Here();
    NameOrOrd name = Name("resource name");
    r.id = name.isOrd ? name.ord : 0;
    r.name = name.isOrd ? std::string() : name.name;
    const Token* type = Peek();
    if (!type) Fail("resource type expected");
    Loc typeLoc = Here();
    std::string kw = type->kind == Tok::Ident ? Upper(type->text) : std::string();
    if (kw == "DIALOG" || kw == "DIALOGEX") {
      ++p_;
      r.typeId = RT_DIALOG;
      r.data = Dialog(kw == "DIALOGEX");
    } else if (kw == "MENU" || kw == "MENUEX") {
      ++p_;
      r.typeId = RT_MENU;
      r.data = Menu(kw == "MENUEX", r.loc);
    } else if (kw == "ACCELERATORS") {
      ++p_;
      r.typeId = RT_ACCELERATOR;
      r.data = Accelerators();
    } else if (kw == "TOOLBAR") {
      ++p_;
      r.typeId = RT_TOOLBAR;
      r.data = Toolbar();
    } else if (kw == "VERSIONINFO") {
      ++p_;
      r.typeId = RT_VERSION;
      r.data = VersionInfo();
    } else if (kw == "BITMAP" || kw == "ICON" || kw == "CURSOR") {
      ++p_;
      r.typeId = kw == "BITMAP" ? RT_BITMAP : kw == "ICON" ? RT_GROUP_ICON : RT_GROUP_CURSOR;
      SkipMemoryFlags();
      Loc at = Here();
      r.data = FileData(FileName(), at);
      CheckPicture(kw, r.data, at);
    } else if (kw == "STRINGTABLE" || kw == "MESSAGETABLE" || kw == "FONT" || kw == "FONTDIR" ||
               kw == "ANICURSOR" || kw == "ANIICON" || kw == "PLUGPLAY" || kw == "VXD" || kw == "TEXTINCLUDE" ||
               kw == "BEGIN" || kw == "END") {
      throw Error(typeLoc, "resource type " + kw + " is not supported");
    } else {
      // RCDATA, DLGINIT, HTML and types by name or number: file bytes or inline data.
      if (kw == "RCDATA") r.typeId = RT_RCDATA;
      else if (kw == "DLGINIT") r.typeId = RT_DLGINIT;
      else if (kw == "HTML") r.typeId = RT_HTML;
      if (r.typeId) {
        ++p_;
      } else {
        NameOrOrd tn = Name("resource type");
        if (tn.isOrd) {
          if (tn.ord == 0) throw Error(typeLoc, "resource type 0");
          r.typeId = tn.ord;
        } else {
          r.typeName = tn.name;
        }
      }
      SkipMemoryFlags();
      if (AtString()) {
        Loc at = Here();
        r.data = FileData(FileName(), at);
      } else {
        while (CommonOption()) {
        }
        r.data = DataBlock();
      }
    }
    Add(std::move(r));
  }

  std::string FileData(const std::string& name, const Loc& at) {
    std::string path = pp_.ResolveDataFile(name, at);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(at, "cannot read '" + path + "'");
    std::ostringstream ss;
    ss << in.rdbuf();
    const_cast<Files&>(pp_.files()).Add(path);
    return ss.str();
  }

  void CheckPicture(const std::string& kw, const std::string& d, const Loc& at) {
    bool ok = true;
    if (kw == "BITMAP") ok = d.size() >= 26 && d.compare(0, 2, "BM") == 0;
    if (kw == "ICON") ok = d.size() >= 6 && d.compare(0, 4, std::string("\0\0\1\0", 4)) == 0;
    if (kw == "CURSOR")
      ok = d.size() >= 6 && (d.compare(0, 4, std::string("\0\0\2\0", 4)) == 0 || d.compare(0, 4, "RIFF") == 0);
    if (!ok) throw Error(at, "not a " + kw + " file");
  }

  // BEGIN numbers and strings END: WORDs, DWORDs for L numbers, narrow strings
  // as bytes and L strings as UTF-16LE, neither with a terminating zero.
  std::string DataBlock() {
    Buf b;
    ExpectBegin();
    while (!AtEnd()) {
      if (!Peek()) Fail("END expected");
      if (AtString()) {
        const Token& s = t_[p_++];
        if (s.wide) AppendUtf16(b.s, s.str);
        else b.s += s.str;
      } else {
        Loc at = Here();
        bool isLong = false;
        int64_t v = Expr(&isLong);
        if (isLong) {
          b.u32(uint32_t(v));
        } else {
          b.u16(U16(v, at, "value"));
        }
      }
      Accept(",");
    }
    ExpectEnd();
    return b.s;
  }

  void StringTable() {
    SkipMemoryFlags();
    while (CommonOption()) {
    }
    ExpectBegin();
    while (!AtEnd()) {
      if (!Peek()) Fail("END expected");
      Loc at = Here();
      int64_t id = Expr();
      if (id < 0 || id > 65535) throw Error(at, "string id out of range: " + std::to_string(id));
      Accept(",");
      std::string s = String();
      if (s.size() > 0xFFFF) throw Error(at, "string longer than 65535 bytes");
      uint32_t uid = uint32_t(id);
      auto prev = stringLocs_.find(uid);
      if (prev != stringLocs_.end())
        throw Error(at, "duplicate string id " + std::to_string(uid) + " (first defined at " +
                            pp_.files().Where(prev->second) + ")");
      stringLocs_[uid] = at;
      uint32_t block = uid >> 4;
      if (!blockLocs_.count(block)) blockLocs_[block] = at;
      blocks_[block][uid & 15] = s;
    }
    ExpectEnd();
  }

  std::string Dialog(bool ex) {
    SkipMemoryFlags();
    int16_t x = Coord();
    Expect(",");
    int16_t y = Coord();
    Expect(",");
    int16_t cx = Coord();
    Expect(",");
    int16_t cy = Coord();
    uint32_t helpId = 0;
    if (ex && Accept(",")) helpId = uint32_t(Expr());

    bool hasStyle = false, hasCaption = false, hasFont = false;
    uint32_t style = 0, exStyle = 0;
    std::string caption, face;
    uint32_t pointSize = 0, weight = 0, italic = 0, charset = 1;  // DEFAULT_CHARSET
    NameOrOrd menu, cls;
    for (;;) {
      if (AcceptKw("STYLE")) {
        hasStyle = true;
        style = Style(0);
      } else if (AcceptKw("EXSTYLE")) {
        exStyle = Style(0);
      } else if (AcceptKw("CAPTION")) {
        hasCaption = true;
        caption = String();
      } else if (AcceptKw("FONT")) {
        hasFont = true;
        Loc at = Here();
        pointSize = U16(Expr(), at, "font size");
        Expect(",");
        face = String();
        if (Accept(",")) {
          at = Here();
          weight = U16(Expr(), at, "font weight");
          if (Accept(",")) {
            italic = uint32_t(Expr()) & 0xFF;
            if (Accept(",")) charset = uint32_t(Expr()) & 0xFF;
          }
        }
      } else if (AcceptKw("MENU")) {
        menu = Name("menu name");
      } else if (AcceptKw("CLASS")) {
        if (AtString()) {
          cls.name = String();
        } else {
          Loc at = Here();
          cls.isOrd = true;
          cls.ord = U16(Expr(), at, "class");
        }
      } else if (CommonOption()) {
      } else {
        break;
      }
    }
    if (!hasStyle) style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    if (hasCaption) style |= WS_CAPTION;
    if (hasFont) style |= DS_SETFONT;

    Buf items;
    uint32_t count = 0;
    ExpectBegin();
    while (!AtEnd()) {
      Control(items, ex);
      ++count;
    }
    ExpectEnd();
    if (count > 0xFFFF) throw Error(Here(), "too many controls");

    Buf b;
    b.u16(ex ? 1 : 0);
    b.u16(0xFFFF);
    b.u32(helpId);
    b.u32(exStyle);
    b.u32(style);
    b.u16(count);
    b.u16(uint16_t(x));
    b.u16(uint16_t(y));
    b.u16(uint16_t(cx));
    b.u16(uint16_t(cy));
    menu.Write(b);
    cls.Write(b);
    b.sz(caption);
    if (style & DS_SETFONT) {
      b.u16(pointSize);
      b.u16(weight);
      b.u8(italic);
      b.u8(charset);
      b.sz(face);
    }
    return b.s + items.s;
  }

  // The text of a control: a string, an ordinal, or a resource name.
  NameOrOrd ControlText() {
    NameOrOrd n;
    if (AtString()) {
      n.name = String();
    } else if (Peek() && Peek()->kind == Tok::Ident) {
      n.name = Upper(Peek()->text);
      ++p_;
    } else {
      Loc at = Here();
      n.isOrd = true;
      n.ord = U16(Expr(), at, "control text ordinal");
    }
    return n;
  }

  void Control(Buf& b, bool ex) {
    const Token* k = Peek();
    if (!k || k->kind != Tok::Ident) Fail("control statement expected");
    std::string kw = Upper(k->text);
    Loc at = Here();
    ++p_;
    NameOrOrd text, cls;
    uint32_t style = WS_CHILD | WS_VISIBLE, exStyle = 0, helpId = 0;
    int64_t id = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    if (kw == "CONTROL") {
      text = ControlText();
      Expect(",");
      id = Expr();
      Expect(",");
      if (AtString()) {
        cls.name = String();
      } else if (Peek() && Peek()->kind == Tok::Ident) {
        cls.name = Peek()->text;
        ++p_;
      } else {
        Loc cat = Here();
        cls.isOrd = true;
        cls.ord = U16(Expr(), cat, "class");
      }
      if (!cls.isOrd) {
        for (const auto& pc : kClasses)
          if (strcasecmp(pc.name, cls.name.c_str()) == 0) {
            cls.isOrd = true;
            cls.ord = pc.atom;
          }
      }
      Expect(",");
      style = Style(style);
      Expect(",");
      x = Coord();
      Expect(",");
      y = Coord();
      Expect(",");
      cx = Coord();
      Expect(",");
      cy = Coord();
      if (Accept(",")) {
        exStyle = Style(0);
        if (Accept(",")) helpId = uint32_t(Expr());
      }
    } else {
      const ControlKind* kind = nullptr;
      for (const auto& c : kControls)
        if (kw == c.keyword) kind = &c;
      if (!kind) throw Error(at, "unknown control statement '" + k->text + "'");
      cls.isOrd = true;
      cls.ord = kind->atom;
      style |= kind->style;
      if (kind->text) {
        text = ControlText();
        Expect(",");
      }
      id = Expr();
      Expect(",");
      x = Coord();
      Expect(",");
      y = Coord();
      bool icon = kw == "ICON";
      if (!icon || AtPunct(",")) {
        Expect(",");
        cx = Coord();
        Expect(",");
        cy = Coord();
        if (Accept(",")) {
          style = Style(style);
          if (Accept(",")) {
            exStyle = Style(0);
            if (Accept(",")) helpId = uint32_t(Expr());
          }
        }
      }
    }
    std::string extra;
    if (AtKw("BEGIN") || AtPunct("{")) extra = DataBlock();
    if (extra.size() > 0xFFFF) throw Error(at, "control data too long");
    b.u32(helpId);
    b.u32(exStyle);
    b.u32(style);
    b.u16(uint16_t(x));
    b.u16(uint16_t(y));
    b.u16(uint16_t(cx));
    b.u16(uint16_t(cy));
    // DIALOG keeps 16-bit control ids (IDC_STATIC is 65535); DIALOGEX 32-bit.
    b.u32(ex ? uint32_t(id) : (uint32_t(id) & 0xFFFF));
    cls.Write(b);
    text.Write(b);
    b.u16(uint32_t(extra.size()));
    b.s += extra;
  }

  std::vector<MenuItem> MenuItems(bool ex) {
    std::vector<MenuItem> items;
    ExpectBegin();
    while (!AtEnd()) {
      if (!Peek()) Fail("END expected");
      MenuItem m;
      Loc at = Here();
      if (AcceptKw("MENUITEM")) {
        if (AcceptKw("SEPARATOR")) {
          m.type = MFT_SEPARATOR;
          items.push_back(m);
          continue;
        }
        m.text = String();
        if (ex) {
          ExOptionalValues({&m.id, &m.type, &m.state});
        } else {
          if (!Accept(",")) Fail("',' and a command id expected");
          m.id = uint32_t(Expr());
          OldFlags(m);
        }
      } else if (AcceptKw("POPUP")) {
        m.popup = true;
        m.text = String();
        if (ex) ExOptionalValues({&m.id, &m.type, &m.state, &m.helpId});
        else OldFlags(m);
        m.children = MenuItems(ex);
        if (m.children.empty()) throw Error(at, "empty POPUP");
      } else {
        Fail("MENUITEM or POPUP expected");
      }
      items.push_back(std::move(m));
    }
    ExpectEnd();
    return items;
  }

  void ExOptionalValues(std::initializer_list<uint32_t*> fields) {
    for (uint32_t* f : fields) {
      if (!Accept(",")) return;
      if (AtPunct(",") || !AtExprStart()) continue;  // an empty field keeps 0
      *f = uint32_t(Expr());
    }
  }

  void OldFlags(MenuItem& m) {
    for (;;) {
      Accept(",");
      if (AcceptKw("GRAYED")) m.state |= MF_GRAYED;
      else if (AcceptKw("INACTIVE")) m.state |= MF_DISABLED;
      else if (AcceptKw("CHECKED")) m.state |= MF_CHECKED;
      else if (AcceptKw("MENUBARBREAK")) m.type |= MF_MENUBARBREAK;
      else if (AcceptKw("MENUBREAK")) m.type |= MF_MENUBREAK;
      else if (AcceptKw("HELP")) m.type |= MF_HELP;
      else return;
    }
  }

  std::string Menu(bool ex, const Loc& at) {
    SkipMemoryFlags();
    uint32_t helpId = 0;
    while (CommonOption()) {
    }
    std::vector<MenuItem> items = MenuItems(ex);
    if (items.empty()) throw Error(at, "empty MENU");
    Buf b;
    b.u16(1);  // version
    b.u16(4);  // offset to the items
    b.u32(helpId);
    WriteMenuItems(b, items);
    return b.s;
  }

  std::string Accelerators() {
    SkipMemoryFlags();
    while (CommonOption()) {
    }
    struct Entry {
      uint16_t flags, key, cmd;
    };
    std::vector<Entry> entries;
    ExpectBegin();
    while (!AtEnd()) {
      if (!Peek()) Fail("END expected");
      Loc at = Here();
      bool isString = AtString();
      std::string event;
      int64_t key = 0;
      if (isString) event = t_[p_++].str;
      else key = Expr();
      Expect(",");
      Loc idAt = Here();
      uint16_t cmd = uint16_t(U16(Expr(), idAt, "command id"));
      uint16_t flags = 0;
      bool ascii = false;
      for (;;) {
        Accept(",");
        if (AcceptKw("VIRTKEY")) flags |= FVIRTKEY;
        else if (AcceptKw("ASCII")) ascii = true;
        else if (AcceptKw("NOINVERT")) flags |= FNOINVERT;
        else if (AcceptKw("SHIFT")) flags |= FSHIFT;
        else if (AcceptKw("CONTROL")) flags |= FCONTROL;
        else if (AcceptKw("ALT")) flags |= FALT;
        else break;
      }
      if (ascii && (flags & FVIRTKEY)) throw Error(at, "ASCII and VIRTKEY together");
      if (isString) {
        if (event.size() == 2 && event[0] == '^') {
          if (flags & FVIRTKEY) throw Error(at, "\"^X\" cannot be a VIRTKEY");
          char c = char(std::toupper((unsigned char)event[1]));
          if (c < 'A' || c > 'Z') throw Error(at, "\"^\" needs a letter");
          key = c - 'A' + 1;
        } else {
          std::u32string cps;
          size_t i = 0;
          uint32_t cp = 0;
          int n = 0;
          if (!event.empty()) {
            unsigned char c = (unsigned char)event[0];
            n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
            cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
            for (int k = 1; k <= n && size_t(k) < event.size(); ++k) cp = (cp << 6) | ((unsigned char)event[size_t(k)] & 0x3F);
            i = size_t(n) + 1;
          }
          if (event.empty() || i != event.size() || cp > 0xFFFF)
            throw Error(at, "accelerator key must be one character");
          key = cp;
          if ((flags & FVIRTKEY) && cp < 0x80) key = std::toupper(int(cp));
        }
      }
      entries.push_back({flags, uint16_t(U16(key, at, "key")), cmd});
    }
    ExpectEnd();
    Buf b;
    for (size_t i = 0; i < entries.size(); ++i) {
      b.u16(entries[i].flags | (i + 1 == entries.size() ? ACCEL_END : 0));
      b.u16(entries[i].key);
      b.u16(entries[i].cmd);
      b.u16(0);
    }
    return b.s;
  }

  std::string Toolbar() {
    SkipMemoryFlags();
    Loc at = Here();
    uint32_t w = U16(Expr(), at, "button width");
    Expect(",");
    at = Here();
    uint32_t h = U16(Expr(), at, "button height");
    while (CommonOption()) {
    }
    std::vector<uint32_t> ids;
    ExpectBegin();
    while (!AtEnd()) {
      if (AcceptKw("SEPARATOR")) {
        ids.push_back(0);
      } else if (AcceptKw("BUTTON")) {
        at = Here();
        ids.push_back(U16(Expr(), at, "button id"));
      } else {
        Fail("BUTTON or SEPARATOR expected");
      }
    }
    ExpectEnd();
    Buf b;
    b.u16(1);
    b.u16(w);
    b.u16(h);
    b.u16(uint32_t(ids.size()));
    for (uint32_t id : ids) b.u16(id);
    return b.s;
  }

  void VersionNumbers(uint32_t& ms, uint32_t& ls) {
    uint32_t v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
      Loc at = Here();
      v[i] = U16(Expr(), at, "version part");
      if (!Accept(",")) break;
    }
    ms = (v[0] << 16) | v[1];
    ls = (v[2] << 16) | v[3];
  }

  std::vector<VersionNode> VersionBlock() {
    std::vector<VersionNode> nodes;
    ExpectBegin();
    while (!AtEnd()) {
      VersionNode n;
      if (AcceptKw("BLOCK")) {
        n.key = String();
        n.children = VersionBlock();
      } else if (AcceptKw("VALUE")) {
        n.key = String();
        bool first = true;
        while (Accept(",") || first) {
          first = false;
          if (AtString()) {
            n.text = true;
            n.value += t_[p_++].str;
          } else if (AtExprStart()) {
            Loc at = Here();
            bool isLong = false;
            int64_t v = Expr(&isLong);
            Buf b;
            if (isLong) b.u32(uint32_t(v));
            else b.u16(U16(v, at, "value"));
            n.value += b.s;
          } else {
            break;
          }
        }
        if (n.text) n.value += '\0';
      } else {
        Fail("BLOCK or VALUE expected");
      }
      nodes.push_back(std::move(n));
    }
    ExpectEnd();
    return nodes;
  }

  std::string WriteVersionNode(const VersionNode& n, const Loc& at) {
    std::string children;
    for (const auto& c : n.children) children += WriteVersionNode(c, at);
    Buf b;
    size_t total = 6 + n.key.size() + 1 + n.value.size() + children.size();
    if (total > 0xFFFF || n.value.size() > 0xFFFF) throw Error(at, "version block too large");
    b.u16(uint32_t(total));
    b.u16(uint32_t(n.value.size()));
    b.u16(n.text ? 1 : 0);
    b.sz(n.key);
    return b.s + n.value + children;
  }

  std::string VersionInfo() {
    Loc at = Here();
    SkipMemoryFlags();
    uint32_t fvMS = 0, fvLS = 0, pvMS = 0, pvLS = 0, mask = 0, flags = 0, os = 0, type = 0, sub = 0;
    for (;;) {
      if (AcceptKw("FILEVERSION")) VersionNumbers(fvMS, fvLS);
      else if (AcceptKw("PRODUCTVERSION")) VersionNumbers(pvMS, pvLS);
      else if (AcceptKw("FILEFLAGSMASK")) mask = uint32_t(Expr());
      else if (AcceptKw("FILEFLAGS")) flags = uint32_t(Expr());
      else if (AcceptKw("FILEOS")) os = uint32_t(Expr());
      else if (AcceptKw("FILETYPE")) type = uint32_t(Expr());
      else if (AcceptKw("FILESUBTYPE")) sub = uint32_t(Expr());
      else if (!CommonOption()) break;
    }
    VersionNode root;
    root.key = "VS_VERSION_INFO";
    Buf fixed;
    for (uint32_t v : {0xFEEF04BDu, 0x00010000u, fvMS, fvLS, pvMS, pvLS, mask, flags, os, type, sub, 0u, 0u})
      fixed.u32(v);
    root.value = fixed.s;
    root.children = VersionBlock();
    return WriteVersionNode(root, at);
  }
};

}  // namespace

std::vector<Resource> Parse(const std::vector<Token>& toks, Preprocessor& pp) { return Parser(toks, pp).Run(); }

}  // namespace krc
