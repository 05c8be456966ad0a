#include "platform/render/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/render/Renderer.h"

namespace {
// An SDL stream that appends to a vector, so the PNG never touches the disk.
size_t WriteToVector(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size * count);
  return count;
}
Sint64 SizeOfVector(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}
Sint64 SeekNowhere(SDL_RWops* rw, Sint64 offset, int whence) {
  // The encoder only asks where it is; it never moves back.
  return offset == 0 && whence == RW_SEEK_CUR ? SizeOfVector(rw) : -1;
}
size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
int CloseStream(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

std::vector<uint8_t> ScreenCapture::Png(Renderer& renderer, int width, int height) {
  std::vector<uint8_t> png;
  SDL_Surface* frame = renderer.RenderFrame();
  if (!frame || width <= 0 || height <= 0) return png;
  SDL_Surface* cover = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!cover) return png;
  // A band of the cover's shape across the middle of the portrait screen: the ticket and the
  // avatar, where the game is.
  const int bandHeight = std::min(frame->h, frame->w * height / width);
  SDL_Rect from{0, (frame->h - bandHeight) / 2, frame->w, bandHeight};
  SDL_Rect to{0, 0, width, height};
  const bool drawn = SDL_BlitScaled(frame, &from, cover, &to) == 0;
  SDL_RWops* rw = drawn ? SDL_AllocRW() : nullptr;
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SizeOfVector;
    rw->seek = SeekNowhere;
    rw->read = ReadNothing;
    rw->write = WriteToVector;
    rw->close = CloseStream;
    rw->hidden.unknown.data1 = &png;
    if (IMG_SavePNG_RW(cover, rw, 1) != 0) png.clear();
  }
  SDL_FreeSurface(cover);
  return png;
}
