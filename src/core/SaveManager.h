#pragma once

class AppContext;
class Engine;

// When the preference store reaches the disk. Immediate writers flush at once; counted
// writers flush on every 60th write. The count lives for the run of the application
// (RunStatics).
//
// A flush never cuts an operation in half. A purchase writes the money and then the level; had
// the 60th write flushed between the two, a crash right after would keep the money paid and
// lose the ticket. So the 60th write only asks for a flush, and the flush runs once the game
// has settled (the end of the frame, or of the pause or focus handler the write came from).
// For the same reason a frame that flushed at once also ends flushed: what the operation wrote
// after its immediate flush goes to the disk with it, not up to 59 writes later.
class SaveManager {
public:
  static constexpr int _Int_MaxSaveCount = 60;

  // Flushes the store now and restarts the count.
  static void SaveImd(AppContext& ctx);
  // Counts one write; from the 60th on, asks for a flush when the game next settles.
  static void Save(AppContext& ctx);

  // Lets `engine` run the asked-for flush whenever the game settles. Made once per engine,
  // before its first frame; the hook it adds lives in the engine's AppContext.
  static void Attach(Engine& engine);
  // Runs the flush asked for since the game last settled, if any, and restarts the count.
  static void SaveRequested(AppContext& ctx);
};
