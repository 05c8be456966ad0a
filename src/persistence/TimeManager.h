#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"
#include "platform/time/DeviceClock.h"

class GameObject;
class PopControl;
class ToastControl;

// The server's date: one GET of the server-time endpoint, read in the device's time zone. The
// roulette's daily spin and the daily notice compare it with the dates they stored; the game
// clock never uses it.
class TimeManager : public Component {
public:
  static constexpr std::string_view kPath = "ServerTime_AOS.php";
  // What the date and the time read when the server's answer could not be used.
  static constexpr std::string_view kUnusable = "-1";

  static TimeManager* Instance(Room& room);
  // The endpoint on `host` over https; empty when there is no host (no server to ask).
  static std::string UrlForHost(std::string_view host);

  // --- authored ---
  PopControl* pop_GemEvent = nullptr;
  ToastControl* toastControl = nullptr;
  // The control that opens the gem gift: a gift box on the daily notice's card, shown with the
  // notice only, so the gift goes with the day it greets.
  GameObject* gemEventControl = nullptr;
  // Until an answer has been read these keep the values the room was built with.
  std::string localDate;
  std::string localTime;
  DeviceClock::TimePoint serverDateTime{};
  DeviceClock::TimePoint localDateTime{};  // wall-clock time in the device's zone
  std::string url;
  std::string serverTimeString;

  // Fetches and reads the server time: one GET, waited for as long as it takes (the request
  // itself is bounded by the network's own time-outs), no retry.
  Routine GetTime();
  // Whether the device reports any network.
  bool CheckNetwork() const;
  // "SAVED_DATE", empty when absent.
  std::string GetSavedDate() const;
  // "SAVED_DATE" = localDate unless it is "-1"; flush at once.
  void SetSavedDate();
  std::string GetSavedTime() const;
  void SetSavedTime();

  // The daily notice, with only an OK button.
  void PopNotice();
  // Closes the notice and stores the day as acknowledged: no notice again until the date changes.
  void PopNotice_OK();
  // Opens the gem gift: 100 gems, or a video for 200.
  void PopGemEvent();
  void Pop_GemOK();
  void Pop_GemAD();
  // The gift's video was watched to the end.
  void RewardForGemEvent();
  // The gift pop-up waits for an answer.
  bool IsGiftOpen() const { return giftOpen_; }

  // Reads an answer's body into the fields above (what GetTime does once the body is in).
  void ReadReply(std::string body);

private:
  struct Pending {
    bool done = false;
    std::string body;
  };
  void SaveIfUsable(std::string_view key, const std::string& value);
  void ShowGemEventControl(bool shown);
  // Pays `gems` with a burst on the avatar, acknowledges the day and says so in a toast.
  void PayGems(int gems, const char* title);

  // The gift pop-up is open and none of its buttons has been answered: a second tap on a
  // button while the pop-up closes must not pay twice.
  bool giftOpen_ = false;
};
