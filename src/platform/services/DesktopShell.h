#pragma once

#include "platform/services/Shell.h"

// The shell of the desktop build: the desktop's locale, its browser, and the window's close.
class DesktopShell final : public Shell {
public:
  std::string DeviceLanguage() const override;
  void OpenUrl(std::string_view url) override;
  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  void ClearQuit() override { quit_ = false; }

  // Maps a locale code ("ko_KR.UTF-8", "en-US", "ja") to the language name the game uses;
  // "English" for anything it does not know.
  static std::string LanguageNameOfLocale(std::string_view locale);

private:
  bool quit_ = false;
};
