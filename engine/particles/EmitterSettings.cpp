/*
 * Turns the JSON text of an emitter file into an EmitterSettings, and reads or writes the numeric
 * settings by name at run time. One table pairs file field names with struct members, and both
 * jobs go through it, so a name means the same in a file and in a transition. Settings with rules
 * beyond "a finite number", such as maxParticles, are handled apart from the table. Reading checks
 * the file's size, then its JSON, then its fields; the first failure sets the error text and gives
 * none.
 */
#include "engine/particles/EmitterSettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using json = nlohmann::json;

// A numeric field of the file: a double of the settings, or one channel of a colour.
struct Field
{
    // Either `number` is set, or `colour` and `channel` both are. assign() and read() test
    // `number` alone to tell which, so a half-filled entry would go through a null member pointer.
    const char* name;
    double EmitterSettings::*number = nullptr;
    Color EmitterSettings::*colour = nullptr;
    float Color::*channel = nullptr;
};

constexpr Field number(const char* name, double EmitterSettings::*member)
{
    return {name, member, nullptr, nullptr};
}
constexpr Field channel(const char* name, Color EmitterSettings::*colour, float Color::*ch)
{
    return {name, nullptr, colour, ch};
}

using S = EmitterSettings;
// A plain numeric setting added here is at once loaded from files and reachable by name.
// maxParticles stays out because it is an int with limits of its own.
constexpr Field kFields[] = {
    number("duration", &S::duration),
    number("particleLifespan", &S::particleLifespan),
    number("particleLifespanVariance", &S::particleLifespanVariance),
    number("angle", &S::angle),
    number("angleVariance", &S::angleVariance),
    number("speed", &S::speed),
    number("speedVariance", &S::speedVariance),
    number("sourcePositionVariancex", &S::sourcePositionVariancex),
    number("sourcePositionVariancey", &S::sourcePositionVariancey),
    number("gravityx", &S::gravityx),
    number("gravityy", &S::gravityy),
    number("startParticleSize", &S::startParticleSize),
    number("startParticleSizeVariance", &S::startParticleSizeVariance),
    number("finishParticleSize", &S::finishParticleSize),
    number("finishParticleSizeVariance", &S::finishParticleSizeVariance),
    channel("startColorRed", &S::startColor, &Color::r),
    channel("startColorGreen", &S::startColor, &Color::g),
    channel("startColorBlue", &S::startColor, &Color::b),
    channel("startColorAlpha", &S::startColor, &Color::a),
    channel("startColorVarianceRed", &S::startColorVariance, &Color::r),
    channel("startColorVarianceGreen", &S::startColorVariance, &Color::g),
    channel("startColorVarianceBlue", &S::startColorVariance, &Color::b),
    channel("startColorVarianceAlpha", &S::startColorVariance, &Color::a),
    channel("finishColorRed", &S::finishColor, &Color::r),
    channel("finishColorGreen", &S::finishColor, &Color::g),
    channel("finishColorBlue", &S::finishColor, &Color::b),
    channel("finishColorAlpha", &S::finishColor, &Color::a),
    channel("finishColorVarianceRed", &S::finishColorVariance, &Color::r),
    channel("finishColorVarianceGreen", &S::finishColorVariance, &Color::g),
    channel("finishColorVarianceBlue", &S::finishColorVariance, &Color::b),
    channel("finishColorVarianceAlpha", &S::finishColorVariance, &Color::a),
};

const Field* findField(std::string_view name)
{
    for (const Field& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

void assign(EmitterSettings& s, const Field& f, double value)
{
    // Colour channels are floats, so a value narrows on the way in: 0.1 stored in startColorRed
    // reads back as about 0.1000000015.
    if (f.number)
        s.*f.number = value;
    else
        (s.*f.colour).*f.channel = static_cast<float>(value);
}

double read(const EmitterSettings& s, const Field& f)
{
    return f.number ? s.*f.number : (s.*f.colour).*f.channel;
}

// A finite number, or none.
std::optional<double> finiteNumber(const json& v)
{
    // Strings, booleans and null give none, so a speed written as the text "5" fails the whole
    // file instead of counting as 5.
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

bool isPlainRelativeName(const std::string& name)
{
    if (name.empty()) return false;
    const std::filesystem::path p(name);
    // On Windows "C:flame.png" has a root name yet is not absolute, hence the two tests.
    if (p.is_absolute() || p.has_root_name()) return false;
    // Whole path components are compared: "a/../b.png" is refused, while "a..b.png" and
    // "sub/b.png" pass.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

constexpr int kOpenGlOne = 1;
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr int kMaxDepth = 4;

} // namespace

std::optional<EmitterSettings> parseEmitterSettings(const std::string& text, std::string& error)
{
    // The file is one flat object; deeper nesting is kept out of memory and makes it broken.
    bool tooDeep = false;
    const json doc = json::parse(
        text,
        [&tooDeep](int depth, json::parse_event_t, json&) {
            // Once set, the flag makes each later callback return false, so the parser discards
            // what follows rather than storing it.
            if (depth > kMaxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    // The final `false` given to parse makes bad syntax come back as a discarded value, not an
    // exception. Too deep a nesting can discard the value as well, so the flag picks the message.
    if (doc.is_discarded() || tooDeep) {
        error = tooDeep ? "nested too deeply" : "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }

    EmitterSettings s;
    for (const Field& f : kFields) {
        const auto it = doc.find(f.name);
        // An absent field keeps the default from EmitterSettings; one that is present with the
        // wrong type rejects the file.
        if (it == doc.end()) continue;
        const auto value = finiteNumber(*it);
        if (!value) {
            error = std::string(f.name) + " is not a number";
            return std::nullopt;
        }
        assign(s, f, *value);
    }

    if (const auto it = doc.find("emitterType"); it != doc.end()) {
        const auto type = finiteNumber(*it);
        if (!type || *type != 0) {
            error = "emitterType " + it->dump() + " is not supported";
            return std::nullopt;
        }
    }
    const auto it = doc.find("maxParticles");
    const auto maxParticles = it == doc.end() ? std::nullopt : finiteNumber(*it);
    if (!maxParticles || *maxParticles < 1) {
        error = "maxParticles is missing or below 1";
        return std::nullopt;
    }
    // The cap is applied while the value is still a double, since converting something like 1e12
    // to int would be undefined. 5000 becomes 1000, and 2.9 becomes 2.
    s.maxParticles = static_cast<int>(std::min<double>(*maxParticles, kMaxLiveParticles));

    const auto destination = doc.find("blendFuncDestination");
    if (destination != doc.end() && !destination->is_number()) {
        error = "blendFuncDestination is not a number";
        return std::nullopt;
    }
    s.blend = destination != doc.end() && destination->get<double>() == kOpenGlOne ? BlendMode::add
                                                                                   : BlendMode::normal;

    const auto texture = doc.find("textureFileName");
    // is_string() has to come before get<std::string>(), which throws on a value that is not text.
    if (texture == doc.end() || !texture->is_string() || !isPlainRelativeName(texture->get<std::string>())) {
        error = "textureFileName is missing or not a plain file name";
        return std::nullopt;
    }
    s.textureFileName = texture->get<std::string>();
    return s;
}

std::optional<EmitterSettings> readEmitterFile(const std::filesystem::path& file, std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return std::nullopt;
    }
    // The call sets `ec` before the right-hand side tests it. A file of exactly 1048576 bytes is
    // still accepted.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) {
        error = "too large or unreadable";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that could not be opened has its fail bit set without the end-of-file bit, and ends
    // up here.
    if (!in.good() && !in.eof()) {
        error = "unreadable";
        return std::nullopt;
    }
    return parseEmitterSettings(text, error);
}

std::optional<double> emitterSetting(const EmitterSettings& settings, std::string_view field)
{
    if (field == "maxParticles") return settings.maxParticles;
    if (const Field* f = findField(field)) return read(settings, *f);
    return std::nullopt;
}

bool setEmitterSetting(EmitterSettings& settings, std::string_view field, double value)
{
    if (!std::isfinite(value)) return false;
    if (field == "maxParticles") {
        // Unlike a file, a change at run time may go down to 0, which stops new particles.
        // Fractions are cut off, so a transition passing 2.9 sets 2.
        settings.maxParticles = static_cast<int>(std::clamp<double>(value, 0, kMaxLiveParticles));
        return true;
    }
    const Field* f = findField(field);
    if (f) assign(settings, *f, value);
    return f != nullptr;
}

} // namespace engine
