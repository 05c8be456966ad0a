/*
 * Reads a folder of controller JSON files into a map by name and answers lookups from it. Load
 * hands each parsed controller to Add, the one place that stores. If Load throws partway, the
 * controllers from earlier files stay.
 */
#include "platform/anim/AnimatorLibrary.h"

#include <algorithm>
#include <stdexcept>

void AnimatorLibrary::Load(const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    throw std::runtime_error(dir.string() + ": the animation controller folder is missing");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // A folder that fails to open skips the loop, so only ec tells it from an empty one.
  if (ec) throw std::runtime_error(dir.string() + ": cannot list the animation controller folder (" + ec.message() + ")");
  // Name order, so which file reports a fault does not depend on the file system.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    AnimatorController c = AnimatorController::LoadFile(file);
    // Checked before Add so the message can name the file.
    if (Find(c.Name())) throw std::runtime_error(file.string() + ": controller " + c.Name() + " is loaded twice");
    Add(std::move(c));
  }
}

const AnimatorController& AnimatorLibrary::Add(AnimatorController controller) {
  std::string name = controller.Name();
  if (Find(name)) throw std::runtime_error("animation controller \"" + name + "\" is defined twice");
  auto owned = std::make_unique<AnimatorController>(std::move(controller));
  // Moving the pointer into the map leaves the controller where it is, so ref stays valid.
  const AnimatorController& ref = *owned;
  controllers_.emplace(std::move(name), std::move(owned));
  return ref;
}

const AnimatorController* AnimatorLibrary::Find(std::string_view name) const {
  auto it = controllers_.find(name);
  return it == controllers_.end() ? nullptr : it->second.get();
}

std::vector<std::string_view> AnimatorLibrary::Names() const {
  std::vector<std::string_view> out;
  out.reserve(controllers_.size());
  // The views point into the map's own keys.
  for (const auto& [name, c] : controllers_) out.push_back(name);
  return out;
}
