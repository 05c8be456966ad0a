#pragma once

#include <vector>

#include "platform/runtime/Component.h"

class Animator;
class GameManager;
class ItemInfo;
class SpriteRenderer;

// One placed object of the room: a piece of furniture, a decoration or the avatar's outfit. It
// shows the owned item latest in the store's order among those that name it, drawn in one or
// more parts (a shelf's planks, a chair per friend), each part with an optional secondary part
// laid over it.
class Item : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  std::vector<SpriteRenderer*> _Arr_Renderer;     // part k's drawer
  std::vector<SpriteRenderer*> _Arr_SubRenderer;  // secondary part k's drawer; may be shorter
  Animator* _Animator = nullptr;                  // only on objects that move

  // Places the object for `info`: shows it and its parts; an object tagged "Spoon" (the outfit,
  // which the avatar's own look shows) stays hidden but counts as placed.
  void InitWithInfo(const ItemInfo* info);
  // Shows the parts the item has; nothing before the object is placed.
  virtual void Init();
  bool GetIsActive() const { return _IsActive; }
  // Takes the object out of the room, as the reset of all progress does: hidden and no longer
  // placed, so that the store sells its items again.
  void Remove();
  const ItemInfo* GetInfo() const { return _Info; }

  static constexpr int kBookcaseItem = 23;         // shows a fourth shelf once the next outfit is owned
  static constexpr int kBookcaseExtraItem = 26;
  static constexpr int kDiscoBallItem = 15;        // spins only while the glam wardrobe is owned
  static constexpr int kGlamWardrobeItem = 35;

protected:
  // Part k shown with the item's picture; false hides it.
  void ShowPart(size_t k, bool shown, bool withSub);

  const ItemInfo* _Info = nullptr;
  bool _IsActive = false;
};
