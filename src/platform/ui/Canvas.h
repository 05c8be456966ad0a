#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/runtime/Component.h"

class Room;

// The root of a UI tree. Its object's RectTransform (added with the canvas when missing) is
// always the whole 720 x 1280 canvas. Canvases are drawn, and taps tried, in ascending
// SortingOrder; canvases of equal order in the order they were created. A canvas below another
// canvas is a layer of its own, not part of the outer one's tree.
class Canvas : public Component {
public:
  ~Canvas() override;

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // Grows with every canvas made in this run; breaks ties of SortingOrder.
  uint64_t CreationNumber() const { return creationNumber_; }
  // Active in the hierarchy and not being destroyed.
  bool Shown() const;
  // False when nothing in the canvas's own tree (nested canvases apart) could take a tap: no
  // graphic that stops taps, no list, shown or not. A tap is not tried there at all. (Coin
  // bursts fill a canvas with a hundred rectangles that never take one.)
  bool MayTakeTaps() const;

  // Fills `out` with the room's canvases that are shown, back to front. Reuses out's storage.
  static void InDrawOrder(const Room& room, std::vector<Canvas*>& out);
  // Every canvas of the room's run back to front, hidden ones and those of a room being torn
  // down included: callers skip what is not Shown() or not in their room. Sorted again only
  // after a canvas came, went or changed its order; valid until then.
  static std::span<Canvas* const> AllInDrawOrder(const Room& room);

protected:
  void OnAttached() override;

private:
  struct Registry;
  int sortingOrder_ = 0;
  uint64_t creationNumber_ = 0;
  mutable uint64_t tapTakersSeen_ = 0;  // Room::TapTakersVersion() when worked out; 0: never
  mutable bool mayTakeTaps_ = true;
  Registry* registry_ = nullptr;
};
