// Sound effects with a few playback channels each, played round robin, and
// looped MIDI music. Without a sound device everything stays silent.
#include "platform/rules/media_check.h"
#include "platform/platform.h"
#include "platform/platform_tools.h"
#include "platform/sdl/sdl_internal.h"

#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unistd.h>
#include <vector>

namespace {

struct Sound {
    Mix_Chunk* chunk = nullptr;
    int first_channel = 0; // the sound owns channels first..first+count-1
    int count = 1;
    int next = 0; // the channel the next play takes, counted from first
};

// A music file as checked, with the bytes the mixer plays from.
struct Music {
    Mix_Music* music = nullptr; // nullptr: the file cannot play
    std::vector<uint8_t> bytes;
};

bool audio_open = false;
std::vector<Sound> sounds; // handle - 1
NameMap<int32_t> sound_by_name;
NameMap<Music> music_by_name;
int channels_used = 0;
int32_t last_channel = -1;
int32_t file_loads = 0; // sound and music files decoded since start

const int max_buffers = 16;
// A game's looped tune is a few kilobytes; anything near this is not music.
const size_t music_file_limit = 4 << 20;

// A soundfont file starts "RIFF", its length, then "sfbk".
const size_t soundfont_header_size = 12;

bool is_soundfont(const char* path) {
    int64_t size = 0;
    std::vector<uint8_t> head;
    int fd = open_regular_file(path, &size);
    if (fd < 0) return false;
    head.resize(soundfont_header_size);
    bool read_all = read(fd, head.data(), head.size()) == ssize_t(head.size());
    close(fd);
    return read_all && std::memcmp(head.data(), "RIFF", 4) == 0 &&
           std::memcmp(head.data() + 8, "sfbk", 4) == 0;
}

// Whether any file of the list (separated as the mixer does) is one.
bool names_a_soundfont(const std::string& list) {
    size_t from = 0;
    while (from <= list.size()) {
        size_t end = list.find_first_of(":;", from);
        if (end == std::string::npos) end = list.size();
        if (end > from && is_soundfont(list.substr(from, end - from).c_str())) return true;
        from = end + 1;
    }
    return false;
}

// MIDI needs a General MIDI soundfont. Unless the environment names one,
// use the first installed one we know of. Without one that reads as a
// soundfont the music is silent: the player hears why once.
void choose_soundfont() {
    if (const char* named = std::getenv("SDL_SOUNDFONTS")) {
        if (!names_a_soundfont(named))
            log_message(LogRepeat::Always,
                        "brickwalk: the soundfont %s (SDL_SOUNDFONTS) is missing or damaged; "
                        "playing without music",
                        named);
        return;
    }
    static const char* const known[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
    for (const char* path : known) {
        if (!is_soundfont(path)) continue;
        Mix_SetSoundFonts(path);
        return;
    }
    log_message(LogRepeat::Always, "brickwalk: no soundfont found (e.g. %s); playing without music",
                known[0]);
}

// Whether the machine has a sound card of its own (ALSA's devices).
bool sound_card_visible() {
    DIR* dir = opendir("/dev/snd");
    if (!dir) return false;
    bool any = false;
    while (dirent* entry = readdir(dir))
        if ((any = entry->d_name[0] != '.')) break;
    closedir(dir);
    return any;
}

// SDL's ALSA and sndio drivers, tried where there is no card, leave lines of
// their libraries' own on stderr before they fail (alsa-lib eight): without
// a card only the sound servers' drivers are tried, which need none, unless
// the player named a driver.
void leave_out_absent_card() {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    if ((asked && *asked) || sound_card_visible()) return;
    static const char* const servers[] = {"pipewire", "pulseaudio", "jack"};
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); i++) {
        const char* name = SDL_GetAudioDriver(i);
        for (const char* server : servers)
            if (name && std::strcmp(name, server) == 0)
                drivers += (drivers.empty() ? "" : ",") + std::string(name);
    }
    // An empty list would mean "any driver" to SDL.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

} // namespace

void sound_open() {
    audio_open = false;
    channels_used = 0;
    last_channel = -1;
    file_loads = 0;
    leave_out_absent_card();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_message(LogRepeat::Always, "brickwalk: no sound device (%s); playing without sound",
                    SDL_GetError());
        return;
    }
    choose_soundfont();
#ifdef __EMSCRIPTEN__
    Mix_Init(MIX_INIT_OGG);
#else
    Mix_Init(MIX_INIT_MID);
#endif
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log_message(LogRepeat::Always, "brickwalk: no sound device (%s); playing without sound",
                    Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(0);
    // The mixer keeps its volumes from an earlier start: a start is never muted.
    Mix_MasterVolume(MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    audio_open = true;
}

void sound_close() {
    if (audio_open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& entry : music_by_name)
            if (entry.second.music) Mix_FreeMusic(entry.second.music);
        for (const Sound& sound : sounds) Mix_FreeChunk(sound.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    music_by_name.clear();
    sounds.clear();
    sound_by_name.clear();
    audio_open = false;
    channels_used = 0;
    last_channel = -1;
}

static int32_t load_sound_from_disk(const char* file_name, int32_t buffers) {
    std::string path = data_file_path(file_name);
    file_loads++;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return -1;
    Sound sound;
    sound.chunk = chunk;
    sound.count = buffers < 1 ? 1 : buffers > max_buffers ? max_buffers : buffers;
    sound.first_channel = channels_used;
    channels_used += sound.count;
    Mix_AllocateChannels(channels_used);
    sounds.push_back(sound);
    return static_cast<int32_t>(sounds.size());
}

static int32_t load_sound(const char* file_name, int32_t buffers) {
    if (!audio_open || !file_name) return -1;
    auto found = sound_by_name.find(std::string_view(file_name));
    if (found != sound_by_name.end()) return found->second;
    int32_t handle = load_sound_from_disk(file_name, buffers);
    sound_by_name.emplace(file_name, handle);
    return handle;
}

int32_t platform_load_sound(const char* file_name, int32_t buffers) {
    trace_mark(StepSoundLoad, true);
    int32_t handle = load_sound(file_name, buffers);
    trace_mark(StepSoundLoad, false);
    return handle;
}

// Each play takes the sound's next channel in turn, cutting off whatever
// still sounds there: with three channels the fourth play stops the first.
void platform_play_sound(int32_t sound) {
    if (!audio_open || sound < 1 || sound > static_cast<int32_t>(sounds.size())) return;
    Sound& s = sounds[sound - 1];
    int channel = s.first_channel + s.next;
    s.next = (s.next + 1) % s.count;
    Mix_HaltChannel(channel);
    if (Mix_PlayChannel(channel, s.chunk, 0) == channel) last_channel = channel;
}

// The mixer loops a MIDI file it cannot read by restarting it without end in
// its audio callback, which freezes the game: only a file that passes the
// check reaches it, and the mixer decodes the very bytes checked.
static void load_music(const char* file_name, Music* music) {
    std::string path = data_file_path(file_name);
    file_loads++;
#ifdef __EMSCRIPTEN__
    // A page has no synthesiser: the web build renders the tune to OGG at
    // build time, beside the MIDI file under the same name.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".mid") == 0)
        path.replace(path.size() - 4, 4, ".ogg");
    if (!read_whole_file(path, music_file_limit, &music->bytes)) return;
    if (SDL_RWops* ogg = SDL_RWFromConstMem(music->bytes.data(), int(music->bytes.size())))
        music->music = Mix_LoadMUS_RW(ogg, 1);
    if (!music->music) music->bytes.clear();
    return;
#endif
    if (!read_whole_file(path, music_file_limit, &music->bytes)) return; // missing: silence
    if (const char* fault = midi_fault(music->bytes.data(), music->bytes.size())) {
        log_message(LogRepeat::Once, "brickwalk: music %s not played: %s", path.c_str(), fault);
        music->bytes.clear();
        return;
    }
    synthesiser_logging_open(); // its library may have been loaded only now
    SDL_RWops* source = SDL_RWFromConstMem(music->bytes.data(), int(music->bytes.size()));
    if (source) music->music = Mix_LoadMUS_RW(source, 1);
    if (!music->music) music->bytes.clear();
}

void platform_play_music(const char* file_name) {
    if (!audio_open || !file_name) return;
    Mix_HaltMusic();
    auto found = music_by_name.find(std::string_view(file_name));
    if (found == music_by_name.end()) {
        found = music_by_name.emplace(file_name, Music{}).first;
        load_music(file_name, &found->second);
    }
    if (found->second.music) Mix_PlayMusic(found->second.music, -1);
}

void sound_pause(bool paused) {
    if (!audio_open) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

// The master volume covers channels allocated later too.
void sound_mute(bool muted) {
    if (!audio_open) return;
    Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
}

int platform_audio_open() {
    return audio_open ? 1 : 0;
}
int32_t platform_last_sound_channel() {
    return last_channel;
}
int platform_channel_playing(int32_t channel) {
    if (!audio_open || channel < 0 || channel >= channels_used) return 0;
    return Mix_Playing(channel) ? 1 : 0;
}
int platform_music_playing() {
    return audio_open && Mix_PlayingMusic() ? 1 : 0;
}
int32_t platform_sound_file_loads() {
    return file_loads;
}
