#include "core/GameManager.h"

#include <cmath>
#include <cstdint>

#include "core/LotteryInfo.h"
#include "core/Lottery.h"
#include "core/MoneyControl.h"
#include "core/NumberText.h"
#include "core/PrefKeys.h"
#include "core/RunStatics.h"
#include "core/SaveManager.h"
#include "core/StoredNumber.h"
#include "events/PopUpView.h"
#include "events/TaskControl.h"
#include "events/TutorialView.h"
#include "persistence/Clock.h"
#include "persistence/SocialControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/services/LocalNotifications.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scratch/BuffManager.h"
#include "scratch/CoinAnimation.h"
#include "scratch/FeverGauge.h"
#include "scratch/Girl.h"
#include "scratch/MPSMeter.h"
#include "scratch/Player.h"
#include "scratch/ScratchMotion.h"
#include "scratch/SoundControl.h"
#include "tabs/BackGround.h"
#include "tabs/Cell.h"
#include "tabs/Friend.h"
#include "tabs/FriendInfo.h"
#include "tabs/Item.h"
#include "tabs/ItemInfo.h"
#include "tabs/PartTimeInfo.h"
#include "tabs/StatusView.h"
#include "tabs/Tap.h"
#include "tabs/TapView.h"

namespace {
constexpr int kRoom1KeyItem = 46;
constexpr int kRoom2KeyItem = 57;
constexpr int kRoom1Ticket = 28;
constexpr double kLeaderboardUnit = 1e18;
// Pop each companion of the first two rooms waits for, one step more per companion.
constexpr int kCompanionPopStep = 1000;
constexpr int kPenthouseCompanionPop = 6000;
}  // namespace

GameManager* GameManager::Instance(Room& room) { return room.Instance<GameManager>(); }

// ---------------------------------------------------------------- start-up

void GameManager::Start() {
  GetTime().SetTargetFrameRate(60);
  if (LocalNotifications* n = Context().Service<LocalNotifications>()) n->Cancel(Clock::kReminderNotification);
  _MoneyControl->Load();

  // First run: an empty wallet that reads back as "0" and the first ticket owned. Only a level
  // that is really absent or 0 makes a first run: a row the store could not read, or a level
  // below 0, must never wipe a wallet. Such a ticket 0 is given back at level 1, money kept.
  const StoredNumber::Int first = ReadLotteryLevel(0);
  const bool firstRun =
      first.found == StoredNumber::Found::Absent || (first.found == StoredNumber::Found::Clean && first.value == 0);
  if (firstRun) {
    Context().Prefs()->SetString(PrefKeys::Money, "0");
    SaveManager::SaveImd(Context());
    _MoneyControl->Load();
    SaveLotteryLevel(0, 1);
  } else if (first.value == 0) {
    SaveLotteryLevel(0, 1);
  }
  CheckTutorial();
  _IsFever = false;

  RunStatics& run = Context().Get<RunStatics>();
  // The room keys: a fresh launch goes straight to the highest room the player has opened.
  if (LoadItem(kRoom1KeyItem)) {
    if (LoadItem(kRoom2KeyItem)) {
      if (_Int_SceneNum == 0 && run._LASTSCENE == -1) GetEngine().Rooms().Load(2);
    } else {
      if (_Int_SceneNum == 0 && run._LASTSCENE == -1) GetEngine().Rooms().Load(1);
      if (LoadLotteryLevel(kRoom1Ticket) <= 0) SaveLotteryLevel(kRoom1Ticket, 1);
    }
  }
  if (run._LASTSCENE != -1) StartRoutine("BeginScene", BeginScene());
  run._LASTSCENE = _Int_SceneNum;
  Init();
}

void GameManager::CheckTutorial() {
  if (!LoadItem(0)) {
    SaveItem(0, true);
    _TutorialView->Show();
  }
}

void GameManager::Init() {
  _MoneyControl->Load();
  InitSound();
  InitFriend();
  InitItems();  // before the ticket: the draw reads Luk and the scratch layer the spoon index
  InitLottery();
  InitTapView();
  _Clock->InitWithServerTime();
  _TaskControl->Init();
  _FeverGauge->InitGauge();
  _MPSMeter->Init();
  _Double_TotalSpend = GetTotalSpend();
  _BufManager->init();
  CheckUpgrade();
}

void GameManager::InitSound() {
  _SoundControl->SetOn_BGM(LoadBGMIsOn());
  _SoundControl->SetOn_SFX(LoadSFXIsOn());
}

void GameManager::InitTapView() {
  for (size_t i = 0; i < _TapView->_Arr_Tap.size(); ++i) _TapView->InitTapViewWithIndex(static_cast<int>(i));
}

// ---------------------------------------------------------------- rooms and fades

void GameManager::ChangeScene(int sceneNum) {
  if (sceneNum == _Int_SceneNum) return;
  StartRoutine("ChangeSceneAnim", ChangeSceneAnim(sceneNum));
}

Routine GameManager::ChangeSceneAnim(int sceneNum) {
  // A room change is not time away: the last-seen time moves up so no offline income is earned.
  Context().Prefs()->SetString(PrefKeys::LastSeenTime, NumberText::Format(Clock::TotalSecondOf(Context())));
  SaveManager::SaveImd(Context());
  Color c = _Image_Cover->GetColor();
  _Image_Cover->GetGameObject().SetActive(true);
  _Image_Cover->SetRaycastTarget(true);  // no taps while the room is going
  while (c.a < 1.0f) {
    c.a += 0.02f;
    _Image_Cover->SetColor(c);
    co_await NextFrame();
  }
  GetEngine().Rooms().Load(sceneNum);
}

Routine GameManager::BeginScene() {
  Color c = _Image_Cover->GetColor();
  _Image_Cover->GetGameObject().SetActive(true);
  _Image_Cover->SetRaycastTarget(true);
  while (c.a > 0.0f) {
    c.a -= 0.02f;
    _Image_Cover->SetColor(c);
    co_await NextFrame();
  }
  // The cover stays in place, see-through; it must not keep every tap off the room from now on.
  _Image_Cover->SetRaycastTarget(false);
}

// ---------------------------------------------------------------- reset

Routine GameManager::DeleteCloudSaveRoutine() {
  if (SocialControl* s = SocialControl::Instance(GetRoom())) s->DeleteCloudSave();
  co_await NextFrame();
}

void GameManager::ResetData() {
  StopRoutine("DeleteCloudSaveRoutine");
  StartRoutine("DeleteCloudSaveRoutine", DeleteCloudSaveRoutine());

  PreferenceStore& p = *Context().Prefs();
  for (size_t i = 0; i < _Arr_FriendInfo.size(); ++i)
    p.SetInt(PrefKeys::Indexed(PrefKeys::FriendLevelPrefix, static_cast<int>(i)), 0);
  for (size_t i = 0; i < _Arr_ItemInfo.size(); ++i) p.SetInt(PrefKeys::Indexed(PrefKeys::ItemPrefix, static_cast<int>(i)), 0);
  for (size_t i = 0; i < _Arr_LotteryInfo.size(); ++i)
    p.SetInt(PrefKeys::Indexed(PrefKeys::LotteryLevelPrefix, static_cast<int>(i)), 0);
  for (size_t i = 0; i < _Arr_PartTimeInfo.size(); ++i) {
    p.SetString(PrefKeys::Indexed(PrefKeys::PartTimeStartPrefix, static_cast<int>(i)), "-1");
    p.SetInt(PrefKeys::Indexed(PrefKeys::PartTimeLevelPrefix, static_cast<int>(i)), 0);
  }
  p.SetString(PrefKeys::LuckyCatTime, "0");
  p.SetString(PrefKeys::Money, "0");

  _TaskControl->ResetTaskData();
  _BufManager->ResetBufCount();
  _Clock->ResetAdTime();
  SaveManager::SaveImd(Context());

  // Outside room 0 the player is sent home, where the start-up rebuilds everything.
  if (_Int_SceneNum != 0) {
    ChangeScene(0);
    return;
  }
  _Int_CurrentLotteryIndex = -1;
  if (LoadLotteryLevel(0) == 0) {
    SaveLotteryLevel(0, 1);
    SaveManager::SaveImd(Context());
  }
  if (!LoadItem(0)) SaveItem(0, true);
  _IsFever = false;
  for (Item* item : _Arr_Items) item->Remove();
  for (Friend* f : _Arr_Friends) f->InitWithInfo(nullptr);
  _TapView->RemoveAllParttime();
  _MoneyControl->Load();
  InitSound();
  InitFriend();
  InitItems();
  InitLottery();
  _TaskControl->Init();
  _FeverGauge->InitGauge();
  _MPSMeter->Init();
  _Double_TotalSpend = 0;
  _BufManager->init();
  InitTapView();
  CheckUpgrade();
  // Nothing was earned away from a wiped game: the offer goes (a clock without its button, as
  // some test rooms build it, has nothing to hide).
  if (_Clock->_Btn_OfflineIncome) _Clock->_Btn_OfflineIncome->GetGameObject().SetActive(false);
  _ScratchMotion->InitWithIndex(_Int_SpoonIndex);
  if (!_Arr_LotteryInfo.empty()) _ScratchMotion->InitColor(_Arr_LotteryInfo[0]._Int_BackColorIndex);
  _PopUpView->CloseView();
  _TutorialView->Show();
}

// ---------------------------------------------------------------- alerts and totals

void GameManager::CheckUpgrade() {
  const double m = GetMoney();

  // Tab 0: the next level of the ticket in play, or the next ticket once it is at its top.
  bool alert = false;
  const int c = _Int_CurrentLotteryIndex;
  if (c >= 0 && c < static_cast<int>(_Arr_LotteryInfo.size())) {
    const LotteryInfo& cur = _Arr_LotteryInfo[c];
    const int level = LoadLotteryLevel(c);
    if (level < cur._Int_MAXLevel) {
      alert = cur.GetCostWithLevel(level) <= m && LoadItem(cur._Int_RequireItemIndex);
    } else if (c + 1 < static_cast<int>(_Arr_LotteryInfo.size())) {
      const LotteryInfo& next = _Arr_LotteryInfo[c + 1];
      alert = next.GetCostWithLevel(LoadLotteryLevel(c + 1)) <= m && LoadItem(next._Int_RequireItemIndex);
    }
  }
  _TapView->SetAlertWithIndex(0, alert);

  // Tab 2: any friend row that can be bought now.
  alert = false;
  if (_TapView->_Arr_Tap.size() > 2 && _TapView->_Arr_Tap[2]) {
    for (Cell* cell : _TapView->_Arr_Tap[2]->_Arr_Cell) {
      if (cell && cell->GetIsCanUpgrade()) {
        alert = true;
        break;
      }
    }
  }
  _TapView->SetAlertWithIndex(2, alert);

  // Tab 3: the first unowned item decides, unless it is affordable-but-locked further on.
  alert = false;
  for (size_t i = 0; i < _Arr_ItemInfo.size(); ++i) {
    const ItemInfo& item = _Arr_ItemInfo[i];
    if (LoadItem(static_cast<int>(i))) continue;
    const bool locked =
        (item._Int_RequirementItem != -1 && !LoadItem(item._Int_RequirementItem)) ||
        (item._Int_RequirementLottery != -1 &&
         item._Int_RequirementLottery < static_cast<int>(_Arr_LotteryInfo.size()) &&
         LoadLotteryLevel(item._Int_RequirementLottery) < _Arr_LotteryInfo[item._Int_RequirementLottery]._Int_MAXLevel) ||
        (item._Int_RequireSpoonIndex != -1 && _Int_SpoonIndex < item._Int_RequireSpoonIndex);
    if (locked) break;
    if (item._Double_Cost <= m) {
      alert = true;
      break;
    }
  }
  _TapView->SetAlertWithIndex(3, alert);
}

double GameManager::GetTotalSpend() const {
  // Every loop below is bounded by its record's top level: the stored levels are read clamped
  // into their records' ranges, so a level of 2^31 in the store cannot stall the start-up.
  double total = 0.0;
  for (size_t i = 0; i < _Arr_LotteryInfo.size(); ++i) {
    LotteryInfo& info = _Arr_LotteryInfo[i];
    const int level = LoadLotteryLevel(static_cast<int>(i));
    info.InitWithLevel(level);
    for (int k = 0; k < level; ++k) total += info.GetCostWithLevel(k);
  }
  for (size_t i = 0; i < _Arr_FriendInfo.size(); ++i) {
    const int level = LoadFriendLevel(static_cast<int>(i));
    for (int k = 0; k < level; ++k) total += _Arr_FriendInfo[i].GetCostWithLevel(k);
  }
  for (size_t i = 0; i < _Arr_PartTimeInfo.size(); ++i) {
    const int level = LoadPartTimeLevel(static_cast<int>(i));
    for (int k = 0; k < level; ++k) total += _Arr_PartTimeInfo[i].GetCostWithLevel(k);
  }
  for (size_t i = 0; i < _Arr_ItemInfo.size(); ++i)
    if (LoadItem(static_cast<int>(i))) total += _Arr_ItemInfo[i]._Double_Cost;
  return total;
}

double GameManager::GetTotalFriendsMPS() const {
  double total = 0.0;
  for (const Friend* f : _Arr_Friends)
    if (f->_Int_Level > 0) total += f->_Double_MPS;
  return total;
}

double GameManager::GetTotalMPS() const {
  double ticket = 0.0;
  if (_Int_CurrentLotteryIndex >= 0 && _Int_CurrentLotteryIndex < static_cast<int>(_Arr_LotteryInfo.size()))
    ticket = _Arr_LotteryInfo[_Int_CurrentLotteryIndex].GetMPS(LoadLotteryLevel(_Int_CurrentLotteryIndex));
  return ticket + GetTotalFriendsMPS();
}

void GameManager::SetLeaderborad() {
  const double t = _Double_TotalSpend + GetMoney();
  if (t > kLeaderboardUnit) SocialControl::LeaderboardRegister(Context(), t / kLeaderboardUnit, "LB_TOTAL_SPEND");
}

// ---------------------------------------------------------------- rewards

Vec2 GameManager::PlayerPosition() const {
  return _Player->GetGameObject().GetTransform().Position();
}

void GameManager::GetADReward(int index) {
  if (index != 1) return;
  const double amount = _PopUpView->GetAdReward();
  _PopUpView->CloseView();
  AddMoney(amount);
  _CoinAnimation->ShowCoinAnimation(PlayerPosition(), amount);
}

void GameManager::GetGoldBag(double money) {
  AddMoney(money);
  ShowMoneyAnimOnPlayer(money);
}

void GameManager::ShowMoneyAnimOnPlayer(double money) { _CoinAnimation->ShowCoinAnimation(PlayerPosition(), money); }

void GameManager::ShowGemAnimOnPlayer(int gem) { _CoinAnimation->ShowGemAnimation(PlayerPosition(), gem); }

// ---------------------------------------------------------------- buttons

bool GameManager::BufCountAbove0_Auto() const { return _BufManager->_Int_BufCount_AutoScratch > 0; }
bool GameManager::BufCountAbove0_Cat() const { return _BufManager->_Int_BufCount_CatScratch > 0; }
bool GameManager::BufCountAbove0_Double() const { return _BufManager->_Int_BufCount_DoubleIncome > 0; }

// The award index order (0 cat, 1 auto) is not the key order of the counts ("BUF_0" is auto).
void GameManager::StartBuf(int index, bool isDouble) {
  switch (index) {
    case 0: _BufManager->AddBufCount_CatScratch(isDouble); break;
    case 1: _BufManager->AddBufCount_AutoScratch(isDouble); break;
    case 2: _BufManager->AddBufCount_DoubleIncome(isDouble); break;
    case 3: _BufManager->AddBufCount_DoubleIncome_Quard(); break;  // the pack is six awards already
    default: break;
  }
}

void GameManager::OnClickedScratchButton() {
  // While a scratch buff works the ticket by itself, the button rests.
  if (BufCountAbove0_Auto() || BufCountAbove0_Cat()) return;
  Scratch();
}

void GameManager::OnClickedRotatingPlateButton() {
  _SoundControl->PlayButtonSFX_OK();
  _RotatingPlateView->SetActive(true);
}

void GameManager::OnCLickedSettingButton() {
  _SoundControl->PlayButtonSFX_OK();
  _PopUpView->ShowSettingView();
}

void GameManager::OnClickedAddCoinButton() {
  _SoundControl->PlayButtonSFX_OK();
  _PopUpView->ShowFreeCoinPopUp();
}

// ---------------------------------------------------------------- tickets

void GameManager::InitLottery() {
  if (_Arr_LotteryInfo.empty()) return;
  if (_Int_CurrentLotteryIndex < 0) {
    // The owned ticket at the highest position is the one played.
    for (size_t i = 0; i < _Arr_LotteryInfo.size(); ++i) {
      const int level = LoadLotteryLevel(static_cast<int>(i));
      _Arr_LotteryInfo[i].InitWithLevel(level);
      if (level > 0) _Int_CurrentLotteryIndex = static_cast<int>(i);
    }
  }
  if (_Int_CurrentLotteryIndex < 0) _Int_CurrentLotteryIndex = 0;
  LotteryInfo& info = _Arr_LotteryInfo[_Int_CurrentLotteryIndex];
  _Lottery->InitWithLotteryInfo(info);
  if (!BufCountAbove0_Cat())
    _ScratchMotion->InitWithIndex(_Int_SpoonIndex);
  else
    _ScratchMotion->InitForBuf();
  _ScratchMotion->InitColor(info._Int_BackColorIndex);
}

void GameManager::SwitchToFeverMusicForBuff() {
  const AudioSource* normal = _SoundControl->_Ads_BGM;
  const AudioSource* fever = _SoundControl->_Ads_BGMFEVER;
  if (normal->IsActiveAndEnabled() && !fever->IsActiveAndEnabled()) _SoundControl->PlayFeverBGM();
}

void GameManager::Scratch() {
  int a = _Lottery->Scratch();
  if (_IsFever) a = _Lottery->Scratch();  // in fever a tap takes two points; the second answer counts

  if (a > 0) {
    const int index = _Lottery->GetMaxHp() - a;
    if (BufCountAbove0_Cat()) {
      _ScratchMotion->ShowCatScratchMotion(index);
      _SoundControl->PlayCatScratchSFX();
      SwitchToFeverMusicForBuff();
    } else {
      if (BufCountAbove0_Auto())
        SwitchToFeverMusicForBuff();
      else
        _FeverGauge->IncreseGauge();
      _ScratchMotion->ShowScratchMotion(index);
      _SoundControl->PlayScratchSFX();
    }
    return;
  }

  const double prize = _Lottery->GetPrize();
  const int g = _Lottery->GetGrade();
  const double c = TaxedPayout(prize, g, _Int_TaxRate, _Int_Int, BufCountAbove0_Double());
  if (g == 0) _Player->GetFirstPrize();
  _Lottery->SetPrizeText();
  AddMoney(c);
  _CoinAnimation->ShowCoinAnimation(PlayerPosition(), c);
  _TaskControl->Count_Scratch();
  SocialControl::AchievementComplete(Context(), "ACH_SCRATCH_DONE");
  if (g == 1) SocialControl::AchievementComplete(Context(), "ACH_PRIZE_2ND");
  if (g == 2) SocialControl::AchievementComplete(Context(), "ACH_PRIZE_3RD");
  if (g == 0) SocialControl::AchievementComplete(Context(), "ACH_PRIZE_1ST");
}

double GameManager::TaxedPayout(double prize, int grade, int taxRate, int intStat, bool doubleIncome) {
  // Tax comes off the three top prizes; every Int point gives back one percent of it.
  double c = grade <= 2 ? prize + prize * ((taxRate - intStat) * -0.01) : prize;
  if (doubleIncome) c = c + c;
  return c;
}

void GameManager::StartFever() {
  _IsFever = true;
  _SoundControl->PlayFeverBGM();
}

void GameManager::EndFever() {
  _IsFever = false;
  _SoundControl->PlayBGM();
}

void GameManager::InitFriend() {
  for (const FriendInfo& info : _Arr_FriendInfo) {
    if (LoadFriendLevel(info._Int_Index) <= 0) continue;
    // The room has an actor for every type the records can name.
    _Arr_Friends[static_cast<size_t>(info._Int_Type)]->InitWithInfo(&info);
  }
}

void GameManager::InitItems() {
  _Int_SpoonIndex = 0;
  _Int_Luk = 0;
  _Int_Int = 0;
  _Int_Will = 0;
  _Int_Mood = 0;
  _Int_Pop = 0;
  for (const ItemInfo& info : _Arr_ItemInfo) {
    if (!LoadItem(info._Int_Index)) continue;
    // Items of the other rooms count toward the stats but have nothing to show here.
    if (info.GetRoomNum() == _Int_SceneNum) {
      const size_t object = static_cast<size_t>(info._Int_ObjectIndex);
      // The room builder refuses a room whose items name an object it lacks.
      if (info._Int_ObjectIndex >= 0 && object < _Arr_Items.size() && _Arr_Items[object])
        _Arr_Items[object]->InitWithInfo(&info);
    }
    _Int_Luk += info._Int_Luk;
    _Int_Int += info._Int_Int;
    _Int_Will += info._Int_Will;
    _Int_Mood += info._Int_Mood;
    _Int_Pop += info._Int_Pop;
    // The latest owned outfit decides the class, not the highest.
    if (info._Int_SpoonIndex > 0) _Int_SpoonIndex = info._Int_SpoonIndex;
  }
  _ScratchMotion->InitWithIndex(_Int_SpoonIndex);
  _Player->InitPlayer(_Int_SpoonIndex);
  InitBackGround();
  if (_StatusView) _StatusView->InitStatusView();

  // Companions join as the player becomes popular; in the penthouse only the last one waits.
  if (_Int_SceneNum == 2) {
    if (!_Arr_Girl.empty() && _Int_Pop >= kPenthouseCompanionPop) {
      Girl* last = _Arr_Girl.back();
      if (last && !last->GetGameObject().ActiveSelf()) last->Init();
    }
    return;
  }
  for (size_t k = 0; k < _Arr_Girl.size(); ++k) {
    Girl* girl = _Arr_Girl[k];
    if (!girl) continue;
    if (_Int_Pop < kCompanionPopStep * static_cast<int>(k + 1))
      girl->GetGameObject().SetActive(false);
    else if (!girl->GetGameObject().ActiveSelf())
      girl->Init();
  }
}

void GameManager::InitBackGround() {
  if (_BackGround) _BackGround->InitBackGroundSpriteWithIndex(_Int_SpoonIndex);
}

// ---------------------------------------------------------------- wallet

double GameManager::GetMoney() const { return _MoneyControl->get_Money(); }
int GameManager::GetCrystal() const { return _MoneyControl->get_Gem(); }

void GameManager::AddMoney(double value) {
  --_Int_LeaderboradCount;
  _MoneyControl->set_Money(value);
  if (_MPSMeter) _MPSMeter->AddMPSInfo(value);
  _TaskControl->Count_Money(value);
  CheckUpgrade();
  // Only while the panel is open: its object stays active when closed (it carries the tab
  // buttons), and refilling five hidden lists on every coin would be wasted work.
  if (_TapView && _TapView->IsShown()) InitTapView();
  if (_Int_LeaderboradCount <= 0) {
    _Int_LeaderboradCount = _Int_MAXLeaderboradCount;
    SetLeaderborad();
  }
}

bool GameManager::SubMoney(double value) {
  if (!_MoneyControl->Sub_Money(value)) return false;
  _Double_TotalSpend += value;
  return true;
}

void GameManager::AddCrystal(int value) { _MoneyControl->set_Gem(value); }
bool GameManager::SubCrystal(int value) { return _MoneyControl->Sub_Gem(value); }

// ---------------------------------------------------------------- stored values

namespace {
// Records read through a remembered store slot: more than any table has, few enough that a
// requirement naming a far-off index does not grow the slot lists without end.
constexpr int kSlotsKept = 1024;
}  // namespace

StoredNumber::Int GameManager::ReadRecord(std::vector<PreferenceStore::Slot>& slots, std::string_view prefix,
                                           int index, int32_t absent, int32_t lo, int32_t hi) const {
  // Indices no record has (a requirement naming a missing record) read by key, as they come.
  if (index < 0 || index >= kSlotsKept)
    return StoredNumber::ReadInt(Context(), PrefKeys::Indexed(prefix, index), absent, lo, hi);
  const size_t i = static_cast<size_t>(index);
  while (slots.size() <= i) slots.emplace_back(PrefKeys::Indexed(prefix, static_cast<int>(slots.size())));
  // A level in its range or a key never written needs no more; the rest (other kinds, values
  // out of range, unreadable rows) is read and reported as any stored value is.
  int32_t value = 0;
  switch (Context().Prefs()->QuickInt(slots[i], value)) {
    case PreferenceStore::QuickRead::Int:
      if (value >= lo && value <= hi) return {value, StoredNumber::Found::Clean};
      break;
    case PreferenceStore::QuickRead::Absent:
      return {absent, StoredNumber::Found::Absent};
    case PreferenceStore::QuickRead::Other:
      break;
  }
  return StoredNumber::ReadInt(Context(), slots[i], absent, lo, hi);
}

StoredNumber::Int GameManager::ReadLotteryLevel(int index) const {
  const bool known = index >= 0 && static_cast<size_t>(index) < _Arr_LotteryInfo.size();
  const int top = known ? _Arr_LotteryInfo[static_cast<size_t>(index)]._Int_MAXLevel : INT32_MAX;
  return ReadRecord(_Slots_LotteryLevel, PrefKeys::LotteryLevelPrefix, index, 0, 0, top);
}

int GameManager::LoadLotteryLevel(int index) const { return ReadLotteryLevel(index).value; }

void GameManager::SaveLotteryLevel(int index, int level) {
  Context().Prefs()->SetInt(PrefKeys::Indexed(PrefKeys::LotteryLevelPrefix, index), level);
  SaveManager::Save(Context());
}

bool GameManager::ReadFlag(std::string_view key, bool absent) const {
  return StoredNumber::ReadInt(Context(), key, absent ? 1 : 0, INT32_MIN, INT32_MAX).value == 1;
}

bool GameManager::LoadItem(int index) const {
  return ReadRecord(_Slots_Item, PrefKeys::ItemPrefix, index, 0, INT32_MIN, INT32_MAX).value == 1;
}

void GameManager::SaveItem(int index, bool value) {
  Context().Prefs()->SetInt(PrefKeys::Indexed(PrefKeys::ItemPrefix, index), value ? 1 : 0);
  SaveManager::SaveImd(Context());
}

int GameManager::LoadFriendLevel(int index) const {
  const bool known = index >= 0 && static_cast<size_t>(index) < _Arr_FriendInfo.size();
  const int top = known ? _Arr_FriendInfo[static_cast<size_t>(index)]._Int_MaxLevel : INT32_MAX;
  return ReadRecord(_Slots_FriendLevel, PrefKeys::FriendLevelPrefix, index, 0, 0, top).value;
}

void GameManager::SaveFriendLevel(int index, int level) {
  Context().Prefs()->SetInt(PrefKeys::Indexed(PrefKeys::FriendLevelPrefix, index), level);
  SaveManager::Save(Context());
}

int GameManager::LoadPartTimeLevel(int index) const {
  if (index < 0) return -1;
  const bool known = static_cast<size_t>(index) < _Arr_PartTimeInfo.size();
  const int top = known ? _Arr_PartTimeInfo[static_cast<size_t>(index)]._Int_MAXlevel : INT32_MAX;
  return ReadRecord(_Slots_PartTimeLevel, PrefKeys::PartTimeLevelPrefix, index, 0, 0, top).value;
}

void GameManager::SavePartTimeLevel(int index, int Level) {
  if (index < 0) return;
  Context().Prefs()->SetInt(PrefKeys::Indexed(PrefKeys::PartTimeLevelPrefix, index), Level);
  SaveManager::Save(Context());
}

double GameManager::LoadParttimeStartDate(int index) const {
  if (index < 0 || index >= kSlotsKept)
    return StoredNumber::Read(Context(), PrefKeys::Indexed(PrefKeys::PartTimeStartPrefix, index), "-1");
  auto& starts = _Stored_PartTimeStart;
  const size_t i = static_cast<size_t>(index);
  while (starts.size() <= i)
    starts.push_back({PreferenceStore::Slot(PrefKeys::Indexed(PrefKeys::PartTimeStartPrefix, static_cast<int>(starts.size()))),
                      {}, 0.0, false});
  StoredTime& start = starts[i];
  const PreferenceStore& store = *Context().Prefs();
  const auto seen = store.Peek(start.slot);
  if (seen && seen->kind == PreferenceStore::PrefKind::String && start.read && seen->s == start.text) return start.value;
  // Anything else is read (and, when it is not a time, reported) as any stored number is; a
  // text that reads cleanly is kept for the reads that follow.
  const double value = StoredNumber::Read(Context(), start.slot.Key(), "-1");
  start.read = false;
  if (seen && seen->kind == PreferenceStore::PrefKind::String && NumberText::Parse(seen->s)) {
    start.text.assign(seen->s);
    start.value = value;
    start.read = true;
  }
  return value;
}

void GameManager::SavePartTimeStartTime(int index) {
  Context().Prefs()->SetString(PrefKeys::Indexed(PrefKeys::PartTimeStartPrefix, index),
                               NumberText::Format(Clock::TotalSecondOf(Context())));
  SaveManager::Save(Context());
}

void GameManager::DeletePartTimeStartTime(int index) {
  Context().Prefs()->SetString(PrefKeys::Indexed(PrefKeys::PartTimeStartPrefix, index), "-1");
  SaveManager::Save(Context());
}

void GameManager::CompletePartTimeStartTime(int index) {
  Context().Prefs()->SetString(PrefKeys::Indexed(PrefKeys::PartTimeStartPrefix, index), "0");
  SaveManager::Save(Context());
  _TapView->CompleteParttime(index);
  _TapView->InitTapViewWithIndex(1);
}

bool GameManager::LoadNotiIsOn() const { return ReadFlag(PrefKeys::Noti, true); }
void GameManager::SaveNotiIsOn(bool value) {
  Context().Prefs()->SetInt(PrefKeys::Noti, value ? 1 : 0);
  SaveManager::SaveImd(Context());
}
bool GameManager::LoadBGMIsOn() const { return ReadFlag(PrefKeys::Bgm, true); }
void GameManager::SaveBGMIsOn(bool value) {
  Context().Prefs()->SetInt(PrefKeys::Bgm, value ? 1 : 0);
  SaveManager::SaveImd(Context());
}
bool GameManager::LoadSFXIsOn() const { return ReadFlag(PrefKeys::Sfx, true); }
void GameManager::SaveSFXIsOn(bool value) {
  Context().Prefs()->SetInt(PrefKeys::Sfx, value ? 1 : 0);
  SaveManager::SaveImd(Context());
}
