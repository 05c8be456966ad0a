#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How a log line shows a value that came from outside the line's writer (a stored text, a
// number read from a file): in double quotes, cut to at most 80 bytes, with its full
// length after the cut. A megabyte of junk in the store then costs one short line, not a
// megabyte of log.
class LogValue {
public:
  static constexpr size_t kMaxQuoted = 80;

  // `"text"`, or `"first 80 bytes..." (N bytes)` for a longer value. The cut never
  // splits a UTF-8 sequence.
  static std::string Quote(std::string_view value);
};
