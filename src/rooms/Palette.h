#pragma once

#include "platform/runtime/Vec2.h"

// The game's colours, in one place so every builder paints from the same box.
struct Palette {
  static constexpr Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

  static constexpr Color Ink{0x34 / 255.0f, 0x3A / 255.0f, 0x40 / 255.0f, 1};      // body text
  static constexpr Color InkSoft{0x86 / 255.0f, 0x8E / 255.0f, 0x96 / 255.0f, 1};  // secondary text
  static constexpr Color Coral{0xFF / 255.0f, 0x6B / 255.0f, 0x6B / 255.0f, 1};
  static constexpr Color CoralDeep{0xE0 / 255.0f, 0x31 / 255.0f, 0x31 / 255.0f, 1};
  static constexpr Color Orange{0xFF / 255.0f, 0xA9 / 255.0f, 0x4D / 255.0f, 1};
  static constexpr Color OrangeDeep{0xF7 / 255.0f, 0x67 / 255.0f, 0x07 / 255.0f, 1};
  static constexpr Color Sky{0x4D / 255.0f, 0xAB / 255.0f, 0xF7 / 255.0f, 1};
  static constexpr Color Grape{0x97 / 255.0f, 0x75 / 255.0f, 0xFA / 255.0f, 1};
  static constexpr Color Gold{0xF2 / 255.0f, 0xB7 / 255.0f, 0x05 / 255.0f, 1};
  static constexpr Color LeafDeep{0x2F / 255.0f, 0x9E / 255.0f, 0x44 / 255.0f, 1};
  static constexpr Color CreamShade{0xE2 / 255.0f, 0xC9 / 255.0f, 0xA4 / 255.0f, 1};  // the soft shadow under the picker's title
  static constexpr Color White{1, 1, 1, 1};
  // A tap area with nothing drawn.
  static constexpr Color Clear{1, 1, 1, 0};
  // The screen behind a dialog darkens.
  static constexpr Color Dim{0, 0, 0, 0.55f};
};
