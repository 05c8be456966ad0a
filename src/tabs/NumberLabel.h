#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/ui/Text.h"

// The text of a row label worked out from one or two numbers (a price, a level). The panel's
// rows are refilled on every money credit while it is up, and nearly every refill shows the
// same numbers again, so the text is composed only when a number differs (bit for bit) from
// the ones it was last composed for. The label is given the text every time all the same, so
// it shows the right one whatever else wrote to it meanwhile.
//
// `compose` must give the text from the numbers alone: one label object per way of writing.
class NumberLabel {
public:
  template <typename Compose>
  void Show(Text* label, double a, double b, Compose&& compose) {
    if (!composed_ || std::bit_cast<uint64_t>(a) != std::bit_cast<uint64_t>(a_) ||
        std::bit_cast<uint64_t>(b) != std::bit_cast<uint64_t>(b_)) {
      text_ = std::forward<Compose>(compose)(a, b);
      a_ = a;
      b_ = b;
      composed_ = true;
    }
    if (label) label->SetText(text_);
  }
  template <typename Compose>
  void Show(Text* label, double a, Compose&& compose) {
    Show(label, a, 0.0, [&compose](double x, double) { return compose(x); });
  }

private:
  double a_ = 0.0;
  double b_ = 0.0;
  bool composed_ = false;
  std::string text_;
};
