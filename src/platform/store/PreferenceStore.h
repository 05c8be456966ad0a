#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;

// The game's persistent key-value preferences, kept in one SQLite file.
//
// Every entry lives in memory: reads and writes never touch the database, so they are cheap
// enough for every frame. Writes reach the file only on Flush(); dropping the store without a
// flush forgets them, which is what a crash does, so the game never depends on the destructor.
// Each key holds one kind of value; reading it as another kind gives the caller's default.
class PreferenceStore {
public:
  enum class PrefKind { Int, Float, String };

  // Keys are hashed: the game reads its counters and levels by name many times a frame, and a
  // sorted map's string comparisons were a large share of an hour of simulated play. Entries()
  // sorts what it lists.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };

  // One entry as the debugging commands list it; only the field of `kind` is meaningful.
  struct PrefEntry {
    std::string key;
    PrefKind kind = PrefKind::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
  };

  // What a flush must survive. Either way a flush survives the program ending however it ends
  // (a crash, a kill), since the system holds what was written.
  enum class Durability {
    PowerLoss,    // also a power cut: every flush waits for the disk (the player's store)
    ProgramEnd,   // simulations on a folder of their own, which flush hundreds of times an hour
                  // of play: nothing waits for the disk, and a power cut mid-run may damage the
                  // file (found on the next open, as any damage is)
  };

  // Opens the store in `file`, creating it (and its directory) when absent or empty. Throws
  // StoreError, leaving the file untouched, when it is not a readable store of this game or its
  // folder cannot be written. Logs a line when SQLite replays or throws away a journal.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file,
                                               Durability durability = Durability::PowerLoss);
  // Whether `file` is a readable store of this game that passes its integrity check, looking
  // only: nullopt when it is, else the one-line reason Open would give.
  static std::optional<std::string> Check(const std::filesystem::path& file);

  // The value of `key`, or `def` when the key is absent or holds another kind.
  int32_t GetInt(std::string_view key, int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  // The kind `key` holds; none when it is absent.
  std::optional<PrefKind> KindOf(std::string_view key) const;
  // The kind and value of `key` in one look-up (only the field of `kind` is meaningful); none
  // when it is absent. The text stays valid until the key is next written or deleted.
  struct ValueView {
    PrefKind kind = PrefKind::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string_view s;
  };
  std::optional<ValueView> Peek(std::string_view key) const;
  // One key remembered for reads that come many times a frame (a level, an ownership flag):
  // see Slot below. The same answers as Peek and UnreadableEntry with the slot's key.
  class Slot;
  std::optional<ValueView> Peek(const Slot& slot) const;
  std::string_view UnreadableEntry(const Slot& slot) const;
  // The two answers a level or flag read nearly always gets, without a call: Int (an integer
  // entry, its value in `value`) or Absent (no entry and no unreadable row). Other: anything
  // that needs the closer look of Peek and UnreadableEntry.
  enum class QuickRead { Int, Absent, Other };
  QuickRead QuickInt(const Slot& slot, int32_t& value) const;
  // Why the file's row for `key` could not be taken (an unknown kind, an integer beyond 32
  // bits), or empty when there was no such row. Such a key reads as absent until it is
  // written or deleted, and its row stays in the file untouched until then.
  std::string_view UnreadableEntry(std::string_view key) const;

  // Gives `key` this value, replacing whatever kind it held; pending until the next Flush().
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  // A count that moves on with every write or deletion of a key beginning with one of
  // `prefixes`, and with DeleteAll: whoever keeps what it worked out from such keys knows from
  // it when to read them again. The count lives as long as the store.
  const uint64_t* WatchKeys(std::vector<std::string> prefixes);

  // Whether `key` holds a value of any kind.
  bool HasKey(std::string_view key) const;
  // Removes `key`; pending until the next Flush().
  void DeleteKey(std::string_view key);
  // Removes every key; pending until the next Flush().
  void DeleteAll();

  // Every entry, sorted by key in byte order.
  std::vector<PrefEntry> Entries() const;
  // The value as `I:42`, `F:0.5` (shortest text that reads back to the same float) or `S:text`.
  static std::string FormatValue(const PrefEntry& entry);

  // Writes every change since the last successful flush in one transaction. On failure logs
  // one line, keeps the changes for the next flush and returns false; never throws.
  bool Flush() noexcept;
  // Whether there are changes that Flush() has not yet written.
  bool HasPendingWrites() const;
  // How many flushes have written something since the store was opened.
  uint64_t FlushCount() const { return flushes_; }

  // Copies what has been flushed (not what is pending) into a new database at `copy`, a plain
  // file with no journal beside it. On failure says why in `error`; never throws.
  bool BackupTo(const std::filesystem::path& copy, std::string& error) const noexcept;

  // The file this store lives in.
  const std::filesystem::path& File() const { return file_; }

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

private:
  // Alternatives in the order of PrefKind, so index() is the kind.
  using Value = std::variant<int32_t, float, std::string>;
  using EntryMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  PreferenceStore(std::filesystem::path file, sqlite3* db, EntryMap entries);
  void Put(std::string_view key, Value value);
  void MarkDirty(std::string_view key);
  void ForgetUnreadable(std::string_view key);
  bool WritePending(std::string& error);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  Durability durability_ = Durability::PowerLoss;
  EntryMap entries_;
  // Rows of the file that could not be read, by key, with the reason (see UnreadableEntry).
  std::map<std::string, std::string, std::less<>> unreadable_;
  // Keys written or deleted since the last flush; the value to write is the one in entries_.
  std::set<std::string, std::less<>> dirty_;
  // The nodes of keys already written, kept for the next ones: the game stores a value now and
  // then in the middle of play, and a frame that does should not allocate for it.
  std::vector<std::set<std::string, std::less<>>::node_type> spareDirty_;
  void ClearDirty();
  // DeleteAll() ran since the last flush: the table is emptied before dirty_ is written.
  bool clearAll_ = false;
  uint64_t flushes_ = 0;
  // Changes whenever a key comes or goes here (an entry or an unreadable row); unique across
  // every store of the process, so a slot filled from another store never matches this one.
  uint64_t generation_ = 0;
  void KeysChanged();
  void Find(const Slot& slot) const;

public:
  // A key with what its last look-up found: where its entry lives (entries never move while
  // they exist) and why its row was unreadable, if it was. The look-up is done again only
  // after a key of the store came or went, or when the slot is read from another store (a
  // restart opens a new one), so a value written under the key is always the one read.
  class Slot {
  public:
    Slot() = default;
    explicit Slot(std::string key) : key_(std::move(key)) {}
    const std::string& Key() const { return key_; }

  private:
    friend class PreferenceStore;
    std::string key_;
    mutable uint64_t generation_ = 0;  // 0: never looked up; stores start at 1
    mutable const Value* value_ = nullptr;
    mutable const std::string* unreadable_ = nullptr;
  };

private:
  struct KeyWatch {
    std::vector<std::string> prefixes;
    uint64_t changes = 0;
  };
  std::vector<std::unique_ptr<KeyWatch>> watches_;
  void Watched(std::string_view key);
};

inline PreferenceStore::QuickRead PreferenceStore::QuickInt(const Slot& slot, int32_t& value) const {
  if (slot.generation_ != generation_) Find(slot);
  if (!slot.value_) return slot.unreadable_ ? QuickRead::Other : QuickRead::Absent;
  if (const auto* i = std::get_if<int32_t>(slot.value_)) {
    value = *i;
    return QuickRead::Int;
  }
  return QuickRead::Other;
}
