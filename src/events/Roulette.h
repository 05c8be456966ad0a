#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"

class Button;
class Rigidbody2D;
class Room;
class Stopper;
class Text;
class Transform;

// The prize wheel: one free spin a server day, and after any spin a video that opens the free
// spin again once AD_Duration has passed. A spin is an impulse torque of random size on the
// wheel's body; the wheel slows under its own angular drag while its pegs click past the
// flapper, and when it has all but stopped the prize is read from the segment the flapper's
// detector saw last.
class Roulette : public Component {
public:
  // The prize of each segment: the first row when the flapper leans ahead of the peg it rests
  // on (or rests between two pegs), the second when it leans back over the segment before.
  static constexpr int kSegments = 7;
  static constexpr int kFirstRow[kSegments] = {100, 5, 10, 15, 50, 10, 5};
  static constexpr int kSecondRow[kSegments] = {5, 100, 5, 10, 15, 50, 10};
  // Below this speed (degrees a second) the wheel counts as stopped.
  static constexpr float kStopSpeed = 3.0f;
  static constexpr float kTorqueMin = 10000000.0f;
  static constexpr float kTorqueMax = 13000000.0f;
  // Between two looks at the day's spin while the room runs.
  static constexpr double kCheckSeconds = 60.0;

  // The room's wheel, found on first use (null in a room without one).
  static Roulette* Instance(Room& room);
  // Gems for a stop on segment `s`: 0 for a segment outside 0..6. `contact` is whether a
  // segment marker is under the flapper now, `z` the z of the flapper's local rotation
  // quaternion.
  static int PrizeGems(int s, bool contact, float z);

  // --- authored ---
  Button* Button_Core = nullptr;
  Text* text_Core = nullptr;
  Button* Button_AD = nullptr;
  Text* text_ADTimer = nullptr;
  Stopper* stopper = nullptr;
  double AD_Duration = 3600.0;

  // Takes the wheel's transform and body and starts the check: now and every 60 seconds.
  void Start() override;
  // Holds the wheel on its hub and reads the prize once the watched spin has died down.
  void FixedUpdate() override;

  // The free-spin button.
  void RotateRoulette();
  // The video button: asks for the video and opens the free spin, whatever the video does.
  void ShowAD();
  // A finished video.
  void ADReward();
  // Sets both buttons from the server date, the stored spin date and the stored ad time.
  void CheckRouletteTicket();
  // Stores the server date as today's spin and the time the video button opens.
  void SetRouletteTicket();
  // Forgets the spin date and the ad time: the free spin is there again.
  void RefreshRouletteTicket();
  std::string GetRouletteTicket() const;
  std::string GetRouletteTime() const;
  void RewardGem(int GemQty);
  // A second after the torque: from then on the spin is watched for its end.
  Routine R_CheckRotation();

  // What the flapper read when the last spin stopped, in this room.
  struct StopReading {
    int segment = -1;
    bool contact = false;
    float z = 0.0f;
    int gems = 0;
  };
  const StopReading& LastStop() const { return lastStop_; }
  bool IsRotate() const { return isRotate; }
  Rigidbody2D* Body() const { return rb; }

private:
  Routine CheckEvery();
  // The server date the room read ("-1" when it has none).
  std::string ServerDate() const;
  double Now() const;

  Transform* tr = nullptr;
  Rigidbody2D* rb = nullptr;
  bool isRotate = false;
  StopReading lastStop_;
};
