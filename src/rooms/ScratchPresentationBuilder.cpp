/*
 * Hangs the parts that show a scratch under the ticket's object, starting with the scratch layer,
 * whose ScratchMotion goes to both the lottery and the game manager. The stamp and the party
 * animator come next, because the pool loop at the end stores their addresses in each PrizeEffect.
 * The lottery keeps the stamp and the list of effects, so it can reach one of them without
 * searching the room.
 */
#include "rooms/ScratchPresentationBuilder.h"

#include <string>

#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/RoomTuning.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rooms/Palette.h"
#include "rooms/RoomAssets.h"
#include "rooms/UiBuilder.h"
#include "scratch/PrizeEffect.h"
#include "scratch/ScratchMotion.h"
#include "scratch/Stamp.h"

// Effects are appended to the lottery's list, which is not cleared first, so a second call on the
// same lottery would leave two pools in it.
void ScratchPresentationBuilder::Build(UiBuilder& ui, Lottery& lottery, GameManager& gm, const RoomTuning& tuning) {
  Room& room = ui.GetRoom();
  GameObject& ticket = lottery.GetGameObject();
  GameObject& layer = ui.Rect(ticket, "ScratchMotion", {111, -292}, {214, 150}, {0, 1});
  ScratchMotion& sm = layer.AddComponent<ScratchMotion>();
  // Makes a picture that fills the scratch layer and bears the name of the field it is stored in.
  // It is no raycast target, so it does not take the pointer.
  auto fullImage = [&](const char* name, const char* sprite) -> Image& {
    Image& img = ui.AddImage(ui.Fill(layer, name), sprite);
    img.SetRaycastTarget(false);
    return img;
  };
  sm._Image_ScratchBack = &fullImage("_Image_ScratchBack", "Sprite/Lottery/Cover");
  sm._Image_ScratchCat = &fullImage("_Image_ScratchCat", "Sprite/Lottery/ScratchCat/Cat_0");
  // The cat's whole object is off at the start, while the piece and the spoon stay active and are
  // hidden by an alpha of 0. Code that shows them has to undo the matching one.
  sm._Image_ScratchCat->GetGameObject().SetActive(false);
  sm._Image_ScratchPiece = &fullImage("_Image_ScratchPiece", "Sprite/Lottery/ScratchPiece/Piece_0");
  sm._Image_ScratchPiece->SetAlpha(0);
  GameObject& spoon = ui.Rect(layer, "_Image_ScratchMotion", {-50, 10}, {96, 96});
  sm._Image_ScratchMotion = &ui.AddImage(spoon, "Sprite/Lottery/ScratchMotion/scratch_spoon0_0");
  sm._Image_ScratchMotion->SetAlpha(0);
  sm._Image_ScratchMotion->SetRaycastTarget(false);
  sm.ApplyTuning(tuning.scratchMotion);
  gm._ScratchMotion = &sm;
  lottery._ScratchMotion = &sm;

  GameObject& party = ui.Rect(ticket, "_Animator_1stPrize", {0, 30}, {240, 240});
  ui.AddImage(party, "Sprite/Effect/FirstPrize").SetRaycastTarget(false);
  Animator& partyAnim = party.AddComponent<Animator>(RoomAssets::Controller(room, "first_prize"));

  GameObject& stampObj = ui.Rect(ticket, "Stamp", {150, -300}, {96, 96}, {0, 1});
  Stamp& stamp = stampObj.AddComponent<Stamp>();
  stamp._Animator = &stampObj.AddComponent<Animator>(RoomAssets::Controller(room, "stamp"));
  stamp._Image_Stamp = &ui.AddImage(ui.Fill(stampObj, "_Image_Stamp"), "Sprite/Lottery/Stamp_0");
  stamp._Image_Stamp->SetRaycastTarget(false);
  lottery._Stamp = &stamp;

  // A pool size of 0 or less skips the loop and adds no effect to the lottery.
  const int pool = tuning.prizeEffect._Int_PoolSize;
  for (int i = 0; i < pool; ++i) {
    // The effects all start at the same spot and differ by index: a pool of 3 gives
    // _Arr_PrizeEffect[0] to [2].
    GameObject& fx = ui.Rect(ticket, "_Arr_PrizeEffect[" + std::to_string(i) + "]", {0, 20}, {222, 56});
    PrizeEffect& effect = fx.AddComponent<PrizeEffect>();
    effect._Animator = &fx.AddComponent<Animator>(RoomAssets::Controller(room, "prize_effect"));
    Text& text = ui.AddText(ui.Fill(fx, "_Text_PrizeText"), "", 30, Palette::Orange);
    text.SetSingleLine(true);
    text.SetBestFit(true);
    // The best-fit limit equals the font size of 30, so a long prize shrinks but a short one does
    // not grow.
    text.SetBestFitMaxSize(30);
    // The prize floats over the ticket and the jackpot burst: a dark rim keeps it readable there.
    text.SetOutline(Palette::Ink, 3.0f);
    effect._Text_PrizeText = &text;
    effect._GameManager = &gm;
    effect._Stamp = &stamp;
    // One party animator serves the whole pool.
    effect._Animator_1stPrize = &partyAnim;
    effect.ApplyTuning(tuning.prizeEffect);
    lottery._Arr_PrizeEffect.push_back(&effect);
  }
}
