#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Where a value sits: the file, the named parts around it (a record, a sprite, a layer) and the
// field path inside the innermost part. Spelt out only when something fails:
//   data/records/items.json: record 12 ("Piano"): _Arr_Sprite[1]
// A location is cheap to copy and keeps its parents alive, so a value read from a file can be
// handed around and still say where it came from.
class DataLocation {
public:
  // The top of a file; `file` is the name messages give it ("data/records/items.json").
  explicit DataLocation(std::string file);

  // Member `key` of the object here: "a" then "a.b".
  DataLocation Field(std::string_view key) const;
  // Element `i` of the list here: "a[3]".
  DataLocation Index(size_t i) const;
  // A named part inside this place, such as "record 3 (\"Piano\")" or "sprite \"coin\"": the
  // field path so far becomes part of the heading and the fields below start afresh.
  DataLocation Part(std::string text) const;

  const std::string& File() const;
  // "file", "file: heading", "file: field" or "file: heading: field".
  std::string Text() const;
  // Throws DataError("<Text()>: <what>").
  [[noreturn]] void Fail(const std::string& what) const;

private:
  friend class DataValue;
  // Nowhere: only for a value that asks its owner for its place instead.
  DataLocation() = default;
  struct Node;
  explicit DataLocation(std::shared_ptr<const Node> node);
  std::shared_ptr<const Node> node_;
};
