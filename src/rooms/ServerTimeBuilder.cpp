/*
 * Prepares a TimeManager completely before it creates the TimeEvent: controls for its messages,
 * unusable date and time, then the address.
 */
#include "rooms/ServerTimeBuilder.h"

#include "persistence/TimeEvent.h"
#include "persistence/TimeManager.h"
#include "platform/io/BuildSettings.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "presentation/PopControl.h"
#include "presentation/ToastControl.h"

void ServerTimeBuilder::Build(Room& room) {
  TimeManager& manager = room.CreateObject("TimeManager").AddComponent<TimeManager>();
  // Both controls are looked up at this moment and nothing here creates them, so they belong in
  // the room before this call.
  manager.pop_GemEvent = room.Instance<PopControl>();
  manager.toastControl = room.Instance<ToastControl>();
  // Before an answer the date reads as unusable, so nothing mistakes it for a server day.
  manager.localDate = std::string(TimeManager::kUnusable);
  manager.localTime = std::string(TimeManager::kUnusable);
  const BuildSettings* settings = room.GetEngine().Context().Service<BuildSettings>();
  // Without registered build settings, UrlForHost gets an empty host.
  manager.url = TimeManager::UrlForHost(settings ? settings->Text("serverHost") : std::string());
  room.CreateObject("TimeEvent").AddComponent<TimeEvent>();
}
