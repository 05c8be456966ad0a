#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Vec2.h"

class Animator;
class GameManager;
class Image;
class ItemInfo;
class Text;

// The celebration that closes every item purchase: it types "Get Item !!", flies the item's
// picture (or one picture per part of a table or shelf) to its place in the room, bounces it,
// and only then lets the purchase change the world: stats, class tier, furniture, lists, the
// collection achievement, the special tasks and the popularity notices. An outfit changes
// behind a full-screen cover; the two room keys move the player on while the view finishes.
// The purchase itself is stored before the view opens.
class GetItemView : public Component {
public:
  // --- authored ---
  GameManager* _GameManager = nullptr;
  Image* _Image_Panel = nullptr;             // dark panel behind the view; it takes the taps
  Image* _Image_Frame = nullptr;             // frame around the title
  std::vector<Image*> _Arr_ImageItem;        // flying pictures; picture 0 carries the item
  Text* _Text_GetItem = nullptr;             // the typed title
  Image* _Image_Cover = nullptr;             // full-screen cover while the outfit changes
  int _Int_GetItemFrame = 30;                // frames to wait once the title is typed
  int _Int_BackFrameRate = 0;                // kept with the view's tuning; nothing reads it
  int _Int_TextFrameRate = 2;                // frames between typed characters
  int _Int_TranslateFrame = 30;              // frames of the flight
  int _Int_ScaleFrame = 4;                   // steps of each bounce ramp
  float _Float_ScaleFactor = 0.3f;           // bounce amplitude
  Animator* _Animator = nullptr;             // state "GetItem", trigger "IsEnd"

  // Opens the view for the item just bought.
  void InitWithItemIndex(int itemIndex);

  // The title every item view types.
  static constexpr const char* kTitle = "Get Item !!";
  // Whether `itemIndex` flies alone (to one place, or to the fifth tab button when it belongs
  // to a later room) rather than one picture per part of its object.
  static bool FliesSingle(int sceneNum, int itemIndex, int objectCount);
  // Whether `itemIndex` belongs to a room after `sceneNum`, where it places nothing now.
  static bool IsOfLaterRoom(int sceneNum, int itemIndex);
  // The notice a purchase that moves Pop from `oldPop` to `newPop` shows in room `sceneNum`,
  // or -1 for none: a new thousand in the first two rooms, only the step into the six
  // thousands in the last.
  static int PopNoticeIndex(int sceneNum, int oldPop, int newPop);
  // The scale of bounce step `step` (0 on), over the six ramps of `frames` steps each, and how
  // many steps the whole bounce takes.
  static float BounceScale(int step, int frames, float factor);
  static int BounceSteps(int frames);

  // Read by the scenario runner's state and by tests.
  const ItemInfo* GetItemInfo() const { return _ItemInfo; }
  Vec2 TargetPos() const { return _TargetPos; }
  Vec2 OriginPos() const { return _OriginPos; }
  // Pictures the running flight moves (0 before a flight starts).
  int FlyingCount() const { return flying_; }

private:
  Routine ShowTitle();
  Routine TypeTitle();
  Routine SingleFlight();
  Routine MultiFlight();
  Routine Bounce(int count);
  // The screen point of part `part` of object `object` of the room, as a picture's position.
  Vec2 PartPosition(int object, int part) const;
  Vec2 FifthTabPosition() const;
  Vec2 PositionOf(const Image& picture) const;
  void SetPosition(Image& picture, Vec2 at);
  // How many pictures the multi flight shows.
  int MultiCount() const;
  void FinishAchievement();
  void ShowPopNotice(int oldPop);
  void Finish(int oldPop);

  Vec2 _TargetPos{};
  Vec2 _OriginPos{};
  const ItemInfo* _ItemInfo = nullptr;
  int flying_ = 0;
  bool originKnown_ = false;
};
