#pragma once

#include <functional>
#include <utility>
#include <vector>

// The listeners of a control's event (a button's click, a toggle's change, a list's scroll).
// Handlers run in the order they were added. A handler may add or remove listeners, invoke the
// event again, or hide or destroy the control it belongs to: a listener removed while the event
// runs does not run afterwards, and one added while it runs waits for the next invoke.
template <class... Args>
class UiEvent {
public:
  using Handler = std::function<void(Args...)>;

  // Returns the id that removes this handler again; ids are never 0 and never reused.
  int AddListener(Handler handler) {
    const int id = nextId_++;
    (depth_ > 0 ? added_ : entries_).push_back({id, std::move(handler)});
    return id;
  }
  // Returns false when no listener has that id (already removed, or never added here).
  bool RemoveListener(int id) {
    if (id <= 0) return false;
    for (auto* list : {&entries_, &added_}) {
      for (Entry& e : *list) {
        if (e.id != id) continue;
        Retire(e);
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    for (auto* list : {&entries_, &added_})
      for (Entry& e : *list) Retire(e);
  }
  int ListenerCount() const {
    int n = 0;
    for (const auto* list : {&entries_, &added_})
      for (const Entry& e : *list) n += e.id != 0;
    return n;
  }

  void Invoke(Args... args) {
    // The list is neither grown nor shrunk while handlers run: a running std::function must not
    // be moved or destroyed under its own feet.
    struct Depth {
      UiEvent& ev;
      explicit Depth(UiEvent& e) : ev(e) { ++ev.depth_; }
      ~Depth() {
        if (--ev.depth_ == 0) ev.Settle();
      }
    } depth(*this);
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].id != 0) entries_[i].fn(args...);
    }
  }

private:
  struct Entry {
    int id = 0;  // 0: removed, waiting to be dropped once no invoke is running
    Handler fn;
  };

  void Retire(Entry& e) {
    if (e.id == 0) return;
    e.id = 0;
    if (depth_ == 0) Settle();
  }
  void Settle() {
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    for (Entry& e : added_)
      if (e.id != 0) entries_.push_back(std::move(e));
    added_.clear();
  }

  std::vector<Entry> entries_;
  std::vector<Entry> added_;  // added while an invoke runs
  int nextId_ = 1;
  int depth_ = 0;  // invokes running, counting nested ones
};
