#pragma once

#include "tabs/Tap.h"

class ItemSection;

// The item store's list: like any list, with the section block laid out just before one entry;
// the entries from there on sit the section's height lower.
class Tap_Item : public Tap {
public:
  // --- authored ---
  ItemSection* _MoonSection = nullptr;

  // The content grows by the section's height.
  void Initchild() override;
  // After the reset to the top, refreshes the section's badges and places it before its entry.
  void Init() override;
  void InitCell() override;
  // Past the section, rows are counted from below it.
  void OnValueChange() override;

private:
  int TargetIndex() const;
  float SectionHeight() const;
};
