#include "MidiPort.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <cstdlib>
#include <mutex>

#include "SynthPort.h"
#include "SystemPorts.h"

TPortServiceList::TPortServiceList(std::vector<std::unique_ptr<TMidiPortService>> services)
    : FServices(std::move(services)) {}

std::vector<std::string> TPortServiceList::PortNames() {
    std::vector<std::string> names;
    FIndex.clear();
    for (auto& s : FServices) {
        auto part = s->PortNames();
        for (int i = 0; i < static_cast<int>(part.size()); ++i) {
            names.push_back(part[i]);
            FIndex.emplace_back(s.get(), i);
        }
    }
    return names;
}

bool TPortServiceList::Open(int index, std::string& reason) {
    Close();
    if (FIndex.empty()) PortNames();
    if (index < 0 || index >= static_cast<int>(FIndex.size())) {
        reason = "選ばれた MIDI 出力ポートがありません。";
        return false;
    }
    auto [service, local] = FIndex[index];
    if (!service->Open(local, reason)) return false;
    FOpen = service;
    return true;
}

void TPortServiceList::Close() {
    if (FOpen) FOpen->Close();
    FOpen = nullptr;
}

void TPortServiceList::Send(uint32_t msg) {
    if (FOpen) FOpen->Send(msg);
}

std::unique_ptr<TMidiPortService> DefaultPortService() {
    std::vector<std::unique_ptr<TMidiPortService>> services;
    services.push_back(std::make_unique<TSynthPortService>());
    services.push_back(std::make_unique<TSystemPortService>());
    return std::make_unique<TPortServiceList>(std::move(services));
}

std::vector<uint8_t> ShortMsgBytes(uint32_t msg) {
    uint8_t status = msg & 0xFF, d1 = (msg >> 8) & 0xFF, d2 = (msg >> 16) & 0xFF;
    if (status < 0x80) return {};
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0: return {status, d1};
        case 0xF0:
            // Only the fixed-length system messages fit in a word.
            if (status == 0xF1 || status == 0xF3) return {status, d1};
            if (status == 0xF2) return {status, d1, d2};
            if (status == 0xF0 || status == 0xF7) return {};
            return {status};
        default: return {status, d1, d2};
    }
}

static void Silent(const char*) {}
static void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}

void PrepareAudioEnvironment() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A JACK client must never start a server of its own: that takes seconds
        // and leaves a jackd behind on a desktop that plays through PulseAudio.
        setenv("JACK_NO_START_SERVER", "1", 0);
        // Probing for servers and sound cards that are not there is normal; the
        // libraries would otherwise fill the terminal with errors. Open() says
        // what went wrong where it matters.
        jack_set_error_function(Silent);
        jack_set_info_function(Silent);
        snd_lib_error_set_handler(SilentAlsa);
        InstallSynthLog();
    });
}
