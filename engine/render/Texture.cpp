#include "engine/render/Texture.h"

namespace engine {

namespace {
uint64_t nextTextureId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Texture::Texture(std::string name, Image image)
    : name_(std::move(name)), image_(std::move(image)), id_(nextTextureId()) {
    if (!image_.empty()) {
        width_ = image_.width;
        height_ = image_.height;
    }
}

Texture* Texture::createEmpty(const std::string& name) {
    auto* t = new Texture(name, Image());
    t->autorelease();
    return t;
}

Texture* Texture::createWithImage(const std::string& name, Image image) {
    auto* t = new Texture(name, std::move(image));
    t->autorelease();
    return t;
}

Texture* Texture::createBlank(const std::string& name, int width, int height) {
    return createWithImage(name, Image(width, height));
}

Texture* Texture::createDeferred(const std::string& name, int width, int height, Decoder decode) {
    auto* t = new Texture(name, Image());
    if (width > 0 && height > 0) {
        t->width_ = width;
        t->height_ = height;
        t->decode_ = std::move(decode);
    }
    t->autorelease();
    return t;
}

void Texture::decodeNow() const {
    Decoder decode = std::move(decode_);
    decode_ = nullptr;
    Image decoded;
    // The decoder says why it failed; the texture keeps its size, transparent.
    if (!decode(decoded) || decoded.width != width_ || decoded.height != height_)
        decoded = Image(width_, height_);
    image_ = std::move(decoded);
}

const Image& Texture::image() const {
    if (decode_) decodeNow();
    return image_;
}

const uint8_t* Texture::pixels() const {
    const Image& image = this->image();
    return image.empty() ? nullptr : image.rgba.data();
}

Image& Texture::mutableImage() {
    if (decode_) decodeNow();
    return image_;
}

void Texture::replaceImage(Image image) {
    decode_ = nullptr;
    image_ = std::move(image);
    width_ = image_.empty() ? 0 : image_.width;
    height_ = image_.empty() ? 0 : image_.height;
    ++revision_;
}

}  // namespace engine
