// krc: a resource compiler for a subset of the Windows .rc language.
// Source text is UTF-8; the compiled strings are UTF-8. The output is a C++
// source holding the resource table of base/resource_table.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace krc {

struct Loc {
  int file = -1;  // index into Files::paths
  int line = 0;
};

// Every file read, for error messages and the depfile.
struct Files {
  std::vector<std::string> paths;
  int Add(const std::string& path);
  std::string Where(const Loc& loc) const;
};

struct Error : std::runtime_error {
  Loc loc;
  Error(const Loc& l, const std::string& msg) : std::runtime_error(msg), loc(l) {}
};

enum class Tok { Ident, Number, String, Punct };

struct Token {
  Tok kind = Tok::Punct;
  std::string text;      // identifier, punctuator, or the source spelling
  int64_t value = 0;     // Number
  bool isLong = false;   // Number with an L suffix
  std::string str;       // String, escapes decoded, UTF-8
  bool wide = false;     // L"..." string
  Loc loc;
};

// Splits one logical line into tokens. Strings keep rc's rules: "" is a quote,
// escapes \n \t \a \r \\ \" octal and \x.
std::vector<Token> Lex(const std::string& line, const Loc& loc);

// Evaluates a C integer expression starting at toks[pos] and advances pos.
// In #if lines (preprocessor) identifiers count 0 and comparisons, logical
// operators and ?: are allowed; in statements an identifier is an error.
// stopAtOr leaves a top-level '|' for the caller (style lists with NOT).
// isLong tells whether a number in it had an L suffix.
int64_t EvalExpr(const std::vector<Token>& toks, size_t& pos, bool preprocessor, bool stopAtOr, bool* isLong,
                 const Loc& endLoc);

struct Macro {
  bool function = false;
  std::vector<std::string> params;
  std::vector<Token> body;
};

struct Options {
  std::vector<std::string> includeDirs;
  std::vector<std::pair<std::string, std::string>> defines;
  std::string input;
  std::string output;
  std::string depfile;
};

class Preprocessor {
 public:
  Preprocessor(Files& files, const Options& options);
  // Preprocesses the input into the token stream of its rc statements.
  std::vector<Token> Run(const std::string& path);
  // Resolves a file a statement names: beside the naming file, beside the
  // main file, then along the include path.
  std::string ResolveDataFile(const std::string& name, const Loc& from) const;
  const Files& files() const { return files_; }

 private:
  void ProcessFile(const std::string& path, const Loc& from);
  void Directive(const std::string& line, const Loc& loc, const std::string& path, bool rcText);
  bool Active() const;
  int64_t EvalCondition(std::vector<Token> toks, const Loc& loc);
  std::string FindInclude(const std::string& name, bool angled, const std::string& fromPath) const;
  std::vector<Token> Expand(const std::vector<Token>& toks, std::set<std::string>& disabled) const;

  struct Cond {
    bool parentActive;
    bool taken;
    bool active;
    bool sawElse;
    Loc loc;
  };

  Files& files_;
  const Options& options_;
  std::map<std::string, Macro> macros_;
  std::vector<Cond> conds_;
  std::set<std::string> once_;
  std::vector<std::string> stack_;
  std::string mainDir_;
  std::vector<Token> out_;
};

struct Resource {
  uint32_t typeId = 0;
  std::string typeName;
  uint32_t id = 0;
  std::string name;
  std::string data;
  Loc loc;
};

// Parses the statements and encodes each resource in its compiled layout.
std::vector<Resource> Parse(const std::vector<Token>& toks, Preprocessor& pp);

// The C++ source with the table, and the depfile text.
std::string EmitTable(const std::vector<Resource>& resources);
std::string EmitDepfile(const std::string& target, const std::vector<std::string>& deps);

bool ValidUtf8(const std::string& s);

}  // namespace krc
