/*
 * Draws scratch tickets and works out what they pay. InitWithLotteryInfo binds a ticket record,
 * lays out the slots, fills the prize labels and makes the first ticket; it must run before the
 * methods that read _Info or _Arr_Prize, which start out null. MakeNewLottery settles the grade
 * and the slot pictures in advance, so Scratch only counts hit points down. SetPrizeText shows the
 * drawn prize and goes straight on to the next draw.
 */
#include "core/Lottery.h"

#include "core/GameManager.h"
#include "core/LotteryInfo.h"
#include "core/Util.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scratch/PrizeEffect.h"
#include "scratch/ScratchMotion.h"

// No layout may have more than kSlots positions, because MakeNewLottery indexes its win array with
// them.
std::vector<Vec2> Lottery::SlotPositions(int lotteryType) {
  if (lotteryType <= 1) return {{36, -292}, {110, -292}, {184, -292}};
  if (lotteryType <= 3) return {{67, -255}, {146, -255}, {67, -334}, {146, -334}};
  if (lotteryType == 4) return {{38, -255}, {112, -255}, {186, -255}, {65, -329}, {139, -329}};
  return {{38, -255}, {112, -255}, {186, -255}, {38, -329}, {112, -329}, {186, -329}};
}

void Lottery::EffectiveWeights(const std::vector<int>& weights, int luk, std::vector<int>& out) {
  // With luk 50 the factor is 1.1: a weight of 15 becomes 16, while one of 5 stays 5 because 5.5
  // is cut.
  const float x = (2.0f * static_cast<float>(luk) + 1000.0f) / 1000.0f;
  out.resize(weights.size());
  const size_t last = weights.empty() ? 0 : weights.size() - 1;
  for (size_t g = 0; g < weights.size(); ++g)
    out[g] = g < last ? static_cast<int>(x * static_cast<float>(weights[g])) : weights[g];
}

void Lottery::InitWithLotteryInfo(LotteryInfo& info) {
  _Info = &info;
  // The record derives its prizes here, so this comes before InitPrize reads them. InitSlot must
  // likewise set _Int_MaxSlot before the draw.
  info.InitWithLevel(_GameManager->LoadLotteryLevel(info._Int_LotteryIndex));
  _Arr_Prize = &info.Get_PrizeArr();
  const size_t idx = static_cast<size_t>(info._Int_LotteryIndex);
  if (_Image_Frame && idx < _Arr_FrameSprite.size()) _Image_Frame->SetSprite(_Arr_FrameSprite[idx]);
  InitSlot(info._Int_LotteryType);
  InitPrize();
  MakeNewLottery();
}

void Lottery::InitSlot(int lotteryType) {
  if (lotteryType == _Int_LotteryType) return;
  _Int_LotteryType = lotteryType;
  if (lotteryType < 0) return;
  const std::vector<Vec2> pos = SlotPositions(lotteryType);
  _Int_MaxSlot = static_cast<int>(pos.size());
  for (size_t s = 0; s < _Arr_ImageSlot.size(); ++s) {
    Image* img = _Arr_ImageSlot[s];
    if (!img) continue;
    const bool used = s < pos.size();
    img->GetGameObject().SetActive(used);
    if (used) img->GetGameObject().GetRectTransform()->SetAnchoredPosition(pos[s]);
  }
}

void Lottery::InitPrize() {
  static constexpr const char* kOrdinals[] = {"st - ", "nd - ", "rd - "};
  std::string list;
  for (int g = 0; g < 3; ++g) {
    if (g > 0) list += "\n";
    list += std::to_string(g + 1);
    list += kOrdinals[g];
    list += Util::GetMoenyString(GetPrizeWithGrade(g));
  }
  if (_Text_PrizeList) {
    _Text_PrizeList->SetText(list);
    const size_t type = static_cast<size_t>(_Info->_Int_LotteryType);
    if (type < _Arr_PrizeTextColor.size()) _Text_PrizeList->SetColor(_Arr_PrizeTextColor[type]);
  }
  if (_Text_FirstPrize) _Text_FirstPrize->SetText("Win Up To " + Util::GetMoenyString((*_Arr_Prize)[0]));
}

void Lottery::MakeNewLottery() {
  _ScratchMotion->InitForNew();
  // Kept for GetIsMaxLevel and GetCurrentMPS, which lag behind the store until the next draw;
  // prizes read the stored level each time.
  _Int_Level = GetLevel();
  Random& random = GetRandom();

  EffectiveWeights(_Info->_Arr_probabilty, _GameManager->GetLuk(), effective_);
  const int c = static_cast<int>(effective_.size()) - 1;
  int total = 0;
  for (int e : effective_) total += e;
  int r = random.Range(0, total);
  bool win[kSlots] = {};
  // Keeps the range and the modulo below valid when no layout has been set yet.
  const int maxSlot = _Int_MaxSlot > 0 ? _Int_MaxSlot : 1;
  // Walks from the last grade to grade 0, and each grade passed adds one winning slot. With
  // weights {1, 3, 6} and r = 7, grade 2 leaves 1 and marks a slot, then grade 1 leaves -2 and is
  // drawn with one winning symbol.
  for (int g = c; g >= 0; --g) {
    r -= effective_[static_cast<size_t>(g)];
    if (r < 0) {
      _Int_Grade = g;
      break;
    }
    int s = random.Range(0, maxSlot);
    // Moves a taken slot on to the next free one, wrapping round; the guard ends the search when
    // all are taken.
    for (int guard = 0; win[s] && guard < maxSlot; ++guard) s = (s + 1) % maxSlot;
    win[s] = true;
  }
  const std::vector<std::string>& symbols = _Info->_Arr_SlotSprite;
  for (int s = 0; s < _Int_MaxSlot && s < static_cast<int>(_Arr_ImageSlot.size()); ++s) {
    Image* img = _Arr_ImageSlot[s];
    if (win[s]) {
      if (img) img->SetSprite(_Info->_Sprite_WinSlot);
    } else if (!symbols.empty()) {
      // Picked before the image check, so a null image does not shift the random sequence.
      const int pick = random.Range(0, static_cast<int>(symbols.size()));
      if (img) img->SetSprite(symbols[pick]);
    }
  }
  _IsAnimating = false;
  _Int_HP = _Info->_Int_MAXHP;
}

int Lottery::Scratch() {
  if (_Int_HP <= 0) return 0;
  return _Int_HP--;
}

void Lottery::SetPrizeText() {
  for (PrizeEffect* e : _Arr_PrizeEffect) {
    if (e && !e->_IsAnimating) {
      // Must happen before MakeNewLottery replaces the grade. When every effect is busy no text
      // appears, but the next ticket is still drawn.
      e->SetPrizeText(_Int_Grade, GetPrize());
      break;
    }
  }
  MakeNewLottery();
}

double Lottery::GetPrize() const { return GetPrizeWithGrade(_Int_Grade); }

double Lottery::GetPrizeWithGrade(int grade) const {
  const double p = (*_Arr_Prize)[static_cast<size_t>(grade)];
  // Linear growth: a prize of 200 at rate 0.5 pays 400 at level 3. The grade is not range-checked,
  // so it must exist in the record.
  return p + _Info->_Double_IncreaseRate * (GetLevel() - 1) * p;
}

int Lottery::GetLevel() const {
  return _GameManager->LoadLotteryLevel(_Info->_Int_LotteryIndex);
}

int Lottery::GetMaxHp() const { return _Info->_Int_MAXHP; }
int Lottery::GetMaxLevel() const { return _Info->_Int_MAXLevel; }
bool Lottery::GetIsMaxLevel() const { return _Int_Level >= _Info->_Int_MAXLevel; }

double Lottery::GetCurrentMPS() const {
  const double b = _Info->_Double_BasicMPS;
  return b + b * (_Int_Level - 1) * _Info->_Double_IncreaseRate;
}

void Lottery::SetGoldenLottery(bool active) {
  if (_Golden && _Golden->ActiveSelf() != active) _Golden->SetActive(active);
}
