/*
 * Builds a steady sine tone and packs it into a music archive with one copy under each track name.
 * toneSamples turns the tone's length into a frame count at the output rate and writes a left and
 * then a right sample for every frame. writeToneArchive wraps those samples in one 16-bit stereo
 * WAV, adds its bytes once per name while collecting directory lines, then finishes the archive
 * and writes it to the path.
 */
#include "support/tone_archive.h"

#include "archive_writer.h"
#include "audio/audio_library.h"
#include "audio/music.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

#include <cmath>
#include <numbers>

std::vector<int16_t> toneSamples(const Tone& tone) {
    const auto frames = static_cast<int32_t>(std::lround(tone.seconds * audio::outputRateHz));
    std::vector<int16_t> samples;
    samples.reserve(2 * static_cast<size_t>(frames));
    for (int32_t i = 0; i < frames; ++i) {
        // Both channels share this one wave and differ only in their peaks, so left and right are
        // in phase but at different levels.
        const double wave = std::sin(2 * std::numbers::pi * tone.toneHz * i / audio::outputRateHz);
        samples.push_back(static_cast<int16_t>(std::lround(tone.leftPeak * wave)));
        samples.push_back(static_cast<int16_t>(std::lround(tone.rightPeak * wave)));
    }
    return samples;
}

bool writeToneArchive(const std::string& path, const Tone& tone) {
    const Bytes wav = makeWav16(toneSamples(tone), 2, audio::outputRateHz);
    ArchiveWriter writer;
    std::string directory;
    for (const char* name : trackFileNames) {
        StoredBlob blob;
        // A failed blob returns before anything is written at the path.
        if (!writer.addBlob(wav.data(), wav.size(), blob)) {
            return false;
        }
        directory += directoryLine(name, blob);
    }
    if (!writer.finish(directory)) {
        return false;
    }
    writeFileBytes(path, writer.bytes);
    return true;
}
