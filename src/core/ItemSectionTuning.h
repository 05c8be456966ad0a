#pragma once

// The goal block of the item list, the "TapView" section's "_MoonSection".
struct ItemSectionTuning {
  int _Int_TargeIndex = 0;           // the entry it sits just before, 0 or more
  float _Float_SectionHight = 0.0f;  // the height it takes in the list, 0 or more
};
