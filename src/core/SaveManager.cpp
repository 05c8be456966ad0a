#include "core/SaveManager.h"

#include "core/RunStatics.h"
#include "platform/runtime/AppContext.h"
#include "platform/store/PreferenceStore.h"

void SaveManager::SaveImd(AppContext& ctx) {
  if (PreferenceStore* p = ctx.Prefs()) p->Flush();
  ctx.Get<RunStatics>()._Int_SaveCount = 0;
}

void SaveManager::Save(AppContext& ctx) {
  int& count = ctx.Get<RunStatics>()._Int_SaveCount;
  ++count;
  if (count >= _Int_MaxSaveCount) SaveImd(ctx);
}
