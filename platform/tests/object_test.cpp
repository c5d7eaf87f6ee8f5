#include <gtest/gtest.h>

#include <memory>

#include "afx.h"

// A three-level hierarchy: CShape (dynamic only) <- CBox (creatable) <- CColorBox (creatable),
// and a sibling CRoundBox that is creatable.
class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
 public:
  int m_sides = 0;
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CBox : public CShape {
  DECLARE_DYNCREATE(CBox)
 public:
  CBox() { m_sides = 4; }
};
IMPLEMENT_DYNCREATE(CBox, CShape)

class CColorBox : public CBox {
  DECLARE_DYNCREATE(CColorBox)
 public:
  COLORREF m_color = RGB(1, 2, 3);
};
IMPLEMENT_DYNCREATE(CColorBox, CBox)

class CRoundBox : public CShape {
  DECLARE_DYNCREATE(CRoundBox)
};
IMPLEMENT_DYNCREATE(CRoundBox, CShape)

// A second base before CObject: downcasts must still adjust the pointer.
struct CTag {
  virtual ~CTag() = default;
  int m_tag = 7;
};
class CTagged : public CTag, public CBox {
  DECLARE_DYNCREATE(CTagged)
};
IMPLEMENT_DYNCREATE(CTagged, CBox)

TEST(ObjectTest, IsKindOfAcrossThreeLevels) {
  CColorBox color;
  CBox box;
  CRoundBox round;
  struct Case {
    const CObject* obj;
    CRuntimeClass* cls;
    bool kind;
  } cases[] = {
      {&color, RUNTIME_CLASS(CColorBox), true}, {&color, RUNTIME_CLASS(CBox), true},
      {&color, RUNTIME_CLASS(CShape), true},    {&color, RUNTIME_CLASS(CObject), true},
      {&color, RUNTIME_CLASS(CRoundBox), false}, {&box, RUNTIME_CLASS(CColorBox), false},
      {&box, RUNTIME_CLASS(CShape), true},      {&round, RUNTIME_CLASS(CBox), false},
      {&round, RUNTIME_CLASS(CShape), true},    {&round, nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bool(c.obj->IsKindOf(c.cls)), c.kind)
        << c.obj->GetRuntimeClass()->m_lpszClassName << " kind of " << (c.cls ? c.cls->m_lpszClassName : "null");
  }
  EXPECT_STREQ(color.GetRuntimeClass()->m_lpszClassName, "CColorBox");
  EXPECT_EQ(color.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CBox));
  EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
  EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CColorBox)->m_nObjectSize, int(sizeof(CColorBox)));
  EXPECT_TRUE(RUNTIME_CLASS(CColorBox)->IsDerivedFrom(RUNTIME_CLASS(CShape)));
  EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CColorBox)));
  EXPECT_FALSE(color.IsSerializable());
}

TEST(ObjectTest, CreationByClassName) {
  struct Case {
    const char* name;
    CRuntimeClass* cls;  // nullptr: not creatable by name
  } cases[] = {
      {"CBox", RUNTIME_CLASS(CBox)},
      {"CColorBox", RUNTIME_CLASS(CColorBox)},
      {"CRoundBox", RUNTIME_CLASS(CRoundBox)},
      {"CShape", nullptr},   // dynamic only
      {"cbox", nullptr},     // names are case-sensitive
      {"CNoSuch", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CRuntimeClass::FromName(c.name), c.cls) << c.name;
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject(c.name));
    if (c.cls) {
      ASSERT_NE(obj, nullptr) << c.name;
      EXPECT_EQ(obj->GetRuntimeClass(), c.cls);
    } else {
      EXPECT_EQ(obj, nullptr) << c.name;
    }
  }
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  // The constructor runs: members have their initial values.
  std::unique_ptr<CObject> obj(RUNTIME_CLASS(CColorBox)->CreateObject());
  auto* color = DYNAMIC_DOWNCAST(CColorBox, obj.get());
  ASSERT_NE(color, nullptr);
  EXPECT_EQ(color->m_sides, 4);
  EXPECT_EQ(color->m_color, RGB(1, 2, 3));
  EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
}

TEST(ObjectTest, DowncastsCheckTheRuntimeClass) {
  CColorBox color;
  CRoundBox round;
  CObject* pc = &color;
  CObject* pr = &round;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CBox, pc), &color);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CBox, pr), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CBox, static_cast<CObject*>(nullptr)), nullptr);
  EXPECT_EQ(STATIC_DOWNCAST(CShape, pr), &round);

  std::unique_ptr<CObject> tagged(CRuntimeClass::CreateObject("CTagged"));
  ASSERT_NE(tagged, nullptr);
  CTagged* t = DYNAMIC_DOWNCAST(CTagged, tagged.get());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_tag, 7);
  EXPECT_EQ(static_cast<CObject*>(t), tagged.get());
  ASSERT_KINDOF(CBox, t);
}

// What a program does to keep a class that only its name reaches.
KO_REQUIRE_CLASS(CRoundBox)

TEST(ObjectTest, PlatformClassesAreCreatableByName) {
  const char* names[] = {"CStringArray", "CUIntArray", "CPtrArray", "CObArray", "CStringList",
                         "CPtrList",     "CObList",    "CMapStringToString", "CMapStringToPtr", "CMapWordToPtr"};
  for (const char* name : names) {
    std::unique_ptr<CObject> obj(CRuntimeClass::CreateObject(name));
    ASSERT_NE(obj, nullptr) << name;
    EXPECT_STREQ(obj->GetRuntimeClass()->m_lpszClassName, name);
  }
  std::unique_ptr<CObject> arr(CRuntimeClass::CreateObject("CStringArray"));
  auto* strings = DYNAMIC_DOWNCAST(CStringArray, arr.get());
  ASSERT_NE(strings, nullptr);
  strings->Add("x");
  EXPECT_EQ(strings->GetSize(), 1);
}

TEST(ObjectTest, RegistrationEndsWithItsOwner) {
  static CRuntimeClass temp = {"CTempClass", 8, 0xFFFF, &CBox::CreateObject, RUNTIME_CLASS(CBox)};
  {
    ko::ClassRegistration reg(&temp);
    EXPECT_EQ(CRuntimeClass::FromName("CTempClass"), &temp);
  }
  EXPECT_EQ(CRuntimeClass::FromName("CTempClass"), nullptr);
}

TEST(ObjectTest, DiagnosticsDoNotStopTheProgram) {
  testing::internal::CaptureStderr();
  ASSERT_VALID(static_cast<CObject*>(nullptr));
  VERIFY(1 + 1 == 3);
  TRACE("not shown %d\n", 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("ASSERT failed: ASSERT_VALID"), std::string::npos);
  EXPECT_NE(err.find("1 + 1 == 3"), std::string::npos);
  EXPECT_EQ(err.find("not shown"), std::string::npos);
  EXPECT_FALSE(AfxIsValidAddress(nullptr, 4));
  EXPECT_TRUE(AfxIsValidAddress(nullptr, 0));
  EXPECT_TRUE(AfxIsValidAddress(&err, sizeof err));
}
