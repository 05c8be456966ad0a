/*
 * Runs the purchase animation as one chain of coroutines: InitWithItemIndex picks the item, resets
 * the pictures and starts ShowTitle, which awaits the typed title, a pause and then one of two
 * flights. A flight turns a target in the room into a fixed step per frame, moves and bounces its
 * pictures, and puts them back home. It then has GameManager rebuild the items and the tab view,
 * reading Pop just before so that the notice can compare old and new. The flights share the chosen
 * item and the picture objects, so a new opening has to stop the running chain before it resets
 * them.
 */
#include "tabs/GetItemView.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "events/TaskControl.h"
#include "persistence/PopUpVIew_OffLineIncome.h"
#include "persistence/SocialControl.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Room.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/NoticeView.h"
#include "scratch/Player.h"
#include "scratch/SoundControl.h"
#include "tabs/Friend.h"
#include "tabs/Item.h"
#include "tabs/ItemInfo.h"
#include "tabs/TapView.h"

namespace {
// The two keys are compared with > further down, so 46 and 57 themselves still count as items of
// the room they are bought in.
constexpr int kRoom1Key = 46;
constexpr int kRoom2Key = 57;
constexpr int kClosetItem = 35;
constexpr int kShelfItem = 23;
constexpr int kShelfFourthPartSpoon = 4;
constexpr int kItemBuyTaskItem = 1;
constexpr int kAvatarObject = 0;
// The tables whose seats follow the friends.
constexpr int kTableObjectA = 1;
constexpr int kTableObjectB = 4;
constexpr float kCoverStep = 0.02f;
// Zero-based index into the tab buttons.
constexpr int kFifthTab = 4;
constexpr int kPopNotice = 3;
constexpr int kStarNotice = 6;
}  // namespace

// In room 0 item 46 gives false and 47 gives true; in room 1 the limit moves up to 57. In room 2
// neither test can hold, so nothing is later.
bool GetItemView::IsOfLaterRoom(int sceneNum, int itemIndex) {
  return (sceneNum == 0 && itemIndex > kRoom1Key) || (sceneNum <= 1 && itemIndex > kRoom2Key);
}

// The wardrobe flies alone even with two or more parts, because SingleFlight has its own landing
// place for it.
bool GetItemView::FliesSingle(int sceneNum, int itemIndex, int objectCount) {
  return IsOfLaterRoom(sceneNum, itemIndex) || objectCount < 2 || itemIndex == kClosetItem;
}

// Integer division finds the thousand, so 1990 to 2010 gives kPopNotice in rooms 0 and 1, while
// 2010 to 2990 gives -1. In room 2, 5990 to 6010 gives kStarNotice, but 5990 to 7010 jumps past
// the six thousands and gives -1.
int GetItemView::PopNoticeIndex(int sceneNum, int oldPop, int newPop) {
  if (newPop / 1000 <= oldPop / 1000) return -1;
  if (sceneNum != 2) return kPopNotice;
  return oldPop <= 5999 && newPop >= 6000 && newPop <= 6999 ? kStarNotice : -1;
}

// With 4 frames this is 4 + 5 * 5 = 29 steps: the first ramp leaves out its starting value of 1,
// the other five include both ends.
int GetItemView::BounceSteps(int frames) { return frames + 5 * (frames + 1); }

// With 4 frames and a factor of 0.3 the scale climbs to 1.3 at step 3, falls to 1 at step 8, dips
// to 0.7 at step 13, is back at 1 at step 18, peaks again at step 23 and ends on exactly 1 at step
// 28.
float GetItemView::BounceScale(int step, int frames, float factor) {
  const float n = static_cast<float>(std::max(frames, 1));
  // Ramp 1 counts k = 1 ... N, the five after it N + 1 steps each, up or down.
  if (step < frames) return 1.0f + factor * static_cast<float>(step + 1) / n;
  step -= frames;
  // Dividing by frames + 1 matches the longer later ramps and keeps the divisor above zero when
  // frames is 0.
  const int ramp = step / (frames + 1);
  const int k = step % (frames + 1);
  switch (ramp) {
    case 0: return 1.0f + factor * static_cast<float>(frames - k) / n;
    case 1: return 1.0f - factor * static_cast<float>(k) / n;
    case 2: return 1.0f - factor * static_cast<float>(frames - k) / n;
    case 3: return 1.0f + factor * static_cast<float>(k) / n;
    default: return 1.0f + factor * static_cast<float>(frames - k) / n;
  }
}

// ---------------------------------------------------------------- opening

void GetItemView::InitWithItemIndex(int itemIndex) {
  GameManager& gm = *_GameManager;
  if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= gm._Arr_ItemInfo.size() || _Arr_ImageItem.empty()) return;
  _ItemInfo = &gm._Arr_ItemInfo[static_cast<size_t>(itemIndex)];
  flying_ = 0;
  GetGameObject().SetActive(true);
  // A view opened while another still flies starts over from home.
  StopAllRoutines();
  if (_Animator) _Animator->Play("GetItem");
  Image& first = *_Arr_ImageItem[0];
  first.SetSprite(_ItemInfo->_Sprite_Item);
  // Recorded once only, since a view reopened in mid-flight would otherwise take the picture's
  // place in the air as its home.
  if (!originKnown_) {  // picture 0's home, before any flight moved it
    _OriginPos = PositionOf(first);
    originKnown_ = true;
  }
  for (size_t i = 0; i < _Arr_ImageItem.size(); ++i) {
    Image& picture = *_Arr_ImageItem[i];
    SetPosition(picture, _OriginPos);
    picture.GetGameObject().GetTransform().SetLocalScale({1, 1});
    picture.GetGameObject().SetActive(i == 0);
  }
  _Text_GetItem->SetText("");
  // Counted at opening, before the flight, unlike the special tasks that Finish starts.
  if (itemIndex == kItemBuyTaskItem) gm._TaskControl->Count_ItemBuy();
  StartRoutine("ShowTitle", ShowTitle());
}

// Adds one character each time the counter runs out. At a rate of 2 the first character appears on
// the third pass and the next on every second pass after it; a rate of 0 or 1 gives one per frame.
Routine GetItemView::TypeTitle() {
  const std::string title = kTitle;
  std::string shown;
  _Text_GetItem->SetText(shown);
  int counter = _Int_TextFrameRate;
  while (shown.size() < title.size()) {
    if (counter <= 0) {
      shown.push_back(title[shown.size()]);
      _Text_GetItem->SetText(shown);
      counter = _Int_TextFrameRate;
    }
    --counter;
    co_await NextFrame();
  }
}

Routine GetItemView::ShowTitle() {
  _Image_Panel->GetGameObject().SetActive(true);
  _Image_Frame->GetGameObject().SetActive(true);
  _Text_GetItem->GetGameObject().SetActive(true);
  co_await TypeTitle();
  co_await Frames(_Int_GetItemFrame);
  if (FliesSingle(_GameManager->_Int_SceneNum, _ItemInfo->_Int_Index, _ItemInfo->_Int_ObjectCount))
    co_await SingleFlight();
  else
    co_await MultiFlight();
}

// ---------------------------------------------------------------- places

Vec2 GetItemView::PositionOf(const Image& picture) const {
  return picture.GetGameObject().GetRectTransform()->AnchoredPosition();
}

void GetItemView::SetPosition(Image& picture, Vec2 at) { picture.GetGameObject().GetRectTransform()->SetAnchoredPosition(at); }

// Every failed lookup returns the home position, so a picture that starts from home stays there
// and still bounces, and the flight runs on to its end.
Vec2 GetItemView::PartPosition(int object, int part) const {
  const GameManager& gm = *_GameManager;
  const Camera* camera = Camera::Main(GetRoom());
  if (!camera || object < 0 || static_cast<size_t>(object) >= gm._Arr_Items.size() || !gm._Arr_Items[static_cast<size_t>(object)])
    return _OriginPos;
  const Item& item = *gm._Arr_Items[static_cast<size_t>(object)];
  // A part the object does not have: the picture lands on the object's last one.
  if (item._Arr_Renderer.empty()) return _OriginPos;
  // A negative part counts as 0. The empty check above has to come first, because size() - 1 would
  // wrap around on an empty list.
  const size_t k = std::min(static_cast<size_t>(std::max(part, 0)), item._Arr_Renderer.size() - 1);
  const Vec2 screen = camera->WorldToScreen(item._Arr_Renderer[k]->GetGameObject().GetTransform().Position());
  return {screen.x, -screen.y};  // the pictures hang from the canvas's top-left, y up
}

Vec2 GetItemView::FifthTabPosition() const {
  const TapView* view = _GameManager->_TapView;
  if (!view || view->_Arr_TapButton.size() <= kFifthTab || !view->_Arr_TapButton[kFifthTab]) return _OriginPos;
  const Vec2 screen = view->_Arr_TapButton[kFifthTab]->GetGameObject().GetRectTransform()->ScreenCenter();
  return {screen.x, -screen.y};
}

// ---------------------------------------------------------------- flights

Routine GetItemView::Bounce(int count) {
  // The first `count` pictures share one scale per frame. Callers keep `count` within the picture
  // list, as no bound is checked here.
  const int steps = BounceSteps(_Int_ScaleFrame);
  for (int s = 0; s < steps; ++s) {
    const float scale = BounceScale(s, _Int_ScaleFrame, _Float_ScaleFactor);
    for (int i = 0; i < count; ++i) _Arr_ImageItem[static_cast<size_t>(i)]->GetGameObject().GetTransform().SetLocalScale({scale, scale});
    co_await NextFrame();
  }
}

Routine GetItemView::SingleFlight() {
  GameManager& gm = *_GameManager;
  const ItemInfo& info = *_ItemInfo;
  const int room = gm._Int_SceneNum;
  Image& first = *_Arr_ImageItem[0];
  if (info._Int_Index == kClosetItem)
    _TargetPos = PartPosition(info._Int_ObjectIndex, 1);
  else if (IsOfLaterRoom(room, info._Int_Index))
    _TargetPos = FifthTabPosition();  // its room is reached through the room list
  else
    _TargetPos = PartPosition(info._Int_ObjectIndex, info._Int_ObjectCount - 1);
  // At least 1, so a flight time of 0 does not divide by zero; the loop below then runs no pass
  // and the picture bounces where it is. Over 30 frames a distance of 300 becomes 10 per frame.
  const float frames = static_cast<float>(std::max(_Int_TranslateFrame, 1));
  const Vec2 from = PositionOf(first);
  const Vec2 step{(_TargetPos.x - from.x) / frames, (_TargetPos.y - from.y) / frames};
  _Image_Frame->GetGameObject().SetActive(false);
  _Text_GetItem->GetGameObject().SetActive(false);
  const bool outfit = info._Int_ObjectIndex == kAvatarObject;
  if (outfit && gm._Player && gm._Player->_Animator) gm._Player->_Animator->SetTrigger("ChangeSpoon");
  flying_ = 1;

  Vec2 at = from;
  for (int f = 0; f < _Int_TranslateFrame; ++f) {
    at = {at.x + step.x, at.y + step.y};
    SetPosition(first, at);
    co_await NextFrame();
  }
  co_await Bounce(1);

  if (outfit) {
    // The room keys leave the cover down, so the fade further on only runs if the cover already
    // has some alpha.
    if (info._Int_Index == kRoom1Key) {
      gm.ChangeScene(1);
    } else if (info._Int_Index == kRoom2Key) {
      gm.ChangeScene(2);
    } else {
      // The new outfit goes on behind the cover.
      Color c = _Image_Cover->GetColor();
      _Image_Cover->GetGameObject().SetActive(true);
      // From clear, steps of 0.02 take about 50 frames. The rebuild below waits for this loop, so
      // it happens under an opaque cover.
      while (c.a < 1.0f) {
        c.a += kCoverStep;
        _Image_Cover->SetColor(c);
        co_await NextFrame();
      }
    }
  }

  SetPosition(first, _OriginPos);
  first.GetGameObject().GetTransform().SetLocalScale({1, 1});
  if (_Animator) _Animator->SetTrigger("IsEnd");
  // Has to be read before InitItems and InitTapView, as ShowPopNotice reads Pop again afterwards
  // and compares the two.
  const int oldPop = gm.GetPop();
  gm.InitItems();
  gm.InitTapView();
  _Image_Frame->GetGameObject().SetActive(false);
  first.GetGameObject().SetActive(false);

  if (!outfit) {
    gm._SoundControl->PlaySuccessSFX();
  } else {
    // The panel goes while the cover is still opaque, so the fade uncovers the room and not the
    // dark panel.
    _Image_Panel->GetGameObject().SetActive(false);
    Color c = _Image_Cover->GetColor();
    while (c.a > 0.0f) {
      c.a -= kCoverStep;
      _Image_Cover->SetColor(c);
      co_await NextFrame();
    }
    _Image_Cover->GetGameObject().SetActive(false);
    gm._SoundControl->PlayChaneSpoonSFX();
  }
  Finish(oldPop);
}

// Outside room 0 the item's own count holds. In room 0 the tables follow the friends and the shelf
// follows the spoon index.
int GetItemView::MultiCount() const {
  const GameManager& gm = *_GameManager;
  const ItemInfo& info = *_ItemInfo;
  if (gm._Int_SceneNum != 0) return info._Int_ObjectCount;
  if (info._Int_ObjectIndex == kTableObjectA || info._Int_ObjectIndex == kTableObjectB) {
    // One seat for each friend up to the last one owned.
    int n = 1;
    // The loop does not stop at a gap: friend levels 3, 0, 2 give 3 seats, with the middle one
    // counted too. With no friend owned, n stays 1.
    for (size_t k = 0; k < gm._Arr_Friends.size(); ++k)
      if (gm._Arr_Friends[k] && gm._Arr_Friends[k]->_Int_Level > 0) n = static_cast<int>(k) + 1;
    return n;
  }
  if (info._Int_Index == kShelfItem) return gm.GetSpoonIndex() < kShelfFourthPartSpoon ? 3 : 4;
  return info._Int_ObjectCount;
}

// Differs from SingleFlight in that each picture has its own step, no cover is used, and the
// closing calls are made here instead of through Finish, without its special task checks.
Routine GetItemView::MultiFlight() {
  GameManager& gm = *_GameManager;
  const ItemInfo& info = *_ItemInfo;
  // The upper bound is at least 1, as std::clamp needs, because InitWithItemIndex returns early
  // when there are no pictures.
  const int n = std::clamp(MultiCount(), 1, static_cast<int>(_Arr_ImageItem.size()));
  const std::string sprite = _Arr_ImageItem[0]->Sprite();
  const float frames = static_cast<float>(std::max(_Int_TranslateFrame, 1));
  std::vector<Vec2> steps(static_cast<size_t>(n));
  for (int i = 0; i < static_cast<int>(_Arr_ImageItem.size()); ++i) {
    Image& picture = *_Arr_ImageItem[static_cast<size_t>(i)];
    picture.GetGameObject().SetActive(i < n);
    if (i >= n) continue;
    // Opening the view gives the item's sprite to picture 0 alone, so the others copy it here.
    if (i > 0) picture.SetSprite(sprite);
    const Vec2 from = PositionOf(picture);
    const Vec2 to = PartPosition(info._Int_ObjectIndex, i);
    steps[static_cast<size_t>(i)] = {(to.x - from.x) / frames, (to.y - from.y) / frames};
  }
  // With several targets, the last picture's one is kept as the target that TargetPos reports.
  _TargetPos = PartPosition(info._Int_ObjectIndex, n - 1);
  flying_ = n;

  for (int f = 0; f < _Int_TranslateFrame; ++f) {
    for (int i = 0; i < n; ++i) {
      Image& picture = *_Arr_ImageItem[static_cast<size_t>(i)];
      const Vec2 at = PositionOf(picture);
      SetPosition(picture, {at.x + steps[static_cast<size_t>(i)].x, at.y + steps[static_cast<size_t>(i)].y});
    }
    co_await NextFrame();
  }
  co_await Bounce(n);

  for (Image* picture : _Arr_ImageItem) {
    SetPosition(*picture, _OriginPos);
    picture->GetGameObject().GetTransform().SetLocalScale({1, 1});
  }
  if (_Animator) _Animator->SetTrigger("IsEnd");
  gm._SoundControl->PlaySuccessSFX();
  const int oldPop = gm.GetPop();
  gm.InitItems();
  gm.InitTapView();
  gm._Player->GetFirstPrize();
  FinishAchievement();
  ShowPopNotice(oldPop);
  GetGameObject().SetActive(false);
}

// ---------------------------------------------------------------- finish

void GetItemView::FinishAchievement() {
  // Stops at the first item LoadItem denies, so item 45 is tested first. Item 0 and the room keys
  // do not count. Once all 45 are owned, each later flight that finishes reports the achievement
  // again.
  for (int i = 45; i >= 1; --i)
    if (!_GameManager->LoadItem(i)) return;
  SocialControl::AchievementComplete(Context(), "ACH_ITEMS_COLLECTED");
}

// Call it after the rebuild, with Pop as it stood before; called earlier, it would compare equal
// values and show nothing.
void GetItemView::ShowPopNotice(int oldPop) {
  GameManager& gm = *_GameManager;
  const int notice = PopNoticeIndex(gm._Int_SceneNum, oldPop, gm.GetPop());
  if (notice < 0) return;
  if (gm._PupUpView_OffLine && gm._PupUpView_OffLine->_NoticeView) gm._PupUpView_OffLine->_NoticeView->ShowNoticeViewWithIndex(notice);
}

// The end of SingleFlight only. Hiding the view comes last, once the prize, task and notice calls
// are done.
void GetItemView::Finish(int oldPop) {
  GameManager& gm = *_GameManager;
  FinishAchievement();
  gm._Player->GetFirstPrize();
  if (_ItemInfo->_Int_Index == 5) gm._TaskControl->InitSpecialTask(0, 0);
  if (_ItemInfo->_Int_Index == 11) gm._TaskControl->InitSpecialTask(0, 1);
  ShowPopNotice(oldPop);
  GetGameObject().SetActive(false);
}
