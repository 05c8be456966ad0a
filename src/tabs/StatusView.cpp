/*
 * Fills the five stat labels and their notes, and shows or hides the notes. InitStatusView reads
 * the game manager once; nothing here polls it, so a later change must come in through a SetText_
 * method.
 */
#include "tabs/StatusView.h"

#include <string>

#include "core/GameManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"
#include "presentation/LanguageControl.h"

namespace {
constexpr int kNoteSizeStep = 4;
}

void StatusView::InitStatusView() {
  const LanguageControl* language = _GameManager->_LanguageControl;
  // A missing note label or language control is skipped, and the values below are still written.
  auto note = [language](Text* label, const char* key) {
    if (!label || !language) return;
    language->SetLanguageToTextComp(*label, kNoteSizeStep);
    label->SetText(language->getCurrentLanguageText(key));
  };
  note(_Text_IntDetail, "STATS_INT");
  note(_Text_LukDetail, "STATS_LUK");
  note(_Text_MoodDetail, "STATS_MOOD");
  note(_Text_PopDetail, "STATS_POP");
  note(_Text_WilltDetail, "STATS_WILL");
  SetText_Luk(_GameManager->GetLuk());
  SetText_Int(_GameManager->GetInt());
  SetText_Will(_GameManager->GetWill());
  SetText_Mood(_GameManager->GetMood());
  SetText_Pop(_GameManager->GetPop());
}

// The value labels are used unchecked, so all five must be set before InitStatusView runs.
void StatusView::SetText_Luk(int value) { _Text_Luk->SetText(std::to_string(value)); }
void StatusView::SetText_Int(int value) { _Text_Int->SetText(std::to_string(value)); }
void StatusView::SetText_Will(int value) { _Text_Will->SetText(std::to_string(value)); }
void StatusView::SetText_Mood(int value) { _Text_Mood->SetText(std::to_string(value)); }
void StatusView::SetText_Pop(int value) { _Text_Pop->SetText(std::to_string(value)); }

void StatusView::OnPointerDown_StatusDetail() { _DetailView->SetActive(true); }
void StatusView::OnPointerUp_StatusDetail() { _DetailView->SetActive(false); }

void StatusView::OnClicked_Status() {
  // The detail object's own active flag is the only state kept, so a tap also toggles correctly
  // after a press or release.
  if (_DetailView->ActiveSelf())
    OnPointerUp_StatusDetail();
  else
    OnPointerDown_StatusDetail();
}
