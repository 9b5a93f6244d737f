/*
 * Joins several port services into one numbered list and passes calls on to the one that is open.
 * PortNames builds the table that Open uses to turn a list number into a service and its own port
 * number. FOpen then steers messages and queries; with nothing open, messages are dropped and
 * queries answer empty. ShortMsgBytes stands apart and unpacks a message word.
 */
#include "MidiPort.h"
#include "Texts.h"

TPortServiceList::TPortServiceList(std::vector<std::unique_ptr<TMidiPortService>> services)
    : FServices(std::move(services)) {}

std::vector<std::string> TPortServiceList::PortNames() {
    std::vector<std::string> names;
    FIndex.clear();
    for (auto& s : FServices) {
        auto part = s->PortNames();
        for (int i = 0; i < static_cast<int>(part.size()); ++i) {
            names.push_back(part[i]);
            // With services of 2 and 3 ports, number 3 becomes the second service's port 1.
            FIndex.emplace_back(s.get(), i);
        }
    }
    return names;
}

bool TPortServiceList::Open(int index, std::string& reason) {
    Close();
    // Open may come before any listing; otherwise the index is read against the last listing, the
    // one its number was taken from.
    if (FIndex.empty()) PortNames();
    if (index < 0 || index >= static_cast<int>(FIndex.size())) {
        reason = Tx("MidiPort", "選ばれた MIDI 出力ポートがありません。");
        return false;
    }
    auto [service, local] = FIndex[index];
    if (!service->Open(local, reason)) return false;
    // Set only after success, so a failed Open leaves nothing open.
    FOpen = service;
    return true;
}

void TPortServiceList::Close() {
    // The exchange clears FOpen before the service closes, so a second Close finds nothing to do.
    if (auto* open = FOpen.exchange(nullptr)) open->Close();
}

void TPortServiceList::Send(uint32_t msg) {
    if (auto* open = FOpen.load()) open->Send(msg);
}

std::optional<uint32_t> TPortServiceList::IdleRelease() const {
    auto* open = FOpen.load();
    return open ? open->IdleRelease() : std::nullopt;
}

void TPortServiceList::ReleaseOutput() {
    if (auto* open = FOpen.load()) open->ReleaseOutput();
}

void TPortServiceList::AcquireOutput() {
    if (auto* open = FOpen.load()) open->AcquireOutput();
}

std::string TPortServiceList::OutputProblem() const {
    auto* open = FOpen.load();
    return open ? open->OutputProblem() : std::string();
}

void TPortServiceList::SetReferencePitch(double a4Hz) {
    for (auto& s : FServices) s->SetReferencePitch(a4Hz);
}

void TPortServiceList::SetSoundFont(const std::string& path) {
    for (auto& s : FServices) s->SetSoundFont(path);
}

std::string TPortServiceList::OpenNotice() const {
    auto* open = FOpen.load();
    return open ? open->OpenNotice() : std::string();
}

TReadyWait TPortServiceList::WaitBefore(uint32_t msg) {
    auto* open = FOpen.load();
    return open ? open->WaitBefore(msg) : TReadyWait();
}

std::vector<uint8_t> ShortMsgBytes(uint32_t msg) {
    // The status is the low byte: 0x7F3C90 gives 90 3C 7F.
    uint8_t status = msg & 0xFF, d1 = (msg >> 8) & 0xFF, d2 = (msg >> 16) & 0xFF;
    if (status < 0x80) return {};
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0: return {status, d1};
        case 0xF0:
            // Only the fixed-length system messages fit in a word.
            if (status == 0xF1 || status == 0xF3) return {status, d1};
            if (status == 0xF2) return {status, d1, d2};
            // System exclusive has no fixed length, so no bytes are given for it.
            if (status == 0xF0 || status == 0xF7) return {};
            return {status};
        default: return {status, d1, d2};
    }
}
