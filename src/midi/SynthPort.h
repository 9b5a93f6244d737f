#pragma once
// The built-in synthesizer: FluidSynth with a General MIDI soundfont, so the
// program sounds on a desktop where no MIDI synthesizer runs.
#include <string>
#include <vector>

#include "MidiPort.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_audio_driver_t;

struct TSynthOptions {
    bool AudioOutput = true;  // false: nothing plays, tests pull samples with Render
    std::string SoundFont;    // empty: search as SoundFontCandidates says
    double SampleRate = 48000;
};

class TSynthPortService : public TMidiPortService {
public:
    static constexpr const char* Name = "内蔵シンセサイザー";

    explicit TSynthPortService(TSynthOptions options = {});
    ~TSynthPortService() override;
    std::vector<std::string> PortNames() override { return {Name}; }
    bool Open(int index, std::string& reason) override;
    void Close() override;
    void Send(uint32_t msg) override;

    // Fills frames of stereo output; only without an audio driver. False when closed.
    bool Render(float* left, float* right, int frames);
    _fluid_synth_t* Synth() const { return FSynth; }
    const std::string& SoundFontPath() const { return FSoundFontPath; }
    const std::string& AudioDriverName() const { return FDriverName; }

    // Where the soundfont is looked for, first match wins: $SORVENNA_SOUNDFONT,
    // FluidSynth's default soundfont, then the Debian GM soundfonts.
    static std::vector<std::string> SoundFontCandidates();

private:
    TSynthOptions FOptions;
    _fluid_hashtable_t* FSettings = nullptr;
    _fluid_synth_t* FSynth = nullptr;
    _fluid_audio_driver_t* FDriver = nullptr;
    std::string FSoundFontPath, FDriverName;
};

// Routes FluidSynth's messages into a buffer instead of the terminal; the last
// error is quoted in a failed Open's reason.
void InstallSynthLog();
