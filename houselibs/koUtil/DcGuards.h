// Device-context scope objects of the utility library: each sets one
// attribute of a DC for its scope and puts the previous value back when it
// ends. A null DC (or one without a handle) makes them do nothing.
//   CROP2 (dc, rop)            the raster operation (SetROP2)
//   CBkMode (dc, mode)         the background mode (TRANSPARENT, OPAQUE)
//   CColorText (dc, colour)    the text colour
//   CColorBk (dc, colour)      the background colour
//   CContextObjHandler<int> (dc, stock object index) selects a stock object
//                              (GetStockObject: NULL_PEN 8, NULL_BRUSH 5...)
//                              and selects the previous object back.
// The scope objects are not copied.
#pragma once

#include "afx.h"

namespace koutil_detail {
template <class T, T (*Get)(HDC), T (*Set)(HDC, T)>
class DcAttr {
 public:
  DcAttr(CDC* pDC, T value) : m_hdc(pDC ? pDC->GetSafeHdc() : nullptr) {
    if (m_hdc) m_old = Set(m_hdc, value);
  }
  ~DcAttr() {
    if (m_hdc) Set(m_hdc, m_old);
  }
  DcAttr(const DcAttr&) = delete;
  DcAttr& operator=(const DcAttr&) = delete;
  T GetOld() const { return m_old; }

 private:
  HDC m_hdc;
  T m_old{};
};

inline int GetRop(HDC h) { return ::GetROP2(h); }
inline int SetRop(HDC h, int v) { return ::SetROP2(h, v); }
inline int GetBk(HDC h) { return ::GetBkMode(h); }
inline int SetBk(HDC h, int v) { return ::SetBkMode(h, v); }
inline COLORREF GetTc(HDC h) { return ::GetTextColor(h); }
inline COLORREF SetTc(HDC h, COLORREF v) { return ::SetTextColor(h, v); }
inline COLORREF GetBc(HDC h) { return ::GetBkColor(h); }
inline COLORREF SetBc(HDC h, COLORREF v) { return ::SetBkColor(h, v); }
}  // namespace koutil_detail

class CROP2 : public koutil_detail::DcAttr<int, koutil_detail::GetRop, koutil_detail::SetRop> {
 public:
  CROP2(CDC* pDC, int rop) : DcAttr(pDC, rop) {}
};

class CBkMode : public koutil_detail::DcAttr<int, koutil_detail::GetBk, koutil_detail::SetBk> {
 public:
  CBkMode(CDC* pDC, int mode) : DcAttr(pDC, mode) {}
};

class CColorText : public koutil_detail::DcAttr<COLORREF, koutil_detail::GetTc, koutil_detail::SetTc> {
 public:
  CColorText(CDC* pDC, COLORREF colour) : DcAttr(pDC, colour) {}
};

class CColorBk : public koutil_detail::DcAttr<COLORREF, koutil_detail::GetBc, koutil_detail::SetBc> {
 public:
  CColorBk(CDC* pDC, COLORREF colour) : DcAttr(pDC, colour) {}
};

// The general form (GDI objects of the program's own classes) belongs to the
// program; the library gives the stock-object form.
template <typename T>
class CContextObjHandler;

template <>
class CContextObjHandler<int> {
 public:
  CContextObjHandler(CDC* pDC, int stockObject) : m_hdc(pDC ? pDC->GetSafeHdc() : nullptr) {
    HGDIOBJ obj = ::GetStockObject(stockObject);
    if (m_hdc && obj) m_old = ::SelectObject(m_hdc, obj);
  }
  ~CContextObjHandler() {
    if (m_hdc && m_old) ::SelectObject(m_hdc, m_old);
  }
  CContextObjHandler(const CContextObjHandler&) = delete;
  CContextObjHandler& operator=(const CContextObjHandler&) = delete;

 private:
  HDC m_hdc;
  HGDIOBJ m_old = nullptr;
};
