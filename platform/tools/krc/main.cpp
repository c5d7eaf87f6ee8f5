// krc [-I dir]... [-D name[=value]]... -o out.cpp [--depfile out.d] input.rc
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "krc.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: krc [-I dir]... [-D name[=value]]... -o out.cpp [--depfile out.d] input.rc\n";
  return 2;
}

bool WriteAtomically(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  krc::Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const std::string& flag) -> std::string {
      if (a.size() > flag.size()) return a.substr(flag.size());
      if (i + 1 >= argc) return std::string();
      return argv[++i];
    };
    if (a.rfind("-I", 0) == 0) {
      opt.includeDirs.push_back(value("-I"));
    } else if (a.rfind("-D", 0) == 0) {
      std::string d = value("-D");
      size_t eq = d.find('=');
      if (eq == std::string::npos) opt.defines.push_back({d, "1"});
      else opt.defines.push_back({d.substr(0, eq), d.substr(eq + 1)});
    } else if (a == "-o") {
      if (i + 1 >= argc) return Usage();
      opt.output = argv[++i];
    } else if (a == "--depfile") {
      if (i + 1 >= argc) return Usage();
      opt.depfile = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return Usage();
    } else if (opt.input.empty()) {
      opt.input = a;
    } else {
      return Usage();
    }
  }
  if (opt.input.empty() || opt.output.empty()) return Usage();

  krc::Files files;
  try {
    krc::Preprocessor pp(files, opt);
    std::vector<krc::Token> toks = pp.Run(opt.input);
    std::vector<krc::Resource> resources = krc::Parse(toks, pp);
    if (!WriteAtomically(opt.output, krc::EmitTable(resources))) {
      std::cerr << "krc: error: cannot write " << opt.output << "\n";
      return 1;
    }
    if (!opt.depfile.empty()) {
      std::vector<std::string> deps;
      for (const auto& p : files.paths) deps.push_back(fs::absolute(p).lexically_normal().string());
      if (!WriteAtomically(opt.depfile, krc::EmitDepfile(opt.output, deps))) {
        std::cerr << "krc: error: cannot write " << opt.depfile << "\n";
        return 1;
      }
    }
  } catch (const krc::Error& e) {
    std::cerr << files.Where(e.loc) << ": error: " << e.what() << "\n";
    std::remove(opt.output.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "krc: error: " << e.what() << "\n";
    std::remove(opt.output.c_str());
    return 1;
  }
  return 0;
}
