#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Copies of image parts already scaled to the size they are drawn at, for
// SDL's software renderer: it stretches a rectangle pixel by pixel through its
// generic converters, several times slower than a copy at the image's own size.
// A part of one colour throughout (the middle of a panel's frame) needs no copy:
// a rectangle filled with that colour draws the same pixels, faster still.
// A part is prepared once it has been drawn at the same size in two frames in
// a row (a tween that changes size every frame is left to SDL), within a
// budget of pixels; copies not drawn for a while go.
class ScaledImageCache {
public:
    // Which part of which image, and the size it is drawn at, in pixels.
    struct Key {
        uint64_t image = 0;  // the caller's id for one image (and its variant)
        int x = 0, y = 0, w = 0, h = 0;
        int drawnW = 0, drawnH = 0;
        bool operator==(const Key&) const = default;
    };
    // Pixels all copies together may hold (four bytes each).
    static constexpr std::size_t PIXEL_BUDGET = 4u << 20;
    // Frames a copy survives without being drawn.
    static constexpr uint64_t EVICT_AFTER_FRAMES = 90;

    explicit ScaledImageCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScaledImageCache();
    ScaledImageCache(const ScaledImageCache&) = delete;
    ScaledImageCache& operator=(const ScaledImageCache&) = delete;

    // What to draw instead of stretching a part: its scaled copy, or the one
    // colour of all its pixels; neither when SDL should stretch it this time.
    struct Prepared {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // the copy's pixels (output format)
        bool uniform = false;
        uint8_t r = 0, g = 0, b = 0, a = 0;  // the colour of a uniform part
        explicit operator bool() const { return texture || uniform; }
    };
    // The part `key` of pixels of `revision`, drawn in `frame`. `image` gives
    // the whole image in RGBA32 (the cache frees it) and is called only when
    // the part is prepared.
    Prepared find(const Key& key, uint64_t revision, uint64_t frame,
                  const std::function<SDL_Surface*()>& image);
    // Drops the copies not drawn for EVICT_AFTER_FRAMES frames before `frame`.
    void evict(uint64_t frame);
    void clear();
    std::size_t size() const { return entries_.size(); }
    std::size_t pixels() const { return pixels_; }

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Prepared prepared;
        uint64_t revision = 0;
        uint64_t lastFrame = 0;
    };
    static bool uniformColour(const Key& key, const SDL_Surface* image, Prepared& out);
    bool make(const Key& key, SDL_Surface* image, Prepared& out);
    void drop(Entry& entry);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::size_t pixels_ = 0;
};

}  // namespace engine
