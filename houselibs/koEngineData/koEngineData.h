// koEngineData: the script node trees of the script-indicator catalogue.
//
// A CEngineScriptNode is a plain node: name, object id, group id, status
// bits (0x40: compiled), node type and children in order. Nodes are made
// from the nodes of the script service (LMScriptSvc); that service is
// absent in this build, so From answers an empty pointer and logs once
// that script trees are absent.
#pragma once

#include <memory>
#include <vector>

#include "base/cstring.h"

class ILMScriptNode;

class CEngineScriptNode {
 public:
  enum : int { STATUS_COMPILED = 0x40 };

  CEngineScriptNode(const CString& name, const CString& objectId, int groupId, int status, int nodeType);

  // The node tree made from a node of the script service; empty when there
  // is none (always, while the script service is absent).
  static std::shared_ptr<CEngineScriptNode> From(const ILMScriptNode* node, int scriptType);

  const CString& GetName() const { return m_name; }
  const CString& GetObjectID() const { return m_objectId; }
  int GetGroupID() const { return m_groupId; }
  int GetStatus() const { return m_status; }
  int GetNodeType() const { return m_nodeType; }
  const std::vector<std::shared_ptr<CEngineScriptNode>>& GetChildList() const { return m_children; }
  void AddChild(std::shared_ptr<CEngineScriptNode> child);

 private:
  CString m_name;
  CString m_objectId;
  int m_groupId;
  int m_status;
  int m_nodeType;
  std::vector<std::shared_ptr<CEngineScriptNode>> m_children;
};
