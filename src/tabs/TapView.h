#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TapViewTuning.h"
#include "platform/runtime/Component.h"

class Button;
class GameManager;
class Image;
class NoticeView;
class RectTransform;
class Tap;
class Text;

// The upgrade panel: five tab buttons with their titles and alert marks over five lists, the
// close button, the part-time badge, and the slide that brings the panel up from the bottom
// edge (where only the tab buttons show while it is closed) and takes it back down.
class TapView : public Component {
public:
  static constexpr int16_t _INDEX_LOTTERY = 0;
  static constexpr int16_t _INDEX_PARTTIME = 1;
  static constexpr int16_t _INDEX_FRIEND = 2;
  static constexpr int16_t _INDEX_ITEMSTORE = 3;
  static constexpr int16_t _INDEX_ACHIVEMENT = 4;
  static constexpr int kTapCount = 5;

  // --- authored ---
  GameManager* _GameManager = nullptr;
  RectTransform* _Rtr_TapView = nullptr;  // the whole panel; it is what slides
  RectTransform* _Rtr_Target = nullptr;   // its height, less 6, is the slide distance
  Image* _Image_Back = nullptr;
  std::vector<Button*> _Arr_TapButton;
  std::vector<Text*> _Arr_TapTitle;
  Text* _Text_PartTimeCount = nullptr;
  std::vector<Image*> _Arr_TapButtonAlert;
  Button* _Button_TapClose = nullptr;
  std::vector<Tap*> _Arr_Tap;
  NoticeView* _NoticeView = nullptr;
  // The face of each tab button: the open tab shows `_Sprite_TapOn`, the others `_Sprite_TapOff`.
  std::vector<Image*> _Arr_TapFace;
  std::string _Sprite_TapOn;
  std::string _Sprite_TapOff;
  float _Float_TapViewShowAnimFrame = 12.0f;  // frames the slide takes

  // --- state ---
  float _Float_MAXTapView_Y = 0.0f;
  int _Int_ActiveIndex = -1;  // the open tab, -1 while closed

  // `_Float_TapViewShowAnimFrame` from the room's panel values.
  void ApplyTuning(const TapViewTuning& tuning);

  // The slide distance, from the target's height.
  void Awake() override;
  // Tab titles in the current language; then the part-time list and its check.
  void Start() override;

  // Makes list `index` ready (see Tap::Init); nothing for an index past the lists.
  void InitTapViewWithIndex(int index);
  // Opens tab `index`: slides the panel up when it is closed, else switches lists.
  void OnClickedTapButton(int index);
  // Slides the panel down when a tab is open.
  void OnClickedCloseTapButton();
  // Alert mark `index` on or off; indices past the marks are ignored.
  void SetAlertWithIndex(int index, bool canUpgrade);
  // The part-time badge and alert 1: hidden at 0 or less, else the count.
  void SetPartTimeCount(int count);

  // A job the panel watches for the badge: its index and stored start (0 once finished with
  // gems). The record of the job is ::PartTimeInfo.
  struct PartTimeInfo {
    PartTimeInfo(int index, double time) : _Index(index), _Time(time) {}
    int32_t _Index = 0;
    double _Time = 0.0;
  };
  std::vector<PartTimeInfo> _ParttimeList;

  // The running list from the stored starts: every job whose start is 0 or more, in order.
  void InitPartTime();
  // Adds job `index` as started now (nothing when the clock reads before the time base).
  void AddPartTime(int index);
  // Removes the first entry of job `index`, if any.
  void RemoveParttime(int index);
  // Empties the list and the badge (all progress wiped).
  void RemoveAllParttime();
  // Job `index` finished with gems: its entry moves to the end with start 0.
  void CompleteParttime(int index);
  // The number of finished jobs, once a second for the panel's life.
  Routine CheckPartTime();
  // What the badge last showed.
  int PartTimeCount() const { return _Int_PartTimeCount; }

  // Whether a slide is under way.
  bool IsSliding() const;
  // Whether the panel is up (or on its way up or down) with a tab open. The panel's object is
  // always active, because it carries the tab buttons that show while it is closed; this is
  // what "shown" means for its lists.
  bool IsShown() const { return _Int_ActiveIndex != -1; }

private:
  Routine ShowTapView();
  Routine HideTapView();
  void SetTabOpen(int index, bool open);
  void SetListShown(int index, bool shown);
  float SlideStep() const;

  int _Int_PartTimeCount = 0;
};
