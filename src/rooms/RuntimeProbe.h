#pragma once

#include <string>

#include "platform/runtime/Component.h"

class Text;

// The one behaviour of the runtime's own test rooms: counts taps, writes the count to the
// store with or without flushing, and shows what it did on a label. Scenarios drive it to
// check taps, room loads and what survives a crash.
class RuntimeProbe : public Component {
public:
  Text* _Text_Counter = nullptr;

  void OnClickedCount();
  // Writes "probe.unflushed" = the count and leaves it in memory.
  void OnClickedWrite();
  // Writes "probe.flushed" = the count and flushes the store at once.
  void OnClickedFlush();
  void OnClickedNextRoom();
  void OnClickedQuit();
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

private:
  void Show();
  int count_ = 0;
  std::string events_;
};
