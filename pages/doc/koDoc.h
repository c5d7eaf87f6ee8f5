// CkoDoc: the page document. This part holds the reader of link documents
// (root element "Link"), whose URL is the "Url" attribute of the root's
// "Param" element.
#pragma once

#include "afx.h"
#include "xml/msxml.h"

class CkoDoc : public CDocument {
  DECLARE_DYNCREATE(CkoDoc)
 public:
  CkoDoc() = default;
  ~CkoDoc() override = default;

  // The URL of a link document; FALSE when the root is no Link element or
  // it names no URL.
  static BOOL OpenLinkFile(const MSXML2::IXMLDOMElementPtr& root, CString& url);
};
