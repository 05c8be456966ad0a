#pragma once

#include <string>

#include "platform/runtime/Vec2.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"

// One label as the builders lay it out: a rectangle under its parent and the text in it.
// Members carry the label defaults, so a definition names only what differs.
struct TextDef {
  std::string name{};
  Vec2 pos{};                    // the pivot's distance from the anchor
  Vec2 size{};
  Vec2 anchor{0.5f, 0.5f};       // on the parent, 0..1, y up
  Vec2 pivot{0.5f, 0.5f};        // on the label's own rectangle
  std::string text{};             // what shows before the owner writes it
  int fontSize = 28;
  Color color = Palette::Ink;
  std::string font = "DejaVuSans-Bold";
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bestFit = false;          // shrinks from fontSize down to bestFitMinSize to fit the rectangle
  int bestFitMinSize = 10;
  float lineSpacing = 1.0f;
  bool singleLine = false;       // never wraps: shrinks to fit on one line instead
};
