#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"

// Every animation controller of the game by name (the file stem: data/anim/player.json is
// "player"), loaded once at start. Controllers never move while the library lives, so
// animators may keep pointers to them.
class AnimatorLibrary {
public:
  // Loads every *.json of `dir`, in name order, adding to what is loaded. Throws
  // std::runtime_error naming the file and field of the first fault, and for a missing folder
  // or a name loaded twice: the game does not start on broken animation data.
  void Load(const std::filesystem::path& dir);
  // Adds one controller; throws std::runtime_error when its name is taken.
  const AnimatorController& Add(AnimatorController controller);

  // The controller called `name`, or null.
  const AnimatorController* Find(std::string_view name) const;
  size_t Count() const { return controllers_.size(); }
  // Every name, in name order.
  std::vector<std::string_view> Names() const;

private:
  std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers_;
};
