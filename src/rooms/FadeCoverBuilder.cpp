/*
 * Builds the fade cover, a full-screen image in the tuned colour on a canvas of order 100, links
 * it to the game manager and leaves it hidden.
 */
#include "rooms/FadeCoverBuilder.h"

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "rooms/UiBuilder.h"

void FadeCoverBuilder::Build(UiBuilder& ui, GameManager& gm, const RoomTuning& tuning) {
  GameObject& coverCanvas = ui.Canvas("CoverCanvas", 100);
  GameObject& cover = ui.Fill(coverCanvas, "_Image_Cover");
  gm._Image_Cover = &ui.AddImage(cover, "", tuning._Color_Cover);
  cover.SetActive(false);
}
