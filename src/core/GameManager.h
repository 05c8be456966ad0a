#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/StoredNumber.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class BackGround;
class BuffManager;
class Clock;
class CoinAnimation;
class FeverGauge;
class Friend;
class FriendInfo;
class GameObject;
class Girl;
class Image;
class Item;
class ItemInfo;
class LanguageControl;
class Lottery;
class LotteryInfo;
class MoneyControl;
class MPSMeter;
class PartTimeInfo;
class Player;
class PopUpView;
class PopUpVIew_OffLineIncome;
class ScratchMotion;
class SoundControl;
class StatusView;
class TapView;
class TaskControl;
class TutorialView;

// The central object of a room: holds the room's controllers and the authored records, runs
// the start-up, moves between rooms with a fade, wipes the progress on request, keeps the tab
// alerts current, and offers the wallet and the small services many parts call.
class GameManager : public Component {
public:
  // The current room's game manager, found on first use (null in a room without one).
  static GameManager* Instance(Room& room);

  // --- authored ---
  // The room builder sets these and checks them once the room is built (the companions may be
  // none: a room can have no girls).
  int _Int_SceneNum = 0;
  TutorialView* _TutorialView = nullptr;
  Image* _Image_Cover = nullptr;  // full-screen fade cover; its authored colour is the fade colour
  TaskControl* _TaskControl = nullptr;
  LanguageControl* _LanguageControl = nullptr;
  MoneyControl* _MoneyControl = nullptr;
  Clock* _Clock = nullptr;
  SoundControl* _SoundControl = nullptr;
  PopUpView* _PopUpView = nullptr;
  PopUpVIew_OffLineIncome* _PupUpView_OffLine = nullptr;
  BuffManager* _BufManager = nullptr;
  std::span<LotteryInfo> _Arr_LotteryInfo;
  Lottery* _Lottery = nullptr;
  std::span<PartTimeInfo> _Arr_PartTimeInfo;
  std::span<FriendInfo> _Arr_FriendInfo;
  std::vector<Friend*> _Arr_Friends;  // by FriendInfo::_Int_Type
  std::span<ItemInfo> _Arr_ItemInfo;
  std::vector<Item*> _Arr_Items;      // by ItemInfo::_Int_ObjectIndex
  std::vector<Girl*> _Arr_Girl;
  FeverGauge* _FeverGauge = nullptr;
  TapView* _TapView = nullptr;
  GameObject* _RotatingPlateView = nullptr;
  MPSMeter* _MPSMeter = nullptr;
  BackGround* _BackGround = nullptr;
  StatusView* _StatusView = nullptr;
  ScratchMotion* _ScratchMotion = nullptr;
  CoinAnimation* _CoinAnimation = nullptr;
  Player* _Player = nullptr;
  int _Int_TaxRate = 33;
  int _Int_MAXLeaderboradCount = 100;
  std::string _UUID;

  // --- stats and state ---
  int GetLuk() const { return _Int_Luk; }
  int GetInt() const { return _Int_Int; }
  int GetWill() const { return _Int_Will; }
  int GetMood() const { return _Int_Mood; }
  int GetPop() const { return _Int_Pop; }
  int GetSpoonIndex() const { return _Int_SpoonIndex; }
  bool GetIsFever() const { return _IsFever; }

  // The start-up sequence, on the game manager's first frame in a room.
  void Start() override;
  // Marks item 0 owned and shows the tutorial when it was not.
  void CheckTutorial();
  // The ordered initialisation of the room's parts.
  void Init();
  void InitSound();
  void InitTapView();
  // Fades out and loads room `sceneNum`; nothing when it is the current room.
  void ChangeScene(int sceneNum);
  // Wipes the progress (the reset the player confirms).
  void ResetData();
  // Recomputes the alert marks of tabs 0, 2 and 3.
  void CheckUpgrade();
  double GetTotalSpend() const;
  double GetTotalMPS() const;
  double GetTotalFriendsMPS() const;
  // Reports the total spend plus the wallet, in units of 10^18, when it is above 10^18.
  void SetLeaderborad();
  void GetADReward(int index);
  void GetGoldBag(double money);
  void ShowMoneyAnimOnPlayer(double money);
  void ShowGemAnimOnPlayer(int gem);

  // --- buttons ---
  void OnClickedScratchButton();
  void OnClickedRotatingPlateButton();
  void OnCLickedSettingButton();
  void OnClickedAddCoinButton();

  // --- tickets ---
  void InitLottery();
  // The scratch step: one tap (or one automatic scratch) on the ticket.
  void Scratch();
  // What a paid ticket puts in the wallet: the three top grades lose `taxRate` percent less
  // one percent per Int point (unclamped), and double income doubles the result.
  static double TaxedPayout(double prize, int grade, int taxRate, int intStat, bool doubleIncome);
  int GetCurrentLotteryIndex() const { return _Int_CurrentLotteryIndex; }
  void SetCurrentLotteryIndex(int index) { _Int_CurrentLotteryIndex = index; }
  void StartFever();
  void EndFever();
  // The one entry point for bonus awards: 0 cat scratch, 1 auto scratch, 2 double income,
  // 3 six double-income awards at once; any other index does nothing.
  void StartBuf(int index, bool isDouble);
  // Binds every owned friend record to its type's actor; each actor ends on the highest class
  // owned of its type.
  void InitFriend();
  // Recomputes everything owning items decides, from the stored ownership flags: the five
  // stats and the class tier (from the items of every room), the objects placed in this room,
  // the avatar, the background, the stats panel and the companions.
  void InitItems();
  // The background for the current class tier.
  void InitBackGround();

  // --- wallet ---
  double GetMoney() const;
  int GetCrystal() const;
  void AddMoney(double value);
  bool SubMoney(double value);
  // What an upgrade paid in gems would have cost in money: the total spent counts it, as the next
  // start's count from the stored progress does.
  void CountSpendWithoutMoney(double value) { _Double_TotalSpend += value; }
  void AddCrystal(int value);
  bool SubCrystal(int value);

  // --- stored values ---
  // Levels read from the store are brought into their record's range (0 to its top level),
  // and a value that cannot be read as a level reads as 0, each with one log line a run.
  int LoadLotteryLevel(int index) const;
  void SaveLotteryLevel(int index, int level);
  bool LoadItem(int index) const;
  void SaveItem(int index, bool value);
  int LoadFriendLevel(int index) const;
  void SaveFriendLevel(int index, int level);
  int LoadPartTimeLevel(int index) const;
  void SavePartTimeLevel(int index, int Level);
  double LoadParttimeStartDate(int index) const;
  void SavePartTimeStartTime(int index);
  void DeletePartTimeStartTime(int index);
  void CompletePartTimeStartTime(int index);
  bool LoadNotiIsOn() const;
  void SaveNotiIsOn(bool value);
  bool LoadBGMIsOn() const;
  void SaveBGMIsOn(bool value);
  bool LoadSFXIsOn() const;
  void SaveSFXIsOn(bool value);

  // Read by the state report of the scenario runner and by tests.
  double TotalSpend() const { return _Double_TotalSpend; }
  int LeaderboradCount() const { return _Int_LeaderboradCount; }

private:
  StoredNumber::Int ReadLotteryLevel(int index) const;
  // A switch or ownership flag: true only when the stored value is exactly 1.
  bool ReadFlag(std::string_view key, bool absent) const;
  Routine ChangeSceneAnim(int sceneNum);
  Routine BeginScene();
  Routine DeleteCloudSaveRoutine();
  Vec2 PlayerPosition() const;
  void SwitchToFeverMusicForBuff();
  bool BufCountAbove0_Auto() const;
  bool BufCountAbove0_Cat() const;
  bool BufCountAbove0_Double() const;
  // The level or flag of record `index` under `prefix`, read through the slot kept for it:
  // the panel's rows, the tab alerts and the autoplayer read these on every credit.
  StoredNumber::Int ReadRecord(std::vector<PreferenceStore::Slot>& slots, std::string_view prefix, int index,
                               int32_t absent, int32_t lo, int32_t hi) const;

  // Slots of the per-record keys by record index, made on first read.
  mutable std::vector<PreferenceStore::Slot> _Slots_LotteryLevel;
  mutable std::vector<PreferenceStore::Slot> _Slots_Item;
  mutable std::vector<PreferenceStore::Slot> _Slots_FriendLevel;
  mutable std::vector<PreferenceStore::Slot> _Slots_PartTimeLevel;
  // The stored start of each job, with the last text read there and the time it reads as: the
  // job rows read their starts on every credit, and the text changes only when a job starts.
  struct StoredTime {
    PreferenceStore::Slot slot;
    std::string text;
    double value = 0.0;
    bool read = false;
  };
  mutable std::vector<StoredTime> _Stored_PartTimeStart;

  int _Int_SpoonIndex = 0;
  double _Double_TotalSpend = 0.0;
  int _Int_CurrentLotteryIndex = -1;
  int _Int_Luk = 0;
  int _Int_Int = 0;
  int _Int_Will = 0;
  int _Int_Mood = 0;
  int _Int_Pop = 0;
  bool _IsFever = false;
  int _Int_LeaderboradCount = 0;
};
