#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

class LanguageControl;
class SoundControl;
class Text;

// The notice dialog: a title, a description and one OK button. Its wording comes from the
// language table by notice index ("NOTI_T" and "NOTI_D" followed by the index). Hidden until
// shown; it stays until OK is tapped.
class NoticeView : public Component {
public:
  // --- authored ---
  LanguageControl* _LanguageControl = nullptr;
  SoundControl* _SoundControl = nullptr;
  Text* _Text_Title = nullptr;
  Text* _Text_Description = nullptr;

  // Fills both labels for notice `index` in the current language and shows the dialog.
  virtual void ShowNoticeViewWithIndex(int index);
  // Hides the dialog.
  virtual void CloseNoticeView();

  void SetTitle(std::string_view str);
  void SetDescription(std::string_view str);
  // The OK button: the OK sound, then the dialog closes.
  void OnClicked_OKButton();
};
