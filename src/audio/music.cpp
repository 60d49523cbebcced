/*
 * Loads and releases the interface clips and the playlist's tracks, and sequences playback through
 * the audio library. startAudio must run first; loadPlaylist then fills the track list that
 * playTrack, nextTrack and togglePause work on through `current` and `paused`. The library calls
 * back into onTrackEnd and onSlideEnd with the MusicState, and these feed back into nextTrack and
 * togglePause. The fields endSync and endWhilePaused link a track's end to the next play, even
 * across a pause.
 */
#include "audio/music.h"

#include "audio/audio_library.h"

#include <algorithm>

namespace {

// Length of the eject slide in milliseconds, handed to channelSlideAttribute.
constexpr uint32_t slowdownMs = 2000;

bool hasTrack(const MusicState& music, int32_t index) {
    // With six tracks loaded, indices 0 to 5 pass and -1 or 6 fail, so callers never index past
    // the list.
    return index >= 0 && index < music.tracks.count;
}

} // namespace

AudioClip::~AudioClip() {
    freeClip(*this);
}

MusicState::~MusicState() {
    stopAudio(*this);
}

bool startAudio(MusicState& music) {
    if (!music.archive.open("music.qar")) {
        return false;
    }
    if (!audio::init(audio::outputRateHz)) {
        return false;
    }
    return audio::start();
}

bool loadClip(PackArchive& interfaceArchive, AudioClip& clip, const char* name) {
    // The old channel is released before its bytes are replaced, since a stream reads those bytes
    // while it plays.
    freeClip(clip);
    if (!loadByName(interfaceArchive, name, clip.data)) {
        return false;
    }
    const uint64_t lengthBytes = static_cast<uint64_t>(clip.data.lengthBytes);
    clip.stream = audio::streamCreateFile(clip.data.data.get(), lengthBytes);
    if (clip.stream != 0) {
        return true;
    }
    // The module is tried only after the stream attempt gave 0; its handle is kept although the
    // result is false, so clipChannel still returns it.
    clip.module =
        audio::musicLoad(clip.data.data.get(), lengthBytes, audio::musicLoop, audio::outputRateHz);
    return false;
}

void freeClip(AudioClip& clip) {
    if (clip.stream != 0) {
        audio::streamFree(clip.stream);
        clip.stream = 0;
    }
    if (clip.module != 0) {
        audio::musicFree(clip.module);
        clip.module = 0;
    }
    clip.data = ByteBuffer{};
}

uint32_t clipChannel(const AudioClip& clip) {
    return clip.stream != 0 ? clip.stream : clip.module;
}

bool loadTrack(MusicState& music, const char* name) {
    // The track is appended only after its stream exists, which keeps every listed track's stream
    // non-zero.
    Track track;
    if (!loadByName(music.archive, name, track.data)) {
        return false;
    }
    track.stream = audio::streamCreateFile(track.data.data.get(),
                                           static_cast<uint64_t>(track.data.lengthBytes));
    if (track.stream == 0) {
        return false;
    }
    music.tracks.append(std::move(track));
    return true;
}

void freeTracks(MusicState& music) {
    for (int32_t i = 0; i < music.tracks.count; ++i) {
        Track& track = music.tracks[i];
        audio::streamFree(track.stream);
        track.stream = 0;
        track.data = ByteBuffer{};
    }
    music.tracks.clear();
    // Any end still delivered under a freed track's sync now fails the match in onTrackEnd.
    music.endSync = 0;
    music.endWhilePaused = false;
}

void loadPlaylist(MusicState& music) {
    freeTracks(music);
    for (const char* name : trackFileNames) {
        loadTrack(music, name);
    }
}

uint32_t currentStream(const MusicState& music) {
    return hasTrack(music, music.current) ? music.tracks[music.current].stream : 0;
}

void playTrack(MusicState& music, int32_t index) {
    if (!hasTrack(music, index)) {
        return;
    }
    bool pauseEnded = false;
    if (music.paused) {
        audio::start();
        music.paused = false;
        pauseEnded = true;
    }
    // Resuming the current track goes on from where it paused; from its end, that is the
    // next track.
    if (index == music.current && pauseEnded) {
        // Example: paused on track 2 and track 2 ended meanwhile; playTrack(music, 2) lifts the
        // pause and moves on to track 3.
        if (music.endWhilePaused) {
            music.endWhilePaused = false;
            nextTrack(music);
        }
        return;
    }
    music.endWhilePaused = false;
    uint32_t playing = currentStream(music);
    // The old track is stopped first so that two tracks never play at once.
    if (audio::channelIsActive(playing) != audio::channelStopped) {
        audio::channelStop(playing);
    }
    uint32_t stream = music.tracks[index].stream;
    audio::channelSetPosition(stream, 0);
    audio::channelPlay(stream, false);
    // The new sync replaces the old one, so an end reported under an earlier play is ignored.
    music.endSync = audio::channelSetSync(stream, audio::SyncType::end, onTrackEnd, &music);
    music.current = index;
}

void nextTrack(MusicState& music) {
    int32_t next = music.current + 1;
    // With six tracks and current 5, next is 6, which is not below count, so playback wraps to
    // track 0.
    playTrack(music, next < music.tracks.count ? next : 0);
}

void togglePause(MusicState& music) {
    if (music.paused) {
        audio::start();
        music.paused = false;
        if (music.endWhilePaused) {
            music.endWhilePaused = false;
            nextTrack(music);
        }
    } else {
        audio::pause();
        music.paused = true;
    }
}

int32_t trackLengthMs(const MusicState& music) {
    uint32_t stream = currentStream(music);
    if (stream == 0) {
        return 0;
    }
    double seconds = audio::channelBytesToSeconds(stream, audio::channelGetLength(stream));
    // Example: 185.4 s gives 185400 ms; a length beyond INT32_MAX milliseconds saturates before
    // the cast.
    return static_cast<int32_t>(std::min(seconds * 1000.0, double{INT32_MAX}));
}

void startSlowdown(MusicState& music) {
    uint32_t stream = currentStream(music);
    if (stream == 0) {
        return;
    }
    music.slowingDown = true;
    // When the slide finishes, onSlideEnd toggles the pause on, so the output stops at rate 0.
    audio::channelSetSync(stream, audio::SyncType::slideEnd, onSlideEnd, &music);
    audio::channelSlideAttribute(stream, audio::ChannelAttribute::frequency, 0.0f, slowdownMs);
}

void stopAudio(MusicState& music) {
    // Running this a second time is harmless because freeTracks has emptied the list, so
    // currentStream returns 0.
    audio::channelStop(currentStream(music));
    freeTracks(music);
    audio::stop();
    audio::free();
    music.archive.clear();
}

// An end found by the mixer waits for the next pass of the main loop, and the listener may
// have chosen meanwhile: a title, the same title again, or the pause. Each start of a track
// registers a new sync, so an end under an older one belongs to a play that no longer counts.
void onTrackEnd(uint32_t sync, uint32_t, void* user) {
    MusicState& music = *static_cast<MusicState*>(user);
    if (sync == 0 || sync != music.endSync) {
        return;
    }
    // Cleared before nextTrack, so a repeated delivery of this sync is ignored; playTrack then
    // registers a fresh one.
    music.endSync = 0;
    if (music.paused) {
        music.endWhilePaused = true;
        return;
    }
    nextTrack(music);
}

void onSlideEnd(uint32_t, uint32_t, void* user) {
    togglePause(*static_cast<MusicState*>(user));
}
