// The draw log of a window's last paint, for tests. Linking this file into a
// test switches recording on before the tests run.
#pragma once

#include <string>
#include <vector>

#include "ui/gdi_drawlog.h"

namespace kotest {

using DrawEntry = ko::drawlog::Entry;

// The entries of hwnd's last paint (since its BeginPaint), in drawing order.
std::vector<DrawEntry> DrawLog(HWND hwnd);
// Text entries (TextOut, ExtTextOut, DrawText, TabbedTextOut) of hwnd's last paint.
std::vector<DrawEntry> DrawnTexts(HWND hwnd);
// The first text entry whose text contains `part`, or nullptr (the pointer stays
// valid until the next call).
const DrawEntry* FindText(HWND hwnd, const std::string& part);
// All drawn texts joined, one per line: handy in failure messages.
std::string DrawnTextDump(HWND hwnd);
// Entries with the given op name.
std::vector<DrawEntry> DrawOps(HWND hwnd, const std::string& op);

}  // namespace kotest
