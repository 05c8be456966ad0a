#include "rooms/CoinAnimationBuilder.h"

#include "core/GameManager.h"
#include "core/RoomTuning.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "rooms/UiBuilder.h"
#include "scratch/Coin.h"
#include "scratch/CoinAnimation.h"
#include "scratch/CoinContainer.h"

namespace {
// A coin on screen: a little smaller than the wallet's icon, so a full burst reads as a shower.
constexpr Vec2 kCoinSize{46, 46};
}  // namespace

CoinAnimation& CoinAnimationBuilder::Build(UiBuilder& ui, GameObject& bar, GameManager& gm, const RoomTuning& tuning) {
  Room& room = ui.GetRoom();
  GameObject& canvas = ui.Canvas("CoinCanvas", kCanvasOrder);
  GameObject& obj = ui.Fill(canvas, "CoinAnimation");
  CoinAnimation& canim = obj.AddComponent<CoinAnimation>();
  canim.ApplyTuning(tuning.coinAnimation);
  canim._GameManager = &gm;
  GameObject* moneyBag = bar.Find("_Rtr_MoneyBag");
  GameObject* gemBag = bar.Find("_Rtr_GemBag");
  canim._Rtr_MoneyBag = moneyBag ? moneyBag->GetRectTransform() : nullptr;
  canim._Rtr_GemBag = gemBag ? gemBag->GetRectTransform() : nullptr;
  // The templates make their objects later, while the room plays, when a burst needs more.
  canim._CoinTemplate = [&room](GameObject& parent) -> Coin& {
    UiBuilder make(room);
    GameObject& o = make.Rect(parent, "Coin", {0, 0}, kCoinSize);
    Coin& coin = o.AddComponent<Coin>();
    Image& image = make.AddImage(o, "Sprite/Coin");
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    coin._Image = &image;
    return coin;
  };
  canim._ContainerTemplate = [&room](GameObject& parent) -> CoinContainer& {
    return UiBuilder(room).Fill(parent, "CoinContainer").AddComponent<CoinContainer>();
  };
  gm._CoinAnimation = &canim;
  return canim;
}
