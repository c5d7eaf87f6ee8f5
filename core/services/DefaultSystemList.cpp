#include "core/services/DefaultSystemList.h"

#include "app/Config.h"
#include "koUtil/XmlDoc.h"

IDefaultSystemListSvc* GetDefaultSystemListSvc() {
  static CDefaultSystemListMgr mgr;
  return &mgr;
}

CDefaultSystemListMgr::CDefaultSystemListMgr() { Load(); }

bool CDefaultSystemListMgr::Load() {
  m_items.clear();
  m_index.clear();
  try {
    if (!g_pConfig || !g_pConfig->IsInitialized()) return false;
    CXmlDoc doc;
    if (!g_pConfig->LoadTextResource(137, doc)) return false;
    return LoadFrom(doc);
  } catch (...) {
    return false;
  }
}

bool CDefaultSystemListMgr::LoadFrom(CXmlDoc& doc) {
  m_items.clear();
  m_index.clear();
  try {
    MSXML2::IXMLDOMElementPtr root = doc.GetRootNode();
    if (!root) return false;
    MSXML2::IXMLDOMNodePtr node = root->selectSingleNode("//DefSystemList");
    if (!node) return false;
    CXmlTreeNode tree;
    if (!CXmlHelperMgr::ConvertDOMNode2TreeNode(node, tree, 1)) return false;
    for (int i = 0; i < tree.GetChildNodeSize(); ++i) {
      CXmlTreeNode* child = tree.GetChildNode(i);
      if (!child || child->GetNodeName().CompareNoCase("List") != 0) continue;
      CString id, name, value;
      if (!child->GetAttribute("ID", id) || !child->GetAttribute("Name", name) ||
          !child->GetAttribute("Value", value))
        continue;
      m_items.emplace_back(id, name, value);
      m_index.emplace(id, m_items.back());
    }
  } catch (...) {
    return false;
  }
  return true;
}

const CDefaultSystemListItem* CDefaultSystemListMgr::At(int index) const {
  return index >= 0 && index < int(m_items.size()) ? &m_items[size_t(index)] : nullptr;
}

CString CDefaultSystemListMgr::GetID(int index) const {
  const auto* it = At(index);
  return it ? it->GetID() : CString();
}

CString CDefaultSystemListMgr::GetName(int index) const {
  const auto* it = At(index);
  return it ? it->GetName() : CString();
}

CString CDefaultSystemListMgr::GetValue(int index) const {
  const auto* it = At(index);
  return it ? it->GetValue() : CString();
}

CString CDefaultSystemListMgr::GetName(const CString& id) const {
  auto it = m_index.find(id);
  return it == m_index.end() ? CString() : it->second.GetName();
}

CString CDefaultSystemListMgr::GetValue(const CString& id) const {
  auto it = m_index.find(id);
  return it == m_index.end() ? CString() : it->second.GetValue();
}

void CDefaultSystemListMgr::GetIDs(CStringHashSet& out) const {
  out.clear();
  for (const auto& item : m_items) out.insert(item.GetID());
}

void CDefaultSystemListMgr::GetIDs(std::vector<CString>& out) const {
  out.clear();
  out.reserve(m_items.size());
  for (const auto& item : m_items) out.push_back(item.GetID());
}
