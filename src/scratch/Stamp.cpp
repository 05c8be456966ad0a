/*
 * Brings the stamp to the front and plays the animator state built from the grade.
 */
#include "scratch/Stamp.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"

std::string Stamp::StateName(int grade) { return "Stamp_" + std::to_string(grade); }

void Stamp::ShowStamp(int grade) {
  GetGameObject().SetAsLastSibling();
  if (_Animator) _Animator->Play(StateName(grade));
}
