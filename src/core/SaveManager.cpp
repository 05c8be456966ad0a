#include "core/SaveManager.h"

#include "core/RunStatics.h"
#include "core/SettledFlush.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/store/PreferenceStore.h"

void SaveManager::SaveImd(AppContext& ctx) {
  if (PreferenceStore* p = ctx.Prefs()) p->Flush();
  RunStatics& run = ctx.Get<RunStatics>();
  run._Int_SaveCount = 0;
  // The rest of the operation that flushed follows it at the end of the frame.
  run.flushRequested = true;
}

void SaveManager::Save(AppContext& ctx) {
  RunStatics& run = ctx.Get<RunStatics>();
  ++run._Int_SaveCount;
  if (run._Int_SaveCount >= _Int_MaxSaveCount) run.flushRequested = true;
}

void SaveManager::Attach(Engine& engine) {
  SettledFlush& hook = engine.Context().Get<SettledFlush>();
  hook.context = &engine.Context();
  engine.AddHook(&hook);
}

void SaveManager::SaveRequested(AppContext& ctx) {
  RunStatics& run = ctx.Get<RunStatics>();
  if (!run.flushRequested) return;
  run.flushRequested = false;
  PreferenceStore* p = ctx.Prefs();
  // A failed flush keeps its writes and says so; the count still restarts, so the next try
  // comes after another full cycle rather than on every write.
  if (p && p->HasPendingWrites()) p->Flush();
  run._Int_SaveCount = 0;
}
