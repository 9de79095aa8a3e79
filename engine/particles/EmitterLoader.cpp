/*
 * Reads each emitter file with its texture once, hands out emitters made from them and moves those
 * on with the runtime's frames. newEmitter() goes through load(), which keeps the outcome in
 * files_, and notes usable emitters in emitters_. attach() adds the frame listener that calls
 * advance() on them.
 */
#include "engine/particles/EmitterLoader.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

EmitterLoader::EmitterLoader(std::filesystem::path folder, ImageFiles& images, Random& seeds)
    : folder_(std::move(folder)), images_(images), seeds_(seeds)
{
}

EmitterLoader::~EmitterLoader()
{
    // The listener captures this, so it must not outlive the loader; the runtime has to exist
    // still.
    if (runtime_) runtime_->removeListener(frameListener_);
}

const std::optional<EmitterLoader::Loaded>& EmitterLoader::load(const std::string& file)
{
    if (const auto it = files_.find(file); it != files_.end()) return it->second;
    // Made before reading, so a failed file stays as an empty entry and is neither read nor logged
    // again.
    std::optional<Loaded>& entry = files_[file];
    std::string error;
    auto settings = readEmitterFile(folder_ / file, error);
    std::shared_ptr<const PixelImage> texture;
    if (settings) {
        const auto texturePath = (folder_ / file).parent_path() / settings->textureFileName;
        texture = images_.load(texturePath);
        if (!texture) error = "its texture " + settings->textureFileName + " cannot be loaded";
    }
    if (settings && texture)
        entry = Loaded{std::move(*settings), std::move(texture)};
    else
        log("particles: " + file + " is not usable (" + error + "); its emitters stay empty");
    return entry;
}

std::shared_ptr<ParticleEmitter> EmitterLoader::newEmitter(const std::string& file)
{
    const std::optional<Loaded>& loaded = load(file);
    auto emitter =
        loaded ? std::make_shared<ParticleEmitter>(loaded->settings, loaded->texture, seeds_.nextU64())
               : std::make_shared<ParticleEmitter>();
    // Held weakly: the caller keeps the emitter alive.
    if (loaded) emitters_.push_back(emitter);
    return emitter;
}

void EmitterLoader::advance(double ms)
{
    // An index stays valid even if an emitter's advance() leads to an append to emitters_.
    for (std::size_t i = 0; i < emitters_.size(); ++i)
        if (auto emitter = emitters_[i].lock(); emitter && !emitter->removed()) emitter->advance(ms);
    std::erase_if(emitters_, [](const std::weak_ptr<ParticleEmitter>& w) {
        auto emitter = w.lock();
        return !emitter || emitter->removed();
    });
}

void EmitterLoader::attach(Runtime& runtime)
{
    // Without this, a second attach() would leave two listeners advancing the emitters.
    if (runtime_) runtime_->removeListener(frameListener_);
    runtime_ = &runtime;
    frameListener_ = runtime.addFrameListener([this](const FrameEvent& e) { advance(e.dt); });
}

} // namespace engine
