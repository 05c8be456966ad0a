#include "persistence/JsonManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

#include "core/GameManager.h"
#include "core/PPHelper.h"
#include "core/PrefKeys.h"
#include "core/SaveManager.h"
#include "core/StoredNumber.h"
#include "persistence/JsonHelper.h"
#include "persistence/PVS.h"
#include "platform/io/DataDirectory.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/LogValue.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Room.h"
#include "platform/store/PreferenceStore.h"

namespace {

// GUIDs come from a generator of their own: drawing them from the game's generator would
// shift every ticket draw after a room start. It starts from a copy of the game's generator,
// so a seeded run still replays, and never advances the original.
struct GuidSource {
  // Set by the first NewGuid, so later GUIDs continue one sequence instead of starting it over.
  bool seeded = false;
  Random random{0};
};

std::string NewGuid(AppContext& ctx) {
  GuidSource& g = ctx.Get<GuidSource>();
  if (!g.seeded) {
    g.random = ctx.GetRandom();
    // The copy would otherwise produce the very numbers the game is about to draw. Reseeding it
    // with a changed draw separates the two sequences and still depends only on the game's seed.
    g.random.Seed(g.random.NextU64() ^ 0x6a09e667f3bcc908ULL);
    g.seeded = true;
  }
  return g.random.NewGuid();
}

// Whether `value` reads whole as a value of type letter `type`.
bool ReadsAs(std::string_view value, std::string_view type) {
  if (type == "S") return true;
  std::string_view t = value;
  // std::from_chars takes a minus but no plus, so "+5" reads as 5 only once the sign is removed.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  if (type == "I") {
    int32_t v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Both checks are needed: "12abc" parses without an error but stops before the end, and
    // "3000000000" reports that it is out of the int32 range.
    return ec == std::errc() && p == t.data() + t.size();
  }
  if (type == "F") {
    float v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // std::from_chars accepts "inf" and "nan" as floats; the finite check turns them away.
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(v);
  }
  return false;
}

}  // namespace

JsonManager* JsonManager::jsonManager(Room& room) { return room.Instance<JsonManager>(); }

std::string JsonManager::FileName() {
  PVS* pvs = PVS::Instance(GetRoom());
  return pvs ? pvs->jsonFileName : std::string("savedata.json");
}

std::string JsonManager::DamagedName(std::string_view fileName, int n) {
  return std::string(fileName) + ".damaged-" + std::to_string(n);
}

void JsonManager::Awake() {
  PVS* pvs = PVS::Instance(GetRoom());
  if (pvs && pvs->jsonPath.empty()) pvs->SetUp();
  Init_KVRefData();
  DataDirectory* files = Context().Files();
  PreferenceStore* prefs = Context().Prefs();
  if (!files || !prefs) return;
  if (files->Exists(FileName()) && prefs->HasKey(PrefKeys::SyncTime)) return;
  // The first snapshot of the install (or the first since the file was deleted): what the file
  // would hold goes into the store even when the file cannot be written, so every key is there.
  if (PP2JsonWithInitData())
    ApplyWritten();
  else
    Apply(KVS::KVList(Context()));
}

void JsonManager::Init_KVRefData() {
  std::vector<KVS>& ref = KVS::KVRefList(Context());
  // The list outlives this call, so without clearing it a second run would list each key twice.
  ref.clear();
  // Callers pass key, type, value, but KVS holds key, value, type; the swap happens here and
  // nowhere else.
  auto add = [&ref](std::string key, std::string type, std::string value) {
    ref.push_back({std::move(key), std::move(value), std::move(type)});
  };
  PVS* pvs = PVS::Instance(GetRoom());
  add(std::string(PrefKeys::SyncTime), "S", pvs ? pvs->SyncTimeText() : std::string("0.00:00:00"));
  add(std::string(PrefKeys::BufAuto), "I", "0");
  add(std::string(PrefKeys::BufCat), "I", "0");
  add(std::string(PrefKeys::BufDouble), "I", "0");
  add(std::string(PrefKeys::Gem), "I", "0");
  add(std::string(PrefKeys::Noti), "I", "1");
  add(std::string(PrefKeys::Bgm), "I", "1");
  add(std::string(PrefKeys::Sfx), "I", "1");
  const PreferenceStore* prefs = Context().Prefs();
  // The default is the language already stored, so a rebuilt list does not reset the choice; a
  // missing or unreadable one becomes 0.
  const int32_t lang = prefs ? StoredNumber::CleanInt(*prefs, PrefKeys::Lang).value_or(0) : 0;
  add(std::string(PrefKeys::Lang), "I", std::to_string(lang));
  add(std::string(PrefKeys::TaskIndex), "I", "-1");
  add(std::string(PrefKeys::TaskNum), "I", "0");
  for (int n = 0; n < 4; ++n) add(PrefKeys::Indexed(PrefKeys::TaskTutoPrefix, n), "I", "0");
  // The number of per-item keys follows the game manager's arrays, so GM must be set before this
  // runs: without it these keys are not listed and no export contains them. Three jobs, for
  // example, give six entries, a start text and a level each.
  const size_t friends = GM ? GM->_Arr_FriendInfo.size() : 0;
  const size_t items = GM ? GM->_Arr_ItemInfo.size() : 0;
  const size_t tickets = GM ? GM->_Arr_LotteryInfo.size() : 0;
  const size_t jobs = GM ? GM->_Arr_PartTimeInfo.size() : 0;
  for (size_t i = 0; i < friends; ++i) add(PrefKeys::Indexed(PrefKeys::FriendLevelPrefix, static_cast<int>(i)), "I", "0");
  for (size_t i = 0; i < items; ++i) add(PrefKeys::Indexed(PrefKeys::ItemPrefix, static_cast<int>(i)), "I", "0");
  for (size_t i = 0; i < tickets; ++i) add(PrefKeys::Indexed(PrefKeys::LotteryLevelPrefix, static_cast<int>(i)), "I", "0");
  for (size_t i = 0; i < jobs; ++i) {
    add(PrefKeys::Indexed(PrefKeys::PartTimeStartPrefix, static_cast<int>(i)), "S", "-1");
    add(PrefKeys::Indexed(PrefKeys::PartTimeLevelPrefix, static_cast<int>(i)), "I", "0");
  }
  add(std::string(PrefKeys::AdTime), "S", "0");
  add(std::string(PrefKeys::LastSeenTime), "S", "0");
  add(std::string(PrefKeys::Money), "S", "0");
  add(std::string(PrefKeys::LuckyCatTime), "S", "0");
  add(std::string(PrefKeys::TaskDate), "S", std::string(PrefKeys::TaskDateDefault));
  add(std::string(PrefKeys::TaskValue), "S", "0");
  add(std::string(PrefKeys::Review), "S", "0");
  add(std::string(PrefKeys::Key9), "S", "0");
  // Each run draws a new GUID, but it reaches a snapshot only through PP2JsonWithInitData and only
  // when the store has no identifier yet.
  add(std::string(PrefKeys::Uuid), "S", NewGuid(Context()));
}

// Exports what the store gives for each reference key. Unlike PP2JsonWithInitData it does not fall
// back to the reference defaults, so it suits a store that already holds the keys.
bool JsonManager::PP2Json() {
  std::vector<KVS>& list = KVS::KVList(Context());
  list.clear();
  const PreferenceStore* prefs = Context().Prefs();
  for (const KVS& ref : KVS::KVRefList(Context()))
    list.push_back({ref.Key, prefs ? PPHelper::getPP(*prefs, ref.Key, ref.DataType) : std::string(), ref.DataType});
  return Write(list);
}

bool JsonManager::PP2JsonWithInitData() {
  std::vector<KVS>& list = KVS::KVList(Context());
  list.clear();
  const PreferenceStore* prefs = Context().Prefs();
  for (const KVS& ref : KVS::KVRefList(Context())) {
    // A key that is there but does not read as its number counts as missing: exporting it as 0
    // would turn a damaged "KEY_NOTI" into notifications off rather than its default.
    const bool present = prefs && prefs->HasKey(ref.Key) &&
                         (ref.DataType != "I" || StoredNumber::CleanInt(*prefs, ref.Key).has_value());
    // A missing key takes its reference default: a store without the notification key exports "1".
    // Only "I" entries are checked for readability; a text is exported as it stands.
    list.push_back({ref.Key, present ? PPHelper::getPP(*prefs, ref.Key, ref.DataType) : ref.Value, ref.DataType});
  }
  return Write(list);
}

namespace {
// Whether the JSON of `list` reads back as exactly `list`. Printable ASCII passes through JSON
// unchanged; other bytes might not (the writer replaces invalid UTF-8), so they are not vouched
// for, nor is a text the reader would refuse for its size.
bool ReadsBackAsIs(const std::vector<KVS>& list, size_t bytes) {
  if (bytes > JsonHelper::kMaxBytes) return false;
  const auto plain = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
  };
  return std::all_of(list.begin(), list.end(),
                     [&](const KVS& kv) { return plain(kv.Key) && plain(kv.Value) && plain(kv.DataType); });
}
}  // namespace

bool JsonManager::Write(std::vector<KVS>& list) {
  writtenExactly_ = false;
  DataDirectory* files = Context().Files();
  const std::string name = FileName();
  const std::string text = JsonHelper::ToJson(list, true);
  if (!files || !files->WriteText(name, text)) {
    Log::Warning("the snapshot " + name + " could not be written; the old one is not applied");
    return false;
  }
  writtenExactly_ = &list == &KVS::KVList(Context()) && ReadsBackAsIs(list, text.size());
  return true;
}

bool JsonManager::ApplyWritten() {
  if (!writtenExactly_) return Json2PP();
  writtenExactly_ = false;
  // The list in hand is what reading the file back would give; applying it is what Json2PP does.
  Apply(KVS::KVList(Context()));
  return true;
}

// The text is parsed completely before the shared list or the store is touched, so a file that
// cannot be read as a snapshot changes neither.
bool JsonManager::Json2PP() {
  DataDirectory* files = Context().Files();
  const std::string name = FileName();
  std::optional<std::string> text = files ? files->ReadText(name) : std::nullopt;
  if (!text) {
    Log::Warning("no snapshot " + name + " to apply");
    return false;
  }
  std::string why;
  std::optional<std::vector<KVS>> entries = JsonHelper::FromJson(*text, why);
  if (!entries) {
    Log::Warning("the snapshot " + name + " is not a snapshot (" + why + "); the store is unchanged");
    KeepAside(name);
    return false;
  }
  // From here the shared list holds the file's entries, including those Apply goes on to skip.
  KVS::KVList(Context()) = std::move(*entries);
  Apply(KVS::KVList(Context()));
  return true;
}

// Entries are judged one by one: a bad value is skipped and its key keeps what the store had,
// while the others are still written.
void JsonManager::Apply(const std::vector<KVS>& entries) {
  PreferenceStore* prefs = Context().Prefs();
  if (!prefs) return;
  for (const KVS& kv : entries) {
    if (kv.DataType != "S" && kv.DataType != "I" && kv.DataType != "F") continue;  // not ours to read
    if (kv.Key.empty() || !ReadsAs(kv.Value, kv.DataType)) {
      Log::Printf(LogLevel::Warning, "snapshot entry %s: %s is not a value of type %s; skipped",
                  LogValue::Quote(kv.Key).c_str(), LogValue::Quote(kv.Value).c_str(), kv.DataType.c_str());
      continue;
    }
    PPHelper::setPP(*prefs, kv.Key, kv.Value, kv.DataType);
  }
  // One flush after the loop covers the whole batch.
  SaveManager::SaveImd(Context());
}

// Once the damaged file is moved, its old name is free, so the next Awake finds no snapshot and
// writes a new one from the store. If copies 1 and 2 exist, this one becomes number 3.
void JsonManager::KeepAside(const std::string& name) {
  DataDirectory* files = Context().Files();
  if (!files) return;
  // The first free number; past a thousand damaged copies the last one is replaced.
  int n = 1;
  while (n < 1000 && files->Exists(DamagedName(name, n))) ++n;
  std::error_code ec;
  // The error_code form reports a failed move instead of throwing, so the start goes on with a
  // warning.
  std::filesystem::rename(files->PathOf(name), files->PathOf(DamagedName(name, n)), ec);
  if (ec)
    Log::Warning("the damaged snapshot " + name + " could not be moved aside (" + ec.message() + ")");
  else
    Log::Warning("the damaged snapshot was kept as " + DamagedName(name, n));
}

// Logs four chosen keys, not the whole store; the gem count is the one read as an integer.
void JsonManager::PrintAllPP() {
  const PreferenceStore* prefs = Context().Prefs();
  if (!prefs) return;
  for (std::string_view key : {PrefKeys::Money, PrefKeys::Gem, PrefKeys::SyncTime, PrefKeys::Uuid})
    Log::Debug(std::string(key) + " = " + LogValue::Quote(PPHelper::getPP(*prefs, key, key == PrefKeys::Gem ? "I" : "S")));
}

// Shows what the latest export or import left in the shared list, which can differ from the store
// by now.
void JsonManager::PrintAllKVList() {
  for (const KVS& kv : KVS::KVList(Context()))
    Log::Debug(kv.Key + " (" + kv.DataType + ") = " + LogValue::Quote(kv.Value));
}
