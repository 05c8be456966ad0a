#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Vec2.h"

class Camera;
class Image;
class RectTransform;

// One flying sprite of a coin or gem burst. Its place is a world position, as the burst's
// maths is in world units; the sprite itself is drawn on the burst's canvas, above the ticket
// and the top bar, at the screen point the main camera sees that world position at.
class Coin : public Component {
public:
  // --- authored with the coin template ---
  Image* _Image = nullptr;
  // Maps world positions to the screen; null leaves the sprite where it is.
  const Camera* _Camera = nullptr;

  // Starts the flight `Move`: `frame` steps of `vel`, the first one now.
  void MoveTo(Vec2 vel, int frame);
  // Steps made in the current flight.
  int GetFrameCount() const { return _Int_FrameCount; }

  Vec2 Position() const;
  void SetPosition(Vec2 world);
  void MoveBy(Vec2 step) { SetPosition(Position() + step); }
  std::string_view Sprite() const;
  void SetSprite(std::string_view name);

private:
  Routine Move(Vec2 vel, int frame);

  int _Int_FrameCount = 0;
};
