#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

// Where a label's lines sit inside its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A label. Labels let taps through to what lies below them (usually their button).
class Text : public Graphic {
public:
  Text() : Graphic(false) {}

  // UTF-8.
  const std::string& GetText() const { return text_; }
  // Setting the same text again is free (lists refresh their labels often).
  void SetText(std::string_view text) {
    if (text_ == text) return;
    text_.assign(text);
    Changed();
  }
  const std::string& Font() const { return font_; }
  void SetFont(std::string_view font) {
    if (font_ == font) return;
    font_.assign(font);
    Changed();
  }
  int FontSize() const { return fontSize_; }
  void SetFontSize(int size) { Assign(fontSize_, size); }
  // Shrinks or grows the text between the two sizes to fill the rectangle.
  bool BestFit() const { return bestFit_; }
  void SetBestFit(bool b) { Assign(bestFit_, b); }
  int BestFitMaxSize() const { return bestFitMaxSize_; }
  void SetBestFitMaxSize(int size) { Assign(bestFitMaxSize_, size); }
  int BestFitMinSize() const { return bestFitMinSize_; }
  void SetBestFitMinSize(int size) { Assign(bestFitMinSize_, size); }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { Assign(alignment_, a); }
  // Distance between lines, in multiples of the font's line height.
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { Assign(lineSpacing_, s); }

private:
  std::string text_;
  std::string font_ = "DejaVuSans";
  int fontSize_ = 28;
  bool bestFit_ = false;
  int bestFitMaxSize_ = 40;
  int bestFitMinSize_ = 10;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  float lineSpacing_ = 1.0f;
};
