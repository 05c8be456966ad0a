#pragma once

#include "platform/services/Shell.h"

// The shell of the desktop build: the desktop's locale, its browser, and the window's close.
class DesktopShell final : public Shell {
public:
  // The first of the desktop's preferred languages that names one (see LanguageNameOfLocale);
  // "" when the desktop tells none.
  std::string DeviceLanguage() const override;
  void OpenUrl(std::string_view url) override;
  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  void ClearQuit() override { quit_ = false; }

  // Maps a locale code ("ko_KR.UTF-8", "en-US", "ja") to the language's English name ("Korean");
  // a language without a name here is its lower-case code ("eo"), the C locale is "".
  static std::string LanguageNameOfLocale(std::string_view locale);

private:
  bool quit_ = false;
};
