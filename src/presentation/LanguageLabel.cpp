/*
 * Sets the label's font and size, then its text; both pointers must be set.
 */
#include "presentation/LanguageLabel.h"

#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"

void LanguageLabel::Start() {
  _LanguageControl->SetLanguageToTextComp(*_Text_Label, _Int_SizeUnit);
  _Text_Label->SetText(_LanguageControl->getCurrentLanguageText(_Str_Key));
}
