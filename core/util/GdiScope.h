// Scope objects that select a GDI object into a device context and put the
// previous one back when they end, and the selection-rectangle clamp.
#pragma once

#include <type_traits>

#include "afx.h"
#include "ui/gdi.h"

class CDCHandler {
 public:
  explicit CDCHandler(CDC* pDC) : m_bDCValid(pDC != nullptr), m_pDC(pDC) {}
  CDCHandler(const CDCHandler&) = delete;
  CDCHandler& operator=(const CDCHandler&) = delete;
  virtual ~CDCHandler() = default;

 protected:
  bool m_bDCValid;
  CDC* m_pDC;
};

template <typename T>
class CContextObjHandler : public CDCHandler {
  // A bitmap's previous object is kept as the CGdiObject the DC gives back.
  using Prev = std::conditional_t<std::is_same_v<T, CBitmap>, CGdiObject, T>;

 public:
  CContextObjHandler(CDC* pDC, T* pObj) : CDCHandler(pDC), m_bSelected(pObj != nullptr), m_pPrev(nullptr) {
    if (pDC && pObj) m_pPrev = SelectInto(pObj);
  }
  ~CContextObjHandler() override {
    if (m_bSelected && m_bDCValid && m_pDC->GetSafeHdc()) RestorePrev();
  }

  // Font and pen scopes: selects another object; the end of the scope still
  // restores what the DC held before the first selection.
  void Select(T* pObj) {
    static_assert(std::is_same_v<T, CFont> || std::is_same_v<T, CPen>, "Select is offered for fonts and pens");
    if (!m_bDCValid) return;
    if (m_bSelected) RestorePrev();
    m_bSelected = pObj != nullptr;
    if (pObj) m_pPrev = SelectInto(pObj);
  }

 private:
  Prev* SelectInto(T* pObj) {
    if constexpr (std::is_same_v<T, CBitmap>) {
      return m_pDC->SelectObject(static_cast<CGdiObject*>(pObj));
    } else {
      return m_pDC->SelectObject(pObj);
    }
  }
  void RestorePrev() {
    if (!m_pPrev) return;
    if constexpr (std::is_same_v<T, CBitmap>) {
      m_pDC->SelectObject(m_pPrev);
    } else {
      m_pDC->SelectObject(m_pPrev);
    }
  }

  bool m_bSelected;
  Prev* m_pPrev;
};

// Normalises `rect` and clamps it to `bound` (left, right, bottom) and to the
// top limit; writes back only when something changed.
void ClampRect(CRect& rect, const CRect& bound, int nTopLimit);

class CStockAttr;

// The name of the symbol's exchange from the quote engine's exchange table;
// `text` stays as it was when the table or the exchange is missing.
void GetExchangeTipText(const CStockAttr* symbol, CString& text);
