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

  // A single-line label never wraps to its rectangle's width: only the line breaks written in
  // its text start a new line. With BestFit it takes the largest size from BestFitMaxSize down
  // to BestFitMinSize at which each line fits the rectangle, so a price or a name that grows
  // gets smaller instead of breaking in two; without BestFit, or when even the smallest size is
  // too wide, the line runs past the rectangle's sides.
  bool SingleLine() const { return singleLine_; }
  void SetSingleLine(bool s) { Assign(singleLine_, s); }

  // An outline of `width` canvas units in `color` drawn around every glyph, under the text,
  // so the label stays readable over busy art. A width of 0 or less takes it away. The outline
  // fades with the label's own alpha; it lies outside the text's box by `width` on each side.
  void SetOutline(::Color color, float width) {
    Assign(outlineColor_, color);
    Assign(outlineWidth_, width > 0.0f ? width : 0.0f);
  }
  bool HasOutline() const { return outlineWidth_ > 0.0f; }
  ::Color OutlineColor() const { return outlineColor_; }
  float OutlineWidth() const { return outlineWidth_; }

private:
  std::string text_;
  std::string font_ = "DejaVuSans";
  int fontSize_ = 28;
  bool bestFit_ = false;
  int bestFitMaxSize_ = 40;
  int bestFitMinSize_ = 10;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  float lineSpacing_ = 1.0f;
  bool singleLine_ = false;
  ::Color outlineColor_{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth_ = 0.0f;
};
