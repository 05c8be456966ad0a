/*
 * Stands in for the platform's game services with plain memory: games_ maps a name to its bytes,
 * last update and revision, and the reports are appended to lists. Three switches set by the
 * script decide the outcomes: one for sign-in, one for reports and one for saved games. They are
 * read at the moment of each call, so a script sets them before the call they are meant for.
 * Metadata must come from a successful open before a commit, read or delete takes effect, while
 * the call counters go up even when the call is refused.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/GameServices.h"

// The game services of headless runs and tests: every call is recorded, the script decides
// whether sign-in and the reports succeed, and the saved games are kept in memory. Every
// answer comes within the call.
class ScriptedGameServices final : public GameServices {
public:
  struct Report {
    std::string id;
    double value;
  };
  struct Game {
    std::vector<uint8_t> data;
    SavedGameUpdate update;  // of the last commit
    uint64_t revision = 0;
  };

  void Authenticate(Answer answer) override {
    ++signIns_;
    if (answer) answer(signInSucceeds_);
  }
  // Opening an unknown name adds nothing to games_; the answer describes a new game at revision 0.
  // With saved games switched off the metadata is still filled in, but isOpen stays false and
  // later calls with it are refused.
  void OpenSavedGame(std::string_view name, OpenAnswer answer) override {
    ++opens_;
    SavedGameMetadata m;
    m.name = std::string(name);
    auto it = games_.find(m.name);
    if (it != games_.end()) {
      m.description = it->second.update.description;
      m.playedSeconds = it->second.update.playedSeconds;
      m.revision = it->second.revision;
    }
    m.isOpen = savedGamesWork_;
    if (answer) answer(savedGamesWork_, m);
  }
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameUpdate& update, std::vector<uint8_t> data,
                    Answer answer) override {
    ++commits_;
    const bool ok = savedGamesWork_ && game.isOpen;
    if (ok) {
      // Makes the game on its first commit, which brings it from revision 0 to 1. Revisions are
      // not compared here, so the last commit wins.
      Game& g = games_[game.name];
      g.data = std::move(data);
      g.update = update;
      ++g.revision;
    }
    if (answer) answer(ok);
  }
  void ReadBinaryData(const SavedGameMetadata& game, ReadAnswer answer) override {
    ++reads_;
    auto it = games_.find(game.name);
    const std::vector<uint8_t> none;
    const bool ok = savedGamesWork_ && game.isOpen;
    // A game never committed reads as a success with no bytes; the iterator is used only after the
    // check against end().
    if (answer) answer(ok, ok && it != games_.end() ? it->second.data : none);
  }
  void Delete(const SavedGameMetadata& game) override {
    ++deletes_;
    if (savedGamesWork_ && game.isOpen) games_.erase(game.name);
  }
  void ListSavedGames(ListAnswer answer) override {
    std::vector<SavedGameMetadata> list;
    // Listed entries are not open, so they must be opened by name before they can be read or
    // written.
    for (const auto& [name, g] : games_)
      list.push_back({name, g.update.description, g.update.playedSeconds, g.revision, false});
    if (answer) answer(savedGamesWork_, list);
  }
  // The report is recorded before the answer and whether or not it succeeds, so a script can check
  // failed attempts too.
  void ReportAchievement(std::string_view id, double percent, Answer answer) override {
    achievements_.push_back({std::string(id), percent});
    if (answer) answer(succeed_);
  }
  void ReportScore(std::string_view id, int64_t score, Answer answer) override {
    scores_.push_back({std::string(id), static_cast<double>(score)});
    if (answer) answer(succeed_);
  }
  // One entry for each report in the order made, with repeated ids kept apart; empty while reports
  // are set to fail.
  std::vector<std::pair<std::string, double>> AchievementProgress() override {
    std::vector<std::pair<std::string, double>> out;
    if (succeed_)
      for (const Report& r : achievements_) out.emplace_back(r.id, r.value);
    return out;
  }
  // The highest value reported for `id`: 300, 500 and 400 give 500. It is -1 when there was no
  // report for it or while reports are set to fail.
  int64_t BestScore(std::string_view id) override {
    double best = -1;
    if (succeed_)
      for (const Report& r : scores_)
        if (r.id == id && r.value > best) best = r.value;
    return static_cast<int64_t>(best);
  }

  // Whether achievement and score reports succeed.
  void SetSucceed(bool succeed) { succeed_ = succeed; }
  void SetSignInSucceeds(bool ok) { signInSucceeds_ = ok; }
  // Whether opens, reads and commits of saved games succeed.
  void SetSavedGamesWork(bool ok) { savedGamesWork_ = ok; }
  // Puts `data` into the saved game `name` as another device would have.
  void PutSavedGame(const std::string& name, std::vector<uint8_t> data) {
    // The description and played time stay as the last commit left them; only the bytes and the
    // revision change.
    Game& g = games_[name];
    g.data = std::move(data);
    ++g.revision;
  }
  // Null when there is no such game. The pointer stays good while other games come and go, but not
  // after this one is deleted.
  const Game* SavedGame(const std::string& name) const {
    auto it = games_.find(name);
    return it == games_.end() ? nullptr : &it->second;
  }
  const std::vector<Report>& Achievements() const { return achievements_; }
  const std::vector<Report>& Scores() const { return scores_; }
  int SignIns() const { return signIns_; }
  int Opens() const { return opens_; }
  int Commits() const { return commits_; }
  int Reads() const { return reads_; }
  int Deletes() const { return deletes_; }

private:
  std::vector<Report> achievements_;
  std::vector<Report> scores_;
  std::map<std::string, Game> games_;
  bool succeed_ = true;
  bool signInSucceeds_ = true;
  bool savedGamesWork_ = true;
  int signIns_ = 0, opens_ = 0, commits_ = 0, reads_ = 0, deletes_ = 0;
};
