#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"

class DataDirectory;
class DeviceClock;
class Network;
class PreferenceStore;
class Shell;

// Everything that lives for one run of the application: frame timing, the random generator,
// the outside services, and the few game values that survive room changes. The application
// owns exactly one; restarting the application builds a fresh one, so no state leaks from one
// run into the next.
class AppContext {
public:
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  Time& GetTime() { return time_; }
  Random& GetRandom() { return random_; }

  // The run's value of type T, made with T's default constructor on first use. Game code keeps
  // its values that outlive a room here (the last room, counters, per-run caches).
  template <class T>
  T& Get() {
    auto it = values_.find(std::type_index(typeid(T)));
    if (it == values_.end()) it = values_.emplace(std::type_index(typeid(T)), std::make_unique<Holder<T>>()).first;
    return static_cast<Holder<T>*>(it->second.get())->value;
  }

  // A platform system of type T owned by the application (the physics world, the audio mixer,
  // the sprite library...), registered before the first room loads; null when absent.
  template <class T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  void SetService(T* service) {
    ++servicesVersion_;
    if (service)
      services_[std::type_index(typeid(T))] = service;
    else
      services_.erase(std::type_index(typeid(T)));
  }

  // Changes with every registration or removal of a service: what Service() answered stays the
  // answer while it is the same, so a caller asking every frame may keep it.
  uint64_t ServicesVersion() const { return servicesVersion_; }

  // Outside services, owned by the application and set before the first room loads.
  PreferenceStore* Prefs() const { return prefs_; }
  void SetPrefs(PreferenceStore* prefs) { prefs_ = prefs; }
  DataDirectory* Files() const { return files_; }
  void SetFiles(DataDirectory* files) { files_ = files; }
  DeviceClock* Clock() const { return clock_; }
  void SetClock(DeviceClock* clock) { clock_ = clock; }
  Network* Net() const { return network_; }
  void SetNetwork(Network* network) { network_ = network; }
  Shell* GetShell() const { return shell_; }
  void SetShell(Shell* shell) { shell_ = shell; }
  // Where the shipped data (records, tuning, language table, art recipes) is read from.
  const std::filesystem::path& DataRoot() const { return dataRoot_; }
  void SetDataRoot(std::filesystem::path root) { dataRoot_ = std::move(root); }
  bool Headless() const { return headless_; }
  void SetHeadless(bool headless) { headless_ = headless; }

private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <class T>
  struct Holder final : HolderBase {
    T value{};
  };

  Time time_;
  Random random_;
  std::unordered_map<std::type_index, std::unique_ptr<HolderBase>> values_;
  std::unordered_map<std::type_index, void*> services_;
  uint64_t servicesVersion_ = 0;
  PreferenceStore* prefs_ = nullptr;
  DataDirectory* files_ = nullptr;
  DeviceClock* clock_ = nullptr;
  Network* network_ = nullptr;
  Shell* shell_ = nullptr;
  std::filesystem::path dataRoot_;
  bool headless_ = false;
};
