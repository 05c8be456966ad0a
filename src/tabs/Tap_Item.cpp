/*
 * Makes room for a section block inside the scrolling list. The target entry and the section
 * height feed the content height, the cell positions and the scroll calculation alike, so the
 * three must keep using the same values.
 */
#include "tabs/Tap_Item.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "tabs/ItemSection.h"

// Without a section the target lies past the last entry, so LayOut shifts nothing.
int Tap_Item::TargetIndex() const { return _MoonSection ? _MoonSection->_Int_TargeIndex : EntryCount(); }

float Tap_Item::SectionHeight() const { return _MoonSection ? _MoonSection->_Float_SectionHight : 0.0f; }

void Tap_Item::Initchild() {
  Tap::Initchild();
  if (const RectTransform* content = Content()) SetContentHeight(content->Size().y + SectionHeight());
}

void Tap_Item::Init() {
  if (!_Arr_ChildRect) Initchild();
  if (!GetGameObject().ActiveInHierarchy()) {
    SetContentY(0.0f);
    _Int_CurrentIndex = 0;
  }
  if (_MoonSection) {
    _MoonSection->Init_MoonSection();
    if (RectTransform* rect = _MoonSection->_Rtr) {
      const int t = TargetIndex();
      // With top 10, pitch 100, one column, target 5 and height 80, y is -590: entry 5's row
      // starts there, and row 4 ends at -510.
      const float y = -(_Float_Padding_Top + _Float_CellHight * static_cast<float>(t / Columns())) - SectionHeight();
      rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    }
  }
  InitCell();
}

void Tap_Item::InitCell() { LayOut(TargetIndex(), SectionHeight()); }

void Tap_Item::OnValueChange() {
  if (!_Arr_ChildRect || _Float_CellHight <= 0.0f) return;
  int first = FirstEntryFor(ContentY(), _Float_Padding_Top);
  // With those numbers, content y 650 first gives 6, past the target; measured below the section
  // it gives 5, the entry really in view.
  if (first > TargetIndex()) first = FirstEntryFor(ContentY(), _Float_Padding_Top + SectionHeight());
  if (first == _Int_CurrentIndex || first < 0) return;
  _Int_CurrentIndex = first;
  InitCell();
}
