/*
 * Plays a text script against the game with no window. Run takes the script line by line, Execute
 * cuts off the comment, splits the words and finds the command in one table, and the handler found
 * there does the work and returns false with a reason when the line fails, which ends the run with
 * code 1. The simulated device (clock, network, shell, ads, cloud, notifications) belongs to the
 * runner, while the game in app_ comes and goes with launch, restart, kill and its own quit.
 * Frames go through RunFrames, which may destroy the game, so app_ has to be tested again, and
 * pointers into it looked up again, after frames have run.
 */
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <istream>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/AutoPlayer.h"
#include "app/GameState.h"
#include "app/ProgressReport.h"
#include "core/GameManager.h"
#include "core/Lottery.h"
#include "core/LotteryInfo.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioSource.h"
#include "persistence/JsonHelper.h"
#include "persistence/Clock.h"
#include "events/Roulette.h"
#include "events/Stopper.h"
#include "persistence/TimeManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/io/DataDirectory.h"
#include "platform/io/PlatformPaths.h"
#include "core/NumberText.h"
#include "events/LuckyCat.h"
#include "events/PopUpView_LuckyCat.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/runtime/Time.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/DateTimeText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiInput.h"
#include "scratch/BuffManager.h"
#include "scratch/Coin.h"
#include "scratch/CoinAnimation.h"
#include "scratch/FeverGauge.h"
#include "tabs/Friend.h"
#include "tabs/GetItemView.h"
#include "tabs/FriendInfo.h"
#include "tabs/TapView.h"

namespace {

// The step handed to the game for one frame, while RunFrames moves the device clock by one frame
// beside it. RunGameSeconds divides by it to turn a wait into frames: 0.5 s is 30.
constexpr double kFrameSeconds = 1.0 / 60.0;
// Log lines kept for expect-log. Far more than any scenario writes between two checks; the
// bound only keeps a days-long autoplay from holding every note it ever wrote.
constexpr size_t kKeptLogLines = 100000;

// Splitting words, spotting a comment and Line::Rest share this test, so they agree on where a
// word ends. A carriage return is no blank here; Run takes it off the end of a line before.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words are views into s, so the text must outlive them and must not move. A run of blanks
// counts as one gap and no word is ever empty, which is what lets CmdClock look at the first
// character of a word without a length check.
std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !IsBlank(s[j])) ++j;
    // With trailing blanks the inner loops leave i and j both at the end; the test keeps that from
    // adding an empty word.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Takes the comment off a line: a `#` that starts the line or follows a blank begins one, and
// the blanks before it go with it. `\#` stands for a `#` that begins nothing; other escapes are
// left for the commands that read them.
std::string StripComment(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // A backslash and the character after it are taken as a pair, so the second one can neither
    // start a comment nor escape what follows. `a \# b` becomes `a # b`, while `\n` stays two
    // characters for Unescape. In `\\#` the first two are the pair, and the # after them is plain
    // because no blank stands before it.
    if (c == '\\' && i + 1 < line.size()) {
      if (line[i + 1] != '#') out.push_back(c);
      out.push_back(line[++i]);
      continue;
    }
    if (c == '#' && (i == 0 || IsBlank(line[i - 1]))) {
      while (!out.empty() && IsBlank(out.back())) out.pop_back();
      break;
    }
    out.push_back(c);
  }
  return out;
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[i + 1];
      const char plain = n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n == '\\' ? '\\' : n == '"' ? '"' : 0;
      if (plain) {
        out.push_back(plain);
        ++i;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// The form Unescape reads back: what `print` or `prefs` shows can be pasted into an expect line.
std::string Escape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // A # is escaped just where StripComment would take it for a comment: `a #1` becomes `a \#1`,
    // but `a#1` stays as it is. That one escape is undone by StripComment and not by Unescape, so
    // the round trip holds for text that passes through a script line.
    if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c == '\r') out += "\\r";
    else if (c == '\\') out += "\\\\";
    else if (c == '"') out += "\\\"";
    else if (c == '#' && (i == 0 || IsBlank(s[i - 1]))) out += "\\#";
    else out.push_back(c);
  }
  return out;
}

// True only if the whole text is a number that fits T: "12x", "" and an integer out of range fail.
// from_chars takes no leading plus, hence its removal first. After a failure v may still have been
// changed, as "12x" leaves 12 in it. For floating types "nan" and "inf" do parse, so callers with
// a range write the test in a form that NaN fails, such as !(s >= 0).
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

// KIND:VALUE, strings escaped so that one entry is one line whatever it holds.
std::string ShownValue(const PreferenceStore::PrefEntry& e) {
  return e.kind == PreferenceStore::PrefKind::String ? "S:" + Escape(e.s) : PreferenceStore::FormatValue(e);
}

std::string EntryLine(const PreferenceStore::PrefEntry& e) { return Escape(e.key) + "=" + ShownValue(e); }

// The pointer leads into the vector passed in and lasts only as long as that vector does; null
// means the key is not stored.
const PreferenceStore::PrefEntry* FindEntry(const std::vector<PreferenceStore::PrefEntry>& all, std::string_view key) {
  for (const auto& e : all)
    if (e.key == key) return &e;
  return nullptr;
}

// The object's own label wins over one below it, so a script can name a button and read the
// caption on its child. Null when there is neither.
Text* LabelOf(GameObject& obj) {
  if (Text* t = obj.GetComponent<Text>()) return t;
  return obj.GetComponentInChildren<Text>(true);
}

// SetSink returns the sink it replaces, so the current one is read by taking it out and putting it
// straight back. The constructor gives the result to the LogCapture, which passes its lines on to
// it, or writes to the terminal itself when it is null.
LogSink* CurrentLogSink() {
  LogSink* current = Log::SetSink(nullptr);
  Log::SetSink(current);
  return current;
}

}  // namespace

// ---------------------------------------------------------------- the command table

struct HeadlessRunner::Command {
  std::string_view name;
  std::string_view forms;  // the arguments, as the usage line shows them
  std::string_view help;   // one line
  bool needsGame;          // only once the game runs; the others work before launch as well
  // The handler gets the split line and returns true to go on. False stops the script, and the
  // string must then hold the reason, since Run prints it after the line number.
  bool (HeadlessRunner::*run)(const Line&, std::string&);
};

// One row here serves the lookup, the usage message and the help text. The array is static, so the
// span and the names taken from it stay valid for the whole run. A row with needsGame true may use
// app_ at once, because Execute has tested it; a row with false has to cope with app_ being null.
// FindCommand takes the first row with a matching name, so names have to be unique.
std::span<const HeadlessRunner::Command> HeadlessRunner::Commands() {
  using R = HeadlessRunner;
  static constexpr Command kCommands[] = {
      // The device and the player's store: before launch, and while the game runs.
      {"clock-set", "2026-12-23T10:00:00Z", "set the device clock (UTC; the zone is --tz)", false, &R::CmdClockSet},
      {"clock", "+SECONDS|-SECONDS", "move the device clock without running frames", false, &R::CmdClock},
      {"device-language", "NAME", "the device language the platform reports", false, &R::CmdDeviceLanguage},
      {"network", "on|off", "network reachability", false, &R::CmdNetwork},
      {"server-time", "TEXT|fail|hang|clock", "what the server-time endpoint answers from now on (clock: the device's time)", false, &R::CmdServerTime},
      {"ad-result", "finished|skipped|failed|not-ready", "how the following rewarded videos end", false, &R::CmdAdResult},
      {"notifications", "", "the pending local notifications, one a line", false, &R::CmdNotifications},
      {"rooms", "game|test", "before launch: the game's rooms or the runtime's test rooms", false, &R::CmdRooms},
      {"seed", "N", "before launch: the seed of the next launch (later launches count on from it)", false, &R::CmdSeed},
      {"time-zone", "NAME", "the device's time zone (as --tz)", false, &R::CmdTimeZone},
      {"set-pref", "KEY I|F|S VALUE", "write the preference store and flush", false, &R::CmdSetPref},
      {"del-pref", "KEY", "delete a key of the preference store and flush", false, &R::CmdDelPref},
      {"pref", "KEY", "print KEY=KIND:VALUE (<absent> when missing)", false, &R::CmdPref},
      {"expect-pref", "KEY VALUE", "the stored value is VALUE (KIND:VALUE or just VALUE)", false, &R::CmdExpectPref},
      {"prefs", "", "every stored key, sorted, KEY=KIND:VALUE", false, &R::CmdPrefs},
      {"expect-log", "TEXT", "some log line written since the last expect-log contains TEXT", false, &R::CmdExpectLog},
      {"cloud-sign-in", "ok|fail", "the answer of the game-services sign-in", false, &R::CmdCloudSignIn},
      {"cloud-put", "TEXT|@FILE", "put TEXT (or the file's bytes) in the cloud saved game", false, &R::CmdCloudPut},
      {"cloud-get", "", "print the cloud saved game (<none> when there is none)", false, &R::CmdCloudGet},
      {"expect-cloud", "sign-ins|opens|commits|reads|deletes|achievements|scores N",
       "the game services were asked that often", false,
       &R::CmdExpectCloud},
      {"expect-cloud-entry", "KEY VALUE|<absent>", "the cloud saved game's snapshot holds KEY with VALUE", false,
       &R::CmdExpectCloudEntry},
      {"delete-file", "NAME", "delete a file of the data directory (savedata.json)", false, &R::CmdDeleteFile},
      {"expect-file", "NAME 0|1", "the file is in the data directory or not", false, &R::CmdExpectFile},
      {"expect-snapshot", "KEY VALUE|<absent>|<any>", "the snapshot file holds KEY with VALUE", false,
       &R::CmdExpectSnapshot},
      {"expect-snapshot-keys-in-store", "", "every key of the snapshot file is in the store", false,
       &R::CmdExpectSnapshotKeysInStore},
      {"launch", "", "start the game: room 0, its first frame", false, &R::CmdLaunch},
      // Playing.
      {"frames", "N", "run N frames of 1/60 s; the device clock moves with them", true, &R::CmdFrames},
      {"wait", "SECONDS", "run frames for SECONDS of game time (frames, if it stands still)", true, &R::CmdWait},
      {"tap", "PATH [N [GAP]]", "tap the centre of PATH N times (1), GAP frames apart (1)", true, &R::CmdTap},
      {"tap-at", "X Y", "tap the canvas point X, Y", true, &R::CmdTapAt},
      {"drag", "PATH DX DY [FRAMES]", "press on PATH, move by DX, DY over FRAMES frames (10), let go", true, &R::CmdDrag},
      {"wheel", "PATH STEPS", "turn the mouse wheel over PATH (positive: up, 60 units a step)", true, &R::CmdWheel},
      {"pointer", "down|move|up X Y [ID] | wheel X Y STEPS", "hand the next frame one raw pointer event (no frame runs)",
       true, &R::CmdPointer},
      {"key", "space|1|2|3|4|5|escape|f11 [FRAMES]", "a key of the window's keyboard play, then FRAMES frames (1)", true,
       &R::CmdKey},
      {"focus", "on|off", "the application gains or loses focus", true, &R::CmdFocus},
      {"pause", "on|off", "the application is paused or resumed", true, &R::CmdPause},
      {"restart", "", "quit as the player would (store flushed), launch again", true, &R::CmdRestart},
      {"kill", "", "end at once, unflushed store writes lost, launch again", true, &R::CmdKill},
      {"roulette-pose", "WHEEL_DEGREES FLAPPER_DEGREES", "turn the prize wheel and bend its flapper, both at rest", true,
       &R::CmdRoulettePose},
      {"autoplay", "SECONDS [TAPS_PER_SECOND]", "play as a steady player; progress each simulated minute", true, &R::CmdAutoplay},
      {"autoplay-days", "DAYS [--session MIN --away HOURS]",
       "sessions of autoplay (20 min) with time away (5.67 h) between, the game closed meanwhile", true,
       &R::CmdAutoplayDays},
      {"start-buf", "INDEX plain|double", "award a bonus as the gem shop or the lucky cat does", true, &R::CmdStartBuf},
      {"cat-event", "INDEX", "open the lucky cat's reward pop-up for event INDEX, as a catch that drew it", true,
       &R::CmdCatEvent},
      // Looking.
      {"print", "PATH", "PATH active=0/1 [text=\"...\"] [interactable=0/1]", true, &R::CmdPrint},
      {"expect", "PATH TEXT", "the label at PATH shows exactly TEXT (\\n for a line break)", true, &R::CmdExpect},
      {"expect-font", "PATH FONT", "the label at PATH is set in FONT", true, &R::CmdExpectFont},
      {"expect-alpha", "PATH ALPHA", "the image, label or sprite at PATH has colour alpha ALPHA (to 0.001)", true, &R::CmdExpectAlpha},
      {"expect-sprite", "PATH NAME", "the image or sprite at PATH shows sprite NAME", true, &R::CmdExpectSprite},
      {"expect-active", "PATH 0|1", "PATH is hidden or shown", true, &R::CmdExpectActive},
      {"expect-interactable", "PATH 0|1", "the button or toggle at PATH takes taps or not", true, &R::CmdExpectInteractable},
      {"expect-anim", "PATH PARAM 0|1", "the animation at PATH has its bool PARAM off or on", true, &R::CmdExpectAnim},
      {"expect-x", "PATH X", "the UI object at PATH sits X canvas units from its anchor (to 0.01)", true, &R::CmdExpectX},
      {"expect-sound", "NAME 0|1", "the sound NAME (a clip, or the object of a source) is playing or not", true, &R::CmdExpectSound},
      {"state", "", "one line of JSON: room, money, gems, ticket, stats, buffs, coins in flight", true, &R::CmdState},
      {"expect-state", "KEY VALUE", "the state's KEY is VALUE (numbers compare by value)", true, &R::CmdExpectState},
      {"screenshot", "FILE.png", "draw the current frame into a PNG (no display needed)", true, &R::CmdScreenshot},
  };
  return kCommands;
}

const HeadlessRunner::Command* HeadlessRunner::FindCommand(std::string_view name) {
  for (const Command& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

std::vector<std::string_view> HeadlessRunner::CommandNames() {
  std::vector<std::string_view> names;
  for (const Command& c : Commands()) names.push_back(c.name);
  return names;
}

std::string HeadlessRunner::ScriptHelp() {
  std::string s =
      "One command a line. `#` at the start of a line or after a blank starts a comment; write \\# for a\n"
      "plain #. PATH names objects from the top, separated by /. A failing line stops the run with\n"
      "exit code 1 and names the line.\n\n";
  // The first pass finds the widest name with its arguments, the second pads the rest to it so
  // that the help texts line up. `pref KEY` counts 4 + 1 + 3 = 8. As no form is wider than width,
  // the resize below adds blanks and cuts nothing.
  size_t width = 0;
  for (const Command& c : Commands()) width = std::max(width, c.name.size() + 1 + c.forms.size());
  for (const Command& c : Commands()) {
    std::string form(c.name);
    if (!c.forms.empty()) form += " " + std::string(c.forms);
    form.resize(width, ' ');
    s += "  " + form + "  " + std::string(c.help) + "\n";
  }
  return s;
}

std::string HeadlessRunner::ScriptText(std::string_view text) { return Escape(text); }

// What follows the first skip words, as written: just one blank is dropped after them and further
// ones belong to the value. For `expect A  b`, Rest(2) is " b" with one leading blank. When
// nothing follows, the result is empty, which `set-pref KEY S` uses to store an empty string. The
// view points into text.
std::string_view HeadlessRunner::Line::Rest(int skip) const {
  const std::string_view line = text;
  size_t i = 0;
  for (int k = 0; k < skip; ++k) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
  }
  if (i < line.size()) ++i;
  return i <= line.size() ? line.substr(i) : std::string_view{};
}

// Returns false so that a handler can end with `return l.Usage(error)`, filling the message and
// failing the line in one step.
bool HeadlessRunner::Line::Usage(std::string& error) const {
  error = "usage: " + std::string(command->name);
  if (!command->forms.empty()) error += " " + std::string(command->forms);
  return false;
}

// ---------------------------------------------------------------- the log

void HeadlessRunner::LogCapture::Write(LogLevel level, std::string_view line) {
  {
    // The lock covers the kept lines and ends before the line is passed on, so a slow sink or
    // terminal does not hold up Take. Lines are kept whatever their level, while the terminal gets
    // Info and above; expect-log can therefore match a line that was not shown there.
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
    // The new line goes in before the oldest goes out, so the limit holds after each write. The
    // count of lines lost this way ends up in the message of a failed expect-log.
    if (lines_.size() > kKeptLogLines) {
      lines_.pop_front();
      ++dropped_;
    }
  }
  // The log already writes one line at a time, so this needs no lock of its own.
  if (next_)
    next_->Write(level, line);
  else if (level >= LogLevel::Info)
    terminal_ << line << "\n" << std::flush;
}

// Empties the store as it reads it: the lines and the count of lost ones are taken and reset under
// one lock, so a line written meanwhile belongs wholly to the next call.
std::vector<std::string> HeadlessRunner::LogCapture::Take(size_t& dropped) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> taken(std::make_move_iterator(lines_.begin()), std::make_move_iterator(lines_.end()));
  lines_.clear();
  dropped = dropped_;
  dropped_ = 0;
  return taken;
}

// ---------------------------------------------------------------- running a script

HeadlessRunner::HeadlessRunner(const LaunchOptions& options, std::ostream& out, std::ostream& err)
    : options_(options),
      out_(out),
      err_(err),
      log_(CurrentLogSink(), err),
      logScope_(log_),
      keys_([this] {
        fullScreen_ = !fullScreen_;
        Log::Debug(fullScreen_ ? "full screen on (a headless run has no window to show it)"
                               : "full screen off (a headless run has no window to show it)");
      }) {
  // The clock is part of the device and not of the game, so the zone set here, or later by
  // time-zone, holds for the launches that follow.
  device_.clock.SetTimeZone(options.timeZone);
}

HeadlessRunner::~HeadlessRunner() = default;

// Returns the exit code of the process: 0 when each line succeeded, 1 at the first that failed or
// when reading broke off.
int HeadlessRunner::Run(std::istream& script, const std::string& scriptName) {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    // Blank and comment lines count too, so the number in a message is the one an editor shows.
    ++number;
    // A script saved with CRLF line ends leaves a carriage return here, which would otherwise
    // become part of the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string error;
    if (!Execute(line, error)) {
      err_ << scriptName << ":" << number << ": " << error << "\n";
      err_.flush();
      out_.flush();
      return 1;
    }
  }
  // getline stops in the same way at the end of the script and on a read error. Without this test
  // a script cut short by an error would pass as a success.
  if (script.bad()) {
    err_ << scriptName << ": the script could not be read to its end\n";
    err_.flush();
    out_.flush();
    return 1;
  }
  // The end of the script is the process ending: no flush, exactly like closing the terminal.
  app_.reset();
  out_.flush();
  return 0;
}

// The text has to be stored in the Line before it is split, because the words are views into it. A
// line that is blank or holds just a comment succeeds and does nothing.
bool HeadlessRunner::Execute(std::string_view text, std::string& error) {
  Line line;
  line.text = StripComment(text);
  line.words = SplitWords(line.text);
  if (line.words.empty()) return true;
  line.command = FindCommand(line.words[0]);
  // The comma form used throughout these handlers: the message is assigned first, and the value
  // returned is the false after the comma.
  if (!line.command) return error = "unknown command \"" + std::string(line.words[0]) + "\"", false;
  // Tested before the handler runs, so the handlers marked needsGame can follow app_ without a
  // test of their own until they run frames.
  if (line.command->needsGame && !NeedApp(line.command->name, error)) return false;
  return (this->*(line.command->run))(line, error);
}

bool HeadlessRunner::NeedApp(std::string_view cmd, std::string& error) const {
  if (app_) return true;
  error = "\"" + std::string(cmd) + "\" needs a running game: " + (gameQuit_ ? "the game has quit" : "launch first");
  return false;
}

// Lends the preference store to use for the length of one call. The reference must not be kept,
// since before launch the store is closed again on return. False means the store could not be
// opened or written, with the reason in error.
bool HeadlessRunner::WithStore(std::string& error, const std::function<void(PreferenceStore&)>& use, bool flush) {
  // A running game is asked for its own open store, so a check sees values the game has set but
  // not yet flushed.
  if (app_) {
    use(app_->Prefs());
    if (flush) app_->Prefs().Flush();
    return true;
  }
  // Before launch the store is opened on its own, as a tool beside the game would, in the same
  // data directory the game will use.
  try {
    DataDirectory files(options_.dataDir.empty() ? PlatformPaths::DefaultDataDir() : options_.dataDir);
    auto store = PreferenceStore::Open(files.PathOf("prefs.db"));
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

// Builds and starts a game on the runner's device and runs its first frame. It refuses while a
// game exists, so restart and kill must reset app_ first. The first frame may already end the
// game, so app_ can be null even after a true result.
bool HeadlessRunner::StartGame(std::string& error) {
  if (app_) return error = "the game is already running", false;
  // The shell outlives the game. A quit asked for by the last game has to be cleared before the
  // new one runs a frame, and gameQuit_ with it, since NeedApp words its message by that flag.
  device_.shell.ClearQuit();
  gameQuit_ = false;
  // Each launch of a run gets its own seed, derived from the run's, so a run still replays.
  auto app = std::make_unique<Application>(options_, device_.clock, device_.network, device_.shell,
                                           options_.seed + static_cast<uint64_t>(launches_));
  // Counted before Start, so a launch that then fails has still used up its seed. With a run seed
  // of 5 the launches get 5, 6, 7 and so on.
  ++launches_;
  // The scripted services go in before Start, so the game's start-up already finds them in place.
  app->UseGameServices(device_.gameServices);
  app->UseRewardedAds(device_.ads);
  app->UseNotifications(device_.notifications);
  try {
    app->Start();
  } catch (const std::exception& e) {
    error = std::string("the game cannot start: ") + e.what();
    return false;
  }
  // Set only once Start has succeeded. A game that failed to start is destroyed with the local
  // pointer, and app_ stays null, so later commands report that no game is running.
  app_ = std::move(app);
  RunFrames(1);
  return true;
}

// The one place where script commands let game time pass. The game may ask to quit in any frame;
// it is then flushed and destroyed here and the remaining frames are dropped. Objects, rooms and
// components fetched before this call may be gone after it.
void HeadlessRunner::RunFrames(long long n) {
  for (long long i = 0; i < n && app_; ++i) {
    // The device clock moves first, so the frame that follows already reads its own time from it.
    device_.clock.AdvanceFrames(1);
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

// Waits by game time and not by frame count: at a time scale of 0.5 a wait of 1 s takes about 120
// frames. A game that quits on the way ends the wait, and that is no error.
bool HeadlessRunner::RunGameSeconds(double seconds, std::string& error) {
  // Written as !(seconds >= 0) so that NaN is refused along with negative numbers.
  if (!(seconds >= 0) || seconds > 1e7) return error = "wait takes a number of seconds", false;
  Time& time = app_->Context().GetTime();
  // Game time is a sum of many rounded steps. The millionth of a second taken off keeps a sum that
  // falls just short of the goal from costing one more frame. A wait of 0 runs no frame.
  const double until = time.GameTime() + seconds - 1e-6;
  // The number of frames the wait would take at normal speed, used only when game time stands
  // still: 0.5 s gives 30, 0.51 s gives 30.6 and so 31. The small subtraction keeps a product such
  // as 30.0000000001 from being rounded up to 31.
  const long long cap = static_cast<long long>(std::ceil(seconds / kFrameSeconds - 1e-6));
  long long ran = 0;
  while (app_ && app_->Context().GetTime().GameTime() < until) {
    // Compared with the time after the frame. The loop gives up only when this very frame did not
    // move game time and the cap is reached, so slow time is waited out in full, while a wait of
    // 0.5 s in a paused game ends after 30 frames.
    const double before = app_->Context().GetTime().GameTime();
    RunFrames(1);
    ++ran;
    // When game time stands still (paused, or a time scale of 0) the wait counts frames instead.
    if (app_ && app_->Context().GetTime().GameTime() == before && ran >= cap) break;
  }
  return true;
}

// Needs a running game, as it follows app_ without a test. A path that leads nowhere and a game
// with no current room both give null and the same message. The pointer is good until frames run
// again.
GameObject* HeadlessRunner::Resolve(std::string_view path, std::string& error) const {
  Room* room = app_->GetEngine().CurrentRoom();
  GameObject* obj = room ? room->Find(path) : nullptr;
  if (!obj) error = "no object at " + std::string(path);
  return obj;
}

// With a count of 3 and a gap of 10 the taps fall on frames 1, 11 and 21, and 30 frames run in
// all. A count of 0 succeeds without even looking the path up.
bool HeadlessRunner::TapPath(std::string_view path, int count, int gap, std::string& error) {
  for (int i = 0; i < count; ++i) {
    if (!app_) return error = "the game has quit", false;
    // Looked up afresh for each tap, because the frames since the last one may have moved, hidden
    // or destroyed the object.
    GameObject* obj = Resolve(path, error);
    if (!obj) return false;
    auto point = UiInput::TapPointOf(*obj);
    if (!point) return error = std::string(path) + " has no place on the screen to tap", false;
    // Press and release are queued together, so one frame sees the whole tap.
    app_->GetEngine().PushPointer({PointerEvent::Kind::Down, *point});
    app_->GetEngine().PushPointer({PointerEvent::Kind::Up, *point});
    RunFrames(gap);
  }
  return true;
}

// The starting point is taken once. The path after it is fixed on the canvas and does not follow
// the object if that moves with the drag.
bool HeadlessRunner::DragPath(std::string_view path, float dx, float dy, int frames, std::string& error) {
  GameObject* obj = Resolve(path, error);
  if (!obj) return false;
  const auto from = UiInput::TapPointOf(*obj);
  if (!from) return error = std::string(path) + " has no place on the screen to drag", false;
  app_->GetEngine().PushPointer({PointerEvent::Kind::Down, *from});
  // Counting from 1 to frames makes the last part exactly 1, so the drag ends at the full
  // distance. A DX of 100 over 4 frames moves to 25, 50, 75 and 100. The press shares the first
  // frame with the first move.
  for (int i = 1; i <= frames; ++i) {
    if (!app_) return error = "the game has quit", false;
    const float part = static_cast<float>(i) / static_cast<float>(frames);
    const Vec2 at{from->x + dx * part, from->y + dy * part};
    app_->GetEngine().PushPointer({PointerEvent::Kind::Move, at});
    // The release goes into the same frame as the last move, so the drag takes just the frames
    // asked for and ends where it was last moved to.
    if (i == frames) app_->GetEngine().PushPointer({PointerEvent::Kind::Up, at});
    RunFrames(1);
  }
  return true;
}

bool HeadlessRunner::WheelPath(std::string_view path, float steps, std::string& error) {
  GameObject* obj = Resolve(path, error);
  if (!obj) return false;
  const auto at = UiInput::TapPointOf(*obj);
  if (!at) return error = std::string(path) + " has no place on the screen to scroll", false;
  app_->GetEngine().PushPointer({PointerEvent::Kind::Wheel, *at, 0, steps});
  RunFrames(1);
  return true;
}

// Gives a line such as `Menu/Start active=1 text="Go" interactable=1`. The text may come from a
// child, as LabelOf allows, but interactable is read from the object itself, from its button
// before its toggle. A part that does not apply is left out.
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

// ---------------------------------------------------------------- the device and the store

bool HeadlessRunner::CmdClockSet(const Line& l, std::string& error) {
  if (l.size() != 2) return l.Usage(error);
  auto t = DateTimeText::ParseIsoUtc(l[1]);
  if (!t) return error = "not a date and time: \"" + std::string(l[1]) + "\"", false;
  device_.clock.Set(*t);
  return true;
}

bool HeadlessRunner::CmdClock(const Line& l, std::string& error) {
  double s = 0;
  // The sign is required because this moves the clock by an amount; setting it is clock-set's
  // work, so `clock 60` gets the usage line. Nothing in the game runs meanwhile.
  if (l.size() != 2 || (l[1][0] != '+' && l[1][0] != '-') || !ParseNumber(l[1], s)) return l.Usage(error);
  device_.clock.Advance(s);
  return true;
}

bool HeadlessRunner::CmdDeviceLanguage(const Line& l, std::string& error) {
  if (l.size() != 2) return l.Usage(error);
  device_.shell.SetDeviceLanguage(std::string(l[1]));
  return true;
}

bool HeadlessRunner::CmdNetwork(const Line& l, std::string& error) {
  bool on = false;
  if (l.size() != 2 || !ParseOnOff(l[1], on)) return l.Usage(error);
  device_.network.SetReachable(on);
  return true;
}

bool HeadlessRunner::CmdServerTime(const Line& l, std::string& error) {
  if (l.size() < 2) return l.Usage(error);
  using Answer = ScriptedNetwork::Answer;
  // The rest of the line, blanks and all, may be the answer. The words fail, hang and clock are
  // compared first and so cannot be sent as text.
  const std::string_view rest = l.Rest(1);
  if (rest == "fail") device_.network.SetAnswer(Answer::Fail);
  else if (rest == "hang") device_.network.SetAnswer(Answer::Hang);
  else if (rest == "clock") {
    // The device's own time at each request, as a server whose clock agrees with the device's.
    device_.network.SetClockText([this] { return DateTimeText::FormatIsoUtc(device_.clock.UtcNow()); });
    device_.network.SetAnswer(Answer::Clock);
  }
  else device_.network.SetAnswer(Answer::Text, Unescape(rest));
  return true;
}

bool HeadlessRunner::CmdAdResult(const Line& l, std::string& error) {
  if (l.size() != 2) return l.Usage(error);
  using Mode = ScriptedRewardedAds::Mode;
  if (l[1] == "finished") device_.ads.SetMode(Mode::Finished);
  else if (l[1] == "skipped") device_.ads.SetMode(Mode::Skipped);
  else if (l[1] == "failed") device_.ads.SetMode(Mode::Failed);
  else if (l[1] == "not-ready") device_.ads.SetMode(Mode::NotReady);
  else return l.Usage(error);
  return true;
}

bool HeadlessRunner::CmdNotifications(const Line& l, std::string& error) {
  if (l.size() != 1) return l.Usage(error);
  for (const auto& [id, p] : device_.notifications.PendingById())
    out_ << "notification " << id << " after " << p.afterSeconds << " s: \"" << Escape(p.text) << "\"\n";
  if (device_.notifications.PendingById().empty()) out_ << "no notification pending\n";
  return true;
}

bool HeadlessRunner::CmdRooms(const Line& l, std::string& error) {
  if (l.size() != 2 || (l[1] != "game" && l[1] != "test")) return l.Usage(error);
  if (app_) return error = "rooms must come before launch", false;
  options_.roomSet = std::string(l[1]);
  return true;
}

// StartGame adds the number of launches so far, so that number is taken off here. After two
// launches `seed 10` stores 8, and the next launch gets 8 + 2 = 10, the one after it 11. Should N
// be less than the launches so far, the unsigned difference wraps round and the later addition
// brings it back to N.
bool HeadlessRunner::CmdSeed(const Line& l, std::string& error) {
  uint64_t seed = 0;
  if (l.size() != 2 || !ParseNumber(l[1], seed)) return l.Usage(error);
  if (app_) return error = "seed must come before launch", false;
  // Each launch takes the run's seed plus the launches before it: the next one gets N.
  options_.seed = seed - static_cast<uint64_t>(launches_);
  return true;
}

bool HeadlessRunner::CmdTimeZone(const Line& l, std::string& error) {
  if (l.size() != 2) return l.Usage(error);
  if (!DateTimeText::IsKnownTimeZone(l[1])) return error = "unknown time zone \"" + std::string(l[1]) + "\"", false;
  device_.clock.SetTimeZone(std::string(l[1]));
  return true;
}

bool HeadlessRunner::CmdSetPref(const Line& l, std::string& error) {
  if (l.size() < 3) return l.Usage(error);
  const std::string key(l[1]);
  const std::string_view kind = l[2];
  const std::string_view value = l.Rest(3);
  if (kind == "I") {
    // Parsed straight into the 32 bits that are stored, so a number too large is refused and not
    // cut down.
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

bool HeadlessRunner::CmdDelPref(const Line& l, std::string& error) {
  if (l.size() != 2) return l.Usage(error);
  const std::string key(l[1]);
  return WithStore(error, [&](PreferenceStore& s) { s.DeleteKey(key); }, true);
}

bool HeadlessRunner::CmdPref(const Line& l, std::string& error) {
  if (l.size() != 2) return l.Usage(error);
  // The entries are copied out, because before launch the store that WithStore opens is gone by
  // the time the search below runs.
  std::vector<PreferenceStore::PrefEntry> all;
  if (!WithStore(error, [&](PreferenceStore& s) { all = s.Entries(); }, false)) return false;
  const PreferenceStore::PrefEntry* e = FindEntry(all, l[1]);
  out_ << Escape(l[1]) << "=" << (e ? ShownValue(*e) : std::string("<absent>")) << "\n";
  return true;
}

bool HeadlessRunner::CmdExpectPref(const Line& l, std::string& error) {
  if (l.size() < 3) return l.Usage(error);
  std::vector<PreferenceStore::PrefEntry> all;
  if (!WithStore(error, [&](PreferenceStore& s) { all = s.Entries(); }, false)) return false;
  const PreferenceStore::PrefEntry* e = FindEntry(all, l[1]);
  // A key that is not stored reads as <absent>, so `expect-pref KEY <absent>` passes for it. For a
  // stored I:1 both `I:1` and `1` match, the second by leaving off the two characters of the kind.
  // An empty string has nothing after its kind, so it has to be asked for as `S:`.
  const std::string stored = e ? PreferenceStore::FormatValue(*e) : std::string("<absent>");
  const std::string want = Unescape(l.Rest(2));
  // Either the kind and value ("I:1") or just the value ("1").
  const bool match = stored == want || (e && stored.size() > 2 && stored.substr(2) == want);
  if (!match)
    return error = "expected " + std::string(l[1]) + " = " + Escape(want) + ", found " +
                   (e ? ShownValue(*e) : std::string("<absent>")),
           false;
  return true;
}

bool HeadlessRunner::CmdPrefs(const Line& l, std::string& error) {
  if (l.size() != 1) return l.Usage(error);
  std::vector<PreferenceStore::PrefEntry> all;
  if (!WithStore(error, [&](PreferenceStore& s) { all = s.Entries(); }, false)) return false;
  for (const auto& e : all) out_ << EntryLine(e) << "\n";
  return true;
}

bool HeadlessRunner::CmdExpectLog(const Line& l, std::string& error) {
  const std::string want = Unescape(l.Rest(1));
  if (want.empty()) return l.Usage(error);
  size_t dropped = 0;
  // Take empties the log whether or not the text is found, and the lines after a match go with it.
  // Two expect-log commands in a row therefore cannot both match lines written before the first of
  // them.
  const std::vector<std::string> lines = log_.Take(dropped);
  for (const std::string& line : lines)
    if (line.find(want) != std::string::npos) return true;
  error = "no log line since the last expect-log contains \"" + Escape(want) + "\"";
  if (lines.empty())
    error += " (none was written)";
  else
    error += " (" + std::to_string(lines.size()) + " written, the last: \"" + Escape(lines.back()) + "\")";
  if (dropped > 0) error += "; " + std::to_string(dropped) + " older lines were not kept";
  return false;
}

bool HeadlessRunner::CmdLaunch(const Line& l, std::string& error) {
  if (l.size() != 1) return l.Usage(error);
  return StartGame(error);
}

// ---------------------------------------------------------------- the cloud and the snapshot

namespace {
// The same name serves for the saved game in the cloud and for the snapshot file in the data
// directory.
const char* kSavedGameName = "savedata.json";

// The entries of a snapshot text, or the reason it is none.
std::optional<std::vector<KVS>> SnapshotEntries(std::string_view text, std::string& error) {
  std::string why;
  auto entries = JsonHelper::FromJson(text, why);
  // The wording fits behind the callers' "the snapshot file is " and "the cloud saved game is ",
  // which put their own words in front of it.
  if (!entries) error = "not a snapshot: " + why;
  return entries;
}

// Two wanted values are special: <absent> passes only if no entry has the key, and <any> passes
// for whatever value as long as there is one. If a key occurs twice, say with 1 and then 5, the 5
// is compared.
bool ExpectEntry(const std::vector<KVS>& entries, std::string_view key, const std::string& want, const char* where,
                 std::string& error) {
  const KVS* found = nullptr;
  for (const KVS& kv : entries)
    if (kv.Key == key) found = &kv;  // the last one is what applying leaves
  if (want == "<absent>") {
    if (found) return error = std::string(where) + " holds " + std::string(key) + " = \"" + Escape(found->Value) + "\"", false;
    return true;
  }
  if (!found) return error = std::string(where) + " has no " + std::string(key), false;
  if (want != "<any>" && found->Value != want)
    return error = "expected " + std::string(where) + " " + std::string(key) + " = " + Escape(want) + ", found \"" +
                   Escape(found->Value) + "\"",
           false;
  return true;
}
}  // namespace

// Opens the data directory by the same rule as WithStore, the option first and the platform's
// default when it is empty, so that file and store checks look in the same place. Null comes with
// the reason in error.
std::unique_ptr<DataDirectory> HeadlessRunner::PlayerFiles(std::string& error) const {
  try {
    return std::make_unique<DataDirectory>(options_.dataDir.empty() ? PlatformPaths::DefaultDataDir() : options_.dataDir);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

bool HeadlessRunner::CmdCloudSignIn(const Line& l, std::string& error) {
  bool ok = false;
  if (l.size() != 2 || (l[1] != "ok" && l[1] != "fail")) return l.Usage(error);
  ok = l[1] == "ok";
  device_.gameServices.SetSignInSucceeds(ok);
  return true;
}

bool HeadlessRunner::CmdCloudPut(const Line& l, std::string& error) {
  const std::string_view rest = l.Rest(1);
  if (rest.empty()) return l.Usage(error);
  std::string bytes;
  if (rest.front() == '@') {
    // Relative to the script's folder, so a scenario and its fixtures travel together.
    std::filesystem::path file(std::string(rest.substr(1)));
    if (file.is_relative() && !options_.script.empty() && options_.script != "-")
      file = std::filesystem::path(options_.script).parent_path() / file;
    // Binary, so that the bytes reach the cloud as they stand in the file. Escapes are read only
    // in text given on the line itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) return error = "cannot read " + file.string(), false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    bytes = Unescape(rest);
  }
  // The bytes are not checked for being a snapshot here, so a scenario can also put a saved game
  // that does not parse.
  device_.gameServices.PutSavedGame(kSavedGameName, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return true;
}

bool HeadlessRunner::CmdCloudGet(const Line& l, std::string& error) {
  if (l.size() != 1) return l.Usage(error);
  const ScriptedGameServices::Game* game = device_.gameServices.SavedGame(kSavedGameName);
  out_ << (game ? Escape(std::string(game->data.begin(), game->data.end())) : std::string("<none>")) << "\n";
  return true;
}

// The counts come from the runner's scripted services, the same object that each launch is given,
// so a scenario with a restart has to reckon with the calls of the earlier launch too.
bool HeadlessRunner::CmdExpectCloud(const Line& l, std::string& error) {
  int want = 0;
  if (l.size() != 3 || !ParseNumber(l[2], want)) return l.Usage(error);
  const ScriptedGameServices& s = device_.gameServices;
  int found = 0;
  if (l[1] == "sign-ins") found = s.SignIns();
  else if (l[1] == "opens") found = s.Opens();
  else if (l[1] == "commits") found = s.Commits();
  else if (l[1] == "reads") found = s.Reads();
  else if (l[1] == "deletes") found = s.Deletes();
  else if (l[1] == "achievements") found = static_cast<int>(s.Achievements().size());
  else if (l[1] == "scores") found = static_cast<int>(s.Scores().size());
  else return l.Usage(error);
  if (found != want)
    return error = "expected " + std::to_string(want) + " cloud " + std::string(l[1]) + ", found " + std::to_string(found),
           false;
  return true;
}

bool HeadlessRunner::CmdExpectCloudEntry(const Line& l, std::string& error) {
  if (l.size() < 3) return l.Usage(error);
  const ScriptedGameServices::Game* game = device_.gameServices.SavedGame(kSavedGameName);
  if (!game) return error = "there is no cloud saved game", false;
  auto entries = SnapshotEntries(std::string(game->data.begin(), game->data.end()), error);
  if (!entries) return error = "the cloud saved game is " + error, false;
  return ExpectEntry(*entries, l[1], Unescape(l.Rest(2)), "the cloud saved game", error);
}

bool HeadlessRunner::CmdDeleteFile(const Line& l, std::string& error) {
  if (l.size() != 2) return l.Usage(error);
  auto files = PlayerFiles(error);
  if (!files) return false;
  if (!files->Delete(l[1])) return error = "could not delete " + std::string(l[1]), false;
  return true;
}

bool HeadlessRunner::CmdExpectFile(const Line& l, std::string& error) {
  bool want = false;
  if (l.size() != 3 || !ParseBool01(l[2], want)) return l.Usage(error);
  auto files = PlayerFiles(error);
  if (!files) return false;
  if (files->Exists(l[1]) != want)
    return error = std::string(l[1]) + (want ? " is not in the data directory" : " is in the data directory"), false;
  return true;
}

bool HeadlessRunner::CmdExpectSnapshot(const Line& l, std::string& error) {
  if (l.size() < 3) return l.Usage(error);
  auto files = PlayerFiles(error);
  if (!files) return false;
  auto text = files->ReadText(kSavedGameName);
  if (!text) return error = "there is no snapshot file", false;
  auto entries = SnapshotEntries(*text, error);
  if (!entries) return error = "the snapshot file is " + error, false;
  return ExpectEntry(*entries, l[1], Unescape(l.Rest(2)), "the snapshot file", error);
}

bool HeadlessRunner::CmdExpectSnapshotKeysInStore(const Line& l, std::string& error) {
  if (l.size() != 1) return l.Usage(error);
  auto files = PlayerFiles(error);
  if (!files) return false;
  auto text = files->ReadText(kSavedGameName);
  if (!text) return error = "there is no snapshot file", false;
  auto entries = SnapshotEntries(*text, error);
  if (!entries) return error = "the snapshot file is " + error, false;
  // With no entry the check below would pass without having compared anything, so an empty
  // snapshot counts as a failure.
  if (entries->empty()) return error = "the snapshot file holds no entry", false;
  std::string mismatch;
  const bool ran = WithStore(
      error,
      [&](PreferenceStore& store) {
        // Keys alone are compared, since a value may have moved on after the snapshot was written.
        // The first key not found is the one named in the error.
        for (const KVS& kv : *entries) {
          if (!mismatch.empty()) return;
          if (!store.HasKey(kv.Key))
            mismatch = kv.Key + " is not in the store";
        }
      },
      false);
  // A store that could not be opened is told apart from a key it does not hold: the first has
  // already filled error, the second is in mismatch.
  if (!ran) return false;
  if (!mismatch.empty()) return error = mismatch, false;
  return true;
}

// ---------------------------------------------------------------- playing

bool HeadlessRunner::CmdFrames(const Line& l, std::string& error) {
  long long n = 0;
  if (l.size() != 2 || !ParseNumber(l[1], n) || n < 0) return l.Usage(error);
  RunFrames(n);
  return true;
}

bool HeadlessRunner::CmdWait(const Line& l, std::string& error) {
  double s = 0;
  if (l.size() != 2 || !ParseNumber(l[1], s)) return l.Usage(error);
  return RunGameSeconds(s, error);
}

bool HeadlessRunner::CmdTap(const Line& l, std::string& error) {
  int n = 1, gap = 1;
  if (l.size() < 2 || l.size() > 4 || (l.size() > 2 && (!ParseNumber(l[2], n) || n < 0)) ||
      (l.size() > 3 && (!ParseNumber(l[3], gap) || gap < 1)))
    return l.Usage(error);
  return TapPath(l[1], n, gap, error);
}

bool HeadlessRunner::CmdTapAt(const Line& l, std::string& error) {
  float x = 0, y = 0;
  if (l.size() != 3 || !ParseNumber(l[1], x) || !ParseNumber(l[2], y)) return l.Usage(error);
  app_->GetEngine().PushPointer({PointerEvent::Kind::Down, {x, y}});
  app_->GetEngine().PushPointer({PointerEvent::Kind::Up, {x, y}});
  RunFrames(1);
  return true;
}

// Only queues the event; a later command has to run the frame. Several events can so be put into
// one frame, for example `down` with ID 0, `down` with ID 1 and then `frames 1` for two fingers at
// once. For a wheel the fifth word is the number of steps and must be there, for the others it is
// the pointer's ID.
bool HeadlessRunner::CmdPointer(const Line& l, std::string& error) {
  PointerEvent e;
  float x = 0, y = 0;
  if (l.size() < 4 || l.size() > 5 || !ParseNumber(l[2], x) || !ParseNumber(l[3], y)) return l.Usage(error);
  e.position = {x, y};
  if (l[1] == "wheel") {
    e.kind = PointerEvent::Kind::Wheel;
    if (l.size() != 5 || !ParseNumber(l[4], e.wheel)) return l.Usage(error);
  } else {
    if (l[1] == "down") e.kind = PointerEvent::Kind::Down;
    else if (l[1] == "move") e.kind = PointerEvent::Kind::Move;
    else if (l[1] == "up") e.kind = PointerEvent::Kind::Up;
    else return l.Usage(error);
    if (l.size() == 5 && (!ParseNumber(l[4], e.pointerId) || e.pointerId < 0)) return l.Usage(error);
  }
  app_->GetEngine().PushPointer(e);
  return true;
}

bool HeadlessRunner::CmdDrag(const Line& l, std::string& error) {
  float dx = 0, dy = 0;
  int frames = 10;
  if (l.size() < 4 || l.size() > 5 || !ParseNumber(l[2], dx) || !ParseNumber(l[3], dy) ||
      (l.size() == 5 && (!ParseNumber(l[4], frames) || frames < 1)))
    return l.Usage(error);
  return DragPath(l[1], dx, dy, frames, error);
}

bool HeadlessRunner::CmdWheel(const Line& l, std::string& error) {
  float steps = 0;
  if (l.size() != 3 || !ParseNumber(l[2], steps)) return l.Usage(error);
  return WheelPath(l[1], steps, error);
}

bool HeadlessRunner::CmdKey(const Line& l, std::string& error) {
  long long frames = 1;
  if (l.size() < 2 || l.size() > 3 || (l.size() == 3 && (!ParseNumber(l[2], frames) || frames < 0))) return l.Usage(error);
  if (!keys_.Press(l[1], app_->GetEngine()))
    return error = "unknown key \"" + std::string(l[1]) + "\" (keys: space, 1 to 5, escape, f11)", false;
  // The key's tap is handed to the next frame, as a tap's is; a recording that has more for
  // the same frame runs none here.
  RunFrames(frames);
  return true;
}

bool HeadlessRunner::CmdFocus(const Line& l, std::string& error) {
  bool on = false;
  if (l.size() != 2 || !ParseOnOff(l[1], on)) return l.Usage(error);
  app_->GetEngine().SendApplicationFocus(on);
  return true;
}

bool HeadlessRunner::CmdPause(const Line& l, std::string& error) {
  bool on = false;
  if (l.size() != 2 || !ParseOnOff(l[1], on)) return l.Usage(error);
  app_->GetEngine().SendApplicationPause(on);
  return true;
}

bool HeadlessRunner::CmdStartBuf(const Line& l, std::string& error) {
  int index = 0;
  if (l.size() != 3 || !ParseNumber(l[1], index) || (l[2] != "plain" && l[2] != "double")) return l.Usage(error);
  Room* room = app_->GetEngine().CurrentRoom();
  GameManager* gm = room ? GameManager::Instance(*room) : nullptr;
  if (!gm) return error = "the room has no game manager", false;
  gm->StartBuf(index, l[2] == "double");
  return true;
}

bool HeadlessRunner::CmdCatEvent(const Line& l, std::string& error) {
  int index = 0;
  if (l.size() != 2 || !ParseNumber(l[1], index)) return l.Usage(error);
  Room* room = app_->GetEngine().CurrentRoom();
  PopUpView_LuckyCat* view = room ? room->Instance<PopUpView_LuckyCat>() : nullptr;
  if (!view) return error = "the room has no lucky-cat pop-up", false;
  // The sign is tested first, because a negative index turned into size_t would be a huge number
  // and the message would be reached by luck of the conversion alone.
  if (index < 0 || static_cast<size_t>(index) >= view->_Arr_LuckyCatEventInfo.size())
    return error = "no lucky-cat event " + std::to_string(index) + " (there are " +
                   std::to_string(view->_Arr_LuckyCatEventInfo.size()) + ")",
           false;
  view->InitLuckyCatEvent(index);
  return true;
}

// Quit flushes the store, then the old game must be destroyed before StartGame, which refuses
// while one is there. The device stays as it is, with its clock, cloud and notifications.
bool HeadlessRunner::CmdRestart(const Line& l, std::string& error) {
  if (l.size() != 1) return l.Usage(error);
  app_->Quit();
  app_.reset();
  return StartGame(error);
}

bool HeadlessRunner::CmdKill(const Line& l, std::string& error) {
  if (l.size() != 1) return l.Usage(error);
  app_.reset();  // no flush: whatever was not written is lost
  return StartGame(error);
}

namespace {
// "5.67 h", "20 min": a length of time for a person.
std::string FormatHours(double seconds) {
  char buf[48];
  if (seconds < 3600.0)
    std::snprintf(buf, sizeof buf, "%.4g min", seconds / 60.0);
  else
    std::snprintf(buf, sizeof buf, "%.4g h", seconds / 3600.0);
  return buf;
}
}  // namespace

bool HeadlessRunner::CmdAutoplay(const Line& l, std::string& error) {
  double s = 0, rate = AutoPlayer::kDefaultTapsPerSecond;
  if (l.size() < 2 || l.size() > 3 || !ParseNumber(l[1], s) || !(s >= 0 && s <= 1e6) ||
      (l.size() == 3 && (!ParseNumber(l[2], rate) || !(rate > 0 && rate <= 60)))) {
    l.Usage(error);
    return error += " (at most 60 taps a second)", false;
  }
  if (!Autoplay(s, rate, error)) return false;
  // The title names the play of all autoplay commands so far, not of this one alone, because the
  // report gathers them too.
  return FinishReport("Autoplay, " + FormatHours(playedSeconds_) + " of play", error);
}

// One stretch of play, shared by autoplay and by each session of autoplay-days. Play time, rooms
// reached, session number and report are kept in the runner, so they add up over several calls and
// over the games launched between them.
bool HeadlessRunner::Autoplay(double seconds, double tapsPerSecond, std::string& error) {
  // The report is opened at the first stretch and kept, so later ones add rows to it. It moves
  // into report_ only after Open has succeeded; a failed one is not left there half set up.
  if (!options_.reportDir.empty() && !report_) {
    auto report = std::make_unique<ProgressReport>();
    if (!report->Open(options_.reportDir, error)) return false;
    report_ = std::move(report);
  }
  const double clockNow = std::chrono::duration<double>(device_.clock.UtcNow().time_since_epoch()).count();
  // A negative value means nothing has been played yet. Once set, it stays the zero point for the
  // day column of each later row.
  if (firstPlay_ < 0.0) firstPlay_ = clockNow;
  // For a plain autoplay, which does not count sessions. autoplay-days raises the number before it
  // calls here, so this leaves its count alone.
  if (session_ == 0) session_ = 1;
  // The player counts its seconds from the start of this stretch, so the play before it is added
  // on: after 1200 s of earlier play its first minute is reported as 1260.
  const double playedBefore = playedSeconds_;
  // The player gets a function and not a pointer to the game, because the frames it runs may end
  // the game and leave app_ null.
  AutoPlayer player([this] { return app_.get(); }, [this](long long n) { RunFrames(n); }, out_);
  player.ObserveMinutes([this, playedBefore](Room&, GameManager& gm, const AutoPlayer::Minute& m) {
    playedSeconds_ = playedBefore + m.seconds;
    const int room = gm._Int_SceneNum;
    // Rooms passed over between two looks get the same time: from room 0 straight to room 2 after
    // 7200 s, both 1 and 2 are noted at 2 h. The bound of 3 keeps the index within the rooms that
    // the summary of autoplay-days reads. This stands before the report test, as the summary needs
    // it without a report too.
    for (int r = highestRoom_ + 1; r <= room && r < 3; ++r) roomReached_[r] = playedSeconds_ / 3600.0;
    highestRoom_ = std::max(highestRoom_, room);
    if (!report_) return;
    ProgressReport::Row row = ProgressReport::Read(gm);
    row.playSeconds = playedSeconds_;
    // Days on the device clock since the first play, with a fraction, so time away counts here but
    // not in playSeconds. Noon after a start at midnight is 0.5.
    row.day = (std::chrono::duration<double>(device_.clock.UtcNow().time_since_epoch()).count() - firstPlay_) / 86400.0;
    row.session = session_;
    row.incomePerSecond = m.perSecond;
    row.upgrades = m.upgrades;
    row.jobsCollected = m.jobsCollected;
    report_->Add(row);
  });
  const bool played = player.Play(seconds, tapsPerSecond, error);
  // Taken from the length asked for, so that seconds after the last minute observed count as well:
  // a stretch of 90 s adds 90.
  playedSeconds_ = playedBefore + seconds;
  return played;
}

// Succeeds at once when no report was asked for. report_ is kept after it is finished, so a later
// autoplay in the same script adds its rows and finishes it again with its own title.
bool HeadlessRunner::FinishReport(const std::string& title, std::string& error) {
  if (!report_) return true;
  if (!report_->Finish(title, error)) return error = "the progress report: " + error, false;
  out_ << "report: " << (options_.reportDir / ProgressReport::kCsvName).string() << ", "
       << (options_.reportDir / ProgressReport::kChartName).string() << "\n";
  return true;
}

bool HeadlessRunner::CmdAutoplayDays(const Line& l, std::string& error) {
  // The time away follows from four sessions a day: 24 / 4 is 6 h from one start to the next, less
  // the 20 minutes played, which leaves 5.67 h.
  double days = 0, sessionMinutes = 20, awayHours = 24.0 / 4 - 20.0 / 60;
  bool ok = l.size() >= 2 && ParseNumber(l[1], days) && days > 0 && days <= 366;
  // Options come in pairs of name and value, hence the step of 2. A name with no value after it,
  // an unknown name or a value out of range clears ok, which also ends the loop.
  for (size_t i = 2; ok && i < l.size(); i += 2) {
    if (i + 1 >= l.size()) ok = false;
    else if (l[i] == "--session") ok = ParseNumber(l[i + 1], sessionMinutes) && sessionMinutes > 0 && sessionMinutes <= 24 * 60;
    else if (l[i] == "--away") ok = ParseNumber(l[i + 1], awayHours) && awayHours >= 0 && awayHours <= 24 * 366;
    else ok = false;
  }
  if (!ok) {
    l.Usage(error);
    return error += " (at most 366 days; a session of more than 0 and at most 1440 minutes; 0 or more hours away)", false;
  }

  // The days count on the device clock from now: sessions of play, each followed by time away
  // with the game closed, until the days are over. The last session may be cut short to end
  // with them; the game is left running after it.
  const auto clockSeconds = [this] { return std::chrono::duration<double>(device_.clock.UtcNow().time_since_epoch()).count(); };
  const double start = clockSeconds();
  const double total = days * 86400.0;
  int sessions = 0;
  for (int n = 1;; ++n) {
    ++session_;
    sessions = n;
    const double elapsed = clockSeconds() - start;
    // The last session gets what is left of the days. One day with `--away 11.6` starts sessions
    // at 0 h, 11.93 h and 23.87 h, and the third lasts 8 minutes in place of 20.
    const double play = std::min(sessionMinutes * 60.0, total - elapsed);
    if (!Autoplay(play, AutoPlayer::kDefaultTapsPerSecond, error)) return false;
    // A line a session once it is over: on its first frame a launch has not yet read the store
    // into the room it moves to.
    if (GameManager* gm = app_ && app_->GetEngine().CurrentRoom() ? GameManager::Instance(*app_->GetEngine().CurrentRoom()) : nullptr) {
      char line[200];
      // Day and time are those of the session's start, with days counted from 1: 108000 s after
      // the beginning is day 2, 06:00. snprintf cuts a line that would not fit the buffer.
      std::snprintf(line, sizeof line, "autoplay-days session %d day %d %02d:%02d, %s: room=%d money=%.6g gems=%d", n,
                    static_cast<int>(elapsed / 86400.0) + 1, static_cast<int>(std::fmod(elapsed, 86400.0) / 3600.0),
                    static_cast<int>(std::fmod(elapsed, 3600.0) / 60.0), FormatHours(play).c_str(), gm->_Int_SceneNum,
                    gm->GetMoney(), gm->GetCrystal());
      out_ << line << "\n";
    }
    // Stops when the next session could not start before the end. With the default times and one
    // day, the fourth session ends at 66000 s, and 20400 s away make 86400, the whole day. The
    // thousandth of a second absorbs rounding, which might otherwise bring on a fifth session of
    // almost no length.
    if (clockSeconds() - start + awayHours * 3600.0 >= total - 1e-3) break;
    // Away: the game closed as a player closes it, the clock on by the hours away, and the game
    // started again, where the offline offer waits.
    if (!app_) return error = "the game has quit", false;
    app_->Quit();
    app_.reset();
    device_.clock.Advance(awayHours * 3600.0);
    if (!StartGame(error)) return false;
  }
  // The sessions' figures in one line, whatever else the report holds.
  std::string summary = "autoplay-days done: " + std::to_string(sessions) + " sessions, " + FormatHours(playedSeconds_) + " of play";
  // Starts at 1 because play begins in room 0. A negative time stands for a room not reached. The
  // times are kept for the whole run, so rooms reached by an earlier autoplay count as well.
  for (int r = 1; r < 3; ++r) {
    char part[80];
    if (roomReached_[r] >= 0.0)
      std::snprintf(part, sizeof part, "; room %d after %.2f h of play", r, roomReached_[r]);
    else
      std::snprintf(part, sizeof part, "; room %d not reached", r);
    summary += part;
  }
  out_ << summary << "\n";
  char title[160];
  std::snprintf(title, sizeof title, "Autoplay, %g days: %g-minute sessions, %.3g h away between them, %g taps a second", days,
                sessionMinutes, awayHours, AutoPlayer::kDefaultTapsPerSecond);
  return FinishReport(title, error);
}

// ---------------------------------------------------------------- looking

bool HeadlessRunner::CmdRoulettePose(const Line& l, std::string& error) {
  float wheelDegrees = 0.0f, flapperDegrees = 0.0f;
  if (l.size() != 3 || !ParseNumber(l[1], wheelDegrees) || !ParseNumber(l[2], flapperDegrees)) return l.Usage(error);
  Room* room = app_->GetEngine().CurrentRoom();
  Roulette* wheel = room ? Roulette::Instance(*room) : nullptr;
  Rigidbody2D* body = wheel ? wheel->GetGameObject().GetComponent<Rigidbody2D>() : nullptr;
  Rigidbody2D* flapper = wheel && wheel->stopper ? wheel->stopper->GetGameObject().GetComponent<Rigidbody2D>() : nullptr;
  if (!body || !flapper) return error = "this room has no prize wheel", false;
  // Placed at once, shapes and all, so the next physics step reads the pose.
  body->SetRotation(wheelDegrees);
  // A wheel still turning would move off the pose in the next physics step, so its speed is set to
  // zero along with the angle, and the flapper's likewise.
  body->SetAngularVelocity(0.0f);
  flapper->SetRotation(flapperDegrees);
  flapper->SetAngularVelocity(0.0f);
  return true;
}

bool HeadlessRunner::CmdPrint(const Line& l, std::string& error) {
  if (l.size() != 2) return l.Usage(error);
  GameObject* obj = Resolve(l[1], error);
  if (!obj) return false;
  out_ << Describe(l[1], *obj) << "\n";
  return true;
}

bool HeadlessRunner::CmdExpect(const Line& l, std::string& error) {
  if (l.size() < 2) return l.Usage(error);
  GameObject* obj = Resolve(l[1], error);
  if (!obj) return false;
  Text* label = LabelOf(*obj);
  if (!label) return error = std::string(l[1]) + " has no label", false;
  // With no text after the path this is empty, so `expect PATH` checks that the label shows
  // nothing. Text is compared whole, blanks and line breaks included.
  const std::string want = Unescape(l.Rest(2));
  if (label->GetText() != want)
    return error = "expected " + std::string(l[1]) + " to show \"" + Escape(want) + "\", it shows \"" +
                   Escape(label->GetText()) + "\"",
           false;
  return true;
}

bool HeadlessRunner::CmdExpectFont(const Line& l, std::string& error) {
  if (l.size() != 3) return l.Usage(error);
  GameObject* obj = Resolve(l[1], error);
  if (!obj) return false;
  Text* label = LabelOf(*obj);
  if (!label) return error = std::string(l[1]) + " has no label", false;
  if (label->Font() != l[2])
    return error = "expected " + std::string(l[1]) + " in font " + std::string(l[2]) + ", it is in " + label->Font(), false;
  return true;
}

bool HeadlessRunner::CmdExpectAlpha(const Line& l, std::string& error) {
  double want = 0.0;
  if (l.size() != 3 || !ParseNumber(l[2], want)) return l.Usage(error);
  GameObject* obj = Resolve(l[1], error);
  if (!obj) return false;
  // A UI graphic is looked for first and a sprite renderer second. The tolerance lets a script
  // give rounded values: 128/255 is 0.50196 and passes for 0.502.
  float alpha = 0.0f;
  if (const Graphic* g = obj->GetComponent<Graphic>())
    alpha = g->GetColor().a;
  else if (const SpriteRenderer* r = obj->GetComponent<SpriteRenderer>())
    alpha = r->GetColor().a;
  else
    return error = std::string(l[1]) + " draws nothing with a colour", false;
  if (std::fabs(static_cast<double>(alpha) - want) > 0.001)
    return error = "expected " + std::string(l[1]) + " alpha=" + std::string(l[2]) + ", it is " + NumberText::Format(alpha), false;
  return true;
}

bool HeadlessRunner::CmdExpectSprite(const Line& l, std::string& error) {
  if (l.size() != 3) return l.Usage(error);
  GameObject* obj = Resolve(l[1], error);
  if (!obj) return false;
  std::string shown;
  if (const Image* img = obj->GetComponent<Image>())
    shown = img->Sprite();
  else if (const SpriteRenderer* r = obj->GetComponent<SpriteRenderer>())
    shown = r->Sprite();
  else
    return error = std::string(l[1]) + " shows no sprite", false;
  if (shown != l[2]) return error = "expected " + std::string(l[1]) + " to show " + std::string(l[2]) + ", it shows \"" + shown + "\"", false;
  return true;
}

bool HeadlessRunner::CmdExpectActive(const Line& l, std::string& error) {
  bool want = false;
  if (l.size() != 3 || !ParseBool01(l[2], want)) return l.Usage(error);
  GameObject* obj = Resolve(l[1], error);
  if (!obj) return false;
  if (obj->ActiveInHierarchy() != want)
    return error = "expected " + std::string(l[1]) + " active=" + (want ? "1" : "0") + ", it is " +
                   (want ? "hidden" : "shown"),
           false;
  return true;
}

bool HeadlessRunner::CmdExpectSound(const Line& l, std::string& error) {
  bool want = false;
  if (l.size() != 3 || !ParseBool01(l[2], want)) return l.Usage(error);
  Room* room = app_->GetEngine().CurrentRoom();
  if (!room) return error = "no room is loaded", false;
  const std::string_view name = l[1];
  // A clip plays when some source of the room plays it; a source's object names that source.
  const AudioLibrary* library = app_->Context().Service<AudioLibrary>();
  // A name that is both a clip and an object is taken as the clip. A name that is neither fails
  // the line even for a wanted 0, so a misspelt sound cannot pass as silent.
  const bool isClip = library && library->Find(name);
  const GameObject* named = isClip ? nullptr : room->Find(name);
  const AudioSource* namedSource = named ? named->GetComponent<AudioSource>() : nullptr;
  if (!isClip && !namedSource) return error = "no sound called " + std::string(name), false;
  bool playing = false;
  if (namedSource) {
    playing = namedSource->IsPlaying();
  } else {
    // The walk has no early end, so once one source is found playing the clip the remaining
    // objects are skipped by the first test. That test also keeps a later silent source from
    // setting the result back to false. Objects about to be destroyed do not count.
    room->ForEachObject([&](const GameObject& o) {
      if (playing || o.Destroying()) return;
      if (const AudioSource* s = o.GetComponent<AudioSource>())
        playing = s->IsPlaying() && s->Clip() && s->Clip()->Name() == name;
    });
  }
  if (playing != want)
    return error = "expected the sound " + std::string(name) + (want ? " to be playing" : " to be silent") +
                   ", it is " + (playing ? "playing" : "silent"),
           false;
  return true;
}

bool HeadlessRunner::CmdExpectAnim(const Line& l, std::string& error) {
  bool want = false;
  if (l.size() != 4 || !ParseBool01(l[3], want)) return l.Usage(error);
  GameObject* obj = Resolve(l[1], error);
  if (!obj) return false;
  const Animator* anim = obj->GetComponent<Animator>();
  if (!anim || !anim->Controller()) return error = std::string(l[1]) + " has no animation", false;
  // A misspelt parameter would read as off and pass a check for 0.
  if (anim->Controller()->FindParameter(l[2]) < 0)
    return error = std::string(l[1]) + "'s animation has no parameter " + std::string(l[2]), false;
  const bool is = anim->GetBool(l[2]);
  if (is != want)
    return error = "expected " + std::string(l[1]) + " " + std::string(l[2]) + "=" + (want ? "1" : "0") + ", found " +
                   (is ? "1" : "0"),
           false;
  return true;
}

bool HeadlessRunner::CmdExpectX(const Line& l, std::string& error) {
  double want = 0.0;
  if (l.size() != 3 || !ParseNumber(l[2], want)) return l.Usage(error);
  GameObject* obj = Resolve(l[1], error);
  if (!obj) return false;
  const RectTransform* r = obj->GetRectTransform();
  if (!r) return error = std::string(l[1]) + " is not a UI object", false;
  const double x = r->AnchoredPosition().x;
  if (std::fabs(x - want) > 0.01)
    return error = "expected " + std::string(l[1]) + " at x=" + std::string(l[2]) + ", it is at " + NumberText::Format(x), false;
  return true;
}

// Looks at the named object itself and does not search its children, as the label commands do.
bool HeadlessRunner::CmdExpectInteractable(const Line& l, std::string& error) {
  bool want = false;
  if (l.size() != 3 || !ParseBool01(l[2], want)) return l.Usage(error);
  GameObject* obj = Resolve(l[1], error);
  if (!obj) return false;
  bool is = false;
  if (Button* b = obj->GetComponent<Button>())
    is = b->Interactable();
  else if (Toggle* t = obj->GetComponent<Toggle>())
    is = t->Interactable();
  else
    return error = std::string(l[1]) + " is not a button or toggle", false;
  if (is != want)
    return error = "expected " + std::string(l[1]) + " interactable=" + (want ? "1" : "0") + ", found " +
                   (is ? "1" : "0"),
           false;
  return true;
}

bool HeadlessRunner::CmdState(const Line& l, std::string& error) {
  if (l.size() != 1) return l.Usage(error);
  out_ << StateLine() << "\n";
  return true;
}

bool HeadlessRunner::CmdExpectState(const Line& l, std::string& error) {
  if (l.size() != 3) return l.Usage(error);
  // Parses the very line that `state` prints, so a value can be copied from there into a check.
  const nlohmann::json state = nlohmann::json::parse(StateLine());
  // VALUE is compared with the JSON form and has to be a single word: a string needs its quotes,
  // as in "abc", and a list is written without blanks, as in [1,2].
  const auto it = state.find(std::string(l[1]));
  if (it == state.end()) return error = "the state has no \"" + std::string(l[1]) + "\"", false;
  // Numbers compare by value, so "6.7" matches 6.7 and "1" matches 1.0.
  bool match = it->dump() == l[2];
  // Equality here is exact, with no tolerance, unlike expect-alpha and expect-x. It serves to let
  // other spellings of one number match.
  if (!match && it->is_number()) {
    double want = 0;
    match = ParseNumber(l[2], want) && it->get<double>() == want;
  }
  if (!match) return error = "expected state " + std::string(l[1]) + " = " + std::string(l[2]) + ", found " + it->dump(), false;
  return true;
}

bool HeadlessRunner::CmdScreenshot(const Line& l, std::string& error) {
  // The rest of the line, so a path may hold blanks; relative to the working directory.
  std::string_view path = l.Rest(1);
  while (!path.empty() && IsBlank(path.back())) path.remove_suffix(1);
  if (l.size() < 2 || path.empty()) return l.Usage(error);
  try {
    // Comes before the drawing, and an exception from it turns into the error of this script line,
    // so the run still ends with the line named.
    app_->EnsureSprites();
  } catch (const std::exception& e) {
    return error = e.what(), false;
  }
  return app_->GetRenderer().Screenshot(std::filesystem::path(std::string(path)), error);
}

// Joins what the game knows with what the device around it has recorded, in one JSON object on one
// line. The game must be running, as its part is read through app_. The device's figures belong to
// the runner and are not tied to the current launch.
std::string HeadlessRunner::StateLine() const {
  nlohmann::json j = GameState::Of(*app_);
  j["server_requests"] = device_.network.Requests();
  j["time_scale"] = app_ ? app_->Context().GetTime().TimeScale() : 1.0f;
  // The addresses the game asked the device to open in this run, oldest first.
  j["urls_opened"] = device_.shell.OpenedUrls();
  // Videos the device has shown in this run of the script, and whether one plays now.
  j["ads_shown"] = device_.ads.Shown();
  j["ad_playing"] = device_.ads.Playing();
  j["notifications_cleared"] = device_.notifications.Clears();
  const auto& pending = device_.notifications.PendingById();
  const auto reminder = pending.find(7);
  j["notifications_pending"] = pending.size();
  // The delay of the pending notification with ID 7. It is -1 when none is pending, so the key is
  // there in both cases and `expect-state reminder_after -1` can check for its absence.
  j["reminder_after"] = reminder == pending.end() ? -1 : reminder->second.afterSeconds;
  return j.dump();
}
