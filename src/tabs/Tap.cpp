#include "tabs/Tap.h"

#include <cmath>
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "tabs/Cell.h"

namespace {

// Below the last row the content keeps a little room, so the last cell never sits on the edge.
constexpr float kContentTail = 20.0f;

}  // namespace

void Tap::ApplyTuning(const TapTuning& tuning) {
  _Float_Padding_Top = tuning._Float_Padding_Top;
  _Float_Padding_Left = tuning._Float_Padding_Left;
  _Float_Spacing_x = tuning._Float_Spacing_x;
  _Float_Spacing_y = tuning._Float_Spacing_y;
  _Int_VisibleCellColumn = tuning._Int_VisibleCellColumn;
  _Int_VisibleCellRow = tuning._Int_VisibleCellRow;
}

RectTransform* Tap::Content() const { return _ScrollView ? _ScrollView->Content() : nullptr; }

float Tap::ContentY() const {
  const RectTransform* content = Content();
  return content ? content->AnchoredPosition().y : 0.0f;
}

void Tap::SetContentY(float y) {
  // The list moves its content itself, so the scroll view tells no one of the move; it still
  // lands within the scrollable range, as a move of the scroll view's own would.
  RectTransform* content = Content();
  if (!content) return;
  Vec2 at{content->AnchoredPosition().x, y};
  if (_ScrollView) at = _ScrollView->ClampToRange(at);
  content->SetAnchoredPosition(at);
}

void Tap::SetContentHeight(float height) {
  RectTransform* content = Content();
  if (!content) return;
  if (_ScrollView) {
    _ScrollView->SetContentSize({content->Size().x, height});
  } else {
    content->SetSize({content->Size().x, height});
  }
}

void Tap::Initchild() {
  if (_Int_MaxItemNum < 0) _Int_MaxItemNum = _Arr_Cell.empty() || !_Arr_Cell[0] ? 0 : _Arr_Cell[0]->GetTotalCellNum();
  if (_Int_MaxItemNum < 0) _Int_MaxItemNum = 0;
  std::vector<RectTransform*> rects;
  rects.reserve(_Arr_Cell.size());
  for (Cell* cell : _Arr_Cell) rects.push_back(cell ? cell->GetGameObject().GetRectTransform() : nullptr);
  _Arr_ChildRect = std::move(rects);
  // A list without cells has no pitch: it lays nothing out and never scrolls to an entry.
  const RectTransform* first = _Arr_ChildRect->empty() ? nullptr : _Arr_ChildRect->front();
  const Vec2 size = first ? first->Size() : Vec2{};
  _Float_CellHight = first ? size.y + _Float_Spacing_y * 0.5f : 0.0f;
  _Float_CellWidth = first ? size.x + _Float_Spacing_x * 0.5f : 0.0f;
  const int c = Columns();
  const int rows = _Int_MaxItemNum / c + (_Int_MaxItemNum % c != 0 ? 1 : 0);
  SetContentHeight(_Float_Padding_Top + _Float_CellHight * static_cast<float>(rows) + kContentTail);
}

void Tap::Init() {
  if (!_Arr_ChildRect) Initchild();
  if (!GetGameObject().ActiveInHierarchy()) {
    SetContentY(0.0f);
    _Int_CurrentIndex = 0;
  }
  InitCell();
}

void Tap::ShowWithIndex(int index) {
  if (!_Arr_ChildRect) Initchild();
  _Int_CurrentIndex = index;
  const float wanted = _Float_Padding_Top + _Float_CellHight * static_cast<float>(index) / static_cast<float>(Columns());
  SetContentY(wanted);
  // An entry among the last few cannot be the top row: the list stops at its end, and the rows
  // to fill are the ones in view there, not the entry asked for and the empty space below it.
  if (ContentY() != wanted) {
    OnValueChange();
    if (_Int_CurrentIndex != index) return;  // already refilled from the row in view
  }
  InitCell();
}

float Tap::EntryX(int i) const {
  const int c = Columns();
  const int r = i / c;
  return _Float_Padding_Left + _Float_CellWidth * static_cast<float>(i - c * r);
}

float Tap::EntryY(int i) const {
  return -(_Float_Padding_Top + _Float_CellHight * static_cast<float>(i / Columns() + 1));
}

void Tap::LayOut(int shiftFrom, float shift) {
  if (!_Arr_ChildRect) Initchild();
  const int n = static_cast<int>(_Arr_Cell.size());
  if (n == 0) return;
  const int m = EntryCount();
  // Slots that get no entry near the end keep their last place and content.
  for (int i = _Int_CurrentIndex < 0 ? 0 : _Int_CurrentIndex; i < _Int_CurrentIndex + n && i < m; ++i) {
    const int s = i % n;
    RectTransform* rect = (*_Arr_ChildRect)[static_cast<size_t>(s)];
    Cell* cell = _Arr_Cell[static_cast<size_t>(s)];
    if (!rect || !cell) continue;
    rect->SetAnchoredPosition({EntryX(i), EntryY(i) - (i >= shiftFrom ? shift : 0.0f)});
    cell->InitWithIndex(i);
  }
}

void Tap::InitCell() { LayOut(EntryCount(), 0.0f); }

int Tap::FirstEntryFor(float y, float top) const {
  // Truncation toward zero: a content pulled a little above its top still shows entry 0.
  const double rows = std::trunc((static_cast<double>(y) - top) / _Float_CellHight);
  if (!(rows > -1e9 && rows < 1e9)) return -1;
  return Columns() * static_cast<int>(rows);
}

void Tap::OnValueChange() {
  if (!_Arr_ChildRect || _Float_CellHight <= 0.0f) return;
  const int first = FirstEntryFor(ContentY(), _Float_Padding_Top);
  if (first == _Int_CurrentIndex || first < 0) return;
  _Int_CurrentIndex = first;
  InitCell();
}
