#include "app/KeyboardMap.h"

#include <array>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PointerEvent.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"
#include "tabs/TapView.h"

namespace {

constexpr std::array<std::string_view, 8> kNames = {"space", "1", "2", "3", "4", "5", "escape", "f11"};

// The dialogs Escape answers, by the name of the object their controller sits on, each with the
// buttons that dismiss it, tried in order (the pop-up shows only the buttons its caller asked
// for). A new dialog joins this list with its close button. The lucky cat's and the offline
// offer's pop-ups are left out on purpose: their only way out, "No", takes a reward.
struct Dismissal {
  std::string_view dialog;
  std::array<std::string_view, 2> buttons;
};
constexpr std::array<Dismissal, 10> kDialogs = {{
    {"PanelRoulette", {"CloseButton", ""}},
    {"NoticeView", {"OKButton", ""}},
    {"NoticeView_Reward", {"OKButton", ""}},
    {"NoticeView_YorN", {"BtnNO", ""}},
    {"PopControl", {"button_CANCEL", "button_OK"}},
    {"panel_LanguageUI", {"HidePanel", ""}},
    {"PopUpView", {"CloseButton", ""}},
    {"CreditView", {"CloseButton", ""}},
    {"panel_Shop", {"CloseButton", ""}},
    {"PopUpView_BuyItem", {"_Btn_Close", ""}},
}};

const Dismissal* DismissalOf(const GameObject& obj) {
  for (const Dismissal& d : kDialogs)
    if (obj.Name() == d.dialog) return &d;
  return nullptr;
}

// Depth first in drawing order below `obj`, so the last dialog met is the one drawn in front.
// A canvas inside the tree is a layer of its own and is walked in its own turn.
void FrontMostBelow(GameObject& obj, GameObject*& front) {
  for (GameObject* child : obj.Children()) {
    if (!child->ActiveInHierarchy() || child->GetComponent<Canvas>()) continue;
    if (DismissalOf(*child)) front = child;
    FrontMostBelow(*child, front);
  }
}

std::string PathOf(const GameObject& obj) {
  std::string path = obj.Name();
  for (const GameObject* p = obj.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

GameObject* Shown(GameObject* obj) { return obj && obj->ActiveInHierarchy() ? obj : nullptr; }

}  // namespace

KeyboardMap::KeyboardMap(std::function<void()> toggleFullScreen) : toggleFullScreen_(std::move(toggleFullScreen)) {}

std::span<const std::string_view> KeyboardMap::Names() { return kNames; }

bool KeyboardMap::Knows(std::string_view name) {
  for (std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

void KeyboardMap::TapAt(Engine& engine, const GameObject& control) {
  const auto point = UiInput::TapPointOf(control);
  if (!point) return;
  engine.PushPointer({PointerEvent::Kind::Down, *point, kPointerId});
  engine.PushPointer({PointerEvent::Kind::Up, *point, kPointerId});
}

GameObject* KeyboardMap::EscapeTarget(Room& room) {
  std::vector<Canvas*> canvases;
  Canvas::InDrawOrder(room, canvases);
  GameObject* dialog = nullptr;
  for (Canvas* canvas : canvases) FrontMostBelow(canvas->GetGameObject(), dialog);
  if (dialog) {
    for (std::string_view button : DismissalOf(*dialog)->buttons)
      if (GameObject* b = button.empty() ? nullptr : Shown(dialog->Find(button))) return b;
    return nullptr;  // a dialog is up, but offers no way out: Escape leaves it be
  }
  if (TapView* view = room.Instance<TapView>(); view && view->_Int_ActiveIndex != -1) {
    // While the panel slides its close is hidden, and Escape waits, as a finger would.
    return view->_Button_TapClose ? Shown(&view->_Button_TapClose->GetGameObject()) : nullptr;
  }
  return Shown(room.Find("QuitButton"));
}

bool KeyboardMap::Press(std::string_view name, Engine& engine) {
  if (!Knows(name)) return false;
  if (name == "f11") {
    if (toggleFullScreen_) toggleFullScreen_();
    return true;
  }
  Room* room = engine.CurrentRoom();
  if (!room) return true;
  GameObject* target = nullptr;
  if (name == "space") {
    target = Shown(room->Find("ScratchButton"));
  } else if (name == "escape") {
    target = EscapeTarget(*room);
  } else if (TapView* view = room->Instance<TapView>()) {
    const size_t index = static_cast<size_t>(name[0] - '1');
    if (index < view->_Arr_TapButton.size() && view->_Arr_TapButton[index])
      target = Shown(&view->_Arr_TapButton[index]->GetGameObject());
  }
  if (!target) {
    Log::Printf(LogLevel::Debug, "key %.*s: nothing to press here", static_cast<int>(name.size()), name.data());
    return true;
  }
  Log::Printf(LogLevel::Debug, "key %.*s presses %s", static_cast<int>(name.size()), name.data(), PathOf(*target).c_str());
  TapAt(engine, *target);
  return true;
}
