#pragma once

// The clock's values from a room's "Clock" section.
struct ClockTuning {
  // Cap on the seconds away that count for offline income, and the reminder's delay: a whole
  // number of seconds from 1 to the largest 32-bit count.
  double _Double_OffLineTime_MAX = 28800.0;
};
