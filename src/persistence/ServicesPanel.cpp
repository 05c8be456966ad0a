/*
 * Fills one shared card with the achievements, the best score or the saved games. Each screen
 * starts in Open, which shows the card, clears what the last screen left and makes list answers
 * still on their way out of date. Achievements and scores are filled in at once, while saved games
 * arrive through a callback that first checks that the panel still exists, is still open and still
 * waits for that list. A row's number is also its index in the kept list, and deleting relies on
 * that.
 */
#include "persistence/ServicesPanel.h"

#include <cstdio>
#include <memory>

#include "core/Util.h"
#include "platform/io/BuildSettings.h"
#include "platform/runtime/AppContext.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/GameServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
// The game's achievements in the order the screen lists them, with the line each shows.
struct AchievementLine {
  std::string_view key;
  std::string_view title;
};
constexpr AchievementLine kAchievements[] = {
    {"ACH_SCRATCH_DONE", "First ticket scratched"}, {"ACH_PRIZE_3RD", "A 3rd prize"},
    {"ACH_PRIZE_2ND", "A 2nd prize"},               {"ACH_PRIZE_1ST", "A 1st prize"},
    {"ACH_ITEMS_COLLECTED", "Every item collected"},
};

// Without build settings the key itself serves as the identifier. SocialControl resolves its names
// the same way, and the two must agree because the identifier is also the store key of a finished
// achievement.
std::string PlatformId(AppContext& ctx, std::string_view group, std::string_view key) {
  const BuildSettings* s = ctx.Service<BuildSettings>();
  return s ? s->Text(group, key, key) : std::string(key);
}

std::string PlayedText(double seconds) {
  // Negative, NaN and huge values count as 0, which keeps the cast in range and the text inside
  // the buffer. 3725 seconds give "01:02:05"; hours may run past two digits, so 360000 gives
  // "100:00:00".
  const long s = seconds > 0 && seconds < 1e9 ? static_cast<long>(seconds) : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}
}  // namespace

void ServicesPanel::Open(std::string_view title) {
  GetGameObject().SetActive(true);
  if (_Text_Title) _Text_Title->SetText(title);
  for (size_t i = 0; i < _Arr_Text_Row.size(); ++i) SetRow(i, "");
  for (Button* b : _Arr_Btn_Delete)
    if (b) b->GetGameObject().SetActive(false);
  listed_.clear();
  // Every opening takes a new number, so a saved-game list asked for earlier cannot overwrite the
  // screen that is showing now.
  ++listing_;
}

void ServicesPanel::SetRow(size_t i, const std::string& text) {
  // Rows past the end and rows without a label are passed over, so callers need not know how many
  // lines the card has.
  if (i < _Arr_Text_Row.size() && _Arr_Text_Row[i]) _Arr_Text_Row[i]->SetText(text);
}

void ServicesPanel::ShowAchievements() {
  Open("Achievements");
  GameServices* services = Context().Service<GameServices>();
  const auto progress = services ? services->AchievementProgress() : std::vector<std::pair<std::string, double>>{};
  const PreferenceStore* prefs = Context().Prefs();
  size_t row = 0;
  for (const AchievementLine& a : kAchievements) {
    const std::string id = PlatformId(Context(), "achievements", a.key);
    // Either source is enough: the mark SocialControl stores after a successful report, or 100
    // percent from the services. Without services the stored marks still count.
    bool done = prefs && prefs->GetInt(id, 0) == 1;
    for (const auto& [pid, percent] : progress)
      if (pid == id && percent >= 100.0) done = true;
    SetRow(row++, std::string(done ? "Done      " : "Not yet   ") + std::string(a.title));
  }
}

void ServicesPanel::ShowLeaderboard(std::string_view id) {
  Open("Ranking");
  GameServices* services = Context().Service<GameServices>();
  const int64_t best = services ? services->BestScore(id) : -1;
  SetRow(0, "Total spend");
  // Scores are kept in units of 1e18, so a best of 3 is shown as the money text of 3e18.
  SetRow(1, best < 0 ? std::string("No score yet") : "Best: " + Util::GetMoenyString(static_cast<double>(best) * 1e18));
}

void ServicesPanel::ShowSavedGames(std::string_view title, int maxShown, bool /*allowCreate*/, bool allowDelete) {
  Open(title);
  SetRow(0, "Looking for saved games...");
  GameServices* services = Context().Service<GameServices>();
  if (!services) return;
  // Read after Open has raised it, so this is the number of this very request.
  const int listing = listing_;
  std::weak_ptr<bool> alive = alive_;
  services->ListSavedGames([this, alive, listing, maxShown, allowDelete](bool ok, const std::vector<SavedGameMetadata>& games) {
    if (alive.expired() || listing != listing_ || !GetGameObject().ActiveSelf()) return;
    if (!ok) {
      SetRow(0, "The saved games cannot be reached");
      return;
    }
    ShowGames(games, maxShown, allowDelete);
  });
}

void ServicesPanel::ShowGames(const std::vector<SavedGameMetadata>& games, int maxShown, bool allowDelete) {
  for (size_t i = 0; i < _Arr_Text_Row.size(); ++i) SetRow(i, "");
  if (games.empty()) SetRow(0, "No saved game yet");
  size_t row = 0;
  for (const SavedGameMetadata& g : games) {
    // The smaller of the two limits wins: with maxShown 5 and a card of 4 rows, 4 games are
    // listed.
    if (static_cast<int>(row) >= maxShown || row >= _Arr_Text_Row.size()) break;
    SetRow(row, g.description.empty() ? g.name : g.description + "  (" + PlayedText(g.playedSeconds) + ")");
    if (allowDelete && row < _Arr_Btn_Delete.size() && _Arr_Btn_Delete[row])
      _Arr_Btn_Delete[row]->GetGameObject().SetActive(true);
    // Added for each row shown, even one without a delete button, so that listed_[row] stays the
    // game on that row.
    listed_.push_back(g);
    ++row;
  }
}

void ServicesPanel::OnClicked_Close() { GetGameObject().SetActive(false); }

void ServicesPanel::OnClicked_Delete(int row) {
  // Rows that show no game, or a list that has not arrived yet, fall outside the kept list and do
  // nothing.
  if (row < 0 || row >= static_cast<int>(listed_.size())) return;
  GameServices* services = Context().Service<GameServices>();
  if (!services) return;
  // Delete works on an opened game, so the listed one is opened first.
  // The list is asked for again after the delete, so it comes back without the game.
  std::weak_ptr<bool> alive = alive_;
  services->OpenSavedGame(listed_[static_cast<size_t>(row)].name,
                          [this, alive, services](bool ok, const SavedGameMetadata& game) {
                            if (ok) services->Delete(game);
                            if (!alive.expired()) ShowSavedGames("Select Saved Game", 5, false, true);
                          });
}

std::vector<std::string> ServicesPanel::Rows() const {
  std::vector<std::string> out;
  for (const Text* t : _Arr_Text_Row) out.push_back(t ? t->GetText() : std::string());
  return out;
}
