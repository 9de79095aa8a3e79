#include "tools/sfxgen/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace sfxgen {
namespace {

struct LameDeleter
{
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

std::vector<unsigned char> encodeToMemory(const Pcm& pcm, const Mp3Settings& settings)
{
    std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
    if (!gf) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(gf.get(), kRate);
    lame_set_out_samplerate(gf.get(), kRate);
    lame_set_num_channels(gf.get(), pcm.channels);
    lame_set_mode(gf.get(), pcm.channels == 2 ? JOINT_STEREO : MONO);
    lame_set_brate(gf.get(), settings.kbps);
    lame_set_quality(gf.get(), settings.quality);
    lame_set_bWriteVbrTag(gf.get(), 1); // the Info frame carries the encoder delay and padding
    if (lame_init_params(gf.get()) < 0) throw std::runtime_error("lame_init_params failed");

    std::vector<unsigned char> out;
    const int chunkFrames = 8192;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(1.25 * chunkFrames + 7200));
    const std::size_t frames = pcm.frames();
    for (std::size_t start = 0; start < frames; start += chunkFrames) {
        const int n = static_cast<int>(std::min<std::size_t>(chunkFrames, frames - start));
        const float* src = pcm.samples.data() + start * static_cast<std::size_t>(pcm.channels);
        int written = pcm.channels == 2
                          ? lame_encode_buffer_interleaved_ieee_float(gf.get(), src, n, buffer.data(),
                                                                      static_cast<int>(buffer.size()))
                          : lame_encode_buffer_ieee_float(gf.get(), src, src, n, buffer.data(),
                                                          static_cast<int>(buffer.size()));
        if (written < 0) throw std::runtime_error("lame_encode_buffer failed");
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    const int flushed = lame_encode_flush(gf.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);

    // LAME reserved the first frame for the Info tag; fill it in now that the totals are known.
    std::vector<unsigned char> tag(2880);
    const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size())
        throw std::runtime_error("lame_get_lametag_frame failed");
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    return out;
}

} // namespace

void encodeMp3(const Pcm& pcm, const Mp3Settings& settings, const std::string& path)
{
    const std::vector<unsigned char> bytes = encodeToMemory(pcm, settings);
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.flush();
        if (!file) throw std::runtime_error("cannot write " + temp);
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) throw std::runtime_error("cannot rename " + temp + ": " + ec.message());
}

} // namespace sfxgen
