#include <cctype>
#include <cstdlib>

#include "krc.h"
#include "../../base/utf8.h"

namespace krc {

using ko::AppendUtf8;

int Files::Add(const std::string& path) {
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i] == path) return int(i);
  paths.push_back(path);
  return int(paths.size() - 1);
}

std::string Files::Where(const Loc& loc) const {
  if (loc.file < 0 || size_t(loc.file) >= paths.size()) return "krc";
  return paths[size_t(loc.file)] + ":" + std::to_string(loc.line);
}

bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = (unsigned char)s[i];
    int n;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    for (int k = 1; k <= n; ++k) {
      if (i + size_t(k) >= s.size()) return false;
      unsigned char cc = (unsigned char)s[i + size_t(k)];
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if ((n == 1 && cp < 0x80) || (n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += size_t(n) + 1;
  }
  return true;
}

namespace {

bool IdentStart(char c) { return std::isalpha((unsigned char)c) || c == '_' || c == '$'; }
bool IdentChar(char c) { return std::isalnum((unsigned char)c) || c == '_' || c == '$' || c == '.'; }

// Reads a string literal starting at the opening quote; returns the index past it.
size_t LexString(const std::string& s, size_t i, bool wide, Token& t, const Loc& loc) {
  std::string out;
  ++i;  // opening quote
  for (;;) {
    if (i >= s.size()) throw Error(loc, "unterminated string");
    char c = s[i];
    if (c == '"') {
      if (i + 1 < s.size() && s[i + 1] == '"') {  // "" stands for one quote
        out += '"';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= s.size()) throw Error(loc, "unterminated string");
    char e = s[i + 1];
    i += 2;
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'a': out += '\a'; break;
      case 'r': out += '\r'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case '\'': out += '\''; break;
      case 'x':
      case 'X': {
        int maxDigits = wide ? 4 : 2;
        uint32_t v = 0;
        int n = 0;
        while (n < maxDigits && i < s.size() && std::isxdigit((unsigned char)s[i])) {
          char h = s[i++];
          v = v * 16 + uint32_t(std::isdigit((unsigned char)h) ? h - '0' : (std::tolower((unsigned char)h) - 'a' + 10));
          ++n;
        }
        if (n == 0) throw Error(loc, "\\x without hex digits");
        if (wide) AppendUtf8(out, v);
        else out += char(v);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          uint32_t v = uint32_t(e - '0');
          int n = 1;
          int maxDigits = wide ? 6 : 3;
          while (n < maxDigits && i < s.size() && s[i] >= '0' && s[i] <= '7') {
            v = v * 8 + uint32_t(s[i++] - '0');
            ++n;
          }
          if (wide) AppendUtf8(out, v);
          else out += char(v & 0xFF);
        } else {
          // rc keeps an unknown escape as written.
          out += '\\';
          out += e;
        }
    }
  }
  t.kind = Tok::String;
  t.str = out;
  t.wide = wide;
  return i;
}

}  // namespace

std::vector<Token> Lex(const std::string& s, const Loc& loc) {
  std::vector<Token> toks;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (std::isspace((unsigned char)c)) {
      ++i;
      continue;
    }
    Token t;
    t.loc = loc;
    size_t start = i;
    if ((c == 'L' || c == 'l') && i + 1 < s.size() && s[i + 1] == '"') {
      i = LexString(s, i + 1, true, t, loc);
    } else if (c == '"') {
      i = LexString(s, i, false, t, loc);
    } else if (IdentStart(c)) {
      while (i < s.size() && IdentChar(s[i])) ++i;
      t.kind = Tok::Ident;
    } else if (std::isdigit((unsigned char)c)) {
      uint64_t v = 0;
      if (c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
        size_t digits = i;
        while (i < s.size() && std::isxdigit((unsigned char)s[i])) {
          char h = s[i++];
          v = v * 16 + uint64_t(std::isdigit((unsigned char)h) ? h - '0' : (std::tolower((unsigned char)h) - 'a' + 10));
        }
        if (i == digits) throw Error(loc, "bad number '" + s.substr(start, i - start) + "'");
      } else if (c == '0') {
        while (i < s.size() && s[i] >= '0' && s[i] <= '7') v = v * 8 + uint64_t(s[i++] - '0');
      } else {
        while (i < s.size() && std::isdigit((unsigned char)s[i])) v = v * 10 + uint64_t(s[i++] - '0');
      }
      while (i < s.size() && (s[i] == 'u' || s[i] == 'U' || s[i] == 'l' || s[i] == 'L')) {
        if (s[i] == 'l' || s[i] == 'L') t.isLong = true;
        ++i;
      }
      if (i < s.size() && (std::isalnum((unsigned char)s[i]) || s[i] == '_'))
        throw Error(loc, "bad number '" + s.substr(start, i + 1 - start) + "'");
      t.kind = Tok::Number;
      t.value = int64_t(v);
    } else if (c == '\'') {
      // Character constant, as #if and rc expressions allow.
      Token st;
      std::string q = s.substr(i);
      q[0] = '"';
      size_t end = q.find('\'', 1);
      if (end == std::string::npos) throw Error(loc, "unterminated character constant");
      q[end] = '"';
      LexString(q.substr(0, end + 1), 0, false, st, loc);
      if (st.str.empty()) throw Error(loc, "empty character constant");
      t.kind = Tok::Number;
      t.value = (unsigned char)st.str[0];
      i += end + 1;
    } else {
      static const char* two[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "##"};
      t.kind = Tok::Punct;
      i += 1;
      for (const char* p : two) {
        if (s.compare(start, 2, p) == 0) {
          i = start + 2;
          break;
        }
      }
    }
    t.text = s.substr(start, i - start);
    toks.push_back(std::move(t));
  }
  return toks;
}

}  // namespace krc
