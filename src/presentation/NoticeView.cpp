/*
 * Fills the dialog's two labels by notice index, or empties them when there is no language
 * control, and shows or hides the dialog by switching its game object. A null label is passed
 * over, but the OK button needs its sound control.
 */
#include "presentation/NoticeView.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"
#include "scratch/SoundControl.h"

namespace {
// How much a notice's labels grow in Korean, whose glyphs read small at the Latin size.
constexpr int kSizeUnit = 4;
}  // namespace

void NoticeView::ShowNoticeViewWithIndex(int index) {
  if (_LanguageControl) {
    if (_Text_Title) _LanguageControl->SetLanguageToTextComp(*_Text_Title, kSizeUnit);
    if (_Text_Description) _LanguageControl->SetLanguageToTextComp(*_Text_Description, kSizeUnit);
    SetTitle(_LanguageControl->getCurrentLanguageText("NOTI_T", index));
    SetDescription(_LanguageControl->getCurrentLanguageText("NOTI_D", index));
  } else {
    SetTitle("");
    SetDescription("");
  }
  // Switched on last, so the dialog does not appear with the former notice's wording.
  GetGameObject().SetActive(true);
}

void NoticeView::CloseNoticeView() { GetGameObject().SetActive(false); }

void NoticeView::SetTitle(std::string_view str) {
  if (_Text_Title) _Text_Title->SetText(str);
}

void NoticeView::SetDescription(std::string_view str) {
  if (_Text_Description) _Text_Description->SetText(str);
}

void NoticeView::OnClicked_OKButton() {
  _SoundControl->PlayButtonSFX_OK();
  CloseNoticeView();
}
