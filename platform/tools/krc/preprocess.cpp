#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "krc.h"

namespace fs = std::filesystem;

namespace krc {

namespace {

struct Line {
  int number;
  std::string text;
};

std::string ReadFile(const std::string& path, const Loc& from) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error(from, "cannot open '" + path + "'");
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
  return s;
}

// Joins continued lines and replaces comments by a space, keeping strings.
std::vector<Line> LogicalLines(const std::string& s) {
  std::vector<Line> lines;
  std::string cur;
  int lineNo = 1;
  int start = 1;
  enum { Normal, Str, Chr, Block } state = Normal;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\r') continue;
    if (c == '\n') {
      ++lineNo;
      if (state == Block) continue;
      if (!cur.empty() && cur.back() == '\\') {
        cur.pop_back();
        continue;
      }
      state = Normal;  // strings do not run past the end of a line
      lines.push_back({start, cur});
      cur.clear();
      start = lineNo;
      continue;
    }
    switch (state) {
      case Block:
        if (c == '*' && i + 1 < s.size() && s[i + 1] == '/') {
          ++i;
          state = Normal;
          cur += ' ';
        }
        break;
      case Str:
      case Chr:
        cur += c;
        if (c == '\\' && i + 1 < s.size() && s[i + 1] != '\n' && s[i + 1] != '\r') {
          cur += s[++i];
        } else if ((state == Str && c == '"') || (state == Chr && c == '\'')) {
          state = Normal;
        }
        break;
      case Normal:
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
          while (i + 1 < s.size() && s[i + 1] != '\n') ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
          ++i;
          state = Block;
        } else {
          if (c == '"') state = Str;
          // An apostrophe between digits is a C++ digit separator, elsewhere
          // it opens a character constant.
          if (c == '\'' && !(cur.size() && std::isalnum((unsigned char)cur.back()))) state = Chr;
          cur += c;
        }
        break;
    }
  }
  if (!cur.empty()) lines.push_back({start, cur});
  return lines;
}

bool IsHeader(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  static const char* kHeaders[] = {".h", ".hh", ".hpp", ".hxx", ".inl", ".c", ".cc", ".cpp", ".cxx"};
  for (const char* h : kHeaders)
    if (ext == h) return true;
  return false;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace((unsigned char)s[a])) ++a;
  while (b > a && std::isspace((unsigned char)s[b - 1])) --b;
  return s.substr(a, b - a);
}

}  // namespace

Preprocessor::Preprocessor(Files& files, const Options& options) : files_(files), options_(options) {
  Macro one;
  Token t;
  t.kind = Tok::Number;
  t.value = 1;
  t.text = "1";
  one.body.push_back(t);
  macros_["RC_INVOKED"] = one;
  for (auto& d : options.defines) {
    Macro m;
    m.body = Lex(d.second, Loc{});
    macros_[d.first] = m;
  }
}

bool Preprocessor::Active() const { return conds_.empty() || conds_.back().active; }

std::vector<Token> Preprocessor::Run(const std::string& path) {
  mainDir_ = fs::path(path).parent_path().string();
  ProcessFile(path, Loc{});
  if (!conds_.empty()) throw Error(conds_.back().loc, "#if without #endif");
  return std::move(out_);
}

void Preprocessor::ProcessFile(const std::string& path, const Loc& from) {
  std::string canon = fs::weakly_canonical(fs::path(path)).string();
  if (once_.count(canon)) return;
  if (std::count(stack_.begin(), stack_.end(), canon)) throw Error(from, "'" + path + "' includes itself");
  if (stack_.size() > 64) throw Error(from, "#include nested too deeply");
  std::string text = ReadFile(path, from);
  int fileIndex = files_.Add(path);
  stack_.push_back(canon);
  size_t condDepth = conds_.size();
  bool rcText = !IsHeader(path);
  for (const Line& line : LogicalLines(text)) {
    Loc loc{fileIndex, line.number};
    std::string t = Trim(line.text);
    if (!t.empty() && t[0] == '#') {
      Directive(t.substr(1), loc, path, rcText);
      continue;
    }
    if (!rcText || !Active() || t.empty()) continue;
    if (!ValidUtf8(t)) throw Error(loc, "source text is not valid UTF-8");
    std::set<std::string> disabled;
    for (Token& tok : Expand(Lex(t, loc), disabled)) out_.push_back(std::move(tok));
  }
  if (conds_.size() != condDepth) throw Error(conds_.back().loc, "#if without #endif in this file");
  stack_.pop_back();
}

std::string Preprocessor::FindInclude(const std::string& name, bool angled, const std::string& fromPath) const {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  if (fs::path(n).is_absolute()) return fs::exists(n) ? n : std::string();
  if (!angled) {
    fs::path p = fs::path(fromPath).parent_path() / n;
    if (fs::exists(p)) return p.lexically_normal().string();
  }
  for (const std::string& dir : options_.includeDirs) {
    fs::path p = fs::path(dir) / n;
    if (fs::exists(p)) return p.lexically_normal().string();
  }
  return std::string();
}

std::string Preprocessor::ResolveDataFile(const std::string& name, const Loc& from) const {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  if (fs::path(n).is_absolute()) {
    if (fs::is_regular_file(n)) return n;
  } else {
    std::vector<fs::path> dirs;
    if (from.file >= 0) dirs.push_back(fs::path(files_.paths[size_t(from.file)]).parent_path());
    dirs.push_back(mainDir_);
    for (auto& d : options_.includeDirs) dirs.push_back(d);
    for (auto& d : dirs) {
      fs::path p = d / n;
      if (fs::is_regular_file(p)) return p.lexically_normal().string();
    }
  }
  throw Error(from, "file not found: '" + name + "'");
}

std::vector<Token> Preprocessor::Expand(const std::vector<Token>& toks, std::set<std::string>& disabled) const {
  std::vector<Token> out;
  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    auto it = t.kind == Tok::Ident ? macros_.find(t.text) : macros_.end();
    if (it == macros_.end() || disabled.count(t.text)) {
      out.push_back(t);
      continue;
    }
    const Macro& m = it->second;
    std::vector<Token> body;
    if (m.function) {
      if (i + 1 >= toks.size() || toks[i + 1].kind != Tok::Punct || toks[i + 1].text != "(") {
        out.push_back(t);  // a function-like macro's name alone stays as it is
        continue;
      }
      std::vector<std::vector<Token>> args(1);
      int depth = 0;
      size_t j = i + 2;
      for (; j < toks.size(); ++j) {
        const Token& a = toks[j];
        if (a.kind == Tok::Punct && a.text == "(") ++depth;
        if (a.kind == Tok::Punct && a.text == ")") {
          if (depth == 0) break;
          --depth;
        }
        if (a.kind == Tok::Punct && a.text == "," && depth == 0) {
          args.emplace_back();
          continue;
        }
        args.back().push_back(a);
      }
      if (j >= toks.size()) throw Error(t.loc, "unterminated call of macro '" + t.text + "'");
      if (m.params.empty() && args.size() == 1 && args[0].empty()) args.clear();
      if (args.size() != m.params.size())
        throw Error(t.loc, "macro '" + t.text + "' takes " + std::to_string(m.params.size()) + " arguments");
      for (size_t b = 0; b < m.body.size(); ++b) {
        const Token& bt = m.body[b];
        if (bt.kind == Tok::Punct && bt.text == "#" && b + 1 < m.body.size()) {
          auto p = std::find(m.params.begin(), m.params.end(), m.body[b + 1].text);
          if (p != m.params.end()) {
            Token s;
            s.kind = Tok::String;
            s.loc = t.loc;
            for (auto& a : args[size_t(p - m.params.begin())]) s.str += (s.str.empty() ? "" : " ") + a.text;
            s.text = "\"" + s.str + "\"";
            body.push_back(s);
            ++b;
            continue;
          }
        }
        auto p = bt.kind == Tok::Ident ? std::find(m.params.begin(), m.params.end(), bt.text) : m.params.end();
        if (p != m.params.end()) {
          std::set<std::string> d2 = disabled;
          for (Token a : Expand(args[size_t(p - m.params.begin())], d2)) body.push_back(a);
        } else {
          Token c = bt;
          c.loc = t.loc;
          body.push_back(c);
        }
      }
      i = j;
    } else {
      for (Token c : m.body) {
        c.loc = t.loc;
        body.push_back(c);
      }
    }
    // Token pasting: join the neighbours of ## and read them again.
    for (size_t k = 0; k < body.size(); ++k) {
      if (body[k].kind == Tok::Punct && body[k].text == "##" && k > 0 && k + 1 < body.size()) {
        std::vector<Token> pasted = Lex(body[k - 1].text + body[k + 1].text, t.loc);
        body.erase(body.begin() + long(k - 1), body.begin() + long(k + 2));
        body.insert(body.begin() + long(k - 1), pasted.begin(), pasted.end());
        k = k - 1;
      }
    }
    disabled.insert(t.text);
    for (Token& c : Expand(body, disabled)) out.push_back(std::move(c));
    disabled.erase(t.text);
  }
  return out;
}

int64_t Preprocessor::EvalCondition(std::vector<Token> toks, const Loc& loc) {
  std::vector<Token> resolved;
  for (size_t i = 0; i < toks.size(); ++i) {
    if (toks[i].kind == Tok::Ident && toks[i].text == "defined") {
      size_t j = i + 1;
      bool paren = j < toks.size() && toks[j].kind == Tok::Punct && toks[j].text == "(";
      if (paren) ++j;
      if (j >= toks.size() || toks[j].kind != Tok::Ident) throw Error(loc, "'defined' needs a name");
      Token v;
      v.kind = Tok::Number;
      v.value = macros_.count(toks[j].text) ? 1 : 0;
      v.loc = loc;
      v.text = std::to_string(v.value);
      if (paren) {
        ++j;
        if (j >= toks.size() || toks[j].text != ")") throw Error(loc, "')' expected after defined(");
      }
      resolved.push_back(v);
      i = j;
      continue;
    }
    resolved.push_back(toks[i]);
  }
  std::set<std::string> disabled;
  std::vector<Token> expanded = Expand(resolved, disabled);
  if (expanded.empty()) throw Error(loc, "#if with no expression");
  size_t pos = 0;
  int64_t v = EvalExpr(expanded, pos, true, false, nullptr, loc);
  if (pos != expanded.size()) throw Error(loc, "unexpected '" + expanded[pos].text + "' in #if");
  return v;
}

void Preprocessor::Directive(const std::string& rawLine, const Loc& loc, const std::string& path, bool rcText) {
  std::string line = Trim(rawLine);
  size_t n = 0;
  while (n < line.size() && (std::isalnum((unsigned char)line[n]) || line[n] == '_')) ++n;
  std::string name = line.substr(0, n);
  std::string rest = Trim(line.substr(n));

  if (name == "if" || name == "ifdef" || name == "ifndef") {
    bool parent = Active();
    bool value = false;
    if (parent) {
      if (name == "if") {
        // __has_include("x") and __has_include(<x>) are answered from the include path.
        std::string expr = rest;
        size_t h;
        while ((h = expr.find("__has_include")) != std::string::npos) {
          size_t open = expr.find('(', h);
          size_t close = expr.find(')', open == std::string::npos ? h : open);
          if (open == std::string::npos || close == std::string::npos) throw Error(loc, "bad __has_include");
          std::string arg = Trim(expr.substr(open + 1, close - open - 1));
          bool angled = !arg.empty() && arg[0] == '<';
          std::string file = arg.size() >= 2 ? arg.substr(1, arg.size() - 2) : arg;
          bool found = !FindInclude(file, angled, path).empty();
          expr = expr.substr(0, h) + (found ? " 1 " : " 0 ") + expr.substr(close + 1);
        }
        value = EvalCondition(Lex(expr, loc), loc) != 0;
      } else {
        std::vector<Token> t = Lex(rest, loc);
        if (t.empty() || t[0].kind != Tok::Ident) throw Error(loc, "#" + name + " needs a name");
        value = macros_.count(t[0].text) != 0;
        if (name == "ifndef") value = !value;
      }
    }
    conds_.push_back({parent, value, parent && value, false, loc});
    return;
  }
  if (name == "elif") {
    if (conds_.empty() || conds_.back().sawElse) throw Error(loc, "#elif without #if");
    Cond& c = conds_.back();
    if (!c.parentActive || c.taken) {
      c.active = false;
    } else {
      bool v = EvalCondition(Lex(rest, loc), loc) != 0;
      c.active = v;
      c.taken = v;
    }
    return;
  }
  if (name == "else") {
    if (conds_.empty() || conds_.back().sawElse) throw Error(loc, "#else without #if");
    Cond& c = conds_.back();
    c.sawElse = true;
    c.active = c.parentActive && !c.taken;
    c.taken = true;
    return;
  }
  if (name == "endif") {
    if (conds_.empty()) throw Error(loc, "#endif without #if");
    conds_.pop_back();
    return;
  }
  if (!Active()) return;

  if (name == "include") {
    if (rest.size() < 2 || !((rest[0] == '"' && rest.find('"', 1) != std::string::npos) ||
                             (rest[0] == '<' && rest.find('>') != std::string::npos)))
      throw Error(loc, "#include expects \"file\" or <file>");
    bool angled = rest[0] == '<';
    std::string file = rest.substr(1, rest.find(angled ? '>' : '"', 1) - 1);
    std::string found = FindInclude(file, angled, path);
    // A C/C++ header may include system headers, which hold nothing for resources.
    if (found.empty() && angled && !rcText) return;
    if (found.empty()) throw Error(loc, "cannot find include file '" + file + "'");
    ProcessFile(found, loc);
    return;
  }
  if (name == "define") {
    size_t k = 0;
    while (k < rest.size() && (std::isalnum((unsigned char)rest[k]) || rest[k] == '_' || rest[k] == '$')) ++k;
    std::string macro = rest.substr(0, k);
    if (macro.empty() || std::isdigit((unsigned char)macro[0])) throw Error(loc, "#define needs a name");
    Macro m;
    std::string body = rest.substr(k);
    if (!body.empty() && body[0] == '(') {
      size_t close = body.find(')');
      if (close == std::string::npos) throw Error(loc, "bad macro parameter list");
      m.function = true;
      for (const Token& p : Lex(body.substr(1, close - 1), loc)) {
        if (p.kind == Tok::Ident) m.params.push_back(p.text);
        else if (p.text == "...") m.params.push_back("__VA_ARGS__");
      }
      body = body.substr(close + 1);
    }
    try {
      m.body = Lex(body, loc);
    } catch (const Error&) {
      // A C/C++ macro whose body is not made of rc tokens stays usable in
      // #ifdef; using its value is then an error.
      if (rcText) throw;
      Token bad;
      bad.kind = Tok::Ident;
      bad.text = "<macro " + macro + " has no value>";
      bad.loc = loc;
      m.body = {bad};
    }
    macros_[macro] = m;
    return;
  }
  if (name == "undef") {
    std::vector<Token> t = Lex(rest, loc);
    if (t.empty() || t[0].kind != Tok::Ident) throw Error(loc, "#undef needs a name");
    macros_.erase(t[0].text);
    return;
  }
  if (name == "pragma") {
    if (Trim(rest) == "once") once_.insert(fs::weakly_canonical(fs::path(path)).string());
    return;  // code_page and the rest change nothing here
  }
  if (name == "error") throw Error(loc, "#error " + rest);
  if (name == "line" || name == "warning" || name == "ident" || name.empty()) return;
  if (rcText) throw Error(loc, "unknown directive #" + name);
}

}  // namespace krc
