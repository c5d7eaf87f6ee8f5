// Small XML settings files: the text is built in memory (UTF-8) and written
// in the encoding its declaration names, replacing the file only once the
// new content is complete.
#pragma once

#include "afx.h"

// Big5 for "big5", GBK for "gb2312", the text as it is otherwise. FALSE
// when the file cannot be written; the old file then stays as it was.
BOOL WriteXmlTextFile(const CString& path, const CString& text);
