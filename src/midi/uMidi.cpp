#include "uMidi.h"

#include <algorithm>
#include <stdexcept>

// ---- TMidiThread ----

TMidiThread::TMidiThread(TMidiDevice& device, std::shared_ptr<TMidiClock> clock)
    : FDevice(device), FClock(std::move(clock)), FThread([this] { Execute(); }) {}

TMidiThread::~TMidiThread() {
    Terminate();
    WaitFor();
    std::lock_guard g(FLock);
    FEventList.clear();
    FIncoming.clear();
}

void TMidiThread::QueueShortMsg(int32_t delay, uint32_t msg) {
    {
        std::lock_guard g(FLock);
        if (FEventList.empty() && FIncoming.empty()) FClock->Align();
        FIncoming.push_back({delay, msg});
    }
    FWakeCv.notify_one();
}

void TMidiThread::RemoveChannel(int channel) {
    std::lock_guard g(FLock);
    auto ofChannel = [channel](const TMidiEvent& e) { return static_cast<int>(e.msg & 0x0F) == channel; };
    std::erase_if(FEventList, ofChannel);
    std::erase_if(FIncoming, ofChannel);
}

void TMidiThread::Terminate() {
    {
        std::lock_guard g(FLock);
        FTerminated = true;
    }
    FWakeCv.notify_one();
}

void TMidiThread::WaitFor() {
    if (FThread.joinable()) FThread.join();
}

void TMidiThread::Wake() {
    std::lock_guard g(FLock);  // the worker is either waiting or will see the change
    FWakeCv.notify_one();
}

size_t TMidiThread::PendingCount() const {
    std::lock_guard g(FLock);
    return FEventList.size() + FIncoming.size();
}

void TMidiThread::Send(uint32_t msg) {
    // A failing port must not take the worker down; what cannot be sent is dropped.
    try {
        FDevice.SendShortMsg(msg);
    } catch (...) {
    }
}

void TMidiThread::Pass() {
    size_t kept = 0;
    for (size_t i = 0; i < FEventList.size(); ++i) {
        TMidiEvent e = FEventList[i];
        if (--e.delay <= 0)
            Send(e.msg);
        else
            FEventList[kept++] = e;
    }
    FEventList.resize(kept);
}

void TMidiThread::SendDue() {
    std::erase_if(FEventList, [this](const TMidiEvent& e) {
        if (e.delay > 0) return false;
        Send(e.msg);
        return true;
    });
}

void TMidiThread::Execute() {
    bool restart = true;
    uint32_t previous = 0;
    std::unique_lock lk(FLock);
    while (!FTerminated) {
        ++FWakeUps;
        if (!FDevice.ThreadEnabled()) {
            // Paused: nothing is counted, so the pause is not charged to anyone.
            restart = true;
            FClock->Wait(lk, FWakeCv, previous, std::nullopt);
            continue;
        }
        uint32_t now = FClock->Now();
        uint32_t elapsed = restart ? 0 : now - previous;  // unsigned: right across the wrap
        restart = false;
        previous = now;
        elapsed = std::min<uint32_t>(elapsed, 1000);
        for (uint32_t i = 0; i < elapsed && !FEventList.empty(); ++i) Pass();

        // Newcomers count from this reading, not from the last one, which may be
        // long ago when the worker was idle. Those without delay go out now.
        FEventList.insert(FEventList.end(), FIncoming.begin(), FIncoming.end());
        FIncoming.clear();
        SendDue();

        std::optional<uint32_t> due;
        for (auto& e : FEventList) due = std::min<uint32_t>(due.value_or(UINT32_MAX), static_cast<uint32_t>(e.delay));
        FClock->Wait(lk, FWakeCv, previous, due);
    }
}

// ---- TMidiChannel ----

TMidiChannel::TMidiChannel(TMidiDevice& device, int channel) : FChannel(channel), FDevice(device) {}

uint32_t TMidiChannel::MakeShortMsg(int channel, int kind, int data1, int data2) {
    return static_cast<uint32_t>(channel & 0xFF) + static_cast<uint32_t>(kind & 0xFF) * 16 +
           static_cast<uint32_t>(data1 & 0xFF) * 256 + static_cast<uint32_t>(data2 & 0xFF) * 65536;
}

void TMidiChannel::NoteOnDelayed(int32_t delay, uint8_t note, uint8_t vel) {
    uint8_t used = vel == 255 ? static_cast<uint8_t>(FPrevVel) : vel;
    FDevice.QueueShortMsg(delay, MakeShortMsg(FChannel, 0x9, note, used));
    FPrevVel = static_cast<int8_t>(used);
}

void TMidiChannel::NoteOn(uint8_t note, uint8_t vel) { NoteOnDelayed(0, note, vel); }

void TMidiChannel::NoteOffDelayed(int32_t delay, uint8_t note) {
    FDevice.QueueShortMsg(delay, MakeShortMsg(FChannel, 0x9, note, 0));
}

void TMidiChannel::NoteOff(uint8_t note) { NoteOffDelayed(0, note); }

void TMidiChannel::PChange(uint8_t p) { FDevice.QueueShortMsg(0, MakeShortMsg(FChannel, 0xC, p, 0)); }

void TMidiChannel::SetVel(uint8_t vel) { FPrevVel = static_cast<int8_t>(vel); }

void TMidiChannel::AllSoundOff() {
    FDevice.Thread().RemoveChannel(FChannel);
    FDevice.QueueShortMsg(0, MakeShortMsg(FChannel, 0xB, 120, 0));
}

// ---- TMidiDevice ----

TMidiDevice::TMidiDevice(int AChannelCount, std::unique_ptr<TMidiPortService> ports, std::shared_ptr<TMidiClock> clock)
    : FPorts(std::move(ports)) {
    // The channel number is added into the status byte: 16 would carry into the kind.
    if (AChannelCount < 0 || AChannelCount > 16) throw std::invalid_argument("TMidiDevice: 0 to 16 channels");
    if (!FPorts) throw std::invalid_argument("TMidiDevice: no port service");
    UpdateDeviceList();
    for (int i = 0; i < AChannelCount; ++i) FChannels.push_back(std::make_unique<TMidiChannel>(*this, i));
    FThreadEnabled = true;
    FThread = std::make_unique<TMidiThread>(*this, std::move(clock));
}

TMidiDevice::~TMidiDevice() {
    FThread.reset();  // no message may go out after Close
    Close();
}

void TMidiDevice::UpdateDeviceList() { FDeviceList = FPorts->PortNames(); }

bool TMidiDevice::ThreadEnabled() const {
    std::lock_guard g(FCriticalSection);
    return FThreadEnabled;
}

void TMidiDevice::SetThreadEnabled(bool enabled) {
    {
        std::lock_guard g(FCriticalSection);
        FThreadEnabled = enabled;
    }
    if (FThread) FThread->Wake();  // after the device lock is released: lock order
}

bool TMidiDevice::Open() {
    Close();
    std::lock_guard g(FCriticalSection);
    std::string reason;
    if (FDeviceID < 0 || FDeviceID >= static_cast<int>(FDeviceList.size())) {
        reason = FDeviceList.empty() ? "MIDI 出力ポートがありません。" : "選ばれた MIDI 出力ポートがありません。";
    } else if (FPorts->Open(FDeviceID, reason)) {
        FDevice = true;
        FOpenFailureReason.clear();
        return true;
    }
    FDevice = false;
    FOpenFailureReason = reason.empty() ? "MIDI 出力ポートを開けませんでした。" : reason;
    return false;
}

void TMidiDevice::Close() {
    std::lock_guard g(FCriticalSection);
    if (!FDevice) return;
    FPorts->Close();
    FDevice = false;
}

bool TMidiDevice::IsOpen() const {
    std::lock_guard g(FCriticalSection);
    return FDevice;
}

std::string TMidiDevice::OpenFailureReason() const {
    std::lock_guard g(FCriticalSection);
    return FOpenFailureReason;
}

void TMidiDevice::SendShortMsg(uint32_t msg) {
    std::lock_guard g(FCriticalSection);
    if (FDevice) FPorts->Send(msg);
}

void TMidiDevice::QueueShortMsg(int32_t delay, uint32_t msg) { FThread->QueueShortMsg(delay, msg); }

void TMidiDevice::AllSoundOff() {
    for (auto& c : FChannels) c->AllSoundOff();
}
