#pragma once

// The free-coin pop-up's values from a room's "PopUpView" section.
struct PopUpViewTuning {
  // The free-coin video pays this many seconds of the total money per second.
  double _Double_ADRewardRate = 300.0;
  // Reviews pay only while this is above 0.
  double _Double_WaitForReward = 1.0;
  // The gems the review button shows; what a review pays is fixed at 50.
  int _Int_RewardReview = 50;
};
