#include "koEngineData/koEngineData.h"

#include <utility>

#include "KOSObj/KOSLibLog.h"

CEngineScriptNode::CEngineScriptNode(const CString& name, const CString& objectId, int groupId, int status,
                                     int nodeType)
    : m_name(name), m_objectId(objectId), m_groupId(groupId), m_status(status), m_nodeType(nodeType) {}

std::shared_ptr<CEngineScriptNode> CEngineScriptNode::From(const ILMScriptNode*, int) {
  koslib::LogAbsentOnce("koEngineData", "no script node trees (the script service is absent)");
  return nullptr;
}

void CEngineScriptNode::AddChild(std::shared_ptr<CEngineScriptNode> child) {
  if (child) m_children.push_back(std::move(child));
}
