/*
 * Turns an autoplayed game into rows that go to two places: a CSV line at once, and memory, from
 * which the chart is drawn at the end. Open must come first, because it sets the folder and the
 * stream that the other steps use. For each row, Read takes the game's figures, the caller fills
 * in the rest, and Add stores it. Finish tests the stream, builds the gnuplot script from the kept
 * rows and runs it. Failures come back as false with the reason in the caller's string.
 */
#include "app/ProgressReport.h"

#include <cmath>
#include <cstdio>
#include <system_error>

#include "core/GameManager.h"
#include "platform/io/GnuplotPipe.h"
#include "tabs/FriendInfo.h"

namespace {
// A value the log axis can show, else gnuplot's missing mark: a wallet at 0 has no place on it.
std::string LogValue(double v) {
  // Written as a negated test so that a NaN, which fails every comparison, is caught along with 0
  // and negatives. The word returned must stay the one ChartScript declares as missing data.
  if (!(v > 0.0) || !std::isfinite(v)) return "NaN";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// A title goes into the script inside double quotes: only plain printable text is kept of it.
std::string PlainTitle(const std::string& title) {
  // A quote or backslash could end or bend the quoted string, and a line break would split the
  // command, so all are dropped: Run "A" becomes Run A. Bytes outside ASCII fail the range test
  // whether char is signed or not.
  std::string out;
  for (char c : title)
    if (c >= ' ' && c <= '~' && c != '"' && c != '\\' && c != '\'' && c != '`') out += c;
  return out;
}
}  // namespace

const char* ProgressReport::CsvHeader() {
  // The 22 names must keep the order and number of the values Add prints.
  return "play_seconds,day,session,room,money,income_per_s,total_mps,friends_mps,ticket,ticket_level,friends,"
         "friend_levels,items,gems,luk,int,will,mood,pop,spoon,upgrades,jobs_collected";
}

bool ProgressReport::Open(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  // A folder that already exists is no error here, so a second run can use the same one, and its
  // old CSV is then truncated.
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec))
    return error = "the report folder \"" + folder.string() + "\" cannot be made: " + ec.message(), false;
  folder_ = folder;
  csv_.open(folder / kCsvName, std::ios::out | std::ios::trunc);
  if (!csv_) return error = "cannot write \"" + (folder / kCsvName).string() + "\"", false;
  csv_ << CsvHeader() << "\n";
  return true;
}

// The income per second, upgrades and collected jobs stay 0 here as well as the times and session;
// the caller sets them before Add.
ProgressReport::Row ProgressReport::Read(const GameManager& gm) {
  Row r;
  r.room = gm._Int_SceneNum;
  r.money = gm.GetMoney();
  r.totalMps = gm.GetTotalMPS();
  r.friendsMps = gm.GetTotalFriendsMPS();
  r.ticket = gm.GetCurrentLotteryIndex();
  r.ticketLevel = r.ticket >= 0 ? gm.LoadLotteryLevel(r.ticket) : 0;
  for (size_t i = 0; i < gm._Arr_FriendInfo.size(); ++i) {
    const int level = gm.LoadFriendLevel(static_cast<int>(i));
    // A level of 0 or below counts as not owned and adds nothing: levels 3, 0 and 2 give 2 friends
    // and 5 friend levels.
    r.friends += level > 0 ? 1 : 0;
    r.friendLevels += level > 0 ? level : 0;
  }
  for (size_t i = 1; i < gm._Arr_ItemInfo.size(); ++i) r.items += gm.LoadItem(static_cast<int>(i)) ? 1 : 0;
  r.gems = gm.GetCrystal();
  r.luk = gm.GetLuk();
  r.intel = gm.GetInt();
  r.will = gm.GetWill();
  r.mood = gm.GetMood();
  r.pop = gm.GetPop();
  r.spoon = gm.GetSpoonIndex();
  return r;
}

void ProgressReport::Add(const Row& r) {
  // Kept before the stream is tested, so a failed CSV does not lose the row from memory.
  rows_.push_back(r);
  if (!csv_) return;
  char line[512];
  std::snprintf(line, sizeof line,
                "%.0f,%.4f,%d,%d,%.6g,%.6g,%.6g,%.6g,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", r.playSeconds, r.day,
                r.session, r.room, r.money, r.incomePerSecond, r.totalMps, r.friendsMps, r.ticket, r.ticketLevel,
                r.friends, r.friendLevels, r.items, r.gems, r.luk, r.intel, r.will, r.mood, r.pop, r.spoon, r.upgrades,
                r.jobsCollected);
  csv_ << line;
}

std::string ProgressReport::ChartScript(const std::string& title) const {
  std::string s;
  s += "set terminal pngcairo size 1280,900 font 'DejaVu Sans,11'\n";
  s += std::string("set output '") + kChartName + "'\n";
  // The rows travel inside the script as a named data block, which several plots can read again.
  // The EOD line ends it.
  s += "$progress << EOD\n";
  char line[256];
  for (const Row& r : rows_) {
    // Column 1 is in hours, so 5400 seconds becomes 1.5000. The plot commands below pick columns
    // by number, so a new one belongs at the end.
    std::snprintf(line, sizeof line, "%.4f %s %s %d %d %d %d %d\n", r.playSeconds / 3600.0, LogValue(r.money).c_str(),
                  LogValue(r.incomePerSecond).c_str(), r.ticket, r.friends, r.items, r.gems, r.room);
    s += line;
  }
  s += "EOD\n";
  // Each change of room, a dashed line through both charts where it happened.
  int room = rows_.empty() ? 0 : rows_.front().room;
  // The first row's room is the starting value and gets no mark: rooms 1, 1, 2, 3 give two lines,
  // for 2 and 3.
  for (const Row& r : rows_) {
    if (r.room == room) continue;
    room = r.room;
    // The x position is in hours, while "graph" heights are fractions of the frame, so the line
    // spans either chart whatever its y range. Both commands share the one buffer.
    std::snprintf(line, sizeof line,
                  "set arrow from %.4f, graph 0 to %.4f, graph 1 nohead dashtype 2 linewidth 2 linecolor rgb '#b03030'\n"
                  "set label 'room %d' at %.4f, graph 0.93 offset 0.5, 0 textcolor rgb '#b03030'\n",
                  r.playSeconds / 3600.0, r.playSeconds / 3600.0, room, r.playSeconds / 3600.0);
    s += line;
  }
  s += "set datafile missing 'NaN'\n";
  s += "set grid\n";
  s += "set key top left\n";
  s += "set multiplot layout 2, 1 title \"" + PlainTitle(title) + "\"\n";
  s += "set logscale y\n";
  s += "set format y '10^{%L}'\n";
  s += "set ylabel 'coins'\n";
  s += "plot $progress using 1:2 with lines linewidth 2 title 'money', "
       "$progress using 1:3 with lines linewidth 1 title 'income a second'\n";
  // Settings carry over from one plot to the next, so the log scale and its power-of-ten labels
  // are undone before the counts are drawn.
  s += "unset logscale y\n";
  s += "set format y '%g'\n";
  s += "set ylabel 'count'\n";
  // Room above the highest line, so that it does not run along the frame.
  s += "set yrange [0:*]\n";
  s += "set offsets 0, 0, graph 0.08, 0\n";
  s += "set xlabel 'hours of play'\n";
  // Gems run into the thousands while tickets, friends and items stay under a hundred: they get
  // the right-hand axis of their own, or the other lines would lie flat along the bottom.
  s += "set y2label 'gems'\n";
  s += "set y2range [0:*]\n";
  s += "set y2tics\n";
  s += "set ytics nomirror\n";
  s += "plot $progress using 1:4 with steps title 'ticket', $progress using 1:5 with steps title 'friends owned', "
       "$progress using 1:6 with steps title 'items owned', $progress using 1:7 axes x1y2 with steps title 'gems (right)'\n";
  s += "unset multiplot\n";
  return s;
}

bool ProgressReport::Finish(const std::string& title, std::string& error) {
  // Flushing first brings out a write error still hidden in the buffer, so the test below sees it.
  if (csv_) csv_.flush();
  if (!csv_) return error = "cannot write \"" + (folder_ / kCsvName).string() + "\"", false;
  if (rows_.empty()) return error = "no minute of play to chart", false;
  std::error_code ec;
  // An old chart is removed so that the existence check after gnuplot cannot mistake it for a new
  // one. Having none to remove is fine.
  std::filesystem::remove(folder_ / kChartName, ec);
  if (!GnuplotPipe::Run(folder_, ChartScript(title), error)) return false;
  if (!std::filesystem::exists(folder_ / kChartName, ec))
    return error = "gnuplot made no \"" + (folder_ / kChartName).string() + "\"", false;
  return true;
}
