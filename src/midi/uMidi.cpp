#include "uMidi.h"
#include "Texts.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

// ---- TMidiThread ----

TMidiThread::TMidiThread(TMidiDevice& device, std::shared_ptr<TMidiClock> clock)
    : FDevice(device), FClock(std::move(clock)), FThread([this] { Execute(); }) {}

TMidiThread::~TMidiThread() {
    Terminate();
    WaitFor();
    FClock->WorkerGone();
    std::lock_guard g(FLock);
    FEventList.clear();
    FIncoming.clear();
}

void TMidiThread::QueueShortMsg(int32_t delay, uint32_t msg) {
    {
        std::lock_guard g(FLock);
        if (FEventList.empty() && FIncoming.empty()) FClock->Align();
        FIncoming.push_back({delay, msg});
        ++FNotices;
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
    FStop.request_stop();
    {
        std::lock_guard g(FLock);
        FTerminated = true;
        ++FNotices;
    }
    FWakeCv.notify_one();
}

void TMidiThread::WaitFor() {
    if (FThread.joinable()) FThread.join();
}

void TMidiThread::Wake() {
    std::lock_guard g(FLock);  // the worker is either waiting or will see the change
    ++FNotices;
    FWakeCv.notify_one();
}

void TMidiThread::PrepareOutput() {
    {
        std::lock_guard g(FLock);
        FAcquireWanted = true;
        ++FNotices;
    }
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

void TMidiThread::Pass(std::vector<uint32_t>& out) {
    size_t kept = 0;
    for (size_t i = 0; i < FEventList.size(); ++i) {
        TMidiEvent e = FEventList[i];
        if (--e.delay <= 0)
            out.push_back(e.msg);
        else
            FEventList[kept++] = e;
    }
    FEventList.resize(kept);
}

void TMidiThread::SendDue(std::vector<uint32_t>& out) {
    std::erase_if(FEventList, [&out](const TMidiEvent& e) {
        if (e.delay > 0) return false;
        out.push_back(e.msg);
        return true;
    });
}

void TMidiThread::Execute() {
    bool restart = true;
    uint32_t previous = 0;
    bool counting = false;      // the port has had work and not been released since
    uint32_t quietSince = 0;    // reading when it last had work
    std::vector<uint32_t> out;  // due now, in order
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
        for (uint32_t i = 0; i < elapsed && !FEventList.empty(); ++i) Pass(out);

        // Newcomers count from this reading, not from the last one, which may be
        // long ago when the worker was idle. Those without delay go out now.
        FEventList.insert(FEventList.end(), FIncoming.begin(), FIncoming.end());
        FIncoming.clear();
        SendDue(out);

        bool acquire = std::exchange(FAcquireWanted, false);
        if (acquire || !out.empty()) {
            // Taking an audio output can take tens of milliseconds: not under the queue lock.
            uint64_t notices = FNotices;
            bool waited = false;
            lk.unlock();
            if (acquire) FDevice.AcquireOutput();
            for (uint32_t msg : out) {
                if (TReadyWait wait = FDevice.WaitBefore(msg)) {
                    wait(FStop.get_token());
                    waited = true;
                }
                Send(msg);
            }
            lk.lock();
            out.clear();
            counting = true;
            quietSince = now;
            if (waited) {
                // The notes still queued (a chord's note-offs) count from the
                // note that waited, not from before the wait.
                restart = true;
                quietSince = FClock->Now();
                continue;
            }
            if (FNotices != notices) continue;  // its wake-up came while the lock was free
        }

        std::optional<uint32_t> due;
        for (auto& e : FEventList) due = std::min<uint32_t>(due.value_or(UINT32_MAX), static_cast<uint32_t>(e.delay));
        if (counting && FEventList.empty()) {
            // Quiet: the output goes back once, at the end of the port's idle spell.
            // Afterwards nothing is due and the worker sleeps until it is given work.
            auto idle = FDevice.IdleRelease();
            uint32_t quiet = now - quietSince;
            if (idle && quiet < *idle) {
                due = *idle - quiet;
            } else {
                counting = false;
                if (idle) {
                    uint64_t notices = FNotices;
                    lk.unlock();
                    FDevice.ReleaseOutput();
                    lk.lock();
                    if (FNotices != notices) continue;
                }
            }
        }
        FClock->Wait(lk, FWakeCv, previous, due);
    }
}

// ---- TMidiChannel ----

TMidiChannel::TMidiChannel(TMidiDevice& device, int channel) : FChannel(channel), FDevice(device) {}

uint32_t TMidiChannel::MakeShortMsg(int channel, int kind, int data1, int data2) {
    return static_cast<uint32_t>(channel & 0xFF) + static_cast<uint32_t>(kind & 0xFF) * 16 +
           static_cast<uint32_t>(data1 & 0x7F) * 256 + static_cast<uint32_t>(data2 & 0x7F) * 65536;
}

static int ClampVel(int vel) { return std::clamp(vel, 0, 127); }

void TMidiChannel::NoteOnDelayed(int32_t delay, int note, int vel) {
    int used = vel == 255 ? FPrevVel : ClampVel(vel);
    FPrevVel = static_cast<int8_t>(used);
    if (IsDataByte(note)) FDevice.QueueShortMsg(delay, MakeShortMsg(FChannel, 0x9, note, used));
}

void TMidiChannel::NoteOn(int note, int vel) { NoteOnDelayed(0, note, vel); }

void TMidiChannel::NoteOffDelayed(int32_t delay, int note) {
    if (IsDataByte(note)) FDevice.QueueShortMsg(delay, MakeShortMsg(FChannel, 0x9, note, 0));
}

void TMidiChannel::NoteOff(int note) { NoteOffDelayed(0, note); }

void TMidiChannel::PChange(int p) {
    if (IsDataByte(p)) FDevice.QueueShortMsg(0, MakeShortMsg(FChannel, 0xC, p, 0));
}

void TMidiChannel::SetVel(int vel) { FPrevVel = static_cast<int8_t>(ClampVel(vel)); }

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
    for (int i = 0; i < AChannelCount; ++i) FChannels.push_back(std::make_unique<TMidiChannel>(*this, i));
    FThreadEnabled = true;
    FThread = std::make_unique<TMidiThread>(*this, std::move(clock));
}

TMidiDevice::~TMidiDevice() {
    FThread.reset();  // no message may go out after Close
    Close();
}

void TMidiDevice::UpdateDeviceList() {
    FDeviceList = FPorts->PortNames();
    FListed = true;
}

const std::vector<std::string>& TMidiDevice::DeviceList() const {
    if (!FListed) {
        FDeviceList = FPorts->PortNames();
        FListed = true;
    }
    return FDeviceList;
}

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
    if (!OpenPort()) return false;
    // Starts the quiet count: an output that is opened and never used is given back too.
    FThread->PrepareOutput();  // after the device lock is released: lock order
    return true;
}

bool TMidiDevice::OpenPort() {
    std::lock_guard g(FCriticalSection);
    std::string reason;
    DeviceList();
    if (FDeviceID < 0 || FDeviceID >= static_cast<int>(FDeviceList.size())) {
        reason = FDeviceList.empty() ? Tx("uMidi", "MIDI 出力ポートがありません。")
                                     : Tx("uMidi", "選ばれた MIDI 出力ポートがありません。");
    } else if (FPorts->Open(FDeviceID, reason)) {
        FDevice = true;
        FOpenFailureReason.clear();
        return true;
    }
    FDevice = false;
    FOpenFailureReason = reason.empty() ? Tx("uMidi", "MIDI 出力ポートを開けませんでした。") : reason;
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

void TMidiDevice::PrepareOutput() { FThread->PrepareOutput(); }

std::string TMidiDevice::OutputProblem() const {
    // The service answers for a closed port too (empty), so no device lock is
    // needed, and none is taken: the worker may hold it while the output starts.
    return FPorts->OutputProblem();
}

std::optional<uint32_t> TMidiDevice::IdleRelease() const {
    std::lock_guard g(FCriticalSection);
    return FDevice ? FPorts->IdleRelease() : std::nullopt;
}

void TMidiDevice::ReleaseOutput() {
    std::lock_guard g(FCriticalSection);
    if (FDevice) FPorts->ReleaseOutput();
}

void TMidiDevice::AcquireOutput() {
    std::lock_guard g(FCriticalSection);
    if (FDevice) FPorts->AcquireOutput();
}

void TMidiDevice::SendShortMsg(uint32_t msg) {
    std::lock_guard g(FCriticalSection);
    if (FDevice) FPorts->Send(msg);
}

void TMidiDevice::QueueShortMsg(int32_t delay, uint32_t msg) { FThread->QueueShortMsg(delay, msg); }

TReadyWait TMidiDevice::WaitBefore(uint32_t msg) {
    std::lock_guard g(FCriticalSection);
    return FDevice ? FPorts->WaitBefore(msg) : TReadyWait();
}

void TMidiDevice::SetReferencePitch(double a4Hz) {
    std::lock_guard g(FCriticalSection);
    FPorts->SetReferencePitch(a4Hz);
}

void TMidiDevice::SetSoundFont(const std::string& path) {
    std::lock_guard g(FCriticalSection);
    FPorts->SetSoundFont(path);
}

std::string TMidiDevice::OpenNotice() const {
    std::lock_guard g(FCriticalSection);
    return FDevice ? FPorts->OpenNotice() : std::string();
}

void TMidiDevice::AllSoundOff() {
    for (auto& c : FChannels) c->AllSoundOff();
}
