#pragma once

#include <string>

#include "platform/runtime/Component.h"

class Animator;
class Image;

// The grade stamp slammed onto a paid ticket. Its animator has one state per grade, named
// "Stamp_" followed by the grade (Stamp_0 for the 1st prize); the state puts the grade's stamp
// sprite on the image and animates it.
class Stamp : public Component {
public:
  // --- authored ---
  Animator* _Animator = nullptr;
  Image* _Image_Stamp = nullptr;

  // Brings the stamp in front of its siblings and plays the state of `grade`.
  void ShowStamp(int grade);

  // "Stamp_" followed by the grade in decimal.
  static std::string StateName(int grade);
};
