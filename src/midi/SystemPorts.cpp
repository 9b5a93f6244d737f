#include "SystemPorts.h"

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "AudioEnvironment.h"
#include "KeyTuning.h"
#include "Texts.h"

std::string StripPortNumbers(const std::string& name) {
    static const std::regex tail(R"(\s+\d+:\d+$)");
    return std::regex_replace(name, tail, "");
}

// RtMidi complains on the terminal when it finds no JACK server; ask first.
static bool JackServerRuns() {
    jack_client_t* probe = jack_client_open("sorvenna-probe", JackNoStartServer, nullptr);
    if (!probe) return false;
    jack_client_close(probe);
    return true;
}

static void KeepError(RtMidiError::Type type, const std::string& text, void* self) {
    if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) *static_cast<std::string*>(self) = text;
}

TSystemPortService::TSystemPortService() { PrepareAudioEnvironment(); }

void TSystemPortService::EnsureOut() {
    // Looking for a sequencer or a JACK server takes a while: only when the
    // ports are first asked for, not at start-up.
    if (FTried) return;
    FTried = true;
    // RtMidi's default constructor prints and throws without an ALSA sequencer,
    // so each API is tried on its own, ALSA only where its device exists.
    std::vector<RtMidi::Api> apis;
    if (access("/dev/snd/seq", R_OK | W_OK) == 0) apis.push_back(RtMidi::LINUX_ALSA);
    if (JackServerRuns()) apis.push_back(RtMidi::UNIX_JACK);
    for (auto api : apis) {
        try {
            auto out = std::make_unique<RtMidiOut>(api, "Sorvenna");
            out->setErrorCallback(KeepError, &FLastError);
            FOut = std::move(out);
            break;
        } catch (const RtMidiError&) {
        }
    }
}

TSystemPortService::~TSystemPortService() { Close(); }

std::vector<std::string> TSystemPortService::CurrentNames() {
    EnsureOut();
    std::vector<std::string> names;
    if (!FOut) return names;
    unsigned n = FOut->getPortCount();
    for (unsigned i = 0; i < n; ++i) names.push_back(StripPortNumbers(FOut->getPortName(i)));
    return names;
}

std::vector<std::string> TSystemPortService::PortNames() {
    FNames = CurrentNames();
    return FNames;
}

bool TSystemPortService::Open(int index, std::string& reason) {
    Close();
    if (!FOut || index < 0 || index >= static_cast<int>(FNames.size())) {
        reason = Tx("SystemPorts", "選ばれた MIDI 出力ポートがありません。");
        return false;
    }
    // Ports come and go while the program runs: open by name, not by the
    // position the port had when the list was made.
    const std::string& want = FNames[index];
    auto now = CurrentNames();
    auto it = std::find(now.begin(), now.end(), want);
    if (it == now.end()) {
        reason =
            Fill(Tx("SystemPorts", "MIDI 出力ポート「%1」が見つかりません。機器がつながっているか確かめてください。"),
                 {want});
        return false;
    }
    FLastError.clear();
    FOut->openPort(static_cast<unsigned>(it - now.begin()), "Sorvenna out");
    if (!FOut->isPortOpen()) {
        reason = FLastError.empty()
                     ? Fill(Tx("SystemPorts", "MIDI 出力ポート「%1」を開けませんでした。"), {want})
                     : Fill(Tx("SystemPorts", "MIDI 出力ポート「%1」を開けませんでした。（%2）"), {want, FLastError});
        return false;
    }
    FRetuned = false;
    if (FReference != 440) SendTuning();
    return true;
}

void TSystemPortService::SetReferencePitch(double a4Hz) {
    FReference = a4Hz;
    if (FOut && FOut->isPortOpen() && (a4Hz != 440 || FRetuned)) SendTuning();
}

void TSystemPortService::SendTuning() {
    for (const auto& m : MasterTuningMessages(FReference)) FOut->sendMessage(m.data(), m.size());
    FRetuned = FReference != 440;
}

std::vector<std::vector<uint8_t>> MasterTuningMessages(double a4Hz) {
    const double cents = ReferenceCents(a4Hz);
    const int semitones = std::clamp(int(std::lround(cents / 100)), -64, 63);
    const double fine = cents - 100.0 * semitones;  // within ±50
    const int value = std::clamp(int(std::lround(8192 + fine * 8192 / 100)), 0, 16383);
    return {{0xF0, 0x7F, 0x7F, 0x04, 0x04, 0x00, uint8_t(0x40 + semitones), 0xF7},
            {0xF0, 0x7F, 0x7F, 0x04, 0x03, uint8_t(value & 0x7F), uint8_t(value >> 7), 0xF7}};
}

void TSystemPortService::Close() {
    if (FOut && FOut->isPortOpen()) FOut->closePort();
}

void TSystemPortService::Send(uint32_t msg) {
    if (!FOut || !FOut->isPortOpen()) return;
    auto bytes = ShortMsgBytes(msg);
    if (!bytes.empty()) FOut->sendMessage(bytes.data(), bytes.size());
}
