#include "engine/ui/LayoutReader.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstring>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/scene/TextLabel.h"
#include "engine/ui/ButtonWidget.h"
#include "engine/ui/ImageWidget.h"
#include "engine/ui/PanelWidget.h"
#include "engine/ui/ScrollWidget.h"
#include "engine/ui/TextWidget.h"

namespace engine {

namespace {

using Json = rapidjson::Value;

// Default bound for readNumber() in both directions, so "x": 2000000 makes its widget malformed.
constexpr double MAX_NUMBER = 1e6;

// The value must be a JSON object, which build() and readData() check before any lookup. A key
// whose value is null counts as present, so the readers reject it.
const Json* member(const Json& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Each reader: absent keeps `out` and succeeds; present must be well formed.
bool readNumber(const Json& o, const char* key, float& out, double lo = -MAX_NUMBER,
                double hi = MAX_NUMBER) {
    const Json* v = member(o, key);
    if (!v) return true;
    if (!v->IsNumber()) return false;
    double d = v->GetDouble();
    // Both ends of the range are allowed. `out` is written only after this test, so a refused
    // number leaves it unchanged.
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = float(d);
    return true;
}

bool readInt(const Json& o, const char* key, int& out) {
    const Json* v = member(o, key);
    if (!v) return true;
    // A number written as 3.0, or one too large for an int, is refused.
    if (!v->IsInt()) return false;
    out = v->GetInt();
    return true;
}

bool readBool(const Json& o, const char* key, bool& out) {
    const Json* v = member(o, key);
    if (!v) return true;
    if (!v->IsBool()) return false;
    out = v->GetBool();
    return true;
}

bool readString(const Json& o, const char* key, std::string& out) {
    const Json* v = member(o, key);
    if (!v) return true;
    if (!v->IsString()) return false;
    // Copies by length, so a zero character inside the JSON string does not cut it short.
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

// [r, g, b] or [r, g, b, a], each an integer 0..255.
bool readColor(const Json& o, const char* key, uint8_t (&out)[4], bool withAlpha) {
    const Json* v = member(o, key);
    if (!v) return true;
    unsigned n = withAlpha ? 4 : 3;
    if (!v->IsArray() || v->Size() != n) return false;
    for (unsigned i = 0; i < n; ++i) {
        const Json& c = (*v)[i];
        if (!c.IsInt() || c.GetInt() < 0 || c.GetInt() > 255) return false;
        // Components are stored as they are checked: [10, 20, 300] fails with the first two
        // already written. Callers must not use `out` after a failure.
        out[i] = uint8_t(c.GetInt());
    }
    return true;
}

template <class E>
bool readEnum(const Json& o, const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    std::string s;
    // Tested separately because readString() also succeeds for an absent key; without this, the
    // empty string would match no name and fail. Names are matched exactly, including case.
    if (!member(o, key)) return true;
    if (!readString(o, key, s)) return false;
    for (const auto& [name, value] : names)
        if (s == name) {
            out = value;
            return true;
        }
    return false;
}

class Builder {
public:
    // The source name is used only in log lines.
    explicit Builder(const std::string& source) : source_(source) {}

    Widget* build(const Json& w, int depth) {
        // Bounds the recursion of build(). The root has depth 0, so a widget at depth MAX_DEPTH is
        // still built and its children are skipped.
        if (depth > LayoutReader::MAX_DEPTH) return skip(w, "nested too deep");
        if (!w.IsObject()) return skip(w, "not an object");
        std::string type;
        if (!readString(w, "type", type)) return skip(w, "malformed type");
        Widget* widget = nullptr;
        bool ok = true;
        if (type == "panel")
            ok = makePanel(w, widget);
        else if (type == "image")
            ok = makeImage(w, widget);
        else if (type == "button")
            ok = makeButton(w, widget);
        else if (type == "text")
            ok = makeText(w, widget);
        else if (type == "scroll")
            ok = makeScroll(w, widget);
        else
            return skip(w, type.empty() ? "no type" : "unknown type");
        // The type's own fields come first, because loading a picture sets the size that
        // readCommon() then takes as its default. The test stops at a failed make function, so
        // readCommon() sees a fully made widget.
        if (!ok || !readCommon(w, *widget)) return skip(w, "malformed field");
        if (const Json* children = member(w, "children")) {
            // A malformed list drops this widget too, unlike a malformed child, which is only left
            // out of the list.
            if (!children->IsArray()) return skip(w, "\"children\" is not an array");
            for (const Json& c : children->GetArray())
                if (Widget* child = build(c, depth + 1)) widget->addChild(child);
        }
        return widget;
    }

private:
    Widget* skip(const Json& w, const char* why) {
        std::string name;
        // The result is ignored on purpose: a missing or malformed name is logged as empty.
        if (w.IsObject()) readString(w, "name", name);
        log("%s: skipped widget \"%s\": %s", source_.c_str(), name.c_str(), why);
        return nullptr;
    }

    // The fields every widget has. The size comes last of the geometry so
    // that a given size wins over a picture's own.
    bool readCommon(const Json& w, Widget& widget) {
        std::string name;
        // Defaults come from the widget where its type has set them, so a button stays touchable
        // unless the file says otherwise.
        int tag = widget.getTag(), z = 0;
        Vec2 pos, anchor = widget.getAnchorPoint();
        Size size = widget.getContentSize();
        float sx = 1, sy = 1, rotation = 0, opacity = 255;
        bool visible = true, touchable = widget.isTouchEnabled();
        uint8_t color[4] = {255, 255, 255, 255};
        // Reads everything before the first setter runs, so one malformed field means none of the
        // shared ones is applied.
        if (!readString(w, "name", name) || !readInt(w, "tag", tag) || !readInt(w, "z", z) ||
            !readNumber(w, "x", pos.x) || !readNumber(w, "y", pos.y) ||
            !readNumber(w, "width", size.width, 0) || !readNumber(w, "height", size.height, 0) ||
            !readNumber(w, "anchorX", anchor.x) || !readNumber(w, "anchorY", anchor.y) ||
            !readNumber(w, "scaleX", sx) || !readNumber(w, "scaleY", sy) ||
            !readNumber(w, "rotation", rotation) || !readNumber(w, "opacity", opacity, 0, 255) ||
            !readBool(w, "visible", visible) || !readBool(w, "touchable", touchable) ||
            !readColor(w, "color", color, false))
            return false;
        widget.setName(name);
        widget.setTag(tag);
        widget.setLocalZOrder(z);
        widget.setAnchorPoint(anchor);
        // One side may be given alone: a 64 by 32 picture with "width": 128 becomes 128 by 32.
        // With neither, the size is left as the type's maker set it.
        if (member(w, "width") || member(w, "height")) widget.setContentSize(size);
        widget.setPosition(pos);
        widget.setScaleX(sx);
        widget.setScaleY(sy);
        widget.setRotation(rotation);
        // The range check above keeps the rounded value within a byte; 127.6 becomes 128.
        widget.setOpacity(uint8_t(std::lround(opacity)));
        widget.setColor(Color3B{color[0], color[1], color[2]});
        widget.setVisible(visible);
        widget.setTouchEnabled(touchable);
        return true;
    }

    bool makePanel(const Json& w, Widget*& out) {
        PanelWidget* panel = PanelWidget::create();
        out = panel;
        // Alpha 0 by default, so a panel without "backgroundColor" gets a fully transparent one.
        uint8_t bg[4] = {0, 0, 0, 0};
        std::string image;
        if (!readColor(w, "backgroundColor", bg, true) || !readString(w, "backgroundImage", image))
            return false;
        panel->setBackgroundColor(Color4B{bg[0], bg[1], bg[2], bg[3]});
        if (!image.empty()) panel->setBackgroundImage(image);
        return true;
    }

    bool makeImage(const Json& w, Widget*& out) {
        ImageWidget* image = ImageWidget::create();
        out = image;
        std::string name;
        if (!readString(w, "image", name)) return false;
        // An absent and an empty name are treated alike: the widget is kept without a picture.
        if (!name.empty()) image->loadTexture(name);
        return true;
    }

    bool makeButton(const Json& w, Widget*& out) {
        ButtonWidget* button = ButtonWidget::create();
        out = button;
        std::string normal, pressed, title, font = "Arial";
        float size = 20;
        uint8_t color[4] = {255, 255, 255, 255};
        // Title fields are checked even when there is no title, so a bad "fontSize" still rejects
        // the button.
        if (!readString(w, "normal", normal) || !readString(w, "pressed", pressed) ||
            !readString(w, "title", title) || !readString(w, "fontName", font) ||
            !readNumber(w, "fontSize", size, 1, 1000) || !readColor(w, "titleColor", color, false))
            return false;
        if (!normal.empty()) button->loadTextureNormal(normal);
        if (!pressed.empty()) button->loadTexturePressed(pressed);
        // Without a title no label is created at all.
        if (!title.empty())
            button->setTitle(title, font, size, Color3B{color[0], color[1], color[2]});
        return true;
    }

    bool makeText(const Json& w, Widget*& out) {
        TextWidget* text = TextWidget::create();
        out = text;
        std::string content, font = "Arial";
        float size = 20, width = 0, height = 0, outlineWidth = 0;
        uint8_t outline[4] = {0, 0, 0, 255};
        TextHAlign h = TextHAlign::Left;
        TextVAlign v = TextVAlign::Top;
        if (!readString(w, "text", content) || !readString(w, "fontName", font) ||
            !readNumber(w, "fontSize", size, 1, 1000) || !readNumber(w, "width", width, 0) ||
            !readNumber(w, "height", height, 0) ||
            !readEnum(w, "hAlign", h,
                      {{"left", TextHAlign::Left},
                       {"center", TextHAlign::Center},
                       {"right", TextHAlign::Right}}) ||
            !readEnum(w, "vAlign", v,
                      {{"top", TextVAlign::Top},
                       {"center", TextVAlign::Center},
                       {"bottom", TextVAlign::Bottom}}) ||
            !readColor(w, "outlineColor", outline, false) ||
            !readNumber(w, "outlineWidth", outlineWidth, 0, 8))
            return false;
        text->getLabel()->setOutline(Color3B{outline[0], outline[1], outline[2]}, outlineWidth);
        text->setFontName(font);
        text->setFontSize(size);
        text->setAlignment(h, v);
        if (width > 0 || height > 0) text->setFixedSize(Size(width, height));
        text->setText(content);
        return true;
    }

    bool makeScroll(const Json& w, Widget*& out) {
        ScrollWidget* scroll = ScrollWidget::create();
        out = scroll;
        ScrollDirection direction = SCROLL_VERTICAL;
        float width = 0, height = 0;
        if (!readEnum(w, "direction", direction,
                      {{"vertical", SCROLL_VERTICAL},
                       {"horizontal", SCROLL_HORIZONTAL},
                       {"both", SCROLL_BOTH}}) ||
            !readNumber(w, "width", width, 0) || !readNumber(w, "height", height, 0))
            return false;
        // The inner area starts as large as the visible one, and each side can be overridden
        // alone. A 200 by 300 view with "innerHeight": 900 gets an inner size of 200 by 900.
        float innerW = width, innerH = height;
        if (!readNumber(w, "innerWidth", innerW, 0) || !readNumber(w, "innerHeight", innerH, 0))
            return false;
        scroll->setDirection(direction);
        scroll->setContentSize(Size(width, height));
        scroll->setInnerContainerSize(Size(innerW, innerH));
        return true;
    }

    std::string source_;
};

}  // namespace

Widget* LayoutReader::readFile(const std::string& path) {
    FileUtils& files = FileUtils::instance();
    // Checked first so that a missing file is reported as missing rather than as bad JSON.
    if (!files.isFileExist(path)) {
        files.reportMissing("layout", path);
        return nullptr;
    }
    return readData(files.getStringFromFile(path), path);
}

Widget* LayoutReader::readData(const std::string& json, const std::string& source) {
    rapidjson::Document doc;
    // Iterative parsing: nesting depth cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    // The object test also guards the member() lookups below, which need an object.
    if (doc.HasParseError() || !doc.IsObject()) {
        log("%s: not a layout (not a JSON object)", source.c_str());
        return nullptr;
    }
    // Sheets are loaded before the tree is built, so their frames are in the cache when widgets
    // load pictures. A bad entry is logged and passed over without failing the layout.
    if (const Json* sheets = member(doc, "sheets")) {
        if (sheets->IsArray()) {
            for (const Json& s : sheets->GetArray()) {
                if (s.IsString() && s.GetStringLength() > 0)
                    SpriteFrameCache::instance().addSpriteFramesWithFile(s.GetString());
                else
                    log("%s: skipped a malformed sheet name", source.c_str());
            }
        } else {
            log("%s: \"sheets\" is not an array", source.c_str());
        }
    }
    const Json* root = member(doc, "root");
    if (!root) {
        log("%s: not a layout (no \"root\")", source.c_str());
        return nullptr;
    }
    // Null when the root itself is skipped, so callers must check the result even for valid JSON.
    return Builder(source).build(*root, 0);
}

}  // namespace engine
