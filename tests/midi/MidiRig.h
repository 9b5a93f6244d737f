/*
 * Tests drive Dev, move time through Clock and read the resulting words back with Sent; the two
 * helpers pack and unpack a word with its status in the lowest byte.
 */
#pragma once
// A device over recording ports and a fake clock: nothing waits for real time.
#include <array>
#include <memory>

#include "FakeMidiClock.h"
#include "RecordingPort.h"
#include "uMidi.h"

struct TMidiRig {
    explicit TMidiRig(std::vector<std::string> names = {"ポートA", "ポートB"}, int channels = 16, bool open = true,
                      uint32_t start = 1000)
        : Clock(std::make_shared<TFakeMidiClock>(start)),
          Rec(std::make_shared<TRecordingPortService>(std::move(names))),
          Dev(std::make_unique<TMidiDevice>(channels, ShareService(Rec), Clock)) {
        if (open) Dev->Open();
    }
    std::vector<uint32_t> Sent() const { return Rec->Messages(); }

    // Clock and Rec stand before Dev because members are initialised in this order and Dev's
    // initialiser uses both.
    std::shared_ptr<TFakeMidiClock> Clock;
    std::shared_ptr<TRecordingPortService> Rec;
    std::unique_ptr<TMidiDevice> Dev;
};

inline std::array<uint8_t, 4> Bytes(uint32_t w) {
    return {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}

inline uint32_t Word(uint8_t status, uint8_t d1, uint8_t d2) { return status | d1 << 8 | d2 << 16; }
