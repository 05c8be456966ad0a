#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Room;

// The rooms the game knows, by number and by name. A load asked for during a frame takes effect
// at the end of that frame: the old room is destroyed and the new one built.
class RoomLoader {
public:
  using Builder = std::function<void(Room&)>;

  void Register(int index, std::string name, Builder builder);
  // Asks for room `index` (or the room called `name`) after the current frame. An unknown room
  // is refused with one log line; the current room stays.
  bool Load(int index);
  bool Load(std::string_view name);

  int CurrentIndex() const { return currentIndex_; }
  const std::string& CurrentName() const;
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string* NameOf(int index) const;

  // --- driven by the engine ---
  bool HasPending() const { return pending_ >= 0; }
  int TakePending();
  const Builder* BuilderOf(int index) const;
  void SetCurrent(int index) { currentIndex_ = index; }

private:
  struct Entry {
    int index;
    std::string name;
    Builder builder;
  };
  const Entry* Lookup(int index) const;
  std::vector<Entry> entries_;
  std::string noName_;
  int pending_ = -1;
  int currentIndex_ = -1;
};
