/*
 * Hands controller JSON to the reader, looks up states and parameters by a scan from the front,
 * and derives the lists that animators read each frame. Those lists point into `transitions_`, so
 * linking must follow the last change to the transitions or states. Moving a controller keeps the
 * pointers good, since a moved vector's elements stay where they are.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AnimatorControllerReader.h"
#include "platform/io/DataReader.h"

AnimatorController AnimatorController::LoadFile(const std::filesystem::path& file) {
  // Controllers live in data/anim/; messages name them as they sit there.
  const std::string label = "data/anim/" + file.filename().string();
  return AnimatorControllerReader::Read(DataReader::Slurp(file, label), file.stem().string(), label);
}

AnimatorController AnimatorController::Parse(std::string_view text, std::string name, std::string_view source) {
  return AnimatorControllerReader::Read(text, std::move(name), source);
}

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::LinkTransitions() {
  anyState_.clear();
  for (AnimatorState& s : states_) s.exits.clear();
  for (const AnimatorTransition& t : transitions_) {
    if (t.from == AnimatorTransition::kAnyState)
      anyState_.push_back(&t);
    else
      states_[static_cast<size_t>(t.from)].exits.push_back(&t);
  }
  trackCount_ = 0;
  for (AnimatorState& s : states_) {
    s.untimed.clear();
    s.timed.clear();
    // The any-state list is walked first, so its transitions stand ahead of the state's own in
    // both `timed` and `untimed`.
    for (const std::vector<const AnimatorTransition*>* list : {&anyState_, &s.exits})
      for (const AnimatorTransition* t : *list) (t->hasExitTime ? s.timed : s.untimed).push_back(t);
    s.animates = false;
    for (AnimationTrack& track : s.tracks) {
      track.Prepare();
      s.animates = s.animates || !track.constant;
    }
    // A running sum: states with 2, 0 and 3 tracks begin at 0, 2 and 2, and the total ends at 5.
    s.firstTrack = trackCount_;
    trackCount_ += s.tracks.size();
  }
}
