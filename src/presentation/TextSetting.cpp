#include "presentation/TextSetting.h"

#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"

void TextSetting::Start() {
  if (!LC) return;
  if (T0) T0->SetText(LC->getCurrentLanguageText("Intro"));
  if (T1) T1->SetText(LC->getCurrentLanguageText("M"));
  if (T2) T2->SetText(LC->getCurrentLanguageText("Intro"));
}
