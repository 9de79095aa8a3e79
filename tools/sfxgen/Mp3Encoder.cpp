/*
 * Encodes a clip to MP3 in memory with LAME and then puts it on disk through a temporary file. A
 * loop is first surrounded by its own end and start, so the encoder sees a continuous signal at
 * the seam. The trim fields in the first frame are then widened by the same number of frames, so
 * that players which honour them cut back to the exact loop. Failures along the way are thrown as
 * std::runtime_error.
 */
#include "tools/sfxgen/Mp3Encoder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <lame/lame.h>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace sfxgen {
namespace {

// Frames of loop context on each side; the delay and padding fields of the header hold 12 bits.
constexpr std::size_t kLoopContext = 2048;

// Lets unique_ptr close the encoder on every way out, the throws included.
struct LameDeleter
{
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

// CRC-16 (polynomial 0x8005, reflected) as used by the LAME header.
unsigned crc16(const unsigned char* data, std::size_t size)
{
    unsigned crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc & 0xFFFF;
}

// Adds `extra` frames to both the encoder delay and the padding recorded in the LAME header of
// the first frame, and refreshes the header's checksum.
void widenGaplessTrim(std::vector<unsigned char>& tag, std::size_t tagSize, unsigned extra)
{
    // The tag's place depends on the size of the side information before it, so it is searched
    // for. If neither name turns up, the LAME check below fails and throws.
    std::size_t info = 0;
    while (info + 4 <= tagSize && std::string_view(reinterpret_cast<char*>(&tag[info]), 4) != "Info" &&
           std::string_view(reinterpret_cast<char*>(&tag[info]), 4) != "Xing")
        ++info;
    const std::size_t lame = info + 120; // id, flags, frame and byte counts, table, quality
    if (lame + 36 > tagSize || std::string_view(reinterpret_cast<char*>(&tag[lame]), 4) != "LAME")
        throw std::runtime_error("no LAME header in the first frame");
    // A matching checksum shows that the offsets fit this header before anything in it is changed.
    if (crc16(tag.data(), lame + 34) != (unsigned(tag[lame + 34]) << 8 | tag[lame + 35]))
        throw std::runtime_error("unexpected LAME header checksum");
    // Two 12-bit numbers share three bytes, delay first. With 2048 extra, a delay of 576 becomes
    // 2624 (A40 hex) and a padding of 1000 becomes 3048 (BE8 hex), stored as A4 0B E8.
    unsigned char* field = &tag[lame + 21];
    const unsigned delay = (unsigned(field[0]) << 4 | field[1] >> 4) + extra;
    const unsigned padding = ((unsigned(field[1]) & 0x0F) << 8 | field[2]) + extra;
    // A larger value would spill into the neighbouring field.
    if (delay > 0xFFF || padding > 0xFFF) throw std::runtime_error("loop context too long for the header");
    field[0] = static_cast<unsigned char>(delay >> 4);
    field[1] = static_cast<unsigned char>((delay & 0x0F) << 4 | padding >> 8);
    field[2] = static_cast<unsigned char>(padding & 0xFF);
    // Must follow the field writes, since the checksum covers them.
    const unsigned crc = crc16(tag.data(), lame + 34);
    tag[lame + 34] = static_cast<unsigned char>(crc >> 8);
    tag[lame + 35] = static_cast<unsigned char>(crc & 0xFF);
}

// The loop with its last frames before it and its first frames after it.
Pcm withLoopContext(const Pcm& pcm)
{
    const std::size_t ch = static_cast<std::size_t>(pcm.channels);
    // `n` counts samples, not frames, so the cuts fall on whole frames. A clip shorter than the
    // context is repeated once in full on each side.
    const std::size_t n = std::min(kLoopContext, pcm.frames()) * ch;
    Pcm out{pcm.channels, {}};
    out.samples.reserve(pcm.samples.size() + 2 * n);
    out.samples.insert(out.samples.end(), pcm.samples.end() - static_cast<long>(n), pcm.samples.end());
    out.samples.insert(out.samples.end(), pcm.samples.begin(), pcm.samples.end());
    out.samples.insert(out.samples.end(), pcm.samples.begin(), pcm.samples.begin() + static_cast<long>(n));
    return out;
}

std::vector<unsigned char> encodeToMemory(const Pcm& input, const Mp3Settings& settings)
{
    const Pcm pcm = settings.loop ? withLoopContext(input) : input;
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
    // LAME's documented worst case for one call: 1.25 bytes per frame plus 7200.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(1.25 * chunkFrames + 7200));
    const std::size_t frames = pcm.frames();
    for (std::size_t start = 0; start < frames; start += chunkFrames) {
        const int n = static_cast<int>(std::min<std::size_t>(chunkFrames, frames - start));
        const float* src = pcm.samples.data() + start * static_cast<std::size_t>(pcm.channels);
        // Stereo goes in interleaved. The mono call still takes two channel pointers, so it gets
        // the same one twice.
        int written = pcm.channels == 2
                          ? lame_encode_buffer_interleaved_ieee_float(gf.get(), src, n, buffer.data(),
                                                                      static_cast<int>(buffer.size()))
                          : lame_encode_buffer_ieee_float(gf.get(), src, src, n, buffer.data(),
                                                          static_cast<int>(buffer.size()));
        if (written < 0) throw std::runtime_error("lame_encode_buffer failed");
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    // The encoder holds back samples until it has full frames; without the flush the end of the
    // clip would be missing.
    const int flushed = lame_encode_flush(gf.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);

    // LAME reserved the first frame for the Info tag; fill it in now that the totals are known.
    std::vector<unsigned char> tag(2880);
    // Has to come after the flush, as the padding is known only then. A returned size above the
    // buffer's means that the tag did not fit.
    const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size())
        throw std::runtime_error("lame_get_lametag_frame failed");
    // Uses the same minimum as withLoopContext, on the clip before widening; a different count
    // would leave context audible or cut into the loop.
    if (settings.loop)
        widenGaplessTrim(tag, tagSize, static_cast<unsigned>(std::min(kLoopContext, input.frames())));
    // Overwrites the reserved frame in place, so the audio frames behind it do not move.
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    return out;
}

} // namespace

void encodeMp3(const Pcm& pcm, const Mp3Settings& settings, const std::string& path)
{
    const std::vector<unsigned char> bytes = encodeToMemory(pcm, settings);
    // The temporary file sits beside the target, so the rename stays within one folder and `path`
    // never shows a half-written file.
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings buffered write errors to light; the end of the block
        // closes the file before it is renamed.
        file.flush();
        if (!file) throw std::runtime_error("cannot write " + temp);
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) throw std::runtime_error("cannot rename " + temp + ": " + ec.message());
}

} // namespace sfxgen
