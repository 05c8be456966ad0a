#include "presentation/TextSetting.h"

#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"

void TextSetting::Start() {
  if (!LC) return;
  // The title card is written in the table's own script, so it takes that script's font.
  for (Text* t : {T0, T1, T2})
    if (t) LC->SetLanguageToTextComp(*t, 0);
  if (T0) T0->SetText(LC->getCurrentLanguageText("Intro"));
  if (T1) T1->SetText(LC->getCurrentLanguageText("M"));
  if (T2) T2->SetText(LC->getCurrentLanguageText("Intro"));
}
