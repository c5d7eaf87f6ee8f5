#include "krc.h"

namespace krc {

namespace {

struct ExprReader {
  const std::vector<Token>& t;
  size_t& pos;
  bool pp;
  bool isLong = false;
  Loc endLoc;

  const Token* Peek() const { return pos < t.size() ? &t[pos] : nullptr; }
  bool IsPunct(const char* p) const {
    const Token* k = Peek();
    return k && k->kind == Tok::Punct && k->text == p;
  }
  Loc Here() const { return pos < t.size() ? t[pos].loc : endLoc; }

  int Prec(const std::string& op) const {
    if (op == "*" || op == "/" || op == "%") return 10;
    if (op == "+" || op == "-") return 9;
    if (op == "<<" || op == ">>") return 8;
    if (pp && (op == "<" || op == ">" || op == "<=" || op == ">=")) return 7;
    if (pp && (op == "==" || op == "!=")) return 6;
    if (op == "&") return 5;
    if (op == "^") return 4;
    if (op == "|") return 3;
    if (pp && op == "&&") return 2;
    if (pp && op == "||") return 1;
    return -1;
  }

  int64_t Primary() {
    const Token* k = Peek();
    if (!k) throw Error(Here(), "expression expected");
    if (k->kind == Tok::Number) {
      ++pos;
      if (k->isLong) isLong = true;
      return k->value;
    }
    if (k->kind == Tok::Ident) {
      if (pp) {
        ++pos;
        return k->text == "true" ? 1 : 0;
      }
      throw Error(k->loc, "undefined symbol '" + k->text + "'");
    }
    if (k->kind == Tok::Punct) {
      std::string op = k->text;
      if (op == "(") {
        ++pos;
        int64_t v = Ternary(false);
        if (!IsPunct(")")) throw Error(Here(), "')' expected");
        ++pos;
        return v;
      }
      if (op == "-" || op == "+" || op == "~" || (pp && op == "!")) {
        ++pos;
        int64_t v = Primary();
        if (op == "-") return -v;
        if (op == "~") return ~v;
        if (op == "!") return !v;
        return v;
      }
    }
    throw Error(k->loc, "unexpected '" + (k->kind == Tok::String ? std::string("string") : k->text) + "' in expression");
  }

  int64_t Binary(int minPrec, bool stopAtOr) {
    int64_t lhs = Primary();
    for (;;) {
      const Token* k = Peek();
      if (!k || k->kind != Tok::Punct) break;
      int prec = Prec(k->text);
      if (prec < minPrec || prec < 0) break;
      if (stopAtOr && k->text == "|") break;
      std::string op = k->text;
      Loc at = k->loc;
      ++pos;
      int64_t rhs = Binary(prec + 1, stopAtOr);
      if (op == "*") lhs = lhs * rhs;
      else if (op == "/" || op == "%") {
        if (rhs == 0) throw Error(at, "division by zero");
        lhs = op == "/" ? lhs / rhs : lhs % rhs;
      } else if (op == "+") lhs = lhs + rhs;
      else if (op == "-") lhs = lhs - rhs;
      else if (op == "<<") lhs = int64_t(uint64_t(lhs) << (rhs & 63));
      else if (op == ">>") lhs = lhs >> (rhs & 63);
      else if (op == "<") lhs = lhs < rhs;
      else if (op == ">") lhs = lhs > rhs;
      else if (op == "<=") lhs = lhs <= rhs;
      else if (op == ">=") lhs = lhs >= rhs;
      else if (op == "==") lhs = lhs == rhs;
      else if (op == "!=") lhs = lhs != rhs;
      else if (op == "&") lhs = lhs & rhs;
      else if (op == "^") lhs = lhs ^ rhs;
      else if (op == "|") lhs = lhs | rhs;
      else if (op == "&&") lhs = lhs && rhs;
      else if (op == "||") lhs = lhs || rhs;
    }
    return lhs;
  }

  int64_t Ternary(bool stopAtOr) {
    int64_t c = Binary(1, stopAtOr);
    if (pp && IsPunct("?")) {
      ++pos;
      int64_t a = Ternary(false);
      if (!IsPunct(":")) throw Error(Here(), "':' expected");
      ++pos;
      int64_t b = Ternary(false);
      return c ? a : b;
    }
    return c;
  }
};

}  // namespace

int64_t EvalExpr(const std::vector<Token>& toks, size_t& pos, bool preprocessor, bool stopAtOr, bool* isLong,
                 const Loc& endLoc) {
  ExprReader r{toks, pos, preprocessor, false, endLoc};
  int64_t v = r.Ternary(stopAtOr);
  if (isLong) *isLong = r.isLong;
  return v;
}

}  // namespace krc
