#pragma once

#include "platform/runtime/Component.h"

class Text;

// The wallet: money and gems, written to the store at every change and shown on three labels.
class MoneyControl : public Component {
public:
  Text* T_Gem = nullptr;          // gem count in decimal
  Text* T_Money = nullptr;        // money as a full grouped number
  Text* T_Money_Short = nullptr;  // money with a unit suffix
  int Gem = 0;
  double Money = 0.0;

  int get_Gem() const { return Gem; }
  double get_Money() const { return Money; }
  // Adds `gem` gems (the wallet stays within 0 and the int range); stores and flushes at once;
  // every gain starts a cloud upload.
  void set_Gem(int gem);
  // Takes `gem` gems; false (and nothing changes) when the wallet holds fewer.
  bool Sub_Gem(int gem);
  // Adds `money`; stores the new total's number text (counted flush) and reloads it, so the
  // wallet always holds what its 15-digit text gives back.
  void set_Money(double money);
  // Takes `money`; false (and nothing changes) when the wallet holds less. An exact balance
  // may be spent.
  bool Sub_Money(double money);
  // Read from the store; a stored amount below 0 reads as 0 (StoredNumber says so in the log).
  void Load_Gem();
  void Load_Money();
  void InitMoenyText();
  // Load_Gem, then Load_Money.
  void Load();
};
