/*
 * Writes a window session as a script of starting state, input lines and frame counts. Input
 * gathers in batch_ between frames; FrameStarting writes the frames already counted, then the
 * batch, and only then counts the new frame, so a replay meets each input just before the same
 * frame. Open comes first, and Close writes whatever is left.
 */
#include "app/SessionRecorder.h"

#include <charconv>

#include "app/HeadlessRunner.h"
#include "platform/store/PreferenceStore.h"

// Without a precision, to_chars gives the shortest text that reads back as the same float,
// whatever the locale, so positions replay exactly.
std::string SessionRecorder::Number(float v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  return std::string(buf, end);
}

bool SessionRecorder::Open(const std::filesystem::path& file, const Start& start, const PreferenceStore& store,
                           std::string& error) {
  out_.open(file, std::ios::out | std::ios::trunc);
  if (!out_) return error = "cannot write the recording \"" + file.string() + "\"", false;
  out_ << "# A window session of scratch_game, recorded to replay headless frame for frame:\n"
       << "#   scratch_game --headless --data-dir NEW_EMPTY_FOLDER --script THIS_FILE\n"
       << "# Each frame is 1/60 s of the device clock from the start time.\n"
       << "seed " << start.seed << "\n"
       << "clock-set " << start.isoTime << "\n"
       << "time-zone " << start.timeZone << "\n"
       << "device-language " << (start.language.empty() ? "-" : HeadlessRunner::ScriptText(start.language))
       << (start.language.empty() ? "  # the desktop named none; \"-\" matches no language either" : "") << "\n";
  // The store the session began with, so that the replay starts where the player stood.
  for (const PreferenceStore::PrefEntry& e : store.Entries()) {
    // The type letter is at 0 and the value starts at 2, after the colon: "F:0.5" is written as F
    // and 0.5.
    const std::string value = PreferenceStore::FormatValue(e);  // "I:1", "F:0.5", "S:text"
    out_ << "set-pref " << e.key << " " << value.substr(0, 1) << " " << HeadlessRunner::ScriptText(value.substr(2)) << "\n";
  }
  out_ << "launch\n";
  // Flushed so that a full disk shows up now rather than after play.
  out_.flush();
  if (!out_) return error = "cannot write the recording \"" + file.string() + "\"", false;
  return true;
}

void SessionRecorder::Pointer(const PointerEvent& e) {
  if (!IsOpen()) return;
  const std::string at = Number(e.position.x) + " " + Number(e.position.y);
  switch (e.kind) {
    case PointerEvent::Kind::Wheel:
      // Returns early, so a wheel line never carries a pointer id.
      batch_.push_back("pointer wheel " + at + " " + Number(e.wheel));
      return;
    case PointerEvent::Kind::Down: batch_.push_back("pointer down " + at); break;
    case PointerEvent::Kind::Move: batch_.push_back("pointer move " + at); break;
    case PointerEvent::Kind::Up: batch_.push_back("pointer up " + at); break;
  }
  // Extends the line just pushed; pointer 0 goes unmarked, while pointer 3 ends its line with 3.
  if (e.pointerId != 0) batch_.back() += " " + std::to_string(e.pointerId);
}

void SessionRecorder::Key(std::string_view name) {
  // The key's own frame is the coming one, written with the others.
  if (IsOpen()) batch_.push_back("key " + std::string(name) + " 0");
}

void SessionRecorder::Focus(bool on) {
  if (IsOpen()) batch_.push_back(std::string("focus ") + (on ? "on" : "off"));
}

void SessionRecorder::Pause(bool on) {
  if (IsOpen()) batch_.push_back(std::string("pause ") + (on ? "on" : "off"));
}

void SessionRecorder::WriteFrames() {
  // Skips a needless "frames 0" when inputs follow each other without a frame between.
  if (unwritten_ == 0) return;
  out_ << "frames " << unwritten_ << "  # to frame " << frame_ << "\n";
  unwritten_ = 0;
}

void SessionRecorder::FrameStarting() {
  if (!IsOpen()) return;
  // Quiet frames are only counted: 120 of them and then a key give "frames 120" followed by the
  // key line.
  if (!batch_.empty()) {
    WriteFrames();
    for (const std::string& line : batch_) out_ << line << "\n";
    batch_.clear();
    out_.flush();
  }
  ++frame_;
  ++unwritten_;
}

void SessionRecorder::Close(const std::vector<std::string>& endNotes) {
  if (!IsOpen()) return;
  // The counted frames go first, since the waiting input arrived after them.
  WriteFrames();
  for (const std::string& line : batch_) out_ << line << "\n";
  batch_.clear();
  for (const std::string& note : endNotes) out_ << note << "\n";
  out_.close();
}
