#pragma once

#include <string>

#include "platform/runtime/Vec2.h"
#include "rooms/ButtonDef.h"
#include "rooms/TextDef.h"

class Button;
class GameObject;
class Image;
class Room;
class Text;

// Shorthands the room builders use to lay out UI elements.
class UiBuilder {
public:
  explicit UiBuilder(Room& room) : room_(room) {}

  // A full-canvas root with a Canvas of the given sorting order.
  GameObject& Canvas(const std::string& name, int sortingOrder = 0);
  // A rectangle under `parent`, anchored at `anchor` of the parent (0..1, y up), its pivot
  // placed `pos` away from that anchor.
  GameObject& Rect(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f});
  // A rectangle stretched over the whole parent.
  GameObject& Fill(GameObject& parent, const std::string& name);
  Image& AddImage(GameObject& obj, const std::string& sprite, Color color = {});
  // A text on an object that already has its rectangle.
  Text& AddText(GameObject& obj, const std::string& text, int size, Color color, const std::string& font = "DejaVuSans-Bold");
  // A label's rectangle under `parent` and its text, as `def` describes them.
  Text& AddLabel(GameObject& parent, const TextDef& def);
  // A button's image, the button on it and its label, as `def` describes them.
  Button& AddButton(GameObject& parent, const ButtonDef& def);
  Room& GetRoom() { return room_; }

private:
  Room& room_;
};
