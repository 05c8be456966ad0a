/*
 * Maps room numbers and names to builders and holds at most one requested room. Load checks the
 * request and records it, a later valid request replacing an earlier one; the engine then collects
 * it with TakePending and fetches the builder by number.
 */
#include "platform/runtime/RoomLoader.h"

#include "platform/runtime/Log.h"

void RoomLoader::Register(int index, std::string name, Builder builder) {
  for (auto& e : entries_) {
    if (e.index == index) {
      e.name = std::move(name);
      e.builder = std::move(builder);
      return;
    }
  }
  entries_.push_back({index, std::move(name), std::move(builder)});
}

// The pointer aims into entries_, so a Register that adds a room can invalidate it.
const RoomLoader::Entry* RoomLoader::Lookup(int index) const {
  for (const auto& e : entries_)
    if (e.index == index) return &e;
  return nullptr;
}

bool RoomLoader::Load(int index) {
  if (!Lookup(index)) {
    Log::Printf(LogLevel::Warning, "room %d does not exist; staying in the current room", index);
    return false;
  }
  pending_ = index;
  return true;
}

bool RoomLoader::Load(std::string_view name) {
  for (const auto& e : entries_) {
    if (e.name == name) {
      pending_ = e.index;
      return true;
    }
  }
  Log::Printf(LogLevel::Warning, "room \"%.*s\" does not exist; staying in the current room",
              static_cast<int>(name.size()), name.data());
  return false;
}

const std::string& RoomLoader::CurrentName() const {
  const Entry* e = Lookup(currentIndex_);
  return e ? e->name : noName_;
}

const std::string* RoomLoader::NameOf(int index) const {
  const Entry* e = Lookup(index);
  return e ? &e->name : nullptr;
}

int RoomLoader::TakePending() {
  const int p = pending_;
  // Clearing the request makes each one be taken once; -1 means none was waiting.
  pending_ = -1;
  return p;
}

const RoomLoader::Builder* RoomLoader::BuilderOf(int index) const {
  const Entry* e = Lookup(index);
  return e ? &e->builder : nullptr;
}
