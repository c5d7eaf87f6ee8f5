#include "testkit/drawlog.h"

namespace {

// Recording is on in every test process that uses the draw log.
struct EnableDrawLog {
  EnableDrawLog() { ko::drawlog::SetEnabled(true); }
} g_enable;

bool IsText(const std::string& op) {
  return op == "TextOut" || op == "ExtTextOut" || op == "DrawText" || op == "TabbedTextOut";
}

}  // namespace

namespace kotest {

std::vector<DrawEntry> DrawLog(HWND hwnd) { return ko::drawlog::Entries(hwnd); }

std::vector<DrawEntry> DrawnTexts(HWND hwnd) {
  std::vector<DrawEntry> out;
  for (auto& e : ko::drawlog::Entries(hwnd))
    if (IsText(e.op) && !e.text.empty()) out.push_back(e);
  return out;
}

const DrawEntry* FindText(HWND hwnd, const std::string& part) {
  static thread_local DrawEntry found;
  for (auto& e : DrawnTexts(hwnd))
    if (e.text.find(part) != std::string::npos) {
      found = e;
      return &found;
    }
  return nullptr;
}

std::string DrawnTextDump(HWND hwnd) {
  std::string out;
  for (auto& e : DrawnTexts(hwnd)) out += e.op + ": " + e.text + "\n";
  return out;
}

std::vector<DrawEntry> DrawOps(HWND hwnd, const std::string& op) {
  std::vector<DrawEntry> out;
  for (auto& e : ko::drawlog::Entries(hwnd))
    if (e.op == op) out.push_back(e);
  return out;
}

}  // namespace kotest
