#pragma once

#include <string>

#include "platform/runtime/Vec2.h"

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
  Text& AddText(GameObject& obj, const std::string& text, int size, Color color, const std::string& font = "DejaVuSans-Bold");
  // An image with a button on it and a centred label child named "Label" (no label when empty).
  Button& MakeButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                     const std::string& label, Vec2 anchor = {0.5f, 0.5f});
  Room& GetRoom() { return room_; }

private:
  Room& room_;
};
