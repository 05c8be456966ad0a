#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/SpriteImage.h"

class FontCatalog;

// Every sprite of the game by resource name, built at start-up from the recipes in data/art/.
// Sprite sheets are sprites named with a number after a common stem ("scratch_spoon" + "0"...).
class SpriteLibrary {
public:
  // Builds every recipe under `artDir`. Throws std::runtime_error with one line naming the file
  // and the field when a recipe is broken (the game does not start on broken data).
  static std::unique_ptr<SpriteLibrary> Build(const std::filesystem::path& artDir, const FontCatalog& fonts);

  // The sprite called `name`, or null.
  const SpriteImage* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  // Names of the frames stem + 0, stem + 1, ... that exist, in order.
  std::vector<std::string> FramesOf(std::string_view stem) const;
  size_t Count() const;
  std::vector<std::string> Names() const;

  SpriteLibrary();
  ~SpriteLibrary();
  // Adds or replaces one sprite (tests and tools).
  void Add(SpriteImage image);

private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<SpriteImage>, Hash, std::equal_to<>> sprites_;
};
