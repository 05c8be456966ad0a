#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "tabs/Cell.h"
#include "tabs/ItemSection.h"
#include "tabs/Tap.h"
#include "tabs/Tap_Item.h"

namespace {

// A row that remembers which entries it was filled with.
class RecordingCell : public Cell {
public:
  explicit RecordingCell(int total) : total_(total) {}
  void InitWithIndex(int index) override {
    _Int_Index = index;
    filled.push_back(index);
  }
  int GetTotalCellNum() override { return total_; }
  std::vector<int> filled;

private:
  int total_;
};

constexpr Vec2 kCell{300, 100};
constexpr float kTop = 8;
constexpr float kLeft = 4;
constexpr float kSpacingX = 10;
constexpr float kSpacingY = 20;
constexpr float kH = kCell.y + kSpacingY * 0.5f;  // the row pitch: half the spacing only
constexpr float kW = kCell.x + kSpacingX * 0.5f;

// A list of `pool` cells over `entries` entries in `columns` columns, as the room builds one:
// a scroll view with a viewport and a content anchored at its top-left, the cells anchored at
// the content's top-left by their bottom-left corner.
class TapLayout : public ::testing::Test {
protected:
  TapLayout() : engine_(ctx_) {
    engine_.Rooms().Register(0, "T", [](Room&) {});
    engine_.LoadRoomNow(0);
  }

  template <class T = Tap>
  T& MakeList(int pool, int entries, int columns = 1) {
    Room& room = *engine_.CurrentRoom();
    GameObject& canvas = room.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& list = room.CreateObject("List", &canvas);
    RectTransform& lr = list.AddComponent<RectTransform>();
    lr.SetSizeDelta({700, 500});
    T& tap = list.AddComponent<T>();
    ScrollView& scroll = list.AddComponent<ScrollView>();
    GameObject& viewport = room.CreateObject("Viewport", &list);
    viewport.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
    GameObject& content = room.CreateObject("Content", &viewport);
    RectTransform& cr = content.AddComponent<RectTransform>();
    cr.SetAnchors({0, 1}, {0, 1});
    cr.SetPivot({0, 1});
    cr.SetSizeDelta({700, 0});
    scroll.SetViewport(viewport.GetRectTransform());
    scroll.SetContent(&cr);
    scroll.AddListener([&tap](Vec2) { tap.OnValueChange(); });
    tap._ScrollView = &scroll;
    tap._Float_Padding_Top = kTop;
    tap._Float_Padding_Left = kLeft;
    tap._Float_Spacing_x = kSpacingX;
    tap._Float_Spacing_y = kSpacingY;
    tap._Int_VisibleCellColumn = columns;
    for (int i = 0; i < pool; ++i) {
      GameObject& c = room.CreateObject("Cell" + std::to_string(i), &content);
      RectTransform& r = c.AddComponent<RectTransform>();
      r.SetAnchors({0, 1}, {0, 1});
      r.SetPivot({0, 0});
      r.SetSizeDelta(kCell);
      cells_.push_back(&c.AddComponent<RecordingCell>(entries));
      tap._Arr_Cell.push_back(cells_.back());
    }
    content_ = &cr;
    scroll_ = &scroll;
    return tap;
  }

  // A window this high over the list, so that short lists scroll far enough to show any entry
  // at the top (the list stops at its end).
  void SetWindowHeight(float h) { scroll_->GetGameObject().GetRectTransform()->SetSizeDelta({700, h}); }

  Vec2 PlaceOf(int slot) const { return cells_[static_cast<size_t>(slot)]->GetGameObject().GetRectTransform()->AnchoredPosition(); }
  int EntryIn(int slot) const { return cells_[static_cast<size_t>(slot)]->_Int_Index; }
  void ClearFills() {
    for (RecordingCell* c : cells_) c->filled.clear();
  }
  int Fills() const {
    int n = 0;
    for (const RecordingCell* c : cells_) n += static_cast<int>(c->filled.size());
    return n;
  }

  AppContext ctx_;
  Engine engine_;
  std::vector<RecordingCell*> cells_;
  RectTransform* content_ = nullptr;
  ScrollView* scroll_ = nullptr;
};

TEST_F(TapLayout, ContentHeightCountsWholeRowsOfEntries) {
  const struct {
    int entries, columns, rows;
  } cases[] = {{0, 1, 0}, {1, 1, 1}, {7, 1, 7}, {7, 2, 4}, {8, 2, 4}, {1, 3, 1}, {6, 3, 2}, {7, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE("M = " + std::to_string(c.entries) + ", C = " + std::to_string(c.columns));
    engine_.LoadRoomNow(0);
    cells_.clear();
    Tap& tap = MakeList(4, c.entries, c.columns);
    tap.Initchild();
    EXPECT_EQ(tap._Int_MaxItemNum, c.entries) << "asked of the first cell";
    EXPECT_FLOAT_EQ(tap._Float_CellHight, kH);
    EXPECT_FLOAT_EQ(tap._Float_CellWidth, kW);
    EXPECT_FLOAT_EQ(content_->Size().y, kTop + kH * static_cast<float>(c.rows) + 20);
    EXPECT_FLOAT_EQ(content_->Size().x, 700) << "the width is kept";
  }
}

TEST_F(TapLayout, AListWithoutCellsLaysOutNothing) {
  Tap& tap = MakeList(0, 0);
  tap.Init();
  ASSERT_TRUE(tap._Arr_ChildRect.has_value());
  EXPECT_EQ(tap._Int_MaxItemNum, 0);
  EXPECT_FLOAT_EQ(content_->Size().y, kTop + 20);
  // Scrolling such a list must not divide by its zero pitch.
  scroll_->SetContentPosition({0, 300});
  tap.ShowWithIndex(3);
  EXPECT_EQ(tap._Int_CurrentIndex, 3);
}

TEST_F(TapLayout, CellsWithNoEntriesAreNeverFilled) {
  Tap& tap = MakeList(3, 0);
  tap.Init();
  EXPECT_EQ(Fills(), 0);
  EXPECT_FLOAT_EQ(content_->Size().y, kTop + 20);
}

TEST_F(TapLayout, EntriesGoToSlotIModNAtTheirRowAndColumn) {
  Tap& tap = MakeList(4, 7, 2);
  SetWindowHeight(100);
  tap.ShowWithIndex(3);
  // Entries 3 to 6 are laid out: slot 3 gets 3, then 4, 5, 6 wrap round to slots 0, 1, 2.
  const struct {
    int slot, entry, row, column;
  } cases[] = {{3, 3, 1, 1}, {0, 4, 2, 0}, {1, 5, 2, 1}, {2, 6, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.entry));
    EXPECT_EQ(EntryIn(c.slot), c.entry);
    EXPECT_FLOAT_EQ(PlaceOf(c.slot).x, kLeft + kW * static_cast<float>(c.column));
    EXPECT_FLOAT_EQ(PlaceOf(c.slot).y, -(kTop + kH * static_cast<float>(c.row + 1)));
  }
  // Float division: three entries in two columns is a row and a half down.
  EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, kTop + kH * 1.5f);
}

TEST_F(TapLayout, AnEntryKeepsItsSlotWhileItStaysLaidOut) {
  Tap& tap = MakeList(5, 20);
  tap.Init();
  std::vector<int> slotOf(20, -1);
  for (int s = 0; s < 5; ++s) slotOf[static_cast<size_t>(EntryIn(s))] = s;
  for (int first = 1; first <= 12; ++first) {
    scroll_->SetContentPosition({0, kTop + kH * static_cast<float>(first) + 1});
    ASSERT_EQ(tap._Int_CurrentIndex, first);
    for (int s = 0; s < 5; ++s) {
      const int entry = EntryIn(s);
      EXPECT_EQ(entry % 5, s);
      if (slotOf[static_cast<size_t>(entry)] >= 0) {
        EXPECT_EQ(slotOf[static_cast<size_t>(entry)], s) << "entry " << entry << " moved to another cell";
      }
      slotOf[static_cast<size_t>(entry)] = s;
    }
  }
}

TEST_F(TapLayout, NearTheEndUnfilledSlotsKeepTheirPlaceAndContent) {
  Tap& tap = MakeList(4, 6);
  SetWindowHeight(100);
  tap.Init();  // entries 0..3
  const Vec2 before = PlaceOf(2);
  ClearFills();
  tap.ShowWithIndex(4);  // only 4 and 5 are left: slots 0 and 1
  EXPECT_EQ(EntryIn(0), 4);
  EXPECT_EQ(EntryIn(1), 5);
  EXPECT_EQ(EntryIn(2), 2);
  EXPECT_EQ(PlaceOf(2), before);
  EXPECT_EQ(Fills(), 2);
}

TEST_F(TapLayout, ScrollingTruncatesTowardZero) {
  // Content y as top + H * f, starting from first entry 3 in two columns.
  const struct {
    float f;
    int first;
  } cases[] = {{-0.5f, 0}, {-0.99f, 0}, {-1.0f, 3}, {-2.5f, 3}, {0.0f, 0}, {0.99f, 0}, {1.0f, 2}, {2.7f, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE("f = " + std::to_string(c.f));
    engine_.LoadRoomNow(0);
    cells_.clear();
    Tap& tap = MakeList(6, 30, 2);
    tap.ShowWithIndex(3);
    // Set on the content itself: the scroll view keeps its own moves below the top, and the
    // rule must still hold for a content that got there some other way.
    content_->SetAnchoredPosition({0, kTop + kH * c.f});
    tap.OnValueChange();
    EXPECT_EQ(tap._Int_CurrentIndex, c.first);
  }
}

TEST_F(TapLayout, ShowingAnEntryNearTheEndStopsAtTheEndWithTheRowsInViewFilled) {
  // 20 rows of 110 under an 8 top and over a 20 tail: 2228 high in a 500 window, so the list
  // scrolls 1728 at most and its last rows in view start with entry trunc((1728 - 8) / 110) = 15.
  const float end = kTop + kH * 20 + 20 - 500;
  const int firstInView = static_cast<int>((end - kTop) / kH);
  ASSERT_EQ(firstInView, 15);
  const struct {
    int asked;
    float y;
    int first;
  } cases[] = {{14, kTop + kH * 14, 14}, {16, end, firstInView}, {19, end, firstInView}, {40, end, firstInView}};
  for (const auto& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.asked));
    engine_.LoadRoomNow(0);
    cells_.clear();
    Tap& tap = MakeList(6, 20);
    tap.Init();
    tap.ShowWithIndex(c.asked);
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, c.y);
    EXPECT_EQ(tap._Int_CurrentIndex, c.first);
    // Every entry from the first in view to the last is in its cell, placed at its row.
    for (int i = c.first; i < 20 && i < c.first + 6; ++i) {
      EXPECT_EQ(EntryIn(i % 6), i);
      EXPECT_FLOAT_EQ(PlaceOf(i % 6).y, -(kTop + kH * static_cast<float>(i + 1)));
    }
  }
}

TEST_F(TapLayout, AListShorterThanItsWindowOpensAtItsTop) {
  Tap& tap = MakeList(6, 3);
  tap.Init();
  tap.ShowWithIndex(2);
  EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, 0);
  EXPECT_EQ(tap._Int_CurrentIndex, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(EntryIn(i), i);
}

TEST_F(TapLayout, ScrollingWithinTheSameRowsRefillsNothing) {
  Tap& tap = MakeList(4, 20);
  tap.Init();
  ClearFills();
  scroll_->SetContentPosition({0, kTop + kH * 0.9f});
  EXPECT_EQ(Fills(), 0);
  scroll_->SetContentPosition({0, kTop + kH * 1.1f});
  EXPECT_EQ(Fills(), 4);
}

TEST_F(TapLayout, InitTakesAHiddenListBackToItsTopAndLeavesAShownOneWhereItIs) {
  Tap& tap = MakeList(4, 20);
  tap.ShowWithIndex(5);
  tap.Init();
  EXPECT_EQ(tap._Int_CurrentIndex, 5) << "shown: the player's place is kept";
  EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, kTop + kH * 5);

  tap.GetGameObject().SetActive(false);
  tap.Init();
  EXPECT_EQ(tap._Int_CurrentIndex, 0);
  EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, 0);
  EXPECT_EQ(EntryIn(0), 0);
}

TEST_F(TapLayout, TheEntryCountIsAskedOnce) {
  Tap& tap = MakeList(2, 9);
  tap._Int_MaxItemNum = 3;  // set by the list's author: the cells are not asked
  tap.Init();
  EXPECT_EQ(tap._Int_MaxItemNum, 3);
  EXPECT_FLOAT_EQ(content_->Size().y, kTop + kH * 3 + 20);
}

// --- the item list's section ---

class ItemListLayout : public TapLayout {
protected:
  static constexpr float kSection = 150;
  static constexpr int kTarget = 4;

  Tap_Item& MakeItemList(int pool, int entries) {
    Tap_Item& tap = MakeList<Tap_Item>(pool, entries);
    GameObject& s = engine_.CurrentRoom()->CreateObject("Section", &content_->GetGameObject());
    RectTransform& r = s.AddComponent<RectTransform>();
    r.SetAnchors({0, 1}, {0, 1});
    r.SetPivot({0, 0});
    section_ = &s.AddComponent<ItemSection>();
    section_->_Rtr = &r;
    section_->_Int_TargeIndex = kTarget;
    section_->_Float_SectionHight = kSection;
    tap._MoonSection = section_;
    return tap;
  }
  ItemSection* section_ = nullptr;
};

TEST_F(ItemListLayout, TheSectionSitsBeforeItsEntryAndPushesTheRestDown) {
  Tap_Item& tap = MakeItemList(8, 8);
  tap.Init();
  EXPECT_FLOAT_EQ(content_->Size().y, kTop + kH * 8 + 20 + kSection);
  EXPECT_FLOAT_EQ(section_->_Rtr->AnchoredPosition().y, -(kTop + kH * kTarget) - kSection);
  for (int i = 0; i < 8; ++i) {
    const float base = -(kTop + kH * static_cast<float>(i + 1));
    EXPECT_FLOAT_EQ(PlaceOf(i).y, i >= kTarget ? base - kSection : base) << "entry " << i;
  }
}

TEST_F(ItemListLayout, PastTheSectionRowsAreCountedFromBelowIt) {
  Tap_Item& tap = MakeItemList(4, 20);
  tap.Init();
  // Above the section the plain rule holds.
  scroll_->SetContentPosition({0, kTop + kH * 2.5f});
  EXPECT_EQ(tap._Int_CurrentIndex, 2);
  // Seven rows down by the plain rule; below the section its height comes off first.
  scroll_->SetContentPosition({0, kTop + kH * 7.0f + 1});
  EXPECT_EQ(tap._Int_CurrentIndex, static_cast<int>((kH * 7.0f + 1 - kSection) / kH));
}

TEST_F(ItemListLayout, AnItemListWithoutCellsStillPlacesItsSection) {
  Tap_Item& tap = MakeItemList(0, 0);
  tap.Init();
  EXPECT_FLOAT_EQ(content_->Size().y, kTop + 20 + kSection);
  EXPECT_FLOAT_EQ(section_->_Rtr->AnchoredPosition().y, -kTop - kSection);
}

}  // namespace
