#pragma once

#include <cstdint>

// Frame timing of the running application. One instance lives in the AppContext; components
// reach it through Component::GetTime().
//
// Game time is scaled by the time scale and stands still while the application is paused in
// the background. Real time always advances.
class Time {
public:
  // The longest game step a single frame may take: a long hitch does not fast-forward the game.
  static constexpr double kMaxDeltaTime = 1.0 / 3.0;
  static constexpr double kFixedDeltaTime = 0.02;

  float DeltaTime() const { return static_cast<float>(delta_); }
  double DeltaTimeDouble() const { return delta_; }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  float FixedDeltaTime() const { return static_cast<float>(kFixedDeltaTime); }
  double FixedTime() const { return fixedTime_; }
  // Frames run since the application started (the first frame is 1).
  int64_t FrameCount() const { return frameCount_; }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool Paused() const { return paused_; }

  // --- driven by the engine ---
  // Starts a frame that took `realDelta` seconds of real time.
  void BeginFrame(double realDelta);
  // Real time passing while no frame runs (the application is paused in the background).
  void AdvanceRealOnly(double realDelta);
  void SetPaused(bool paused) { paused_ = paused; }
  // Whether another fixed step of 0.02 s fits into the game time reached; advances fixed time.
  bool TakeFixedStep();

private:
  double delta_ = 0.0;
  double unscaledDelta_ = 0.0;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  double fixedTime_ = 0.0;
  int64_t frameCount_ = 0;
  float timeScale_ = 1.0f;
  int targetFrameRate_ = 60;
  bool paused_ = false;
};
