// CkoApp: the URL that opening a page or link file means.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/AppLog.h"
#include "app/Config.h"
#include "app/FrameMgr.h"
#include "app/koApp.h"
#include "base/paths.h"
#include "koCommon/koCommon.h"
#include "koUtil/XmlDoc.h"
#include "pages/doc/koDoc.h"
#include "web/UrlRecord.h"

namespace {

// The document of a page or link file; FALSE with the error code set.
BOOL LoadDocument(const char* path, MSXML2::IXMLDOMDocument2Ptr& doc) {
  CFile file;
  CFileException error;
  if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    koSetErrException(&error);
    return FALSE;
  }
  file.Close();
  CString text;
  if (!KoReadXmlText(path, text) || !CXMLHelper::ParseXML(text, doc)) {
    koSetErrCode(35052);
    return FALSE;
  }
  return TRUE;
}

// The link file rewritten with a new URL, whole: a new file is written
// beside it and takes its place.
void RewriteLinkFile(const char* path, MSXML2::IXMLDOMDocument2Ptr& doc, const CString& url) {
  try {
    MSXML2::IXMLDOMElementPtr root = doc->GetdocumentElement();
    MSXML2::IXMLDOMElementPtr param = root ? root->selectSingleNode("Param") : nullptr;
    if (!param) return;
    param->removeAttribute("Url");
    param->setAttribute("Url", url);
    std::string text = (theApp.GetXmlHeader() + root->Getxml() + "\n").GetString();
    if (theApp.GetXmlEncoding().CompareNoCase("big5") == 0) text = ko::Utf8ToCp950(text);
    std::string target = ko::HostPath(path);
    std::string temp = target + ".new";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      if (!out) return;
      out.write(text.data(), std::streamsize(text.size()));
      if (!out.flush()) {
        out.close();
        std::remove(temp.c_str());
        return;
      }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) std::remove(temp.c_str());
  } catch (...) {
  }
}

}  // namespace

BOOL CkoApp::GetDocUrlFromFile(const char* path, CString& url) {
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!LoadDocument(path, doc)) return FALSE;
  MSXML2::IXMLDOMElementPtr root = doc->GetdocumentElement();
  CString name = root ? root->GetnodeName() : CString();
  if (name == "Page") {
    url = CUrlRecord::BuildUrl(1, path);
    CString config = g_pConfig->GetConfigPath();
    CString u = url;
    if (config.Find('~') >= 0) {
      config.Remove('~');
      u.Remove('~');
    }
    if (u.Find(config) < 0) url = ExpandMacros(url);
    return TRUE;
  }
  if (name != "Link") {
    koSetErrCode(35056);
    return FALSE;
  }
  CString stored;
  if (!CkoDoc::OpenLinkFile(root, stored)) {
    koSetErrCode(35053);
    return FALSE;
  }
  CFrameMgr* fm = ::GetFrameMgr();
  if (!fm) return FALSE;
  url = stored;
  if (url.Find("[KOP.HTMLSERVER]") >= 0) {
    BOOL mapped = FALSE, web = FALSE;
    CString current = fm->UpdateBookmarkUrl(url, mapped, web);
    if (current != url) {
      url = current;
      RewriteLinkFile(path, doc, url);
    }
  }
  int at = url.Find("System\\WebTemplate");
  if (at >= 0) {
    CString local = "ghttp://[KOP.WEBTEMPLATE.FILE]" + url.Mid(at + int(strlen("System\\WebTemplate")));
    RewriteLinkFile(path, doc, local);
  }
  url = ExpandMacros(url);
  return TRUE;
}

BOOL CkoApp::GetDocOriUrlFromFile(const char* path, CString& url) {
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!LoadDocument(path, doc)) return FALSE;
  MSXML2::IXMLDOMElementPtr root = doc->GetdocumentElement();
  CString name = root ? root->GetnodeName() : CString();
  if (name == "Page") return FALSE;
  if (name == "Link") {
    if (CkoDoc::OpenLinkFile(root, url)) return TRUE;
    koSetErrCode(35053);
    return FALSE;
  }
  koSetErrCode(35056);
  return FALSE;
}
