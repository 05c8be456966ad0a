#pragma once

// The two celebration views' timing, from a room's "GetItemView" and "GetFriendView" sections.
struct AcquisitionViewTuning {
  int _Int_GetItemFrame = 30;      // frames the item title stays before the flight, 0 or more
  int _Int_BackFrameRate = 0;      // kept with the view; nothing reads it
  int _Int_TextFrameRate = 2;      // frames between typed characters, 0 or more
  int _Int_TranslateFrame = 36;    // frames of a flight, from 1
  int _Int_ScaleFrame = 5;         // steps of each bounce ramp, from 1
  float _Float_ScaleFactor = 0.3f; // bounce amplitude, 0 to 1
  int _Int_FriendTextFrameRate = 2;  // "GetFriendView": frames between typed characters
};
