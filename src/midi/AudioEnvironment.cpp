#include "AudioEnvironment.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdlib>
#include <mutex>

static void Silent(const char*) {}
static void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}

namespace {
bool UserLatency = false;
}

bool UserPulseLatency() {
    PrepareAudioEnvironment();
    return UserLatency;
}

void PrepareAudioEnvironment() {
    static std::once_flag once;
    std::call_once(once, [] {
        UserLatency = std::getenv(PulseLatencyVariable) != nullptr;
        // A JACK client must never start a server of its own: that takes seconds
        // and leaves a jackd behind on a desktop that plays through PulseAudio.
        setenv("JACK_NO_START_SERVER", "1", 0);
        // Probing for servers and sound cards that are not there is normal; the
        // libraries would otherwise fill the terminal with errors. Open() says
        // what went wrong where it matters.
        // The sound server's mixer lists the program under its own name, not as
        // "FluidSynth" (which FluidSynth's PulseAudio driver passes to libpulse);
        // a name the user set in the environment wins.
        setenv("PULSE_PROP_OVERRIDE_application.name", "Sorvenna", 0);
        setenv("PULSE_PROP_OVERRIDE_application.icon_name", "sorvenna", 0);
        setenv("PULSE_PROP_OVERRIDE_application.id", "sorvenna", 0);
        jack_set_error_function(Silent);
        jack_set_info_function(Silent);
        snd_lib_error_set_handler(SilentAlsa);
    });
}
