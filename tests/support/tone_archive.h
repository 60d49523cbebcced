// A music archive of one steady sine tone under all six track names, in place of the built
// one, for the tests that measure what is heard (a pitch, the pass in which a track starts) or
// need a track level they know. Test code only; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Tone {
    double toneHz = 441;      // at 441 Hz a period is 100 frames, and its frame 25 the crest
    int16_t leftPeak = 8000;  // the loudest left sample
    int16_t rightPeak = 2000; // the loudest right sample, unlike the left one
    double seconds = 4;
};

// The tone's samples: 16-bit stereo at the output rate, two per frame.
std::vector<int16_t> toneSamples(const Tone& tone);

// Writes a music archive at `path` that holds the tone as a WAV file under each track name.
// False when the archive could not be made.
bool writeToneArchive(const std::string& path, const Tone& tone);
