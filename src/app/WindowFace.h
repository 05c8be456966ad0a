#pragma once

#include "app/LaunchOptions.h"

// The game in a desktop window: real clock, mouse and touch taps, keyboard play (KeyboardMap),
// window events as the application's focus and pause.
class WindowFace {
public:
  static int Run(const LaunchOptions& options);
};
