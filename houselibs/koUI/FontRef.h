// CFontRef: a font with its measured metrics and text measuring; the
// program's font manager makes them (as its own subclass), fills the font
// and the metrics and counts references. CFontRefCatcher: a one-entry cache
// that holds one reference for a (type, face, scaled height).
//
// The object owns its font (deleted with it or when another is set).
// Metrics, as the font manager measures them (Measure does the same): the
// height is |tmHeight|; the digit width the widest of "00000000".."99999999"
// divided by 8, rounded up; the Latin width that of "MMMMWWWW" / 8; the
// Chinese width that of "國國國國" / 8 (per byte of Big5 text).
// CalcTextSize measures a text in the font on the DC (the font selected
// for the call); without a DC it estimates from the metrics: digits and
// signs at the digit width, other ASCII at the Latin width, every other
// character at two Chinese widths, by the height. CalcTextSizeCached keeps
// each text's size (measured once per font, the first time it is asked).
// Reference counts never go below 0; an object at 0 is not deleted by
// Release (its owner decides).
#pragma once

#include <string>
#include <unordered_map>

#include "afx.h"

class CFontRef {
 public:
  CFontRef();
  // A font of that description, measured (the object owns it).
  explicit CFontRef(const LOGFONT& lf);
  CFontRef(const CFontRef&) = delete;
  CFontRef& operator=(const CFontRef&) = delete;

  // The virtual operations, in this order.
  virtual CFont* uGetFont();
  virtual CSize uCalcTextSizeCached(CDC* pDC, const CString& text);
  virtual CSize uCalcTextSize(CDC* pDC, const CString& text);
  virtual int ufnAddRef();
  virtual int ufnRelease();
  virtual int ufnGetHeight() const;
  virtual int ufnGetDigitWidth() const;
  virtual int ufnGetEngWidth() const;
  virtual int ufnGetChiWidth() const;
  virtual int ufnGetRefCount() const;
  virtual HFONT ufnGetHfont() const;
  virtual void ufnSetHeight(int height);
  virtual void ufnSetDigitWidth(int width);
  virtual void ufnSetEngWidth(int width);
  virtual void ufnSetChiWidth(int width);
  virtual void ufnSetHfont(HFONT font);
  virtual void ufnSetRefCount(int count);
  virtual ~CFontRef();

  CFont* GetFont() { return uGetFont(); }
  CSize CalcTextSize(CDC* pDC, const CString& text) { return uCalcTextSize(pDC, text); }
  CSize CalcTextSizeCached(CDC* pDC, const CString& text) { return uCalcTextSizeCached(pDC, text); }
  int AddRef() { return ufnAddRef(); }
  int Release() { return ufnRelease(); }
  int GetHeight() const { return ufnGetHeight(); }
  int GetDigitWidth() const { return ufnGetDigitWidth(); }
  int GetEngWidth() const { return ufnGetEngWidth(); }
  int GetChiWidth() const { return ufnGetChiWidth(); }
  int GetRefCount() const { return ufnGetRefCount(); }
  HFONT GetHfont() const { return ufnGetHfont(); }
  // Measures the font on the screen and stores the four metrics.
  BOOL Measure();
  // How many texts the cache holds.
  int GetCachedCount() const { return int(m_cache.size()); }

 private:
  CSize Estimate(const CString& text) const;
  CFont m_font;
  int m_height = 0;
  int m_digitWidth = 0;
  int m_engWidth = 0;
  int m_chiWidth = 0;
  int m_refs = 0;
  std::unordered_map<std::string, CSize> m_cache;
};

class CFontRefCatcher {
 public:
  CFontRefCatcher() = default;
  CFontRefCatcher(const CFontRefCatcher& other);
  CFontRefCatcher& operator=(const CFontRefCatcher& other);
  ~CFontRefCatcher();

  // The stored reference when type, face and height are the stored ones,
  // else null.
  CFontRef* getCachedFontRef(int type, const CString& face, int height) const;
  // Stores a reference (one reference is held; the previous one released).
  void setCachedFontRef(int type, const CString& face, int height, CFontRef* ref);

 private:
  int m_type = -1;
  CString m_face;
  int m_height = 0;
  CFontRef* m_ref = nullptr;
};
