/*
 * Checks the state that Text and Image share as graphics. Version must go up by one when a drawn
 * property changes and stay put when the same value is set again. Further tests cover alpha
 * against colour, the limits of the fill amount, and the rectangle that comes with a graphic.
 */
#include "platform/ui/Graphic.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestRoom.h"

class UiGraphic : public UiTestRoom {};

TEST_F(UiGraphic, VersionMovesOnceForEachChangeToWhatIsDrawn) {
  GameObject& canvas = MakeCanvas();
  Text& text = CurrentRoom().CreateObject("Label", &canvas).AddComponent<Text>();
  Image& image = CurrentRoom().CreateObject("Icon", &canvas).AddComponent<Image>();
  struct Change {
    const char* name;
    Graphic* graphic;
    std::function<void()> apply;
  };
  // The rows run in order on the same two graphics, so each must set a value that differs from the
  // one in place. "no sprite" counts as a change because the row before it set a sprite.
  const Change changes[] = {
      {"text", &text, [&] { text.SetText("1,250 coins"); }},
      {"font", &text, [&] { text.SetFont("Bangers"); }},
      {"font size", &text, [&] { text.SetFontSize(40); }},
      {"best fit", &text, [&] { text.SetBestFit(true); }},
      {"best fit max", &text, [&] { text.SetBestFitMaxSize(60); }},
      {"best fit min", &text, [&] { text.SetBestFitMinSize(12); }},
      {"alignment", &text, [&] { text.SetAlignment(TextAnchor::UpperLeft); }},
      {"line spacing", &text, [&] { text.SetLineSpacing(1.2f); }},
      {"text colour", &text, [&] { text.SetColor({1, 0, 0, 1}); }},
      {"text alpha", &text, [&] { text.SetAlpha(0.5f); }},
      {"sprite", &image, [&] { image.SetSprite("ui/coin"); }},
      {"no sprite", &image, [&] { image.SetSprite(""); }},
      {"preserve aspect", &image, [&] { image.SetPreserveAspect(true); }},
      {"fill", &image, [&] { image.SetFillAmount(0.3f); }},
      {"image colour", &image, [&] { image.SetColor({0, 0, 1, 1}); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    const uint32_t before = c.graphic->Version();
    c.apply();
    EXPECT_EQ(before + 1, c.graphic->Version());
    // The second call repeats the same value, so the version must stay at before + 1.
    c.apply();
    EXPECT_EQ(before + 1, c.graphic->Version()) << "the same value again changes nothing drawn";
  }
}

TEST_F(UiGraphic, AlphaKeepsTheColourAndFillStaysWithinTheBar) {
  Image& image = CurrentRoom().CreateObject("Bar").AddComponent<Image>();
  image.SetColor({0.2f, 0.4f, 0.6f, 1});
  // Only the fourth component may change; red, green and blue keep the values set above.
  image.SetAlpha(0.25f);
  EXPECT_EQ((Color{0.2f, 0.4f, 0.6f, 0.25f}), image.GetColor());
  // Out-of-range amounts are clamped to 0..1: 1.5 is stored as 1 and -0.5 as 0.
  image.SetFillAmount(1.5f);
  EXPECT_EQ(1.0f, image.FillAmount());
  image.SetFillAmount(-0.5f);
  EXPECT_EQ(0.0f, image.FillAmount());
}

TEST_F(UiGraphic, AGraphicBringsItsRectangle) {
  GameObject& o = CurrentRoom().CreateObject("Icon");
  o.AddComponent<Image>();
  ASSERT_NE(nullptr, o.GetRectTransform());
  EXPECT_EQ(o.GetComponent<RectTransform>(), o.GetRectTransform());
  o.AddComponent<Text>();
  // The second graphic must reuse the rectangle the first one brought, or the two lookups could
  // disagree.
  EXPECT_EQ(o.GetComponent<RectTransform>(), o.GetRectTransform()) << "one rectangle per object";
}
