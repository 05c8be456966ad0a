#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Vec2.h"

// The tuning values of one room, read from data/rooms/room<N>.json. The file is a JSON object
// of sections, one per controller that takes tuning, named after its class; each section is an
// object of that controller's field names:
//   {"GameManager": {"_Int_SceneNum": 0, "_Int_TaxRate": 33, "_Int_MAXLeaderboradCount": 100,
//                    "_Color_Cover": [0, 0, 0, 1]},
//    "BackGround": {"_Str_Path": "Sprite/BackGround/Room0_"},
//    "Items": {"_Arr_Items": [...]}, ...}
// The game manager's values are read and checked here; every other section is kept as written
// and read by its feature through the typed readers below, which throw one std::runtime_error
// naming the file and the field ("data/rooms/room0.json: FeverGauge._Int_MaxGauge: missing").
// Colours are [r, g, b, a] with each channel from 0 to 1.
class RoomTuning {
public:
  // Reads and checks `dataRoot`/rooms/room<room>.json.
  static RoomTuning Load(const std::filesystem::path& dataRoot, int room);

  // This room's number; also its load index.
  int _Int_SceneNum = 0;
  // Percent taken from 1st to 3rd prizes before Int gives some of it back.
  int _Int_TaxRate = 33;
  // Money additions between two leaderboard reports.
  int _Int_MAXLeaderboradCount = 100;
  // Colour of the full-screen cover the room fades with; always opaque.
  Color _Color_Cover{0.0f, 0.0f, 0.0f, 1.0f};
  // Name prefix of the room's background sprites (the background index follows it).
  std::string _Str_BackGroundPath;

  // The background sprite names this room can show: the prefix followed by each class index
  // the room displays, and by "0_KR" for the Korean first background.
  std::vector<std::string> BackGroundSpriteNames() const;

  // "data/rooms/room<N>.json", the name messages give the file.
  const std::string& FileLabel() const { return label_; }
  // The whole file as read.
  const nlohmann::json& Json() const { return json_; }

  bool HasSection(std::string_view name) const;
  bool Has(std::string_view section, std::string_view field) const;
  // The section object; throws when it is missing or not an object.
  const nlohmann::json& Section(std::string_view name) const;
  // A field of a section; throws when it is missing.
  const nlohmann::json& Field(std::string_view section, std::string_view field) const;

  int Int(std::string_view section, std::string_view field) const;
  float Float(std::string_view section, std::string_view field) const;
  double Double(std::string_view section, std::string_view field) const;
  bool Bool(std::string_view section, std::string_view field) const;
  std::string String(std::string_view section, std::string_view field) const;
  Color Colour(std::string_view section, std::string_view field) const;
  std::vector<int> IntArray(std::string_view section, std::string_view field) const;
  std::vector<float> FloatArray(std::string_view section, std::string_view field) const;
  std::vector<std::string> StringArray(std::string_view section, std::string_view field) const;
  std::vector<Color> ColourArray(std::string_view section, std::string_view field) const;

  // The one-line error for `section`.`field` of this file.
  [[noreturn]] void Fail(std::string_view section, std::string_view field, const std::string& what) const;

private:
  nlohmann::json json_;
  std::string label_;
};
