/*
 * Checks partial redrawing against full redrawing. The fixture fills a room with two world sprites
 * and a nested, partly masked UI; the test draws it once, then applies a list of changes one after
 * another. After each change the fixture's long-lived renderer draws again, and its pixels are
 * compared with those of a renderer created for that step alone. The engine runs only before the
 * first of the two draws, so both show the same state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RenderTestRoom.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Camera.h"
#include "platform/ui/Mask.h"

namespace {

// A frame drawn after a change redraws only the area that changed; what it shows must be, byte
// for byte, what a renderer that draws the whole frame from nothing shows.
class RenderChangedArea : public RenderTestRoom {
protected:
  RenderChangedArea() {
    library.Add(TwoTone("card", 40, 20, kRed, kBlue));
    library.Add(Solid("back", 8, 8, {30, 140, 90}));
    GameObject& cam = CurrentRoom().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>().SetOrthographicSize(6.4f);
    backdrop = &CurrentRoom().CreateObject("backdrop");
    backdrop->GetTransform().SetLocalScale({30, 60});
    backdrop->AddComponent<SpriteRenderer>().SetSprite("back");
    walker = &CurrentRoom().CreateObject("walker");
    walker->GetTransform().SetPosition({0.3f, -1.0f});
    walker->AddComponent<SpriteRenderer>().SetSprite("card");

    GameObject& canvas = MakeCanvas();
    // Alpha 0.8 lets what lies beneath show through, so a change under the panel changes the
    // panel's pixels too.
    panel = &MakeImage(canvas, "panel", {100, 300, 500, 400}, {1, 1, 1, 0.8f}, "back");
    window = &MakeElement(panel->GetGameObject(), "window", {50, 50, 300, 200});
    window->AddComponent<Image>().SetColor({0.9f, 0.9f, 1, 1});
    window->AddComponent<Mask>();
    // Starts partly cut off: it spans x -20..180 and y 120..240 in a 300 x 200 window, so the mask
    // hides its left 20 columns and bottom 40 rows.
    row = &MakeImage(*window, "row", {-20, 120, 200, 120}, {1, 0.5f, 0.2f, 1}, "card");
    label = &MakeLabel(*window, "label", {10, 10, 280, 40}, "Score 10");
    corner = &MakeImage(canvas, "corner", {600, 40, 80, 80}, {0.2f, 0.2f, 0.9f, 0.5f});
  }

  static std::vector<uint8_t> Pixels(const SDL_Surface* s) {
    // Pitch times height takes in any padding at the row ends. The cast comes first so that the
    // product is computed in size_t, not int.
    std::vector<uint8_t> out(static_cast<size_t>(s->pitch) * s->h);
    std::memcpy(out.data(), s->pixels, out.size());
    return out;
  }

  GameObject* backdrop = nullptr;
  GameObject* walker = nullptr;
  Image* panel = nullptr;
  GameObject* window = nullptr;
  Image* row = nullptr;
  Text* label = nullptr;
  Image* corner = nullptr;
};

TEST_F(RenderChangedArea, EveryFrameDrawnInPartIsTheWholeFrame) {
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The changes add up: each acts on the state the earlier ones left, so their order matters. The
  // corner, for example, is hidden and shown again at its faded alpha.
  const Change changes[] = {
      {"nothing", [] {}},
      {"a world sprite moves", [&] { walker->GetTransform().SetPosition({0.8f, -0.7f}); }},
      {"a world sprite turns", [&] { walker->GetTransform().SetRotation(33.0f); }},
      {"a world sprite under the UI moves", [&] { walker->GetTransform().SetPosition({0.0f, 1.5f}); }},
      {"a colour fades", [&] { corner->SetColor({0.2f, 0.2f, 0.9f, 0.3f}); }},
      {"a label's text", [&] { label->SetText("Score 11"); }},
      {"a masked row moves half out of its window", [&] { row->GetGameObject().GetRectTransform()->SetAnchoredPosition({150, -160}); }},
      {"an element hides", [&] { corner->GetGameObject().SetActive(false); }},
      {"it shows again", [&] { corner->GetGameObject().SetActive(true); }},
      {"the masked window moves", [&] { window->GetRectTransform()->SetAnchoredPosition({80, -60}); }},
      {"the panel goes", [&] { panel->GetGameObject().SetActive(false); }},
      {"a world sprite leaves the screen", [&] { walker->GetTransform().SetPosition({9.0f, 0.0f}); }},
  };
  // Gives the renderer a previous frame to build on; without it the first comparison would be
  // between two whole frames.
  Draw();
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply();
    engine.RunFrame(1.0 / 60.0);
    const std::vector<uint8_t> partly = Pixels(Draw());
    // A new renderer for every step has no earlier frame to reuse, so it must draw everything.
    Renderer whole(engine, fonts);
    SDL_Surface* fresh = whole.RenderFrame();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(partly == Pixels(fresh)) << "the frame drawn in part differs from the whole frame";
  }
}

}  // namespace
