#include "platform/render/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/io/DataError.h"
#include "platform/io/DataReader.h"

namespace {
using Area = WindowPlacement::Area;

// The largest 9 : 16 size no wider than `width` and no taller than `height`.
Area PortraitWithin(int width, int height) {
  int h = height;
  int w = static_cast<int>(static_cast<int64_t>(h) * 9 / 16);
  if (w > width) {
    w = width;
    h = static_cast<int>(static_cast<int64_t>(w) * 16 / 9);
  }
  return {0, 0, std::max(w, 1), std::max(h, 1)};
}

bool Usable(const Area& a) { return a.width > 0 && a.height > 0; }

bool Holds(const Area& a, int64_t x, int64_t y) {
  return x >= a.x && y >= a.y && x < static_cast<int64_t>(a.x) + a.width && y < static_cast<int64_t>(a.y) + a.height;
}

// No desktop is a million pixels across; a number beyond that is damage, and keeping to it
// leaves room for sums without overflow.
constexpr int64_t kFarthest = 1'000'000;
}  // namespace

Area WindowPlacement::MinimumSize(const Display& display) {
  const Area& d = display.bounds;
  if (!Usable(d) || (d.width >= kMinWidth && d.height >= kMinHeight)) return {0, 0, kMinWidth, kMinHeight};
  return PortraitWithin(d.width, d.height);
}

WindowPlacement WindowPlacement::FirstStart(const Display& display) {
  const Area& bounds = display.bounds;
  // A display that reports no usable area (no panel information) is usable whole.
  const Area usable = Usable(display.usable) ? display.usable : bounds;
  Area size{0, 0, kMinWidth, kMinHeight};
  if (Usable(usable)) {
    size = PortraitWithin(usable.width, static_cast<int>(std::floor(usable.height * kFirstHeightShare)));
    const Area least = MinimumSize(display);
    if (size.height < least.height || size.width < least.width) size = least;
  }
  WindowPlacement p;
  p.window = size;
  if (!Usable(usable)) return p;
  // Centred in the usable part; a window taller or wider than that (a minimum-sized window on a
  // small screen) is centred on the whole display and kept on it.
  const Area& in = size.width <= usable.width && size.height <= usable.height ? usable : bounds;
  p.window.x = std::max(in.x + (in.width - size.width) / 2, bounds.x);
  p.window.y = std::max(in.y + (in.height - size.height) / 2, bounds.y);
  return p;
}

std::optional<WindowPlacement> WindowPlacement::Restore(const WindowPlacement& stored, const std::vector<Display>& displays,
                                                        std::string& why) {
  const Area& w = stored.window;
  if (!Usable(w)) {
    why = "its size is " + std::to_string(w.width) + " x " + std::to_string(w.height);
    return std::nullopt;
  }
  // The display the window's middle is on is the one it belongs to.
  const int64_t cx = static_cast<int64_t>(w.x) + w.width / 2, cy = static_cast<int64_t>(w.y) + w.height / 2;
  const auto on = std::find_if(displays.begin(), displays.end(), [&](const Display& d) { return Holds(d.bounds, cx, cy); });
  if (on == displays.end()) {
    why = "the display it was on is gone";
    return std::nullopt;
  }
  const Area least = MinimumSize(*on);
  if (w.width < least.width || w.height < least.height) {
    why = "it is smaller than " + std::to_string(least.width) + " x " + std::to_string(least.height);
    return std::nullopt;
  }
  if (w.width > on->bounds.width || w.height > on->bounds.height) {
    why = "it is larger than its display";
    return std::nullopt;
  }
  return stored;
}

std::optional<WindowPlacement> WindowPlacement::FromText(std::string_view text, std::string& why) {
  nlohmann::json j;
  try {
    j = DataReader::Parse(text, "window place");
  } catch (const DataError& e) {
    why = e.what();
    return std::nullopt;
  }
  if (!j.is_object()) {
    why = "it is not a JSON object";
    return std::nullopt;
  }
  WindowPlacement p;
  for (const auto& [key, field] : {std::pair{"x", &p.window.x}, std::pair{"y", &p.window.y},
                                   std::pair{"width", &p.window.width}, std::pair{"height", &p.window.height}}) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) {
      why = std::string("\"") + key + "\" is not a whole number";
      return std::nullopt;
    }
    // Unsigned for a number too large for a signed one.
    const bool inRange = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(kFarthest)
                                                  : it->get<int64_t>() >= -kFarthest && it->get<int64_t>() <= kFarthest;
    if (!inRange) {
      why = std::string("\"") + key + "\" is out of range";
      return std::nullopt;
    }
    *field = static_cast<int>(it->get<int64_t>());
  }
  if (const auto it = j.find("fullScreen"); it != j.end()) {
    if (!it->is_boolean()) {
      why = "\"fullScreen\" is not true or false";
      return std::nullopt;
    }
    p.fullScreen = it->get<bool>();
  }
  return p;
}

std::string WindowPlacement::ToText() const {
  const nlohmann::json j = {
      {"x", window.x}, {"y", window.y}, {"width", window.width}, {"height", window.height}, {"fullScreen", fullScreen}};
  return j.dump(2) + "\n";
}
