#pragma once

#include <string>
#include <vector>

#include "platform/services/Shell.h"

// The shell of headless runs: the script sets the device language, and opened addresses and quit
// requests are recorded for the script to check.
class ScriptedShell final : public Shell {
public:
  std::string DeviceLanguage() const override { return language_; }
  void OpenUrl(std::string_view url) override { opened_.emplace_back(url); }
  void Quit() override { quit_ = true; }
  bool QuitRequested() const override { return quit_; }
  void ClearQuit() override { quit_ = false; }

  void SetDeviceLanguage(std::string language) { language_ = std::move(language); }
  const std::vector<std::string>& OpenedUrls() const { return opened_; }

private:
  std::string language_ = "English";
  std::vector<std::string> opened_;
  bool quit_ = false;
};
