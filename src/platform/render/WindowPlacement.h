#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the game's window sits on the desktop, in the desktop's pixels (its inside, without the
// frame the desktop draws around it), and whether it fills its display.
//
// A first start opens a portrait window as tall as about 85 % of the display's usable height,
// 9 : 16, centred: a comfortable size on any screen, never below 360 x 640 and never larger
// than the display. Later starts open where the player left the window, as long as that place
// still makes sense on the displays there are now.
struct WindowPlacement {
  struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Area&) const = default;
  };
  // One display: all of it, and the part windows may use (without panels and docks).
  struct Display {
    Area bounds;
    Area usable;
  };

  static constexpr int kMinWidth = 360;
  static constexpr int kMinHeight = 640;
  // The share of the usable height a first window takes.
  static constexpr double kFirstHeightShare = 0.85;

  // The window's place when it does not fill its display (and where it goes back to when it
  // stops filling it).
  Area window;
  bool fullScreen = false;
  bool operator==(const WindowPlacement&) const = default;

  // The first start's window on `display`.
  static WindowPlacement FirstStart(const Display& display);
  // The smallest window on `display`: 360 x 640, or the largest 9 : 16 size a smaller display has.
  static Area MinimumSize(const Display& display);
  // `stored` when it still fits today's `displays`: its middle on one of them, no smaller than
  // the smallest window and no larger than that display. Otherwise nullopt and `why` says what
  // is wrong with it.
  static std::optional<WindowPlacement> Restore(const WindowPlacement& stored, const std::vector<Display>& displays,
                                                std::string& why);

  // The place kept in the player's data (a small JSON object), or nullopt with `why` when the
  // text is not one.
  static std::optional<WindowPlacement> FromText(std::string_view text, std::string& why);
  std::string ToText() const;
};
