#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/services/SavedGame.h"

class Button;
class GameObject;
class Text;

// The game's own screens for the game services: the achievements, a leaderboard's best score,
// and the saved-game picker. One card, filled for the screen asked for; the object it sits on
// is hidden until then.
class ServicesPanel : public Component {
public:
  // authored
  Text* _Text_Title = nullptr;
  std::vector<Text*> _Arr_Text_Row;     // one line each, top to bottom
  std::vector<Button*> _Arr_Btn_Delete;  // beside the rows, for the picker's "delete"

  // Each achievement of the game, done or not yet.
  void ShowAchievements();
  // The best score reported to leaderboard `id`.
  void ShowLeaderboard(std::string_view id);
  // The saved games, at most `maxShown`, with a delete button on each when `allowDelete`; the
  // list arrives from the services, possibly a few frames later.
  void ShowSavedGames(std::string_view title, int maxShown, bool allowCreate, bool allowDelete);
  void OnClicked_Close();
  void OnClicked_Delete(int row);

  // The text of each row as shown, for the tests.
  std::vector<std::string> Rows() const;

private:
  void Open(std::string_view title);
  void SetRow(size_t i, const std::string& text);
  void ShowGames(const std::vector<SavedGameMetadata>& games, int maxShown, bool allowDelete);
  std::vector<SavedGameMetadata> listed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int listing_ = 0;  // which ShowSavedGames the coming list answers
};
