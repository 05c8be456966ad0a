#pragma once

#include "platform/runtime/Component.h"

class Button;
class GameObject;
class Image;
class SponsorClipAds;
class Text;

// The card the desktop's sponsor clip plays on: it covers the screen while a clip plays, with a
// ticket that bobs and changes colour, a bar that fills, the seconds to the reward and a skip
// button that wakes after the first few seconds. It only shows what the clip service reports;
// with any other video service it stays hidden.
class SponsorClipView : public Component {
public:
  // authored
  GameObject* _Panel = nullptr;  // the dim and the card, shown while a clip plays
  Image* _Image_Ticket = nullptr;
  Image* _Image_Bar = nullptr;
  Text* _Text_Countdown = nullptr;
  Button* _Btn_Skip = nullptr;
  Text* _Text_Skip = nullptr;

  void Update() override;
  void OnClicked_Skip();

private:
  SponsorClipAds* Clip() const;
  void Show(const SponsorClipAds& clip);
  int shownLeft_ = -1;
  int shownSkip_ = -1;
};
