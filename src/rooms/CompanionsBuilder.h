#pragma once

#include <vector>

class GameManager;
class GameObject;
class LanguageControl;
class Player;
class Room;
class UiBuilder;
struct CommentTuning;
struct GirlTuning;

// The life around the avatar: the companions who stroll through the room, and the avatar's
// speech bubble.
class CompanionsBuilder {
public:
  // The room's companions, into the game manager's list. Before the avatar is built: it copies
  // that list for its cheer.
  static void BuildGirls(Room& room, GameManager& gm, const std::vector<GirlTuning>& girls);
  // The speech bubble on `canvas`, and its controller on the avatar.
  static void BuildComment(UiBuilder& ui, GameObject& canvas, GameManager& gm, Player& player, LanguageControl& language,
                           const CommentTuning& tuning);
};
