#include "app/HeadlessRunner.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <istream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/Lottery.h"
#include "scratch/BuffManager.h"
#include "scratch/FeverGauge.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/ScriptedGameServices.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreError.h"
#include "platform/time/DateTimeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInput.h"
#include "platform/io/PlatformPaths.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The text after the first `skip` words, with the single separating blank removed.
std::string_view RestAfter(std::string_view line, int skip) {
  size_t i = 0;
  for (int k = 0; k < skip; ++k) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  if (i < line.size()) ++i;
  return i <= line.size() ? line.substr(i) : std::string_view{};
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[i + 1];
      if (n == 'n') { out.push_back('\n'); ++i; continue; }
      if (n == '\\') { out.push_back('\\'); ++i; continue; }
      if (n == 't') { out.push_back('\t'); ++i; continue; }
    }
    out.push_back(s[i]);
  }
  return out;
}

std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else out.push_back(c);
  }
  return out;
}

template <class T>
bool ParseNumber(std::string_view s, T& v) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseBool01(std::string_view s, bool& v) {
  if (s == "1") { v = true; return true; }
  if (s == "0") { v = false; return true; }
  return false;
}

bool ParseOnOff(std::string_view s, bool& v) {
  if (s == "on") { v = true; return true; }
  if (s == "off") { v = false; return true; }
  return false;
}

std::string EntryLine(const PreferenceStore::PrefEntry& e) { return e.key + "=" + PreferenceStore::FormatValue(e); }

const PreferenceStore::PrefEntry* FindEntry(const std::vector<PreferenceStore::PrefEntry>& all, std::string_view key) {
  for (const auto& e : all)
    if (e.key == key) return &e;
  return nullptr;
}

Text* LabelOf(GameObject& obj) {
  if (Text* t = obj.GetComponent<Text>()) return t;
  return obj.GetComponentInChildren<Text>(true);
}

}  // namespace

HeadlessRunner::HeadlessRunner(const LaunchOptions& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), err_(err) {
  clock_.SetTimeZone(options.timeZone);
}

HeadlessRunner::~HeadlessRunner() = default;

int HeadlessRunner::Run(std::istream& script, const std::string& scriptName) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string error;
    if (!Execute(line, error)) {
      err_ << scriptName << ":" << number << ": " << error << "\n";
      err_.flush();
      out_.flush();
      return 1;
    }
  }
  // The end of the script is the process ending: no flush, exactly like closing the terminal.
  app_.reset();
  out_.flush();
  return 0;
}

bool HeadlessRunner::NeedApp(std::string_view cmd, std::string& error) const {
  if (app_) return true;
  error = "\"" + std::string(cmd) + "\" needs a running game: " + (gameQuit_ ? "the game has quit" : "launch first");
  return false;
}

bool HeadlessRunner::WithStore(std::string& error, const std::function<void(PreferenceStore&)>& use, bool flush) {
  if (app_) {
    use(app_->Prefs());
    if (flush) app_->Prefs().Flush();
    return true;
  }
  // Before launch the store is opened on its own, as a tool beside the game would.
  const std::filesystem::path dir = options_.dataDir.empty() ? PlatformPaths::DefaultDataDir() : options_.dataDir;
  try {
    std::filesystem::create_directories(dir);
    auto store = PreferenceStore::Open(dir / "prefs.db");
    use(*store);
    if (flush && !store->Flush()) {
      error = "the preference store could not be written";
      return false;
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

bool HeadlessRunner::SetUpCommand(std::string_view cmd, const Words& w, std::string_view line, bool& handled,
                                  std::string& error) {
  handled = true;
  if (cmd == "clock-set") {
    if (w.size() != 2) return error = "usage: clock-set 2026-12-23T10:00:00Z", false;
    auto t = DateTimeText::ParseIsoUtc(w[1]);
    if (!t) return error = "not a date and time: \"" + std::string(w[1]) + "\"", false;
    clock_.Set(*t);
    return true;
  }
  if (cmd == "device-language") {
    if (w.size() != 2) return error = "usage: device-language NAME", false;
    shell_.SetDeviceLanguage(std::string(w[1]));
    return true;
  }
  if (cmd == "network") {
    bool on = false;
    if (w.size() != 2 || !ParseOnOff(w[1], on)) return error = "usage: network on|off", false;
    network_.SetReachable(on);
    return true;
  }
  if (cmd == "rooms") {
    if (w.size() != 2 || (w[1] != "game" && w[1] != "test")) return error = "usage: rooms game|test", false;
    if (app_) return error = "rooms must come before launch", false;
    options_.roomSet = std::string(w[1]);
    return true;
  }
  if (cmd == "set-pref") {
    if (w.size() < 3) return error = "usage: set-pref KEY I|F|S VALUE", false;
    const std::string key(w[1]);
    const std::string_view kind = w[2];
    const std::string_view value = RestAfter(line, 3);
    if (kind == "I") {
      int32_t v = 0;
      if (!ParseNumber(value, v)) return error = "not a 32-bit integer: \"" + std::string(value) + "\"", false;
      return WithStore(error, [&](PreferenceStore& s) { s.SetInt(key, v); }, true);
    }
    if (kind == "F") {
      float v = 0;
      if (!ParseNumber(value, v)) return error = "not a number: \"" + std::string(value) + "\"", false;
      return WithStore(error, [&](PreferenceStore& s) { s.SetFloat(key, v); }, true);
    }
    if (kind == "S") {
      const std::string v = Unescape(value);
      return WithStore(error, [&](PreferenceStore& s) { s.SetString(key, v); }, true);
    }
    return error = "the kind must be I, F or S, not \"" + std::string(kind) + "\"", false;
  }
  if (cmd == "del-pref") {
    if (w.size() != 2) return error = "usage: del-pref KEY", false;
    const std::string key(w[1]);
    return WithStore(error, [&](PreferenceStore& s) { s.DeleteKey(key); }, true);
  }
  if (cmd == "pref" || cmd == "expect-pref" || cmd == "prefs") {
    std::vector<PreferenceStore::PrefEntry> all;
    if (!WithStore(error, [&](PreferenceStore& s) { all = s.Entries(); }, false)) return false;
    if (cmd == "prefs") {
      if (w.size() != 1) return error = "usage: prefs", false;
      for (const auto& e : all) out_ << EntryLine(e) << "\n";
      return true;
    }
    if (w.size() < 2) return error = "usage: " + std::string(cmd) + " KEY", false;
    const PreferenceStore::PrefEntry* e = FindEntry(all, w[1]);
    const std::string shown = e ? PreferenceStore::FormatValue(*e) : std::string("<absent>");
    if (cmd == "pref") {
      out_ << w[1] << "=" << shown << "\n";
      return true;
    }
    const std::string want = Unescape(RestAfter(line, 2));
    // Either the kind and value ("I:1") or just the value ("1").
    const bool match = shown == want || (e && shown.size() > 2 && shown.substr(2) == want);
    if (!match) return error = "expected " + std::string(w[1]) + " = " + want + ", found " + shown, false;
    return true;
  }
  handled = false;
  return true;
}

bool HeadlessRunner::Launch(std::string& error) {
  if (app_) return error = "the game is already running", false;
  shell_.ClearQuit();
  gameQuit_ = false;
  // Each launch of a run gets its own seed, derived from the run's, so a run still replays.
  auto app = std::make_unique<Application>(options_, clock_, network_, shell_, options_.seed + launches_);
  ++launches_;
  app->UseGameServices(std::make_unique<ScriptedGameServices>());
  try {
    app->Start();
  } catch (const std::exception& e) {
    error = std::string("the game cannot start: ") + e.what();
    return false;
  }
  app_ = std::move(app);
  RunFrames(1);
  return true;
}

void HeadlessRunner::RunFrames(long long n) {
  for (long long i = 0; i < n && app_; ++i) {
    clock_.AdvanceFrames(1);
    app_->RunFrame(kFrameSeconds);
    if (app_->QuitRequested()) {
      // The game closed itself: the player's data is flushed as on a clean quit.
      app_->Quit();
      app_.reset();
      gameQuit_ = true;
      out_ << "quit requested\n";
    }
  }
}

bool HeadlessRunner::RunGameSeconds(double seconds, std::string& error) {
  if (!(seconds >= 0) || seconds > 1e7) return error = "wait takes a number of seconds", false;
  Time& time = app_->Context().GetTime();
  const double until = time.GameTime() + seconds - 1e-6;
  const long long cap = static_cast<long long>(std::ceil(seconds / kFrameSeconds - 1e-6));
  long long ran = 0;
  while (app_ && app_->Context().GetTime().GameTime() < until) {
    const double before = app_->Context().GetTime().GameTime();
    RunFrames(1);
    ++ran;
    // When game time stands still (paused, or a time scale of 0) the wait counts frames instead.
    if (app_ && app_->Context().GetTime().GameTime() == before && ran >= cap) break;
  }
  return true;
}

GameObject* HeadlessRunner::Resolve(std::string_view path, std::string& error) const {
  Room* room = app_->GetEngine().CurrentRoom();
  GameObject* obj = room ? room->Find(path) : nullptr;
  if (!obj) error = "no object at " + std::string(path);
  return obj;
}

bool HeadlessRunner::Tap(std::string_view path, int count, int gap, std::string& error) {
  for (int i = 0; i < count; ++i) {
    if (!app_) return error = "the game has quit", false;
    GameObject* obj = Resolve(path, error);
    if (!obj) return false;
    auto point = UiInput::TapPointOf(*obj);
    if (!point) return error = std::string(path) + " has no place on the screen to tap", false;
    app_->GetEngine().PushPointer({PointerEvent::Kind::Down, *point});
    app_->GetEngine().PushPointer({PointerEvent::Kind::Up, *point});
    RunFrames(gap);
  }
  return true;
}

bool HeadlessRunner::Drag(std::string_view path, float dx, float dy, int frames, std::string& error) {
  GameObject* obj = Resolve(path, error);
  if (!obj) return false;
  const auto from = UiInput::TapPointOf(*obj);
  if (!from) return error = std::string(path) + " has no place on the screen to drag", false;
  app_->GetEngine().PushPointer({PointerEvent::Kind::Down, *from});
  for (int i = 1; i <= frames; ++i) {
    if (!app_) return error = "the game has quit", false;
    const float part = static_cast<float>(i) / static_cast<float>(frames);
    const Vec2 at{from->x + dx * part, from->y + dy * part};
    app_->GetEngine().PushPointer({PointerEvent::Kind::Move, at});
    if (i == frames) app_->GetEngine().PushPointer({PointerEvent::Kind::Up, at});
    RunFrames(1);
  }
  return true;
}

bool HeadlessRunner::Wheel(std::string_view path, float steps, std::string& error) {
  GameObject* obj = Resolve(path, error);
  if (!obj) return false;
  const auto at = UiInput::TapPointOf(*obj);
  if (!at) return error = std::string(path) + " has no place on the screen to scroll", false;
  app_->GetEngine().PushPointer({PointerEvent::Kind::Wheel, *at, 0, steps});
  RunFrames(1);
  return true;
}

std::string HeadlessRunner::Describe(std::string_view path, GameObject& obj) const {
  std::string s(path);
  s += obj.ActiveInHierarchy() ? " active=1" : " active=0";
  if (Text* t = LabelOf(obj)) s += " text=\"" + Escape(t->GetText()) + "\"";
  if (Button* b = obj.GetComponent<Button>())
    s += b->Interactable() ? " interactable=1" : " interactable=0";
  else if (Toggle* tg = obj.GetComponent<Toggle>())
    s += tg->Interactable() ? " interactable=1" : " interactable=0";
  return s;
}

bool HeadlessRunner::Execute(std::string_view line, std::string& error) {
  const size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos || line[first] == '#') return true;
  const Words w = SplitWords(line);
  const std::string_view cmd = w[0];

  bool handled = false;
  if (!SetUpCommand(cmd, w, line, handled, error)) return false;
  if (handled) return true;

  if (cmd == "launch") {
    if (w.size() != 1) return error = "usage: launch", false;
    return Launch(error);
  }

  // Everything below drives or inspects the running game.
  static constexpr std::string_view kGameCommands[] = {"frames", "wait", "tap", "tap-at", "clock", "focus", "state", "expect-state",
                                                         "pause", "restart", "kill", "print", "expect", "expect-font",
                                                         "expect-active", "expect-interactable", "screenshot", "drag", "wheel",
                                                         "autoplay"};
  bool known = false;
  for (auto c : kGameCommands) known = known || c == cmd;
  if (!known) return error = "unknown command \"" + std::string(cmd) + "\"", false;
  if (cmd == "clock") {
    double s = 0;
    if (w.size() != 2 || (w[1][0] != '+' && w[1][0] != '-') || !ParseNumber(w[1], s))
      return error = "usage: clock +SECONDS or clock -SECONDS", false;
    clock_.Advance(s);
    return true;
  }
  if (!NeedApp(cmd, error)) return false;

  if (cmd == "frames") {
    long long n = 0;
    if (w.size() != 2 || !ParseNumber(w[1], n) || n < 0) return error = "usage: frames N", false;
    RunFrames(n);
    return true;
  }
  if (cmd == "wait") {
    double s = 0;
    if (w.size() != 2 || !ParseNumber(w[1], s)) return error = "usage: wait SECONDS", false;
    return RunGameSeconds(s, error);
  }
  if (cmd == "autoplay") {
    double s = 0, rate = AutoPlayer::kDefaultTapsPerSecond;
    if (w.size() < 2 || w.size() > 3 || !ParseNumber(w[1], s) || !(s >= 0 && s <= 1e6) ||
        (w.size() == 3 && (!ParseNumber(w[2], rate) || !(rate > 0 && rate <= 60))))
      return error = "usage: autoplay SECONDS [TAPS_PER_SECOND] (at most 60 taps a second)", false;
    AutoPlayer player([this] { return app_.get(); }, [this](long long n) { RunFrames(n); }, out_);
    return player.Play(s, rate, error);
  }
  if (cmd == "tap") {
    int n = 1, gap = 1;
    if (w.size() < 2 || w.size() > 4 || (w.size() > 2 && (!ParseNumber(w[2], n) || n < 0)) ||
        (w.size() > 3 && (!ParseNumber(w[3], gap) || gap < 1)))
      return error = "usage: tap PATH [N [GAP]]", false;
    return Tap(w[1], n, gap, error);
  }
  if (cmd == "drag") {
    float dx = 0, dy = 0;
    int frames = 10;
    if (w.size() < 4 || w.size() > 5 || !ParseNumber(w[2], dx) || !ParseNumber(w[3], dy) ||
        (w.size() == 5 && (!ParseNumber(w[4], frames) || frames < 1)))
      return error = "usage: drag PATH DX DY [FRAMES]", false;
    return Drag(w[1], dx, dy, frames, error);
  }
  if (cmd == "wheel") {
    float steps = 0;
    if (w.size() != 3 || !ParseNumber(w[2], steps)) return error = "usage: wheel PATH STEPS", false;
    return Wheel(w[1], steps, error);
  }
  if (cmd == "tap-at") {
    float x = 0, y = 0;
    if (w.size() != 3 || !ParseNumber(w[1], x) || !ParseNumber(w[2], y)) return error = "usage: tap-at X Y", false;
    app_->GetEngine().PushPointer({PointerEvent::Kind::Down, {x, y}});
    app_->GetEngine().PushPointer({PointerEvent::Kind::Up, {x, y}});
    RunFrames(1);
    return true;
  }
  if (cmd == "focus" || cmd == "pause") {
    bool on = false;
    if (w.size() != 2 || !ParseOnOff(w[1], on)) return error = "usage: " + std::string(cmd) + " on|off", false;
    if (cmd == "focus")
      app_->GetEngine().SendApplicationFocus(on);
    else
      app_->GetEngine().SendApplicationPause(on);
    return true;
  }
  if (cmd == "screenshot") {
    // The rest of the line, so a path may hold blanks; relative to the working directory.
    std::string_view path = RestAfter(line, 1);
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.remove_suffix(1);
    if (w.size() < 2 || path.empty()) return error = "usage: screenshot FILE.png", false;
    try {
      app_->EnsureSprites();
    } catch (const std::exception& e) {
      return error = e.what(), false;
    }
    return app_->GetRenderer().Screenshot(std::filesystem::path(std::string(path)), error);
  }
  if (cmd == "state") {
    if (w.size() != 1) return error = "usage: state", false;
    out_ << StateLine() << "\n";
    return true;
  }
  if (cmd == "expect-state") {
    if (w.size() != 3) return error = "usage: expect-state KEY VALUE", false;
    const nlohmann::json state = nlohmann::json::parse(StateLine());
    const auto it = state.find(std::string(w[1]));
    if (it == state.end()) return error = "the state has no \"" + std::string(w[1]) + "\"", false;
    // Numbers compare by value, so "6.7" matches 6.7 and "1" matches 1.0.
    bool match = it->dump() == w[2];
    if (!match && it->is_number()) {
      double want = 0;
      match = ParseNumber(w[2], want) && it->get<double>() == want;
    }
    if (!match) return error = "expected state " + std::string(w[1]) + " = " + std::string(w[2]) + ", found " + it->dump(), false;
    return true;
  }
  if (cmd == "restart") {
    app_->Quit();
    app_.reset();
    return Launch(error);
  }
  if (cmd == "kill") {
    app_.reset();  // no flush: whatever was not written is lost
    return Launch(error);
  }
  if (w.size() < 2) return error = "usage: " + std::string(cmd) + " PATH ...", false;
  GameObject* obj = Resolve(w[1], error);
  if (!obj) return false;
  if (cmd == "print") {
    if (w.size() != 2) return error = "usage: print PATH", false;
    out_ << Describe(w[1], *obj) << "\n";
    return true;
  }
  if (cmd == "expect") {
    Text* label = LabelOf(*obj);
    if (!label) return error = std::string(w[1]) + " has no label", false;
    const std::string want = Unescape(RestAfter(line, 2));
    if (label->GetText() != want)
      return error = "expected " + std::string(w[1]) + " to show \"" + Escape(want) + "\", it shows \"" +
                     Escape(label->GetText()) + "\"",
             false;
    return true;
  }
  if (cmd == "expect-font") {
    Text* label = LabelOf(*obj);
    if (!label) return error = std::string(w[1]) + " has no label", false;
    if (w.size() != 3) return error = "usage: expect-font PATH FONT", false;
    if (label->Font() != w[2])
      return error = "expected " + std::string(w[1]) + " in font " + std::string(w[2]) + ", it is in " + label->Font(), false;
    return true;
  }
  bool want = false;
  if (w.size() != 3 || !ParseBool01(w[2], want)) return error = "usage: " + std::string(cmd) + " PATH 0|1", false;
  if (cmd == "expect-active") {
    if (obj->ActiveInHierarchy() != want)
      return error = "expected " + std::string(w[1]) + " active=" + (want ? "1" : "0") + ", it is " +
                     (want ? "hidden" : "shown"),
             false;
    return true;
  }
  // expect-interactable
  bool is = false;
  if (Button* b = obj->GetComponent<Button>())
    is = b->Interactable();
  else if (Toggle* t = obj->GetComponent<Toggle>())
    is = t->Interactable();
  else
    return error = std::string(w[1]) + " is not a button or toggle", false;
  if (is != want)
    return error = "expected " + std::string(w[1]) + " interactable=" + (want ? "1" : "0") + ", found " +
                   (is ? "1" : "0"),
           false;
  return true;
}

std::string HeadlessRunner::StateLine() const {
  nlohmann::json j;
  Room* room = app_->GetEngine().CurrentRoom();
  j["room"] = room ? room->Index() : -1;
  GameManager* gm = room ? GameManager::Instance(*room) : nullptr;
  if (gm) {
    j["money"] = gm->GetMoney();
    j["gems"] = gm->GetCrystal();
    j["ticket"] = gm->GetCurrentLotteryIndex();
    const Lottery* lottery = gm->_Lottery;
    const bool ticket = lottery && lottery->_Info;
    j["ticket_level"] = ticket ? lottery->GetLevel() : 0;
    j["hp"] = ticket ? lottery->_Int_HP : 0;
    j["max_hp"] = ticket ? lottery->GetMaxHp() : 0;
    j["grade"] = ticket ? lottery->GetGrade() : 0;
    j["luk"] = gm->GetLuk();
    j["int"] = gm->GetInt();
    j["will"] = gm->GetWill();
    j["mood"] = gm->GetMood();
    j["pop"] = gm->GetPop();
    j["spoon"] = gm->GetSpoonIndex();
    j["fever"] = gm->GetIsFever();
    j["gauge"] = gm->_FeverGauge ? gm->_FeverGauge->GetCount() : 0;
    j["buff_auto"] = gm->_BufManager ? gm->_BufManager->_Int_BufCount_AutoScratch : 0;
    j["buff_cat"] = gm->_BufManager ? gm->_BufManager->_Int_BufCount_CatScratch : 0;
    j["buff_double"] = gm->_BufManager ? gm->_BufManager->_Int_BufCount_DoubleIncome : 0;
    j["total_spend"] = gm->TotalSpend();
  }
  return j.dump();
}
