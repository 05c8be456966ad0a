/*
 * Turns sprites into one cache file and reads them back. Code packs pixels into runs, and Assemble
 * lays out a header, an index of fields and then the packed bytes. Load opens such a file and has
 * Parse check the header and index, keeping the descriptor so that Unpack can fetch one sprite's
 * pixels later. Key, index and pixels are each checked before use, so Load or Unpack returns false
 * on a mismatch and the caller has to paint instead. Writer and Reader must agree field by field,
 * as must Code and Unpack.
 */
#include "platform/render/SpriteCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/io/ContentHash.h"
#include "platform/io/UserCache.h"
#include "platform/render/FontCatalog.h"

namespace {
// Bumped whenever the layout of the file or of the coded pixels changes.
constexpr char kMagic[8] = {'S', 'G', 'S', 'P', 'R', 'T', '0', '1'};
constexpr size_t kHeaderSize = 8 + 8 + 4 + 4 + 8;  // magic, key, count, index size, index checksum
// Every font a label of the art may name, by the file it comes from.
constexpr const char* kFontNames[] = {"DejaVuSans", "DejaVuSans-Bold", "NanumGothic", "NanumGothicBold"};
// A run header: the top bit says "this pixel, repeated", the rest is the count less one.
constexpr uint32_t kRepeat = 0x8000;
// The stored count is the length less one, so 0x8000 pixels go in as 0x7FFF and leave the top bit
// free for kRepeat.
constexpr uint32_t kLongestRun = 0x8000;

// Appends numbers lowest byte first by shifting, so the file's layout does not depend on the
// machine's byte order.
class Writer {
public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U16(uint32_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void F32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(v);
  }
  void Bytes(const void* p, size_t n) {
    // An empty vector's data pointer may be null, which memcpy must not be given even for no
    // bytes.
    if (n == 0) return;
    const size_t at = out_.size();
    out_.resize(at + n);
    std::memcpy(out_.data() + at, p, n);
  }

private:
  std::vector<uint8_t>& out_;
};

// Reads what Writer wrote. A read past the end yields zero or an empty string and clears ok_ for
// good, so a caller may read several fields and check Ok once afterwards.
class Reader {
public:
  Reader(const uint8_t* p, size_t n) : p_(p), end_(p + n) {}
  bool Ok() const { return ok_; }
  uint64_t Num(int bytes) {
    if (end_ - p_ < bytes) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p_[i];
    p_ += bytes;
    return v;
  }
  float F32() {
    const auto v = static_cast<uint32_t>(Num(4));
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  std::string Text(size_t n) {
    if (static_cast<size_t>(end_ - p_) < n) {
      ok_ = false;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }

private:
  const uint8_t* p_;
  const uint8_t* end_;
  bool ok_ = true;
};

void AddFileIdentity(ContentHash& h, const std::filesystem::path& file) {
  // A font is known by where it is, its size and its time: hashing megabytes of font at every
  // start would cost more than it could ever catch.
  std::error_code ec;
  h.Add(file.string());
  h.AddNumber(std::filesystem::file_size(file, ec));
  // For a font that cannot be examined, file_size's error value and a time of 0 go in, so the key
  // stays the same until the font appears.
  h.AddNumber(ec ? 0 : static_cast<uint64_t>(std::filesystem::last_write_time(file, ec).time_since_epoch().count()));
}
}  // namespace

uint64_t SpriteCache::KeyOf(const std::vector<std::filesystem::path>& recipeFiles, const FontCatalog& fonts) {
  ContentHash h(0x5350524954455321ull);
  // With the magic in the key, bumping it changes the file name as well as the header.
  h.Add(kMagic, sizeof kMagic);
  h.Add(UserCache::ProgramIdentity());
  for (const auto& file : recipeFiles) {
    std::vector<uint8_t> bytes;
    // Only the file name counts, not its folder: moving the recipes keeps the key, while renaming
    // one changes it.
    h.Add(file.filename().string());
    // A file that cannot be read gives a key no cache has; the recipe reader then says why.
    h.AddNumber(UserCache::ReadFile(file, bytes) ? bytes.size() : ~0ull);
    h.Add(bytes.data(), bytes.size());
  }
  for (const char* name : kFontNames) {
    h.Add(name);
    AddFileIdentity(h, fonts.FileOf(name));
  }
  return h.Value();
}

std::filesystem::path SpriteCache::FileFor(const std::filesystem::path& folder, uint64_t key) {
  return folder / (std::string(kPrefix) + UserCache::Hex(key) + ".bin");
}

namespace {
// Fills the whole of `out` or fails. pread may return fewer bytes than asked, hence the loop, and
// it leaves the descriptor's position alone, so several threads can unpack from one cache at once.
bool ReadAt(int fd, size_t offset, size_t size, uint8_t* out) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before `size` bytes were read.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

SpriteCache::~SpriteCache() {
  if (fd_ >= 0) ::close(fd_);
}

bool SpriteCache::Load(const std::filesystem::path& file, uint64_t key) {
  if (fd_ >= 0) ::close(fd_);
  entries_.clear();
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  if (Parse(key)) return true;
  ::close(fd_);
  // Keeps the destructor and the next Load from closing the same descriptor twice.
  fd_ = -1;
  entries_.clear();
  return false;
}

// May leave entries_ partly filled when it returns false; Load clears them.
bool SpriteCache::Parse(uint64_t key) {
  uint8_t header[kHeaderSize];
  if (!ReadAt(fd_, 0, kHeaderSize, header) || std::memcmp(header, kMagic, sizeof kMagic) != 0) return false;
  Reader head(header + 8, kHeaderSize - 8);
  if (head.Num(8) != key) return false;
  const auto count = static_cast<size_t>(head.Num(4));
  const auto indexSize = static_cast<size_t>(head.Num(4));
  const uint64_t indexChecksum = head.Num(8);
  const off_t fileSize = ::lseek(fd_, 0, SEEK_END);
  // The header has just been read in full, so the file is at least kHeaderSize long and the
  // subtraction does not wrap.
  if (fileSize < 0 || indexSize > static_cast<size_t>(fileSize) - kHeaderSize) return false;
  std::vector<uint8_t> index(indexSize);
  if (!ReadAt(fd_, kHeaderSize, indexSize, index.data()) || ContentHash::Of(index.data(), indexSize) != indexChecksum)
    return false;
  Reader r(index.data(), indexSize);
  const size_t dataStart = kHeaderSize + indexSize;
  entries_.reserve(count);
  for (size_t i = 0; i < count && r.Ok(); ++i) {
    Entry e;
    e.fields.name = r.Text(static_cast<size_t>(r.Num(2)));
    e.fields.width = static_cast<int>(r.Num(4));
    e.fields.height = static_cast<int>(r.Num(4));
    e.fields.pivot.x = r.F32();
    e.fields.pivot.y = r.F32();
    e.fields.pixelsPerUnit = r.F32();
    for (float& b : e.fields.border) b = r.F32();
    // Stored offsets count from the first pixel byte. With an index of 100 bytes, dataStart is 132
    // and a stored 10 becomes 142.
    e.offset = static_cast<size_t>(r.Num(8)) + dataStart;
    e.size = static_cast<size_t>(r.Num(8));
    e.checksum = r.Num(8);
    if (e.fields.width < 0 || e.fields.height < 0) return false;
    entries_.push_back(std::move(e));
  }
  // A read that ran out still pushed an entry made of zeros, so the count alone would not show a
  // short index.
  return r.Ok() && entries_.size() == count;
}

bool SpriteCache::Unpack(size_t index, std::vector<uint8_t>& rgba) const {
  rgba.clear();
  const Entry& e = entries_[index];
  std::vector<uint8_t> coded(e.size);
  // Bytes past the end of a file cut short are simply missing.
  if (fd_ < 0 || !ReadAt(fd_, e.offset, e.size, coded.data()) || ContentHash::Of(coded.data(), e.size) != e.checksum)
    return false;
  const size_t pixels = static_cast<size_t>(e.fields.width) * static_cast<size_t>(e.fields.height);
  rgba.resize(pixels * 4);
  const uint8_t* p = coded.data();
  const uint8_t* end = p + coded.size();
  uint8_t* out = rgba.data();
  size_t done = 0;
  while (p + 2 <= end) {
    const uint32_t head = p[0] | static_cast<uint32_t>(p[1]) << 8;
    p += 2;
    const size_t run = (head & (kRepeat - 1)) + 1;
    // Keeps `done` from passing `pixels`, so neither kind of run writes beyond rgba.
    if (run > pixels - done) break;
    if (head & kRepeat) {
      if (end - p < 4) break;
      for (size_t k = 0; k < run; ++k) std::memcpy(out + (done + k) * 4, p, 4);
      p += 4;
    } else {
      if (static_cast<size_t>(end - p) < run * 4) break;
      std::memcpy(out + done * 4, p, run * 4);
      p += run * 4;
    }
    done += run;
  }
  // The runs must give exactly the sprite's pixels and use up every coded byte.
  if (done == pixels && p == end) return true;
  rgba.clear();
  return false;
}

// Six pixels A A A A B C become header 0x8003 with A once, then header 0x0001 with B and C: 16
// bytes instead of 24. A stretch of 40000 equal pixels is split into 32768 (0xFFFF) and 7232
// (0x9C3F).
std::vector<uint8_t> SpriteCache::Code(const SpriteImage& image) {
  std::vector<uint8_t> out;
  const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  out.reserve(pixels / 4 + 16);
  Writer w(out);
  const uint8_t* px = image.rgba.data();
  auto same = [&](size_t a, size_t b) { return std::memcmp(px + a * 4, px + b * 4, 4) == 0; };
  size_t i = 0;
  while (i < pixels) {
    size_t j = i + 1;
    while (j < pixels && j - i < kLongestRun && same(j, i)) ++j;
    if (j - i >= 3) {  // a run pays from three pixels on
      w.U16(kRepeat | static_cast<uint32_t>(j - i - 1));
      w.Bytes(px + i * 4, 4);
      i = j;
      continue;
    }
    // Plain pixels up to the next run of three.
    size_t k = i;
    while (k < pixels && k - i < kLongestRun && !(k + 2 < pixels && same(k, k + 1) && same(k, k + 2))) ++k;
    if (k == i) k = i + 1;
    w.U16(static_cast<uint32_t>(k - i - 1));
    w.Bytes(px + i * 4, (k - i) * 4);
    i = k;
  }
  return out;
}

std::vector<uint8_t> SpriteCache::Assemble(uint64_t key, const std::vector<Coded>& sprites) {
  std::vector<uint8_t> index;
  Writer iw(index);
  size_t offset = 0;
  for (const Coded& c : sprites) {
    const SpriteImage& f = *c.fields;
    // Length and bytes are cut alike, or Reader would lose its place in the index.
    iw.U16(static_cast<uint32_t>(std::min<size_t>(f.name.size(), 0xFFFF)));
    iw.Bytes(f.name.data(), std::min<size_t>(f.name.size(), 0xFFFF));
    iw.U32(static_cast<uint32_t>(f.width));
    iw.U32(static_cast<uint32_t>(f.height));
    iw.F32(f.pivot.x);
    iw.F32(f.pivot.y);
    iw.F32(f.pixelsPerUnit);
    for (float b : f.border) iw.F32(b);
    iw.U64(offset);
    iw.U64(c.size);
    // Taken over the coded bytes, so Unpack can check them before decoding.
    iw.U64(ContentHash::Of(c.bytes, c.size));
    offset += c.size;
  }
  std::vector<uint8_t> out;
  out.reserve(kHeaderSize + index.size() + offset);
  Writer w(out);
  w.Bytes(kMagic, sizeof kMagic);
  w.U64(key);
  w.U32(static_cast<uint32_t>(sprites.size()));
  w.U32(static_cast<uint32_t>(index.size()));
  w.U64(ContentHash::Of(index.data(), index.size()));
  w.Bytes(index.data(), index.size());
  // Must follow the order of the index loop, whose running offset assumed it: sizes 10 and 6 were
  // given offsets 0 and 10.
  for (const Coded& c : sprites) w.Bytes(c.bytes, c.size);
  return out;
}
