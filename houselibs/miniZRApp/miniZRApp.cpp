#include "miniZRApp/miniZRApp.h"

#include <mutex>
#include <string>

#include "KOSObj/KOSLibLog.h"
#include "base/paths.h"
#include "koXmlKit3/koXmlKit3.h"

namespace {

std::mutex g_fileMutex;

void NoteAbsent() { koslib::LogAbsentOnce("miniZRApp", "no mini quote window; mCreateMiniZR answers null"); }

// The settings file below the program folder; false when the name would
// leave it.
bool ResolvePath(const CString& path, std::string* out) {
  std::string relative = path.GetString();
  size_t start = relative.find_first_not_of("\\/");
  if (start == std::string::npos) return false;
  return ko::SafeJoin(ko::HomeFolder(), relative.substr(start), out);
}

CPugiXmlNode FindHotkey(const CPugiXmlDocument& doc, int number) {
  CString xpath;
  xpath.Format("/MiniMode/Hotkey[@No='%d']", number);
  return doc.SelectSingleNode(xpath);
}

}  // namespace

BOOL InitMiniZR() {
  NoteAbsent();
  return FALSE;
}

void FiniMiniZR() { NoteAbsent(); }

CMiniZRWnd* mCreateMiniZR(mInitParameter*, IZRAppV2*) {
  NoteAbsent();
  return nullptr;
}

BOOL GetHotkey(int& key, int number, const CString& path, bool) {
  std::string file;
  if (!ResolvePath(path, &file)) return FALSE;
  std::lock_guard<std::mutex> lock(g_fileMutex);
  CPugiXmlDocument doc;
  if (!doc.LoadFile(file.c_str())) return FALSE;
  CPugiXmlNode node = FindHotkey(doc, number);
  if (node.Empty() || node.Attribute("Key").Empty()) return FALSE;
  key = node.Attribute("Key").AsInt(0);
  return TRUE;
}

BOOL SetHotkey(int number, int key, const CString& path, bool) {
  std::string file;
  if (!ResolvePath(path, &file)) return FALSE;
  std::lock_guard<std::mutex> lock(g_fileMutex);
  CPugiXmlDocument doc;
  if (!doc.LoadFile(file.c_str()) || doc.DocumentElement().Name() != "MiniMode") {
    doc.Reset();
    doc.SetDeclaration("1.0", "utf-8");
    doc.AppendChild("MiniMode");
  }
  CPugiXmlNode node = FindHotkey(doc, number);
  if (node.Empty()) {
    node = doc.DocumentElement().AppendChild("Hotkey");
    node.SetAttribute("No", number);
  }
  node.SetAttribute("Key", key);
  std::string folder = file.substr(0, file.find_last_of('/'));
  ko::CreateFolders(folder);
  return doc.SaveFile(file.c_str()) ? TRUE : FALSE;
}
