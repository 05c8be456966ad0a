#include "events/SponsorClipView.h"

#include <cmath>
#include <string>

#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/SponsorClipAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// The ticket looks the clip cycles through, one per second.
constexpr int kTicketLooks = 6;
constexpr float kBobHeight = 14.0f;
}  // namespace

SponsorClipAds* SponsorClipView::Clip() const {
  return dynamic_cast<SponsorClipAds*>(Context().Service<RewardedAds>());
}

void SponsorClipView::Update() {
  SponsorClipAds* clip = Clip();
  const bool playing = clip && clip->Playing();
  if (_Panel && _Panel->ActiveSelf() != playing) _Panel->SetActive(playing);
  if (!playing) {
    shownLeft_ = shownSkip_ = -1;
    return;
  }
  Show(*clip);
}

void SponsorClipView::Show(const SponsorClipAds& clip) {
  const double t = clip.Elapsed();
  if (_Image_Bar) _Image_Bar->SetFillAmount(static_cast<float>(t / SponsorClipAds::kClipSeconds));
  if (_Image_Ticket) {
    _Image_Ticket->SetSprite("Sprite/Lottery/Ticket_" + std::to_string(static_cast<int>(t) % kTicketLooks));
    if (RectTransform* r = _Image_Ticket->GetGameObject().GetRectTransform())
      r->SetAnchoredPosition({0, kBobHeight * static_cast<float>(std::sin(t * 3.0))});
  }
  // The texts change once a second; rewriting them every frame would re-lay them out for nothing.
  const int left = clip.SecondsLeft();
  if (left != shownLeft_ && _Text_Countdown) _Text_Countdown->SetText("Reward in " + std::to_string(left) + " s");
  shownLeft_ = left;
  const int skip = clip.CanSkip() ? 0 : clip.SecondsUntilSkip();
  if (skip != shownSkip_) {
    if (_Btn_Skip) {
      _Btn_Skip->SetInteractable(skip == 0);
      // A skip that cannot be pressed yet looks like the other unavailable buttons.
      if (Image* look = _Btn_Skip->GetGameObject().GetComponent<Image>())
        look->SetSprite(skip == 0 ? "UI/Button_Orange" : "UI/Button_Grey");
    }
    if (_Text_Skip) _Text_Skip->SetText(skip == 0 ? "SKIP" : "SKIP IN " + std::to_string(skip));
  }
  shownSkip_ = skip;
}

void SponsorClipView::OnClicked_Skip() {
  if (SponsorClipAds* clip = Clip()) clip->Skip();
}
