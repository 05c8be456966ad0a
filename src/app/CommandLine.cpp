/*
 * Walks the arguments once from left to right, writing each option straight into the
 * LaunchOptions, then checks the combinations that need the whole set, so the order of options
 * does not matter to them. The first problem ends the parse with false and a message. Options read
 * before it stay written, so the result is only complete when Parse returns true. A repeated
 * option overwrites its earlier value.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "platform/time/DateTimeText.h"

bool CommandLine::Parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option too. With --seed as the last argument, i + 1 equals args.size() and the
    // error is "--seed needs a value".
    auto value = [&](std::string& dst) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      dst = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--help-script") {
      out.helpScript = true;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      out.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v)) return false;
      out.assets = v;
    } else if (a == "--cloud") {
      if (!value(out.cloud)) return false;
      if (out.cloud.empty()) {
        error = "--cloud takes a folder or a WebDAV address";
        return false;
      }
    } else if (a == "--script") {
      if (!value(out.script)) return false;
    } else if (a == "--tz") {
      if (!value(out.timeZone)) return false;
      out.timeZoneGiven = true;
      // A zone the clock cannot place would quietly put the player's day in the wrong hours.
      if (!DateTimeText::IsKnownTimeZone(out.timeZone)) {
        error = "unknown time zone \"" + out.timeZone + "\"";
        return false;
      }
    } else if (a == "--report") {
      if (!value(v)) return false;
      // The checks after the loop read an empty reportDir as the option not being given, so an
      // explicit empty value has to be refused here.
      if (v.empty()) {
        error = "--report takes a folder";
        return false;
      }
      out.reportDir = v;
    } else if (a == "--record") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--record takes a file";
        return false;
      }
      out.recordFile = v;
    } else if (a == "--rooms") {
      if (!value(out.roomSet)) return false;
      if (out.roomSet != "game" && out.roomSet != "test") {
        error = "--rooms takes game or test";
        return false;
      }
    } else if (a == "--quit-after-frames") {
      if (!value(v)) return false;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.quitAfterFrames);
      // from_chars stops at the first character that does not fit, so p must also reach the end:
      // "12x" parses 12 but leaves p at the x and is refused. A number too large for the field is
      // reported through ec, and 0 fails the last test.
      if (ec != std::errc() || p != v.data() + v.size() || out.quitAfterFrames < 1) {
        error = "--quit-after-frames takes a positive whole number, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--renderer") {
      if (!value(v)) return false;
      if (!RendererChoice::Parse(v, out.renderer)) {
        error = "--renderer takes auto, gpu or software, not \"" + v + "\"";
        return false;
      }
    } else if (a == "--list-backups") {
      out.listBackups = true;
    } else if (a == "--restore-backup") {
      if (!value(v)) return false;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.restoreBackup);
      if (ec != std::errc() || p != v.data() + v.size() || out.restoreBackup < 1) {
        // "3x" has already stored 3 by the time it is refused. Going back to 0, which the checks
        // below take as no restore, keeps a rejected number from looking like a request.
        out.restoreBackup = 0;
        error = "--restore-backup takes the number of a backup as --list-backups shows it (1 is the newest), not \"" +
                v + "\"";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.seed);
      // There is no lower bound here, so 0 is a valid seed; seedGiven is what tells it from no
      // seed at all.
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed takes a whole number, not \"" + v + "\"";
        return false;
      }
      out.seedGiven = true;
    } else {
      // Bare words end up here as well, and so does "--seed=5", since a value must be an argument
      // of its own.
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  // The backup commands work on the store while no game has it open; they start none.
  if (out.listBackups && out.restoreBackup > 0) {
    error = "--list-backups and --restore-backup are two commands: give one";
    return false;
  }
  if ((out.listBackups || out.restoreBackup > 0) && (out.headless || !out.script.empty())) {
    // Both commands together were refused above, so exactly one is set and the message can name
    // it.
    error = std::string(out.listBackups ? "--list-backups" : "--restore-backup") + " runs on its own, not with --headless or --script";
    return false;
  }
  if (!out.reportDir.empty() && !out.headless) {
    error = "--report writes what the autoplayer of a headless run played: give it with --headless";
    return false;
  }
  if (!out.recordFile.empty() && out.headless) {
    error = "--record writes a window session; a headless run is a script already";
    return false;
  }
  // Asking for help lifts the need for a script, so --headless --help parses.
  if (out.headless && out.script.empty() && !out.help && !out.helpScript) {
    error = "--headless needs --script FILE (or - for standard input)";
    return false;
  }
  return true;
}

// Kept by hand: an option added to Parse does not show up here by itself. The text is a string
// literal, so the caller must not free it.
const char* CommandLine::Usage() {
  return "usage: scratch_game [--data-dir DIR] [--assets DIR] [--tz NAME] [--cloud URL|DIR]\n"
         "                    [--renderer auto|gpu|software] [--seed N] [--record FILE]\n"
         "       scratch_game --headless [--data-dir DIR] [--seed N] [--tz NAME] [--rooms game|test] [--report DIR]\n"
         "                    --script FILE|-\n"
         "       scratch_game --help-script    (the commands a script may use)\n"
         "       scratch_game [--data-dir DIR] --list-backups | --restore-backup N\n";
}
