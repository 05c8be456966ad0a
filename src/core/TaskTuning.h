#pragma once

#include <vector>

// The task list's values from a room's "TaskControl" section.
struct TaskTuning {
  int _Int_MaxTaskNum = 4;  // random kinds are drawn from 0 to this, exclusive; at least 2
  int _Int_MinTime = 60;    // pause before a new random task, seconds, inclusive
  int _Int_MaxTime = 180;   // and its end, exclusive; above _Int_MinTime
  // Per-mille weights of the task's size step: _Arr_ChanceSet_7 for the scratch and money
  // tasks, _Arr_ChanceSet_3 for the part-time task. _Arr_ChanceSet_2 is kept with the others
  // but no task kind draws from it.
  std::vector<int> _Arr_ChanceSet_2;
  std::vector<int> _Arr_ChanceSet_3;
  std::vector<int> _Arr_ChanceSet_7;
};

// The tutorial's value from a room's "TutorialView" section.
struct TutorialTuning {
  int _Int_MaxIndex = 6;  // pages, each one a "TUTO_" text; at least 1
};
