/*
 * Owns the objects of a room and answers searches by path, remembering answers until they may be
 * out of date. Destruction takes two steps: Destroy marks a whole branch, and DeleteDestroyed
 * later unregisters its components, detaches it and frees it. Creating or destroying an object
 * moves the counter of its name, if a remembered path uses that name. Find compares the sum of a
 * path's counters with the sum stored beside the answer and searches again only when they differ.
 */
#include "platform/runtime/Room.h"

#include <atomic>

#include <algorithm>

#include "platform/runtime/Engine.h"

namespace {
std::atomic<uint64_t> roomsMade{0};
std::atomic<size_t> instanceSlots{0};
}  // namespace

// Slots are numbered across the whole process, so a component type has the same index in every
// room's instances_.
size_t Room::NewInstanceSlot() { return instanceSlots++; }

Room::Room(Engine& engine, int index, std::string name)
    : engine_(engine), index_(index), name_(std::move(name)), serial_(++roomsMade) {}

Room::~Room() {
  // Components go first so no callback can see a half-destroyed hierarchy.
  for (auto& o : objects_) {
    for (auto& c : o->components_) engine_.UnregisterComponent(*c);
  }
  for (auto& o : objects_) o->components_.clear();
  roots_.clear();
  objects_.clear();
}

GameObject& Room::CreateObject(std::string name, GameObject* parent) {
  ++hierarchyVersion_;
  // Comes before the move below, which may leave `name` empty. It also makes a remembered "not
  // found" for this name be searched again.
  NameChanged(name);
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject& o = *objects_.back();
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(&o);
  }
  return o;
}

void Room::RemoveRoot(GameObject* o) {
  auto it = std::find(roots_.begin(), roots_.end(), o);
  if (it != roots_.end()) roots_.erase(it);
}

void Room::Destroy(GameObject& obj) {
  if (obj.destroying_) return;
  obj.destroying_ = true;
  ++hierarchyVersion_;
  NameChanged(obj.Name());
  obj.RefreshActiveInHierarchy(false);
  // Everything below shares the fate of its parent.
  std::vector<GameObject*> stack(obj.children_.begin(), obj.children_.end());
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->destroying_ = true;
    NameChanged(g->Name());
    stack.insert(stack.end(), g->children_.begin(), g->children_.end());
  }
  anyDestroyed_ = true;
  // Any remembered instance may sit in the branch just marked, so all are forgotten; the next
  // Instance call searches again and skips objects being destroyed.
  std::fill(instances_.begin(), instances_.end(), nullptr);
}

void Room::DeleteDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  ++hierarchyVersion_;
  for (auto& o : objects_) {
    if (!o->destroying_) continue;
    NameChanged(o->Name());
    for (auto& c : o->components_) engine_.UnregisterComponent(*c);
  }
  for (auto& o : objects_) {
    // Only the top of a marked branch is detached, since its surviving parent would otherwise keep
    // a pointer to a freed object; links further down go with their owners. This reads parent_, so
    // it must finish before anything is erased.
    if (o->destroying_ && !(o->parent_ && o->parent_->destroying_)) o->DetachFromParent();
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroying_; });
}

void Room::NameChanged(std::string_view name) {
  if (nameChanges_.empty()) return;  // nothing asked yet, as while the room is built
  if (const auto it = nameChanges_.find(name); it != nameChanges_.end()) ++it->second;
  // A name nobody has asked for yet needs no counter: a path that asks for it later starts
  // its own at 0, and finds whatever bears the name then.
}

const uint64_t* Room::NameChanges(std::string_view name) const {
  auto it = nameChanges_.find(name);
  // An unordered_map never moves its elements when it rehashes, so counter addresses already held
  // in found_ stay good as names are added. Entries must not be erased for the same reason.
  if (it == nameChanges_.end()) it = nameChanges_.emplace(std::string(name), 0).first;
  return &it->second;
}

void Room::SubtreeMoved(const GameObject& top) {
  if (nameChanges_.empty()) return;
  NameChanged(top.Name());
  for (const GameObject* c : top.Children()) SubtreeMoved(*c);
}

uint64_t Room::SumOf(const std::vector<const uint64_t*>& counters) {
  uint64_t sum = 0;
  for (const uint64_t* c : counters) sum += *c;
  return sum;
}

GameObject* Room::Find(std::string_view path) const {
  for (FoundPath& f : found_) {
    if (f.path != path) continue;
    // Every counter only grows, so the sum stands still exactly while each of them does.
    if (f.names != SumOf(f.counters)) {
      f.found = Search(path);
      f.names = SumOf(f.counters);
    }
    return f.found;
  }
  GameObject* g = Search(path);
  // Once 64 paths are remembered, further ones are still answered, but by a full search each time.
  if (found_.size() < kFoundPaths) {
    FoundPath f{std::string(path), g, 0, {}};
    for (size_t from = 0;;) {
      const size_t slash = path.find('/', from);
      // For "a/b" the first pass takes "a" (from 0, slash 1) and the second takes "b" (from 2, no
      // slash, so the rest of the path).
      f.counters.push_back(NameChanges(path.substr(from, slash == std::string_view::npos ? slash : slash - from)));
      if (slash == std::string_view::npos) break;
      from = slash + 1;
    }
    f.names = SumOf(f.counters);
    found_.push_back(std::move(f));
  }
  return g;
}

// The first object bearing the first name settles the answer: when the rest of the path is not
// found below it, later objects of the same name are not tried.
GameObject* Room::Search(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // The first name is searched depth first over the whole room, in hierarchy order.
  for (GameObject* root : roots_)
    if (GameObject* g = FirstNamed(*root, first)) return rest.empty() ? g : g->Find(rest);
  return nullptr;
}

GameObject* Room::FirstNamed(GameObject& from, std::string_view name) {
  if (from.Name() == name && !from.Destroying()) return &from;
  for (GameObject* c : from.Children())
    if (GameObject* g = FirstNamed(*c, name)) return g;
  return nullptr;
}

std::vector<GameObject*> Room::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_) out.push_back(o.get());
  return out;
}

void Room::BeginBuild() { ++buildDepth_; }

void Room::EndBuild() {
  // Builds may nest, and only the outermost end runs the waiting Awakes: from depth 2 the first
  // call just counts down to 1, the second reaches 0. A call without an open build does nothing.
  if (buildDepth_ > 0 && --buildDepth_ == 0) engine_.RunPendingAwakes();
}
