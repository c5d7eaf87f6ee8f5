#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "afx.h"

namespace {

template <class A>
std::vector<int> Items(const A& a) {
  std::vector<int> v;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(int(a[i]));
  return v;
}

std::vector<std::string> Items(const CStringList& l) {
  std::vector<std::string> v;
  for (POSITION pos = l.GetHeadPosition(); pos;) v.push_back(l.GetNext(pos).str());
  return v;
}

// Silences the fault report while a test provokes one on purpose.
template <class F>
bool Faults(F&& f) {
  testing::internal::CaptureStderr();
  bool threw = false;
  try {
    f();
  } catch (const std::out_of_range&) {
    threw = true;
  }
  std::string err = testing::internal::GetCapturedStderr();
  return threw && err.find("ASSERT failed") != std::string::npos;
}

}  // namespace

TEST(CollectionsTest, ArrayEditsShiftElements) {
  struct Case {
    const char* name;
    std::function<void(CUIntArray&)> edit;
    std::vector<int> expect;
  } cases[] = {
      {"Add", [](CUIntArray& a) { EXPECT_EQ(a.Add(9), 5); }, {0, 1, 2, 3, 4, 9}},
      {"InsertAt front", [](CUIntArray& a) { a.InsertAt(0, 7); }, {7, 0, 1, 2, 3, 4}},
      {"InsertAt middle x2", [](CUIntArray& a) { a.InsertAt(2, 7, 2); }, {0, 1, 7, 7, 2, 3, 4}},
      {"InsertAt end", [](CUIntArray& a) { a.InsertAt(5, 7); }, {0, 1, 2, 3, 4, 7}},
      {"InsertAt past end grows", [](CUIntArray& a) { a.InsertAt(7, 7); }, {0, 1, 2, 3, 4, 0, 0, 7}},
      {"InsertAt array",
       [](CUIntArray& a) {
         CUIntArray b;
         b.Add(8);
         b.Add(9);
         a.InsertAt(1, &b);
       },
       {0, 8, 9, 1, 2, 3, 4}},
      {"RemoveAt first", [](CUIntArray& a) { a.RemoveAt(0); }, {1, 2, 3, 4}},
      {"RemoveAt run", [](CUIntArray& a) { a.RemoveAt(1, 3); }, {0, 4}},
      {"RemoveAt last", [](CUIntArray& a) { a.RemoveAt(4); }, {0, 1, 2, 3}},
      {"RemoveAt zero count", [](CUIntArray& a) { a.RemoveAt(5, 0); }, {0, 1, 2, 3, 4}},
      {"SetSize shrink", [](CUIntArray& a) { a.SetSize(2); }, {0, 1}},
      {"SetSize grow zero-fills", [](CUIntArray& a) { a.SetSize(7, 16); }, {0, 1, 2, 3, 4, 0, 0}},
      {"SetAtGrow", [](CUIntArray& a) { a.SetAtGrow(6, 6); }, {0, 1, 2, 3, 4, 0, 6}},
      {"SetAt", [](CUIntArray& a) { a.SetAt(4, 44); }, {0, 1, 2, 3, 44}},
      {"ElementAt", [](CUIntArray& a) { a.ElementAt(1) += 10; }, {0, 11, 2, 3, 4}},
      {"Append self", [](CUIntArray& a) { EXPECT_EQ(a.Append(a), 5); }, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}},
      {"Copy",
       [](CUIntArray& a) {
         CUIntArray b;
         b.Add(5);
         a.Copy(b);
       },
       {5}},
      {"RemoveAll", [](CUIntArray& a) { a.RemoveAll(); }, {}},
      {"Add own element", [](CUIntArray& a) { a.FreeExtra(); a.Add(a[4]); }, {0, 1, 2, 3, 4, 4}},
  };
  for (auto& c : cases) {
    CUIntArray a;
    for (UINT i = 0; i < 5; ++i) a.Add(i);
    c.edit(a);
    EXPECT_EQ(Items(a), c.expect) << c.name;
    EXPECT_EQ(a.GetUpperBound(), INT_PTR(c.expect.size()) - 1) << c.name;
    EXPECT_EQ(bool(a.IsEmpty()), c.expect.empty()) << c.name;
  }
}

TEST(CollectionsTest, OutOfRangeIsAFaultNotAMemoryAccess) {
  CStringArray a;
  a.Add("x");
  CStringList l;
  CMapStringToString m;
  struct Case {
    const char* name;
    std::function<void()> op;
  } cases[] = {
      {"GetAt(-1)", [&] { a.GetAt(-1); }},
      {"GetAt(size)", [&] { a.GetAt(1); }},
      {"operator[]", [&] { (void)a[5]; }},
      {"SetAt", [&] { a.SetAt(3, "y"); }},
      {"RemoveAt past end", [&] { a.RemoveAt(0, 2); }},
      {"InsertAt negative", [&] { a.InsertAt(-1, "y"); }},
      {"GetHead empty", [&] { l.GetHead(); }},
      {"RemoveTail empty", [&] { l.RemoveTail(); }},
      {"GetNext null", [&] { POSITION p = nullptr; l.GetNext(p); }},
      {"GetNextAssoc null", [&] { POSITION p = nullptr; CString k, v; m.GetNextAssoc(p, k, v); }},
  };
  for (auto& c : cases) EXPECT_TRUE(Faults(c.op)) << c.name;
  EXPECT_EQ(a.GetSize(), 1);
  EXPECT_EQ(a[0], "x");
}

TEST(CollectionsTest, StringArrayAndTypedPointerArray) {
  CStringArray s;
  s.Add("b");
  s.Add(CString("c"));
  s.InsertAt(0, "a");
  EXPECT_EQ(s.GetSize(), 3);
  EXPECT_EQ(s.GetAt(0) + s[1] + s.ElementAt(2), "abc");
  std::string joined;
  for (const CString& x : s) joined += x.str();
  EXPECT_EQ(joined, "abc");
  EXPECT_TRUE(s.IsKindOf(RUNTIME_CLASS(CStringArray)));

  struct Item {
    int v;
  };
  Item i1{1}, i2{2};
  CTypedPtrArray<CPtrArray, Item*> t;
  t.Add(&i1);
  t.InsertAt(0, &i2);
  EXPECT_EQ(t[0]->v, 2);
  EXPECT_EQ(t.GetAt(1)->v, 1);
  t.ElementAt(1) = &i2;
  EXPECT_EQ(t[1], &i2);
  EXPECT_EQ(t.GetData()[0], &i2);

  CArray<long> longs;
  longs.SetSize(3);
  longs[2] = 5;
  EXPECT_EQ(longs.GetData()[2], 5);
  CArray<CString, CString> byValue;
  byValue.Add("v");
  EXPECT_EQ(byValue[0], "v");
}

TEST(CollectionsTest, ListPositionsAndEdits) {
  CStringList l;
  l.AddTail("b");
  l.AddHead("a");
  POSITION c = l.AddTail("c");
  struct Case {
    const char* name;
    std::function<void(CStringList&)> edit;
    std::vector<std::string> expect;
  } cases[] = {
      {"as built", [](CStringList&) {}, {"a", "b", "c"}},
      {"InsertBefore", [](CStringList& x) { x.InsertBefore(x.FindIndex(1), "x"); }, {"a", "x", "b", "c"}},
      {"InsertAfter", [](CStringList& x) { x.InsertAfter(x.GetTailPosition(), "x"); }, {"a", "b", "c", "x"}},
      {"InsertBefore NULL", [](CStringList& x) { x.InsertBefore(nullptr, "x"); }, {"x", "a", "b", "c"}},
      {"RemoveAt middle", [](CStringList& x) { x.RemoveAt(x.Find("b")); }, {"a", "c"}},
      {"RemoveHead", [](CStringList& x) { EXPECT_EQ(x.RemoveHead(), "a"); }, {"b", "c"}},
      {"RemoveTail", [](CStringList& x) { EXPECT_EQ(x.RemoveTail(), "c"); }, {"a", "b"}},
      {"SetAt", [](CStringList& x) { x.SetAt(x.GetHeadPosition(), "z"); }, {"z", "b", "c"}},
      {"AddTail list",
       [](CStringList& x) {
         CStringList y;
         y.AddTail("1");
         y.AddTail("2");
         x.AddTail(&y);
       },
       {"a", "b", "c", "1", "2"}},
      {"AddHead list",
       [](CStringList& x) {
         CStringList y;
         y.AddTail("1");
         y.AddTail("2");
         x.AddHead(&y);
       },
       {"1", "2", "a", "b", "c"}},
      {"AddTail self", [](CStringList& x) { x.AddTail(&x); }, {"a", "b", "c", "a", "b", "c"}},
      {"MoveToHead", [](CStringList& x) { x.MoveToHead(x.GetTailPosition()); }, {"c", "a", "b"}},
      {"RemoveAll", [](CStringList& x) { x.RemoveAll(); }, {}},
  };
  for (auto& cs : cases) {
    CStringList x;
    x.AddTail(&l);
    cs.edit(x);
    EXPECT_EQ(Items(x), cs.expect) << cs.name;
    EXPECT_EQ(x.GetCount(), INT_PTR(cs.expect.size())) << cs.name;
  }

  // Walking backwards, Find after a position, FindIndex out of range.
  std::vector<std::string> back;
  for (POSITION pos = l.GetTailPosition(); pos;) back.push_back(l.GetPrev(pos).str());
  EXPECT_EQ(back, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(l.GetAt(c), "c");
  l.AddTail("a");
  POSITION first = l.Find("a");
  EXPECT_EQ(first, l.GetHeadPosition());
  EXPECT_EQ(l.Find("a", first), l.GetTailPosition());
  EXPECT_EQ(l.Find("nope"), nullptr);
  EXPECT_EQ(l.FindIndex(4), nullptr);
  EXPECT_EQ(l.FindIndex(-1), nullptr);
  EXPECT_EQ(l.GetHead(), "a");
  EXPECT_EQ(l.GetTail(), "a");
}

TEST(CollectionsTest, TypedPointerList) {
  int a = 1, b = 2;
  CTypedPtrList<CPtrList, int*> l;
  l.AddTail(&a);
  l.AddHead(&b);
  EXPECT_EQ(*l.GetHead(), 2);
  POSITION pos = l.GetHeadPosition();
  int* first = l.GetNext(pos);
  int* second = l.GetNext(pos);
  EXPECT_EQ(first, &b);
  EXPECT_EQ(second, &a);
  EXPECT_EQ(pos, nullptr);
  EXPECT_EQ(l.RemoveTail(), &a);
  EXPECT_EQ(l.Find(&b), l.GetHeadPosition());
}

TEST(CollectionsTest, MapIterationFollowsFirstInsertion) {
  CMapStringToString m;
  const char* keys[] = {"zeta", "alpha", "mid", "beta", "omega"};
  for (const char* k : keys) m.SetAt(k, CString(k).MakeUpper());
  m["alpha"] = "A2";     // present: keeps its place
  m.RemoveKey("mid");
  m.SetAt("mid", "M");   // removed then added: goes to the end
  struct Case {
    const char* key;
    const char* value;
  } expect[] = {{"zeta", "ZETA"}, {"alpha", "A2"}, {"beta", "BETA"}, {"omega", "OMEGA"}, {"mid", "M"}};
  size_t i = 0;
  for (POSITION pos = m.GetStartPosition(); pos; ++i) {
    CString k, v;
    m.GetNextAssoc(pos, k, v);
    ASSERT_LT(i, std::size(expect));
    EXPECT_EQ(k, expect[i].key);
    EXPECT_EQ(v, expect[i].value);
  }
  EXPECT_EQ(i, std::size(expect));
  EXPECT_EQ(m.GetCount(), 5);

  // Removing the entry just returned keeps the walk going.
  for (POSITION pos = m.GetStartPosition(); pos;) {
    CString k, v;
    m.GetNextAssoc(pos, k, v);
    if (k == "alpha" || k == "omega") m.RemoveKey(k);
  }
  std::vector<std::string> left;
  for (auto* p = m.PGetFirstAssoc(); p; p = m.PGetNextAssoc(p)) left.push_back(p->key.str());
  EXPECT_EQ(left, (std::vector<std::string>{"zeta", "beta", "mid"}));
}

TEST(CollectionsTest, MapLookupAndNamedMaps) {
  CMap<int, int, int, int> ints;
  ints.InitHashTable(101);
  for (int i = 0; i < 100; ++i) ints[i * 7] = i;
  int v = -1;
  EXPECT_TRUE(ints.Lookup(693, v));
  EXPECT_EQ(v, 99);
  EXPECT_FALSE(ints.Lookup(694, v));
  EXPECT_EQ(v, 99);  // untouched on a miss
  EXPECT_EQ(ints.PLookup(14)->value, 2);
  EXPECT_EQ(ints.PLookup(15), nullptr);
  EXPECT_TRUE(ints.RemoveKey(14));
  EXPECT_FALSE(ints.RemoveKey(14));
  EXPECT_EQ(ints.GetSize(), 99);
  EXPECT_EQ(ints[12345], 0);  // operator[] adds a zero value
  EXPECT_EQ(ints.GetCount(), 100);
  ints.RemoveAll();
  EXPECT_TRUE(ints.IsEmpty());
  EXPECT_EQ(ints.GetStartPosition(), nullptr);

  struct PriceInfo {
    int price;
    int volume;
  };
  CMap<int, int, PriceInfo, PriceInfo&> prices;
  PriceInfo p{100, 5};
  prices.SetAt(2330, p);
  PriceInfo out{};
  EXPECT_TRUE(prices.Lookup(2330, out));
  EXPECT_EQ(out.volume, 5);

  int obj = 3;
  CMapStringToPtr sp;
  sp.SetAt("k", &obj);
  void* raw = nullptr;
  EXPECT_TRUE(sp.Lookup("k", raw));
  EXPECT_EQ(raw, &obj);
  LPCSTR stored = nullptr;
  EXPECT_TRUE(sp.LookupKey("k", stored));
  EXPECT_STREQ(stored, "k");
  EXPECT_FALSE(sp.Lookup("K", raw));  // keys are case-sensitive

  CMapWordToPtr wp;
  wp[7] = &obj;
  EXPECT_EQ(wp[7], &obj);
  CMapPtrToWord pw;
  pw[&obj] = 9;
  WORD w = 0;
  EXPECT_TRUE(pw.Lookup(&obj, w));
  EXPECT_EQ(w, 9);

  class CThing : public CObject {};
  CThing thing;
  CTypedPtrMap<CMapStringToOb, CString, CThing*> typed;
  typed.SetAt("t", &thing);
  CThing* got = nullptr;
  EXPECT_TRUE(typed.Lookup("t", got));
  EXPECT_EQ(got, &thing);
  POSITION pos = typed.GetStartPosition();
  CString key;
  typed.GetNextAssoc(pos, key, got);
  EXPECT_EQ(key, "t");
  EXPECT_EQ(got, &thing);
  EXPECT_EQ(pos, nullptr);
}

TEST(CollectionsTest, HashKeyHashesStringContent) {
  std::string a = "2330.TW", b = "2330.TW";
  EXPECT_EQ(HashKey<LPCSTR>(a.c_str()), HashKey<LPCSTR>(b.c_str()));
  EXPECT_EQ(HashKey<const CString&>(CString(a)), HashKey<LPCSTR>(a.c_str()));
  EXPECT_NE(HashKey<LPCSTR>("a"), HashKey<LPCSTR>("b"));
  EXPECT_EQ(HashKey<LPCSTR>(nullptr), 0u);
  EXPECT_EQ(HashKey<int>(42), 42u);
}
