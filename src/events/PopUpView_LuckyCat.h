#pragma once

#include <span>
#include <string>

#include "platform/runtime/Component.h"

class ADControl;
class GameManager;
class LuckyCatEventInfo;
class NoticeView;
class Text;

// The lucky cat's reward: a title, a description typed out letter by letter, and two buttons,
// the plain reward or a video for twice as much (money, gems, or the buff's time).
class PopUpView_LuckyCat : public Component {
public:
  // The reward index this pop-up asks videos with.
  static constexpr int kRewardIndex = 2;

  // --- authored ---
  GameManager* _GameManager = nullptr;
  ADControl* _AdControl = nullptr;
  NoticeView* _NoticeView = nullptr;
  Text* _Text_Title = nullptr;
  Text* _Text_Description = nullptr;
  Text* _Text_No = nullptr;
  Text* _Text_Yes = nullptr;
  float _Float_TextAnimDuration = 1.0f;
  std::span<const LuckyCatEventInfo> _Arr_LuckyCatEventInfo;

  // Fills the pop-up for event `index` (the money reward at the ticket's money per second of
  // now) and opens it; an index without a record does nothing.
  void InitLuckyCatEvent(int index);
  void ShowPopUpView();
  void ClosePupUpView();
  // Types the description out over _Float_TextAnimDuration, one letter at a time.
  Routine TextAnimation();
  // The plain reward.
  void OnClicked_NoButton();
  // Asks for a video; the pop-up stays open meanwhile.
  void OnClicked_YesButton();
  // The video's end: watched to the end pays twice, anything else the plain reward.
  void AdIsFinish(bool isSuccess);

  int GetIndex() const { return _Int_Index; }
  double GetMoney() const { return _money; }
  int GetGem() const { return _gem; }
  const std::string& GetDescription() const { return _Str_Description; }

  // The first `count` letters of `text` (whole UTF-8 characters, never half of one), and how
  // many letters it holds.
  static std::string Letters(const std::string& text, size_t count);
  // Where those letters end, in bytes.
  static size_t LettersEnd(const std::string& text, size_t count);
  static size_t LetterCount(const std::string& text);

private:
  void Pay(double money, int gem, bool isDouble);

  std::string _Str_Description;
  int _Int_Index = -1;
  double _money = 0.0;
  int _gem = 0;
};
