#include "platform/io/DataReader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {
using JsonDoc = nlohmann::json;

// Builds the document from the parser's events, keeping track of the field being read so that
// a fault deep in a file can name it. It also refuses a field written twice in one object, which
// the plain parse would settle by quietly keeping the last.
class LocatingBuilder : public nlohmann::json_sax<JsonDoc> {
public:
  explicit LocatingBuilder(JsonDoc& root) : root_(root) {}

  bool null() override { return Scalar(nullptr); }
  bool boolean(bool v) override { return Scalar(v); }
  bool number_integer(number_integer_t v) override { return Scalar(v); }
  bool number_unsigned(number_unsigned_t v) override { return Scalar(v); }
  bool number_float(number_float_t v, const string_t&) override { return Scalar(v); }
  bool string(string_t& v) override { return Scalar(std::move(v)); }
  bool binary(binary_t& v) override { return Scalar(JsonDoc::binary(std::move(v))); }

  bool start_object(std::size_t) override { return RoomBelow() && Open(JsonDoc::object(), false); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return RoomBelow() && Open(JsonDoc::array(), true); }
  bool end_array() override { return Close(); }

  bool key(string_t& k) override {
    Frame& f = frames_.back();
    auto [it, added] = f.container->get_ref<JsonDoc::object_t&>().try_emplace(std::move(k));
    if (!added) {
      duplicate_ = k;  // untouched: try_emplace leaves the key alone when it finds it
      f.key = &it->first;
      f.open = true;
      return false;
    }
    f.element = &it->second;
    f.key = &it->first;
    f.open = true;
    return true;
  }

  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) override {
    position_ = position;
    token_ = lastToken;
    errorId_ = e.id;
    message_ = e.what();
    return false;
  }

  // The field being read when parsing stopped: "[12]._Int_Price", or "" at the top.
  std::string Path() const {
    std::string path;
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      const bool deepest = i + 1 == frames_.size();
      if (f.array) {
        const size_t n = f.container->size();
        // An open container sits at the back; otherwise the next element is the one read.
        path += "[" + std::to_string(deepest ? n : (n == 0 ? 0 : n - 1)) + "]";
      } else if (f.open || !deepest) {
        if (!path.empty()) path += '.';
        if (f.key) path += *f.key;
      }
    }
    return path;
  }

  std::size_t position_ = 0;
  std::string token_;
  int errorId_ = 0;
  std::string message_;
  std::string duplicate_;
  bool tooDeep_ = false;

private:
  // Stops the parse before a list or object would sit deeper than DataReader::kMaxDepth, so
  // that nothing built from the text, or walking it later, runs out of stack.
  bool RoomBelow() {
    if (frames_.size() < static_cast<size_t>(DataReader::kMaxDepth)) return true;
    tooDeep_ = true;
    return false;
  }

  struct Frame {
    JsonDoc* container;
    bool array;
    JsonDoc* element = nullptr;  // the object member the next value fills
    const std::string* key = nullptr;  // its key, as the document keeps it
    bool open = false;  // the key has been read and its value is not finished
  };

  JsonDoc* Place(JsonDoc&& v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = frames_.back();
    if (f.array) {
      f.container->push_back(std::move(v));
      return &f.container->back();
    }
    *f.element = std::move(v);
    return f.element;
  }

  bool Scalar(JsonDoc&& v) {
    Place(std::move(v));
    if (!frames_.empty() && !frames_.back().array) frames_.back().open = false;
    return true;
  }

  bool Open(JsonDoc&& empty, bool array) {
    JsonDoc* c = Place(std::move(empty));
    frames_.push_back(Frame{c, array, nullptr, nullptr, false});
    return true;
  }

  bool Close() {
    frames_.pop_back();
    if (!frames_.empty() && !frames_.back().array) frames_.back().open = false;
    return true;
  }

  JsonDoc& root_;
  std::vector<Frame> frames_;
};

// "line 3, column 14" of the byte the parser stopped at.
std::string LineAndColumn(std::string_view text, size_t position) {
  const size_t at = std::min(position, text.size());
  size_t line = 1, lineStart = 0;
  // The parser has read the offending character when it stops; that character is where we are.
  const size_t stop = at == 0 ? 0 : at - 1;
  for (size_t i = 0; i < stop; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(stop - lineStart + 1);
}


// The library's message without its code and its own position, on one line.
std::string Detail(std::string what) {
  if (what.rfind("[json.exception.", 0) == 0)
    if (const size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
  if (what.rfind("parse error", 0) == 0)
    if (const size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
  std::replace(what.begin(), what.end(), '\n', ' ');
  std::replace(what.begin(), what.end(), '\r', ' ');
  return what;
}
}  // namespace

DataReader::DataReader(JsonDoc json, std::string label)
    : json_(std::make_unique<const JsonDoc>(std::move(json))), location_(std::move(label)) {}

JsonDoc DataReader::Parse(std::string_view text, const std::string& label) {
  JsonDoc root;
  LocatingBuilder builder(root);
  if (JsonDoc::sax_parse(text, &builder)) return root;
  if (builder.tooDeep_)
    throw DataError(label + ": " + LineAndColumn(text, OpeningDeeperThan(text, kMaxDepth) + 1) +
                    ": lists and objects nested deeper than " + std::to_string(kMaxDepth) + " levels; not read");
  const std::string path = builder.Path();
  const std::string field = path.empty() ? "" : path + ": ";
  if (!builder.duplicate_.empty())
    throw DataError(label + ": " + field + "written twice in one object; keep one");
  // The parser reports a number beyond what any field holds as out of range, without a place;
  // its position is then just past the number, so step back to where the number starts.
  if (builder.errorId_ == 406) {
    const size_t start = builder.position_ - std::min(builder.position_, builder.token_.size());
    throw DataError(label + ": " + LineAndColumn(text, start + 1) + ": " + field + "not valid JSON: the number " +
                    builder.token_ + " is too large");
  }
  throw DataError(label + ": " + LineAndColumn(text, builder.position_) + ": " + field +
                  "not valid JSON: " + Detail(builder.message_));
}

std::string DataReader::Slurp(const std::filesystem::path& file, const std::string& label) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(label + ": cannot open " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

DataReader DataReader::ReadFile(const std::filesystem::path& file, std::string label) {
  const std::string text = Slurp(file, label);
  return ReadText(text, std::move(label));
}

DataReader DataReader::ReadData(const std::filesystem::path& dataRoot, std::string_view relative) {
  return ReadFile(dataRoot / relative, "data/" + std::string(relative));
}

DataReader DataReader::ReadText(std::string_view text, std::string label) {
  JsonDoc json = Parse(text, label);
  return DataReader(std::move(json), std::move(label));
}

size_t DataReader::OpeningDeeperThan(std::string_view text, int limit) {
  int open = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++open > limit) return i;
    } else if (c == ']' || c == '}') {
      --open;
    }
  }
  return std::string_view::npos;
}
