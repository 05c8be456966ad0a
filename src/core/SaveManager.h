#pragma once

class AppContext;

// When the preference store reaches the disk. Immediate writers flush at once; counted
// writers flush on every 60th write, so at most 59 counted writes wait in memory. The count
// lives for the run of the application (RunStatics).
class SaveManager {
public:
  static constexpr int _Int_MaxSaveCount = 60;

  // Flushes the store now and restarts the count.
  static void SaveImd(AppContext& ctx);
  // Counts one write; flushes when the count reaches 60.
  static void Save(AppContext& ctx);
};
