/*
 * Shows one reusable pop-up whose texts and button actions come from the caller. Pop rewires the
 * buttons, lays out those that have an action and starts the opening animation; HidePop starts the
 * closing one and hides the object after a delay. Both go through one named routine, so a new Pop
 * or HidePop cancels a hide that is still pending.
 */
#include "presentation/PopControl.h"

#include <array>
#include <utility>

#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kIsOpen = "isOpen";
constexpr const char* kHideRoutine = "HidePopRoutine";
// Centre-to-centre distance of the buttons, closer when all four share the card.
constexpr float kButtonStep = 190.0f;
// DialogBuilder makes the buttons 140 wide on a 620 card. Four at a step of 190 would reach 285 +
// 70 = 355 from the centre, past the half width of 310; at 148 they reach 292.
constexpr float kButtonStepTight = 148.0f;
}  // namespace

PopControl* PopControl::Instance(Room& room) { return room.Instance<PopControl>(); }

void PopControl::Pop(PopInfo _popInfo) {
  // A pop-up opened while the last one is still closing must not be hidden by that closing.
  StopRoutine(kHideRoutine);
  // These point into the by-value `_popInfo`, which ends with this call, so each action is moved
  // into its button below.
  const std::array<std::pair<Button*, std::function<void()>*>, 4> buttons = {{{button_OK, &_popInfo.UA_OK},
                                                                             {button_AD, &_popInfo.UA_AD},
                                                                             {button_CANCEL, &_popInfo.UA_CANCEL},
                                                                             {button_NEVER, &_popInfo.UA_NEVER}}};
  for (const auto& [button, action] : buttons)
    if (button) button->RemoveAllListeners();
  if (text_Title) text_Title->SetText(_popInfo.str_Title);
  if (text_Desc) text_Desc->SetText(_popInfo.str_Desc);
  for (const auto& [button, action] : buttons) {
    if (!button) continue;
    const bool given = static_cast<bool>(*action);
    if (given) button->AddListener(std::move(*action));
    button->GetGameObject().SetActive(given);
  }
  // Must follow the loop above, because the layout counts the buttons by their active state.
  ArrangeButtons();
  GetGameObject().SetActive(true);
  if (anim) anim->SetBool(kIsOpen, true);
}

void PopControl::HidePop() {
  StopRoutine(kHideRoutine);
  StartRoutine(kHideRoutine, HidePopRoutine());
}

Routine PopControl::HidePopRoutine() {
  if (anim) anim->SetBool(kIsOpen, false);
  co_await Seconds(kCloseSeconds);
  GetGameObject().SetActive(false);
}

void PopControl::ArrangeButtons() {
  std::array<RectTransform*, 4> shown{};
  int count = 0;
  for (Button* b : {button_OK, button_AD, button_CANCEL, button_NEVER})
    if (b && b->GetGameObject().ActiveSelf())
      if (RectTransform* rt = b->GetGameObject().GetRectTransform()) shown[static_cast<size_t>(count++)] = rt;
  const float step = count >= 4 ? kButtonStepTight : kButtonStep;
  for (int i = 0; i < count; ++i) {
    RectTransform& rt = *shown[static_cast<size_t>(i)];
    // Centres the row on x = 0: one button sits at 0, two at -95 and 95, three at -190, 0 and 190,
    // four at -222, -74, 74 and 222.
    const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * step;
    rt.SetAnchoredPosition({x, rt.AnchoredPosition().y});
  }
}
