/*
 * Turns the JSON text of a particle file into a ParticleConfig and evaluates its colour ramp. The
 * field readers share one convention: an absent key succeeds and leaves the default in place,
 * while a present but unusable value fails. ParticleConfig::read stops at the first failure, so
 * its output may be partly filled when it returns false. The ramp lookup relies on the stop order
 * that readColors establishes, so a config built by hand must have its stops sorted too.
 */
#include "engine/scene/ParticleConfig.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Json = rapidjson::Value;

constexpr double LIMIT = 1e6;

// A key holding JSON null still yields a pointer, so it counts as present and then fails the type
// checks.
const Json* member(const Json& o, const char* key) {
    auto it = o.FindMember(key);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

bool number(const Json& v, double lo, double hi, float& out) {
    if (!v.IsNumber()) return false;
    double d = v.GetDouble();
    // NaN compares false against both bounds, so it needs the finite test. The range is checked on
    // the double, before narrowing to float.
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = float(d);
    return true;
}

// Absent keeps `out`; present must be a number in [lo, hi].
bool readNumber(const Json& o, const char* key, float& out, double lo = -LIMIT, double hi = LIMIT) {
    const Json* v = member(o, key);
    return !v || number(*v, lo, hi, out);
}

bool readPair(const Json& o, const char* key, Vec2& out, double lo = -LIMIT) {
    const Json* v = member(o, key);
    if (!v) return true;
    return v->IsArray() && v->Size() == 2 && number((*v)[0], lo, LIMIT, out.x) &&
           number((*v)[1], lo, LIMIT, out.y);
}

bool readStop(const Json& s, ParticleConfig::ColorStop& stop) {
    if (!s.IsObject()) return false;
    const Json* at = member(s, "at");
    const Json* c = member(s, "color");
    if (!at || !number(*at, 0, 1, stop.at) || !c || !c->IsArray() || c->Size() != 4) return false;
    uint8_t rgba[4];
    for (unsigned i = 0; i < 4; ++i) {
        const Json& ch = (*c)[i];
        // IsInt also turns away 255.0, which is parsed as a double.
        if (!ch.IsInt() || ch.GetInt() < 0 || ch.GetInt() > 255) return false;
        rgba[i] = uint8_t(ch.GetInt());
    }
    stop.color = Color4B{rgba[0], rgba[1], rgba[2], rgba[3]};
    return true;
}

// A present array must hold at least one stop. The stops are collected aside, so `out` changes
// only once the whole list is valid.
bool readColors(const Json& o, std::vector<ParticleConfig::ColorStop>& out) {
    const Json* v = member(o, "colors");
    if (!v) return true;
    if (!v->IsArray() || v->Empty()) return false;
    std::vector<ParticleConfig::ColorStop> stops;
    for (const Json& s : v->GetArray()) {
        ParticleConfig::ColorStop stop;
        if (!readStop(s, stop)) return false;
        stops.push_back(stop);
    }
    // Stability lets two stops share an `at` and make a hard step: with B then C both at 0.5, the
    // ramp reaches B at 0.5 and continues from C just after it.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    out = std::move(stops);
    return true;
}

// Works in floats because b - a may be negative. Rounds to nearest: 0 to 255 at 0.5 is 127.5,
// giving 128. The result fits a byte as long as t is within 0..1.
uint8_t mix(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t));
}

}  // namespace

bool ParticleConfig::read(const std::string& json, const std::string& baseDir, ParticleConfig& out,
                          std::string& error) {
    out = ParticleConfig();
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested input cannot exhaust the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    const Json* texture = member(doc, "texture");
    if (!texture || !texture->IsString() || texture->GetStringLength() == 0) {
        error = "no \"texture\"";
        return false;
    }
    out.texture = baseDir + std::string(texture->GetString(), texture->GetStringLength());
    // Goes through a float so that it can share the range table. The integer test comes first
    // because the table would accept 120.5 and the later cast would cut it to 120; whole numbers
    // up to 10000 are exact in a float.
    float maxParticles = float(out.maxParticles);
    const Json* maxValue = member(doc, "maxParticles");
    if (maxValue && !maxValue->IsInt()) {
        error = "\"maxParticles\" is not an integer";
        return false;
    }
    struct Field {
        const char* key;
        float* value;
        double lo, hi;
    };
    // The lower bound of "life" is above zero because a particle's age is divided by its life when
    // drawn.
    const Field fields[] = {
        {"maxParticles", &maxParticles, 1, 10000},
        {"rate", &out.rate, 0, LIMIT},
        {"duration", &out.duration, -1, LIMIT},
        {"life", &out.life, 1e-3, LIMIT},
        {"lifeVariance", &out.lifeVariance, 0, LIMIT},
        {"speed", &out.speed, -LIMIT, LIMIT},
        {"speedVariance", &out.speedVariance, 0, LIMIT},
        {"angle", &out.angle, -LIMIT, LIMIT},
        {"angleVariance", &out.angleVariance, 0, LIMIT},
        {"startSize", &out.startSize, 0, LIMIT},
        {"endSize", &out.endSize, 0, LIMIT},
    };
    for (const Field& f : fields) {
        if (!readNumber(doc, f.key, *f.value, f.lo, f.hi)) {
            error = std::string("malformed \"") + f.key + "\"";
            return false;
        }
    }
    out.maxParticles = int(maxParticles);
    if (!readPair(doc, "gravity", out.gravity) ||
        !readPair(doc, "positionVariance", out.positionVariance, 0)) {
        error = "malformed \"gravity\" or \"positionVariance\"";
        return false;
    }
    if (!readColors(doc, out.colors)) {
        error = "malformed \"colors\"";
        return false;
    }
    return true;
}

// Finds the first stop at or after t and blends from the one before it. With stops at 0.2 (green
// 240) and 1 (green 120), t = 0.6 gives u = 0.5 and green 180.
Color4B ParticleConfig::colorAt(float t) const {
    if (colors.empty()) return Color4B{};
    if (t <= colors.front().at) return colors.front().color;
    for (std::size_t i = 1; i < colors.size(); ++i) {
        const ColorStop& a = colors[i - 1];
        const ColorStop& b = colors[i];
        if (t > b.at) continue;
        float span = b.at - a.at;
        float u = span > 0 ? (t - a.at) / span : 1;
        return Color4B{mix(a.color.r, b.color.r, u), mix(a.color.g, b.color.g, u),
                       mix(a.color.b, b.color.b, u), mix(a.color.a, b.color.a, u)};
    }
    return colors.back().color;
}

}  // namespace engine
