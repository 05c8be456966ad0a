#pragma once

#include "core/BuffManagerTuning.h"
#include "platform/runtime/Component.h"

class GameManager;
class Image;
class Text;

// The three timed bonuses: auto scratch (the ticket scratches itself), cat scratch (the same,
// drawn with the cat's claws) and double income (prizes paid twice, golden ticket). Each is a
// count of seconds left, shown by an icon and a timer label, counted down once a second of game
// time by one routine that also does the automatic scratching. The cat bonus goes first: the
// auto bonus waits, its time kept, until the cat's runs out. The counts live in the store under
// "BUF_0" (auto), "BUF_1" (cat) and "BUF_2" (double); game time stands still while the game is
// in the background, so no bonus time passes while the player is away.
class BuffManager : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  Image* _Image_AutoScratch = nullptr;
  Text* _Text_TimerAutoScratch = nullptr;
  Image* _Image_CatScratch = nullptr;
  Text* _Text_TimerCatScratch = nullptr;
  Image* _image_DoubleIncome = nullptr;
  Text* _Text_TimerDoubleIncome = nullptr;
  int _Int_MaxBufTime_AutoScratch = 60;
  int _Int_MaxBufTime_CatScratch = 60;
  int _Int_MaxBufTime_DoubleIncome = 60;
  float _Float_AutoScratchFrame = 0.1f;

  // --- seconds left ---
  int _Int_BufCount_AutoScratch = 0;
  int _Int_BufCount_CatScratch = 0;
  int _Int_BufCount_DoubleIncome = 0;

  // Start-up and after the data reset: reloads the counts, shows the icons of the bonuses that
  // run and (re)starts the countdown.
  void init();
  void LoadBufCount();
  // Stores the three counts with a throttled flush.
  void SaveBufCount();
  // Ends every bonus: zero counts, in memory and under the three keys, flushed at once.
  void ResetBufCount();
  // One award: the authored seconds (twice as many when `isDouble`) on top of the time left.
  void AddBufCount_AutoScratch(bool isDouble);
  void AddBufCount_CatScratch(bool isDouble);
  void AddBufCount_DoubleIncome(bool isDouble);
  // Six double-income awards at once; the timer label waits for the next counted second.
  void AddBufCount_DoubleIncome_Quard();
  // Auto scratch runs only while no cat scratch does.
  bool BufIsOn_AutoScratch() const;
  bool BufIsOn_CatScratch() const;
  bool BufIsOn_DoubleIncome() const;

  // The keys the counts are stored under.
  static constexpr const char* _KEY_BUFAUTOSCRATCH = "BUF_0";
  static constexpr const char* _KEY_BUFCATSCRATCH = "BUF_1";
  static constexpr const char* _KEY_BUFDOUBLEINCOME = "BUF_2";

  // The authored award times and routine period, already checked when the room was read.
  void ApplyTuning(const BuffManagerTuning& tuning);

  void OnApplicationPause(bool paused) override;

private:
  Routine CheckBuf();
  // One counted second: each running count loses one, in the cat-before-auto order.
  void CountSecond();
  void ShowIcons();
  static void WriteTimer(Text* label, int count);
};
