#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class GameManager;
class GameObject;
class Image;
class LotteryInfo;
class PrizeEffect;
class ScratchMotion;
class Stamp;
class Text;

// The live ticket on screen: a fresh draw of a ticket type, with its grade decided when it is
// made, its slots showing as many winning symbols as the grade deserves, and its hit points.
class Lottery : public Component {
public:
  static constexpr int kSlots = 6;

  GameManager* _GameManager = nullptr;
  std::vector<PrizeEffect*> _Arr_PrizeEffect;
  ScratchMotion* _ScratchMotion = nullptr;
  Image* _Image_Frame = nullptr;
  std::vector<Image*> _Arr_ImageSlot;            // the six slot images
  Text* _Text_PrizeList = nullptr;
  Text* _Text_FirstPrize = nullptr;
  std::vector<std::string> _Arr_FrameSprite;     // frame sprite per ticket index
  std::vector<std::string> _Arr_SlotSprite;      // kept for the slots; the draw uses the record's
  Text* _Text_PrizeText = nullptr;
  std::vector<Color> _Arr_PrizeTextColor;        // prize-list colour per layout kind
  Stamp* _Stamp = nullptr;
  GameObject* _Golden = nullptr;                 // overlay while double income runs

  LotteryInfo* _Info = nullptr;
  int _Int_Level = 0;
  int _Int_HP = 0;
  int _Int_Grade = 0;
  int _Int_LotteryType = -1;
  int _Int_MaxSlot = 0;
  const std::vector<double>* _Arr_Prize = nullptr;
  bool _IsAnimating = false;

  void InitWithLotteryInfo(LotteryInfo& info);
  void InitSlot(int lotteryType);
  void InitPrize();
  void MakeNewLottery();
  void LevelUp() { MakeNewLottery(); }
  // Takes one hit point and answers how many there were; 0 (and nothing changes) when none is left.
  int Scratch();
  // Floats the drawn prize on the first idle prize effect, then draws the next ticket.
  void SetPrizeText();
  double GetPrize() const;
  double GetPrizeWithGrade(int grade) const;
  int GetGrade() const { return _Int_Grade; }
  // The stored level of the ticket type, read from the store at each call.
  int GetLevel() const;
  int GetMaxHp() const;
  int GetMaxLevel() const;
  bool GetIsMaxLevel() const;
  bool GetIsAnmating() const { return _IsAnimating; }
  double GetCurrentMPS() const;
  void SetGoldenLottery(bool active);

  // The weights a draw uses: every grade but the last raised by 0.2 % per Luk point, worked in
  // single precision and truncated toward zero; the last grade keeps its authored weight.
  static void EffectiveWeights(const std::vector<int>& weights, int luk, std::vector<int>& out);
  // The anchored positions of the slots for a layout kind (fewer than six when slots are unused).
  static std::vector<Vec2> SlotPositions(int lotteryType);

private:
  std::vector<int> effective_;  // reused by every draw
};
