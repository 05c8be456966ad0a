#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/FontCache.h"
#include "platform/render/RenderTestRoom.h"
#include "platform/render/TextRenderer.h"
#include "platform/runtime/LogCapture.h"

class TextLabels : public RenderTestRoom {
protected:
  // Right and bottom edges are exclusive, so ink ending at x + w still counts as inside: a box at
  // 100 that is 400 wide allows ink up to 500. The width test comes first because a frame without
  // ink must not pass as being inside.
  static bool Inside(const SDL_Rect& ink, const Rect& r) {
    return ink.w > 0 && ink.x >= r.x && ink.y >= r.y && ink.x + ink.w <= r.x + r.w && ink.y + ink.h <= r.y + r.h;
  }
  TextRenderer& Labels() { return renderer.Labels(); }
};

TEST_F(TextLabels, ALabelInksInsideItsRectangleOnly) {
  GameObject& canvas = MakeCanvas();
  const Rect box{100, 300, 400, 80};
  MakeLabel(canvas, "Label", box, "Hello, world");
  const SDL_Rect ink = InkBounds(Draw());
  EXPECT_TRUE(Inside(ink, box)) << ink.x << "," << ink.y << " " << ink.w << "x" << ink.h;
  // Rules out a label that stays in its box merely by drawing next to nothing.
  EXPECT_GT(ink.w, 100);
}

TEST_F(TextLabels, TheNineAlignmentsPlaceTheTextInTheBox) {
  struct Case {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
  };
  // Column and row say which gaps between ink and box are checked below; the two axes are judged
  // separately, so each anchor is tested once per axis.
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::UpperRight, 2, 0},
                        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
                        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2}, {TextAnchor::LowerRight, 2, 2}};
  const Rect box{100, 300, 500, 300};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    // Starts every case from a fresh room; the label of the case before would otherwise add its
    // ink to the bounds.
    engine.LoadRoomNow(0);
    GameObject& canvas = MakeCanvas();
    MakeLabel(canvas, "Label", box, "Hello").SetAlignment(c.anchor);
    const SDL_Rect ink = InkBounds(Draw());
    ASSERT_TRUE(Inside(ink, box));
    // Glyphs sit a few pixels inside their line box (bearings, ascent), hence the slack.
    const int left = ink.x - 100, right = 600 - (ink.x + ink.w);
    // All four values are gaps between the ink and the box, which ends at 600 both ways: 100 + 500
    // across and 300 + 300 down. Equal gaps mean centred text.
    const int top = ink.y - 300, bottom = 600 - (ink.y + ink.h);
    if (c.column == 0) {
      EXPECT_LT(left, 6);
    }
    if (c.column == 1) {
      EXPECT_LE(std::abs(left - right), 3);
    }
    if (c.column == 2) {
      EXPECT_LT(right, 6);
    }
    if (c.row == 0) {
      EXPECT_LT(top, 12);
    }
    if (c.row == 1) {
      EXPECT_LE(std::abs(top - bottom), 10);
    }
    if (c.row == 2) {
      EXPECT_LT(bottom, 12);
    }
    // The two gaps add up to 300 minus the ink's height, so more than 150 means the ink is less
    // than 150 tall.
    EXPECT_GT(top + bottom, 150);  // it is one line, not stretched
  }
}

TEST_F(TextLabels, LinesBreakAtNewlinesAndWrapToTheBoxWidth) {
  GameObject& canvas = MakeCanvas();
  const Vec2 box{240, 400};
  Text& one = MakeLabel(canvas, "One", {0, 0, box.x, box.y}, "one");
  Text& two = MakeLabel(canvas, "Two", {0, 0, box.x, box.y}, "one\ntwo");
  Text& wrapped = MakeLabel(canvas, "Wrapped", {0, 0, box.x, box.y}, "a sentence far too long for one line of this box");
  Text& spaced = MakeLabel(canvas, "Spaced", {0, 0, box.x, box.y}, "one\ntwo");
  spaced.SetLineSpacing(2.0f);
  // The height of one line is the yardstick for the rest, which keeps the test free of
  // font-specific numbers. Two lines must come out between 1.5 and 2.5 of it, and the wrapped
  // sentence at 3 or more.
  const int line = Labels().Prepare(one, box)->height;
  // This reference is read again after two more Prepare calls for other labels, so preparing one
  // label must not disturb the image of another.
  const LabelImage& twoLines = *Labels().Prepare(two, box);
  EXPECT_GT(twoLines.height, line * 3 / 2);
  EXPECT_LT(twoLines.height, line * 5 / 2);
  const LabelImage& wrap = *Labels().Prepare(wrapped, box);
  EXPECT_LE(wrap.width, box.x);
  EXPECT_GE(wrap.height, line * 3);
  // Doubling the line spacing must push the second line down by more than half a line compared
  // with the same text at normal spacing.
  EXPECT_GT(Labels().Prepare(spaced, box)->height, twoLines.height + line / 2);
}

TEST_F(TextLabels, AWordWiderThanTheBoxBreaksBetweenLetters) {
  GameObject& canvas = MakeCanvas();
  const Vec2 box{60, 400};
  // The text has no space to break at, so fitting 60 units is possible only by splitting the word
  // itself.
  Text& word = MakeLabel(canvas, "Word", {0, 0, box.x, box.y}, "Extraordinarily");
  const LabelImage& image = *Labels().Prepare(word, box);
  EXPECT_LE(image.width, box.x);
  // More than twice the font size in height shows that the word really went onto several lines and
  // was not just cut off at the edge.
  EXPECT_GT(image.height, 2 * image.fontSize);
}

TEST_F(TextLabels, BestFitShrinksALongerTextToFitTheSameBox) {
  GameObject& canvas = MakeCanvas();
  const Rect box{100, 100, 300, 60};
  Text& shortLabel = MakeLabel(canvas, "Short", box, "Go");
  Text& longLabel = MakeLabel(canvas, "Long", {100, 300, 300, 60}, "A much longer label that has to shrink to fit");
  Text& fixed = MakeLabel(canvas, "Fixed", {100, 500, 300, 60}, "A much longer label that has to shrink to fit");
  // Only these two labels get best fit; the third has the long label's text at a fixed size, to
  // show that the box alone shrinks nothing.
  for (Text* t : {&shortLabel, &longLabel}) {
    t->SetBestFit(true);
    t->SetBestFitMinSize(8);
    t->SetBestFitMaxSize(40);
  }
  fixed.SetFontSize(30);
  const Vec2 size{box.w, box.h};
  // Two letters fit at any size allowed here, so the upper limit of 40 is what stops the growth.
  EXPECT_EQ(Labels().FontSizeFor(shortLabel, size), 40);
  const int shrunk = Labels().FontSizeFor(longLabel, size);
  EXPECT_LT(shrunk, 40);
  EXPECT_GE(shrunk, 8);
  EXPECT_EQ(Labels().FontSizeFor(fixed, size), 30);
  const LabelImage& image = *Labels().Prepare(longLabel, size);
  // FontSizeFor and Prepare must agree, or a label would be measured at one size and drawn at
  // another.
  EXPECT_EQ(image.fontSize, shrunk);
  EXPECT_LE(image.width, box.w);
  EXPECT_LE(image.height, box.h);
  // The largest size that fits: one point more no longer does.
  longLabel.SetBestFitMinSize(shrunk + 1);
  // With the minimum raised above the fitting size, best fit may not go down to it any more. The
  // text is then prepared too big, and overflowing in one direction is enough to prove the point.
  const LabelImage& bigger = *Labels().Prepare(longLabel, size);
  EXPECT_TRUE(bigger.width > box.w || bigger.height > box.h);
}

TEST_F(TextLabels, ASingleLineLabelTooWideShrinksAndStaysOneLine) {
  GameObject& canvas = MakeCanvas();
  // Tall enough for two lines at the largest size: a wrapping label keeps that size and breaks.
  const Vec2 box{200, 110};
  const char* price = "1st Prize - 168.38bb";
  Text& wrapping = MakeLabel(canvas, "Wrapping", {0, 0, box.x, box.y}, price);
  Text& single = MakeLabel(canvas, "Single", {0, 200, box.x, box.y}, price);
  Text& one = MakeLabel(canvas, "One", {0, 400, box.x, box.y}, "1");
  for (Text* t : {&wrapping, &single, &one}) {
    t->SetBestFit(true);
    t->SetBestFitMinSize(8);
    t->SetBestFitMaxSize(40);
  }
  single.SetSingleLine(true);
  one.SetSingleLine(true);
  const LabelImage& wrapped = *Labels().Prepare(wrapping, box);
  // Proves the premise before the single-line mode is tried: the same text in the same box does
  // take more than one line when it may wrap. If a font change made it fit on one line, the
  // comparisons below would mean nothing.
  ASSERT_GT(wrapped.height, wrapped.fontSize * 2) << "the fault this mode is for";

  const LabelImage& line = *Labels().Prepare(single, box);
  // Height is no obstacle in this box, so the smaller size comes from the width alone.
  EXPECT_LT(line.fontSize, wrapped.fontSize);
  EXPECT_LE(line.width, box.x);
  EXPECT_LT(line.height, line.fontSize * 3 / 2) << "one line";
  // The largest size at which it fits: one point more is too wide.
  single.SetBestFitMinSize(line.fontSize + 1);
  EXPECT_GT(Labels().Prepare(single, box)->width, box.x);
  // A short one keeps the largest size.
  EXPECT_EQ(Labels().Prepare(one, box)->fontSize, 40);
}

TEST_F(TextLabels, ASingleLineLabelNeverWrapsButKeepsItsOwnLineBreaks) {
  GameObject& canvas = MakeCanvas();
  const Vec2 box{120, 300};
  // Best fit stays off here, so the size cannot give way and the width has to.
  Text& single = MakeLabel(canvas, "Single", {0, 0, box.x, box.y}, "far too wide for this box");
  single.SetSingleLine(true);
  const LabelImage& image = *Labels().Prepare(single, box);
  EXPECT_GT(image.width, box.x) << "without best fit it runs past the sides";
  EXPECT_LT(image.height, image.fontSize * 3 / 2);
  Text& two = MakeLabel(canvas, "Two", {0, 0, box.x, box.y}, "Lv 1\nMAX");
  two.SetSingleLine(true);
  // Neither label sets a font size, so the first one's serves as the measure for the second. The
  // explicit newline still makes two lines.
  EXPECT_GT(Labels().Prepare(two, box)->height, image.fontSize * 2);
  // Switching the mode off wraps it again.
  single.SetSingleLine(false);
  EXPECT_LE(Labels().Prepare(single, box)->width, box.x);
}

TEST_F(TextLabels, AnOutlineRingsTheTextInItsOwnColourAndFadesWithIt) {
  GameObject& canvas = MakeCanvas();
  const Rect box{100, 100, 400, 100};
  Text& label = MakeLabel(canvas, "Label", box, "Jackpot", {1, 0, 0, 1});
  label.SetFontSize(40);
  // Measured before the outline is set, as the reference for the ring's growth here and for the
  // plain label at the end.
  const SDL_Rect plain = InkBounds(Draw());
  label.SetOutline({0, 0, 1, 1}, 3);
  SDL_Surface* s = Draw();
  const SDL_Rect ringed = InkBounds(s);
  // Three units on every side, give or take the ring's soft edge.
  EXPECT_NEAR(ringed.x, plain.x - 3, 1);
  EXPECT_NEAR(ringed.y, plain.y - 3, 1);
  // Three units on the left and three on the right make 6; the tolerance is 2 because both soft
  // edges count.
  EXPECT_NEAR(ringed.w, plain.w + 6, 2);
  EXPECT_NEAR(ringed.h, plain.h + 6, 2);
  // The ring is blue, the glyphs stay red on top of it.
  bool blue = false, red = false;
  for (int x = ringed.x; x < ringed.x + ringed.w; ++x)
    for (int y = ringed.y; y < ringed.y + ringed.h; ++y) {
      // The whole ringed area is searched for one pure pixel of each colour. Blended edge pixels
      // match neither constant and are passed over.
      blue = blue || PixelAt(s, x, y) == kBlue;
      red = red || PixelAt(s, x, y) == kRed;
    }
  EXPECT_TRUE(blue);
  EXPECT_TRUE(red);
  // Fading the label fades its ring: nothing is left of either at alpha 0, and half-way the
  // ring is no longer full blue.
  label.SetAlpha(0.5f);
  s = Draw();
  // Reset before the second search, or the blue found at full alpha would carry over and fail the
  // check.
  blue = false;
  for (int x = ringed.x; x < ringed.x + ringed.w; ++x)
    for (int y = ringed.y; y < ringed.y + ringed.h; ++y) blue = blue || PixelAt(s, x, y) == kBlue;
  EXPECT_FALSE(blue);
  label.SetAlpha(0.0f);
  EXPECT_EQ(InkBounds(Draw()).w, 0);
  // Taking the outline away gives the plain label back.
  label.SetAlpha(1.0f);
  // A width of 0 switches the ring off, even though a colour is still given.
  label.SetOutline({0, 0, 1, 1}, 0);
  const SDL_Rect back = InkBounds(Draw());
  EXPECT_EQ(back.x, plain.x);
  EXPECT_EQ(back.w, plain.w);
}

// The colour can change without new pixels, while the width alters the shape of the ring and costs
// exactly one rendering. Labels whose outline colour is animated rely on this to stay cheap.
TEST_F(TextLabels, AnOutlineColourChangeIsATintAndAWidthChangeARendering) {
  GameObject& canvas = MakeCanvas();
  Text& label = MakeLabel(canvas, "Label", {100, 100, 400, 100}, "+ 1.5aa");
  label.SetOutline({0, 0, 0, 1}, 2);
  Draw();
  const uint64_t first = Labels().RenderCount();
  label.SetOutline({0, 0, 1, 1}, 2);
  SDL_Surface* s = Draw();
  EXPECT_EQ(Labels().RenderCount(), first);
  // Measures the frame just drawn and searches only its ink, stopping at the first pure blue
  // pixel.
  const SDL_Rect ink = InkBounds(s);
  bool blue = false;
  for (int x = ink.x; x < ink.x + ink.w && !blue; ++x)
    for (int y = ink.y; y < ink.y + ink.h && !blue; ++y) blue = PixelAt(s, x, y) == kBlue;
  EXPECT_TRUE(blue) << "the new colour is drawn";
  label.SetOutline({0, 0, 1, 1}, 4);
  Draw();
  EXPECT_EQ(Labels().RenderCount(), first + 1);
}

TEST_F(TextLabels, AnUnchangedLabelIsNotRenderedAgain) {
  GameObject& canvas = MakeCanvas();
  Text& label = MakeLabel(canvas, "Label", {100, 100, 400, 100}, "Money 100");
  Draw();
  const uint64_t first = Labels().RenderCount();
  EXPECT_EQ(first, 1u);
  Draw();
  // Setting the text it already has must not count as a change.
  label.SetText("Money 100");
  Draw();
  EXPECT_EQ(Labels().RenderCount(), first);

  // A new colour is a tint of the same pixels.
  label.SetColor({0, 0, 1, 1});
  const SDL_Rect ink = InkBounds(Draw());
  EXPECT_EQ(Labels().RenderCount(), first);
  bool blue = false;
  SDL_Surface* s = Draw();
  for (int x = ink.x; x < ink.x + ink.w && !blue; ++x)
    for (int y = ink.y; y < ink.y + ink.h && !blue; ++y) blue = PixelAt(s, x, y) == kBlue;
  EXPECT_TRUE(blue);

  label.SetText("Money 200");
  Draw();
  EXPECT_EQ(Labels().RenderCount(), first + 1);
  // The text stays the same, but the box goes from 400 to 300 wide. Wrapping and fitting depend on
  // the box, so its size has to be part of what decides on a new rendering.
  label.GetGameObject().GetRectTransform()->SetSizeDelta({300, 100});
  Draw();
  EXPECT_EQ(Labels().RenderCount(), first + 2);
}

// Toasts and list rows come and go; a new label often lands where a destroyed one lived, after
// the very same setters, so it matches the old one's address and version.
TEST_F(TextLabels, ALabelMadeWhereAnotherWasShowsItsOwnText) {
  GameObject& canvas = MakeCanvas();
  Text& old = MakeLabel(canvas, "Toast", {100, 100, 500, 80}, "Hi");
  const int oldWidth = InkBounds(Draw()).w;
  // Read now, because the label is gone once the frame below has run.
  const uint32_t version = old.Version();
  CurrentRoom().Destroy(old.GetGameObject());
  // Destroy only marks the object; it is removed at the end of a frame, and only then can its
  // memory be used again.
  engine.RunFrame(1.0 / 60);
  Text& replacement = MakeLabel(canvas, "Toast", {100, 100, 500, 80}, "Hello there");
  // Makes sure that the case is really set up: with differing versions a cache keyed on the
  // version would pass without being tested.
  ASSERT_EQ(replacement.Version(), version);
  // A stale image would show "Hi" again at its old width, while the new text has to be more than
  // twice as wide.
  EXPECT_GT(InkBounds(Draw()).w, oldWidth * 2);
}

TEST_F(TextLabels, KoreanTextRendersInNanumGothicAndRescuesOtherFonts) {
  GameObject& canvas = MakeCanvas();
  const Rect box{100, 100, 500, 100};
  Text& korean = MakeLabel(canvas, "Korean", box, "안녕하세요");
  korean.SetFont("NanumGothic");
  const SDL_Rect ink = InkBounds(Draw());
  EXPECT_TRUE(Inside(ink, box));
  EXPECT_GT(ink.w, 60);
  // The same text at the same size, so equal widths below mean that both labels were set in the
  // same font.
  Text& latin = MakeLabel(canvas, "Latin", {100, 300, 500, 100}, "안녕하세요");
  latin.SetFont("DejaVuSans");
  // DejaVu has no Hangul: the label is drawn in NanumGothic rather than as empty boxes.
  EXPECT_EQ(Labels().Prepare(latin, {500, 100})->width, Labels().Prepare(korean, {500, 100})->width);
}

TEST_F(TextLabels, AScaledLabelIsDrawnToItsScaledRectangle) {
  GameObject& canvas = MakeCanvas();
  Text& label = MakeLabel(canvas, "Label", {100, 100, 200, 60}, "Scale");
  const SDL_Rect plain = InkBounds(Draw());
  // The scale is applied to the transform and not to the font size, so the ink doubles both ways
  // without a new rendering. The tolerance of 3 covers the edges blurred by the stretch.
  label.GetGameObject().GetTransform().SetLocalScale({2, 2});
  const SDL_Rect scaled = InkBounds(Draw());
  EXPECT_NEAR(scaled.w, plain.w * 2, 3);
  EXPECT_NEAR(scaled.h, plain.h * 2, 3);
  EXPECT_EQ(Labels().RenderCount(), 1u);  // scaling draws the same pixels bigger
}

TEST_F(TextLabels, AFontThatCannotOpenIsReportedOnceAndDrawsNothing) {
  // A cache of its own, so that nothing opened by the renderer affects the count of warnings.
  FontCache cache(fonts);
  LogCapture log;
  EXPECT_EQ(cache.GetFile("/nonexistent/font.ttf", 20), nullptr);
  // Another size of the same file fails as well but adds no second warning: the report is made per
  // file, not per size.
  EXPECT_EQ(cache.GetFile("/nonexistent/font.ttf", 24), nullptr);
  EXPECT_EQ(log.Count("will not be drawn", LogLevel::Warning), 1) << log.Text();
  // One bad file must not stop the cache from opening good fonts afterwards.
  EXPECT_NE(cache.Get("DejaVuSans", 20), nullptr);
}

// On a window of dense pixels the labels are rendered by the font at the larger size: the same
// lines in the same box, more pixels for them; the 720 x 1280 drawing of them is unchanged.
TEST_F(TextLabels, ADenseWindowRendersTheSameLinesWithMorePixels) {
  GameObject& canvas = MakeCanvas();
  const Rect box{100, 300, 240, 400};
  Text& wrapped = MakeLabel(canvas, "Wrapped", box, "a sentence far too long for one line of this box");
  wrapped.SetOutline({0, 0, 0, 1}, 2.5f);
  const Vec2 size{box.w, box.h};
  auto inkSum = [](const SDL_Surface* s) {
    double sum = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        sum += reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >> 24;
    return sum;
  };
  const LabelImage one = *Labels().Prepare(wrapped, size);
  const int outlineW = one.outline->width, outlineH = one.outline->height;
  const double ink = inkSum(one.surface);
  // The copy's surface goes with the next rendering: its size is kept now.
  const int pixelsW = one.surface->w, pixelsH = one.surface->h;
  const SDL_Rect drawn = InkBounds(Draw());
  for (const float scale : {2.0f, 1.25f}) {
    SCOPED_TRACE(scale);
    Labels().SetScale(scale);
    const uint64_t renders = Labels().RenderCount();
    const LabelImage& dense = *Labels().Prepare(wrapped, size);
    EXPECT_EQ(Labels().RenderCount(), renders + 1);
    EXPECT_EQ(dense.width, one.width);
    EXPECT_EQ(dense.height, one.height);
    EXPECT_EQ(dense.offset.x, one.offset.x);
    EXPECT_EQ(dense.offset.y, one.offset.y);
    EXPECT_EQ(dense.surface->w, std::lround(one.width * scale));
    EXPECT_EQ(dense.surface->h, std::lround(one.height * scale));
    // Drawn by the font, not enlarged: the ink grows with the area.
    EXPECT_NEAR(inkSum(dense.surface) / ink, scale * scale, 0.25 * scale * scale);
    ASSERT_NE(dense.outline, nullptr);
    EXPECT_EQ(dense.outline->width, outlineW);
    EXPECT_EQ(dense.outline->height, outlineH);
    EXPECT_NEAR(dense.outline->surface->w, outlineW * scale, 1.0);
    // The canvas drawing puts it where it was; the font's own spacing at another size moves
    // the line ends by a pixel or two.
    const SDL_Rect again = InkBounds(Draw());
    EXPECT_NEAR(again.x, drawn.x, 2);
    EXPECT_NEAR(again.y, drawn.y, 2);
    EXPECT_NEAR(again.w, drawn.w, 2 + drawn.w / 50);
    EXPECT_NEAR(again.h, drawn.h, 2 + drawn.h / 50);
  }
  Labels().SetScale(1.0f);
  const LabelImage& back = *Labels().Prepare(wrapped, size);
  EXPECT_EQ(back.surface->w, pixelsW);
  EXPECT_EQ(back.surface->h, pixelsH);
}
