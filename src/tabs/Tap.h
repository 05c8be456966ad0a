#pragma once

#include <optional>
#include <vector>

#include "core/TapTuning.h"
#include "platform/runtime/Component.h"

class Cell;
class RectTransform;
class ScrollView;

// One scrolling list of the tab panel. Any number of entries is shown with a small fixed pool
// of cells: entry i always goes to pooled cell i mod N, so a row keeps its cell while it stays
// on screen, and scrolling only moves and refills the cells that come into view.
//
// Layout, with N pooled cells, C columns and M entries: row pitch H is the first cell's height
// plus half the vertical spacing, column pitch W its width plus half the horizontal spacing;
// entry i sits in row i div C, column i mod C, its cell's bottom-left corner at
// (left + W c, -(top + H (r + 1))) from the content's top-left; the content is
// top + H ceil(M / C) + 20 high.
class Tap : public Component {
public:
  // --- authored ---
  ScrollView* _ScrollView = nullptr;
  std::vector<Cell*> _Arr_Cell;  // the pool; every cell is anchored at the content's top-left with its pivot at its bottom-left
  float _Float_Padding_Top = 0.0f;
  float _Float_Padding_Left = 0.0f;
  float _Float_Spacing_x = 0.0f;
  float _Float_Spacing_y = 0.0f;
  int _Int_VisibleCellColumn = 1;
  int _Int_VisibleCellRow = 1;  // kept for the layout's author; nothing reads it
  // Number of entries; negative asks the first pooled cell once, when the layout is built.
  int _Int_MaxItemNum = -1;

  // --- layout state ---
  float _Float_CellHight = 0.0f;
  float _Float_CellWidth = 0.0f;
  int _Int_CurrentIndex = 0;  // the first entry laid out
  // The rectangle of each pooled cell, in pool order; empty until the layout is built.
  std::optional<std::vector<RectTransform*>> _Arr_ChildRect;

  // The list's layout values; its pool size (`cells`) is the builder's to make.
  void ApplyTuning(const TapTuning& tuning);

  // Builds the layout: the entry count, the pitches and the content height.
  virtual void Initchild();
  // Makes the list ready: builds the layout when needed, takes a list that is not on screen
  // back to its top, and refills the cells.
  virtual void Init();
  // Lays out and refills the pooled cells from `_Int_CurrentIndex` on.
  virtual void InitCell();
  // The scroll view moved: works out the first entry and refills when it changed.
  virtual void OnValueChange();
  // Scrolls so that entry `index` is the first one laid out; near the end, where the list
  // cannot scroll that far, it stops at its end and lays out the entries in view there.
  void ShowWithIndex(int index);

  // Number of entries once the layout is built.
  int EntryCount() const { return _Int_MaxItemNum < 0 ? 0 : _Int_MaxItemNum; }

protected:
  // Columns, never below one.
  int Columns() const { return _Int_VisibleCellColumn < 1 ? 1 : _Int_VisibleCellColumn; }
  // Where entry `i` goes, before any shift the list kind adds.
  float EntryX(int i) const;
  float EntryY(int i) const;
  // The first entry for content y `y`, measured from `top`: whole rows, truncated toward zero.
  int FirstEntryFor(float y, float top) const;
  // Lays out entries from `_Int_CurrentIndex` on, moving entries from `shiftFrom` on down by
  // `shift` (the item list's section).
  void LayOut(int shiftFrom, float shift);
  RectTransform* Content() const;
  // Content y, kept within the scroll view's range; no listener hears of it.
  void SetContentY(float y);
  // The content's height, keeping its width; the scroll view brings the content back within
  // the new range.
  void SetContentHeight(float height);
  float ContentY() const;
};
