// koUtil: the utility library. Include the whole of it here, or the one
// header a caller needs.
#pragma once

#include "koUtil/APInfoUtil.h"
#include "koUtil/AppUtil.h"
#include "koUtil/AttrSet.h"
#include "koUtil/Base64Util.h"
#include "koUtil/DefaultBrowserUtil.h"
#include "koUtil/EncryptEngine.h"
#include "koUtil/FileUtil.h"
#include "koUtil/FileVersion.h"
#include "koUtil/FrequencyUtility.h"
#include "koUtil/JsonUtil.h"
#include "koUtil/KocRegMgr.h"
#include "koUtil/KocUtil.h"
#include "koUtil/SingleInstance.h"
#include "koUtil/Split.h"
#include "koUtil/StrUtil.h"
#include "koUtil/UrlEncoder.h"
#include "koUtil/VODOzez.h"
#include "koUtil/ZRProfileUtil.h"
#include "koUtil/XmlDoc.h"
