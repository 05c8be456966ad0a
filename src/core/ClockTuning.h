#pragma once

// The clock's values from a room's "Clock" section.
struct ClockTuning {
  // Seconds between two free-coin videos.
  double _Double_ADCoolTime = 600.0;
  // What one second away is worth, as a share of the friends' money per second.
  double _Double_OffLineIncomeRate = 0.5;
  // Seconds away that must be exceeded before anything is offered.
  double _Double_OffLineTime_MIN = 60.0;
  // Cap on the seconds away that count for offline income, and the reminder's delay: a whole
  // number of seconds from 1 to the largest 32-bit count.
  double _Double_OffLineTime_MAX = 28800.0;
};
