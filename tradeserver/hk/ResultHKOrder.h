// The Hong Kong order record: four base texts and texts 1 to 30.
#pragma once

#include "requests/ResultCache.h"

class CResultHKOrder : public CResultCache {
 public:
  int GetCreateDate() override;
  int GetCreateTime() override;

  // The record's own texts, counted from 1.
  CString& Text(int n);

 private:
  CString m_text[30];
};
