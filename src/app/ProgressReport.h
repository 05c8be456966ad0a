#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class GameManager;

// The record of an autoplayed run: a line of CSV a simulated minute of play (progress.csv) and a
// chart of it (progress.png: money and income a second on a log axis, the ticket, friends, items
// and gems beneath, each change of room marked), drawn by gnuplot. The CSV is written as the
// run goes, so a run stopped half way keeps what it played.
class ProgressReport {
public:
  // One minute's line.
  struct Row {
    double playSeconds = 0.0;  // of play in the whole run, time away not counted
    double day = 0.0;          // device days since the run began, time away counted
    int session = 0;           // 1 for the first stretch of play
    int room = 0;
    double money = 0.0;
    double incomePerSecond = 0.0;
    double totalMps = 0.0;
    double friendsMps = 0.0;
    int ticket = 0;
    int ticketLevel = 0;
    int friends = 0;       // friend records owned (each type's classes count apart)
    int friendLevels = 0;  // their levels added up
    int items = 0;         // items owned, the starting outfit not counted
    int gems = 0;
    int luk = 0, intel = 0, will = 0, mood = 0, pop = 0;
    int spoon = 0;
    int upgrades = 0;
    int jobsCollected = 0;
  };

  static constexpr const char* kCsvName = "progress.csv";
  static constexpr const char* kChartName = "progress.png";
  // The columns, in order.
  static const char* CsvHeader();

  // Opens `folder` (made when missing) and starts its CSV; false with the reason in `error`.
  bool Open(const std::filesystem::path& folder, std::string& error);
  bool IsOpen() const { return csv_.is_open(); }
  // The game's side of a row: everything but the times, the session and what the player did.
  static Row Read(const GameManager& gm);
  void Add(const Row& row);
  // Flushes the CSV and draws the chart of every row so far; false with the reason in `error`.
  bool Finish(const std::string& title, std::string& error);
  // The gnuplot script of the chart, its data in it.
  std::string ChartScript(const std::string& title) const;

  const std::vector<Row>& Rows() const { return rows_; }

private:
  std::filesystem::path folder_;
  std::ofstream csv_;
  std::vector<Row> rows_;
};
