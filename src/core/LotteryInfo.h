#pragma once

#include <string>
#include <vector>

// One kind of scratch ticket. The odds, prize unit and level curve are authored; the prize
// table, the money one ticket is worth and the first price are derived from them the first time
// the ticket is looked at and then kept for the whole run (every room shares the same records).
class LotteryInfo {
public:
  // Works out the derived fields when they are not known yet (`_Double_BasicCost` is 0 or less);
  // the level does not enter the computation. A ticket with a single level keeps a first price
  // of 0 and is therefore worked out again on every call.
  void InitWithLevel(int level);

  int Get_TotalAmount() const { return _Int_TotalAmount; }
  const std::vector<double>& Get_PrizeArr() const { return _Arr_Prize; }
  double Get_BasicMPS() const { return _Double_BasicMPS; }
  double GetBasicMPS() const { return _Double_BasicMPS; }

  // What one ticket is worth on average at `level`.
  double GetMPS(int level) const;
  // The price of going from `level` to `level` + 1: the first price at level 0, nothing at the top.
  double GetCostWithLevel(int level) const;
  // The prize of `grade` at `level` before tax; 0 for a grade the ticket does not have.
  double GetFirstPrizeWithLevel(int grade, int level) const;

  int _Int_LotteryIndex = 0;
  int _Int_LotteryType = 0;
  int _Int_RequireItemIndex = -1;
  int _Int_MAXHP = 1;
  std::vector<int> _Arr_probabilty;
  std::string _Str_Name;
  int _Int_MAXRequiredCount = 0;
  int _Int_MAXLevel = 1;
  // Divides the cost step; never 0 in shipped data, and 1 here so a blank record divides safely.
  int _Int_CostIncFactor = 1;
  int _Int_BackColorIndex = 0;
  double _Double_BasicPrize = 0.0;
  double _Double_IncreaseRate = 0.0;
  std::vector<std::string> _Arr_SlotSprite;
  std::string _Sprite_WinSlot;
  std::string _Sprite_Icon;

  int _Int_Level = -1;
  int _Int_TotalAmount = 0;
  std::vector<double> _Arr_Prize;
  double _Double_BasicMPS = 0.0;
  double _Double_BasicCost = 0.0;
};
