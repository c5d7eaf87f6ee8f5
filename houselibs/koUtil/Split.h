// koUtil text splitting.
//
// koUtil_fnSplit cuts a text at every separator and gives the pieces in
// order. With the flag set, empty pieces (between two separators, before a
// leading or after a trailing one) are dropped; with it clear every piece
// is kept, so n separators give n + 1 pieces. An empty text gives no piece
// either way. Pieces are not trimmed. The CUIntArray form converts each
// piece like atoi (a piece without digits gives 0). Each form empties its
// output first and returns the number of pieces.
#pragma once

#include <set>
#include <vector>

#include "base/collections.h"
#include "base/cstring.h"

namespace koUtil {

int koUtil_fnSplit(const CString& text, CStringArray& out, char separator, BOOL dropEmpty);
int koUtil_fnSplit(const CString& text, CUIntArray& out, char separator, BOOL dropEmpty);
int koUtil_fnSplit(const CString& text, std::set<CString>& out, char separator, bool dropEmpty);
// A separator of several characters; empty pieces are dropped.
int koUtil_fnSplit(const CString& text, std::vector<CString>& out, const char* separator);

// The pieces as std::strings, for the forms above.
std::vector<std::string> SplitPieces(const std::string& text, const std::string& separator, bool dropEmpty);

}  // namespace koUtil

using koUtil::koUtil_fnSplit;
