#include "rooms/ServerTimeBuilder.h"

#include "persistence/TimeEvent.h"
#include "persistence/TimeManager.h"
#include "platform/ui/Image.h"
#include "platform/io/BuildSettings.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "presentation/PopControl.h"
#include "presentation/ToastControl.h"
#include "platform/ui/Button.h"
#include "rooms/UiBuilder.h"

void ServerTimeBuilder::Build(Room& room) {
  TimeManager& manager = room.CreateObject("TimeManager").AddComponent<TimeManager>();
  manager.pop_GemEvent = room.Instance<PopControl>();
  manager.toastControl = room.Instance<ToastControl>();
  // Before an answer the date reads as unusable, so nothing mistakes it for a server day.
  manager.localDate = std::string(TimeManager::kUnusable);
  manager.localTime = std::string(TimeManager::kUnusable);
  const BuildSettings* settings = room.GetEngine().Context().Service<BuildSettings>();
  manager.url = TimeManager::UrlForHost(settings ? settings->Text("serverHost") : std::string());
  room.CreateObject("TimeEvent").AddComponent<TimeEvent>();

  // The gift box on the pop-up's card, beside the notice's OK button: it opens the day's gem
  // gift, and shows only while the daily notice does.
  PopControl* pop = manager.pop_GemEvent;
  GameObject* card = pop && pop->img_Background ? &pop->img_Background->GetGameObject() : nullptr;
  if (!card) return;
  UiBuilder ui(room);
  Button& gift = ui.AddButton(*card, {.name = "GemEventButton", .pos = {200, 84}, .size = {104, 104},
                                      .anchor = {0.5f, 0.0f}, .sprite = "UI/Icon_Gift"});
  gift.AddListener([&manager] { manager.PopGemEvent(); });
  gift.GetGameObject().SetActive(false);
  manager.gemEventControl = &gift.GetGameObject();
}
