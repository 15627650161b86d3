#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/assets/AtomicFile.h"
#include "engine/render/Image.h"

namespace engine {
namespace {

// An SDL stream that appends every write to a byte vector.
using Bytes = std::vector<unsigned char>;

Bytes& bytesOf(SDL_RWops* stream) {
    return *static_cast<Bytes*>(stream->hidden.unknown.data1);
}

Sint64 sinkSize(SDL_RWops* stream) {
    return Sint64(bytesOf(stream).size());
}

// Only "where am I" is answered: the encoder writes front to back.
Sint64 sinkSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return sinkSize(stream);
    return SDL_SetError("png: the memory stream cannot seek");
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t sinkWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    const auto* from = static_cast<const unsigned char*>(data);
    bytesOf(stream).insert(bytesOf(stream).end(), from, from + size * count);
    return count;
}

int sinkClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

bool PngFile::write(SDL_Surface* surface, const std::string& path, std::string& why) {
    if (!surface) {
        why = "no image";
        return false;
    }
    Bytes bytes;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        why = SDL_GetError();
        return false;
    }
    sink->size = sinkSize;
    sink->seek = sinkSeek;
    sink->read = sinkRead;
    sink->write = sinkWrite;
    sink->close = sinkClose;
    sink->hidden.unknown.data1 = &bytes;
    if (IMG_SavePNG_RW(surface, sink, 1) != 0) {
        why = std::string("encode: ") + SDL_GetError();
        return false;
    }
    return AtomicFile::write(path, bytes.data(), bytes.size(), why);
}

bool PngFile::write(const Image& image, const std::string& path, std::string& why) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.stride(), SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        why = SDL_GetError();
        return false;
    }
    bool ok = write(s, path, why);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
