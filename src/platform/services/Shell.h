#pragma once

#include <string>
#include <string_view>

// What the game asks of the device around it: the player's language, opening an address in the
// browser, and closing the application.
class Shell {
public:
  virtual ~Shell() = default;
  // The device language as the language names the game knows it by ("English", "Korean", ...);
  // one the device has no such name for is reported as it is, and "" when it tells none.
  virtual std::string DeviceLanguage() const = 0;
  virtual void OpenUrl(std::string_view url) = 0;
  // Asks the application to end cleanly after the current frame.
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  virtual void ClearQuit() = 0;
};
