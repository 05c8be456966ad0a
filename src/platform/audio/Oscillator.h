#pragma once

#include <cstdint>

// The wave shapes a synthesised layer can sound with.
enum class Oscillator : uint8_t { Sine, Square, Triangle, Saw, Noise };
