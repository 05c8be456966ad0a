#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/PointerEvent.h"

class PreferenceStore;

// Writes a window session as a scenario script that replays it headless, frame for frame: the
// seed, the start time, the time zone and device language, the store the session started from,
// `launch`, then every pointer event, key, focus and pause change in the order the window handed
// them to the game, with `frames N` for the frames between. The window runs its frames on the
// recording's clock meanwhile (exactly 1/60 s each, from the start time), as the replay does.
//
// The lines of a frame are written, and the file flushed, as that frame starts, so a session
// that crashes keeps everything up to its last frame.
class SessionRecorder {
public:
  struct Start {
    std::string isoTime;   // the device clock at launch, with its fraction
    unsigned long long seed = 0;
    std::string timeZone;
    std::string language;  // the device language the platform reports
  };

  // Opens `file` and writes everything before `launch`, `launch` included (which runs the first
  // frame); false with the reason in `error`.
  bool Open(const std::filesystem::path& file, const Start& start, const PreferenceStore& store, std::string& error);
  bool IsOpen() const { return out_.is_open(); }

  void Pointer(const PointerEvent& e);
  void Key(std::string_view name);
  void Focus(bool on);
  void Pause(bool on);
  // A frame is about to run: what came in for it is written before it.
  void FrameStarting();
  // The session is over: what came in after the last frame and the frames since are written.
  // `endNotes` go at the end as they are, one a line (the window's state, its last frame).
  void Close(const std::vector<std::string>& endNotes = {});

  // The text of a number that reads back to the same float.
  static std::string Number(float v);

private:
  void WriteFrames();

  std::ofstream out_;
  std::vector<std::string> batch_;  // the lines handed to the coming frame
  long long frame_ = 1;             // frames run so far (launch runs the first)
  long long unwritten_ = 0;         // frames run that no line says yet
};
