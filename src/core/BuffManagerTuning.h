#pragma once

// The bonus timers' values from a room's "BuffManager" section.
struct BuffManagerTuning {
  int _Int_MaxBufTime_AutoScratch = 60;    // seconds one auto-scratch award adds, 1 or more
  int _Int_MaxBufTime_CatScratch = 60;     // seconds one cat-scratch award adds, 1 or more
  int _Int_MaxBufTime_DoubleIncome = 60;   // seconds one double-income award adds, 1 or more
  float _Float_AutoScratchFrame = 0.1f;    // seconds between automatic scratches, above 0
};
