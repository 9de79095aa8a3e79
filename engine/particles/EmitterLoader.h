#pragma once

// EmitterLoader: builds emitters from particle-designer files (see EmitterSettings.h) in one
// folder, and advances every emitter it built by each frame's milliseconds. A file and its
// texture are read once per run. A file that is missing, broken or whose texture cannot be
// decoded gives emitters that never emit, with one log line for the file.
//
// Emitters are held weakly: one that was destroyed or removed from the stage is dropped.
// Each emitter gets its own seed drawn from the random source given here, so a seeded game
// makes the same particles on every run.
//
//   EmitterLoader loader(resources, images, random);
//   loader.attach(runtime);
//   auto flame = loader.newEmitter("big_orange_flame.json");
//   group->insert(flame);

#include "engine/Random.h"
#include "engine/media/ImageFiles.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/runtime/Runtime.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class EmitterLoader
{
public:
    // The folder holds the emitter files and their textures; `images` decodes the textures;
    // `seeds` gives each new emitter its seed. Both must outlive the loader.
    EmitterLoader(std::filesystem::path folder, ImageFiles& images, Random& seeds);
    EmitterLoader(const EmitterLoader&) = delete;
    EmitterLoader& operator=(const EmitterLoader&) = delete;
    ~EmitterLoader();

    // A new emitter of the file (a name relative to the folder), active, not yet in a group.
    std::shared_ptr<ParticleEmitter> newEmitter(const std::string& file);

    void advance(double ms);
    // Advances with every frame of the runtime until the loader goes (the runtime must
    // outlive it).
    void attach(Runtime& runtime);
    std::size_t tracked() const { return emitters_.size(); }

private:
    struct Loaded
    {
        EmitterSettings settings;
        std::shared_ptr<const PixelImage> texture;
    };
    // The file's settings and texture, or none (logged once).
    const std::optional<Loaded>& load(const std::string& file);

    std::filesystem::path folder_;
    ImageFiles& images_;
    Random& seeds_;
    std::map<std::string, std::optional<Loaded>> files_;
    std::vector<std::weak_ptr<ParticleEmitter>> emitters_;
    Runtime* runtime_ = nullptr;
    ListenerId frameListener_ = 0;
};

} // namespace engine
