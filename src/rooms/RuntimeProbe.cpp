/*
 * Keeps a tap count and a log of pause and focus events, and rewrites the label after each change.
 * Writing and flushing both store the count under "probe.count", which Start reads back, so a
 * reloaded room shows the last stored value. Without a store the count starts at 0.
 */
#include "rooms/RuntimeProbe.h"

#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Shell.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

void RuntimeProbe::Start() {
  count_ = Context().Prefs() ? Context().Prefs()->GetInt("probe.count", 0) : 0;
  Show();
}

void RuntimeProbe::OnClickedCount() {
  ++count_;
  Show();
}

void RuntimeProbe::OnClickedWrite() {
  if (PreferenceStore* p = Context().Prefs()) {
    p->SetInt("probe.unflushed", count_);
    p->SetInt("probe.count", count_);
  }
}

void RuntimeProbe::OnClickedFlush() {
  if (PreferenceStore* p = Context().Prefs()) {
    p->SetInt("probe.flushed", count_);
    p->SetInt("probe.count", count_);
    p->Flush();
  }
}

// Alternates between rooms 0 and 1: from 1, (1 + 1) % 2 gives 0.
void RuntimeProbe::OnClickedNextRoom() { GetEngine().Rooms().Load((GetEngine().Rooms().CurrentIndex() + 1) % 2); }

void RuntimeProbe::OnClickedQuit() {
  if (Shell* s = Context().GetShell()) s->Quit();
}

// A capital marks the start and a small letter the end: one pause and resume adds "Pp".
void RuntimeProbe::OnApplicationPause(bool paused) {
  events_ += paused ? "P" : "p";
  Show();
}

void RuntimeProbe::OnApplicationFocus(bool focused) {
  events_ += focused ? "F" : "f";
  Show();
}

void RuntimeProbe::Show() {
  if (_Text_Counter) _Text_Counter->SetText("taps=" + std::to_string(count_) + (events_.empty() ? "" : " " + events_));
}
