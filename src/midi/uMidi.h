#pragma once
// MIDI output: a device with numbered channels and a worker thread that sends
// queued short messages when their delay has run out.
//
// Locks: the worker's queue lock and the device lock. Whoever needs both takes
// the queue lock first; nothing takes them the other way round.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DefaultPorts.h"
#include "MidiClock.h"
#include "MidiPort.h"

class TMidiDevice;

struct TMidiEvent {
    int32_t delay;  // milliseconds still to wait
    uint32_t msg;
};

// Counts the delay of every queued message down by one per elapsed
// millisecond (at most 1000 per wake-up) and sends what has run out, in queue
// order. Sleeps until the next message is due or a new one is queued; when the
// port names an idle release, also until that much quiet has passed, once.
// Sending and the port's output work happen outside the queue lock, so the UI
// thread can always queue at once.
class TMidiThread {
public:
    TMidiThread(TMidiDevice& device, std::shared_ptr<TMidiClock> clock);
    // Stops the loop; pending events are discarded unsent.
    ~TMidiThread();
    TMidiThread(const TMidiThread&) = delete;
    TMidiThread& operator=(const TMidiThread&) = delete;

    void QueueShortMsg(int32_t delay, uint32_t msg);
    // Discards, unsent, every pending event of this channel; others keep their order.
    void RemoveChannel(int channel);
    void Terminate();
    void WaitFor();
    // ThreadEnabled changed: look again.
    void Wake();
    // Asks the worker to take the port's output (TMidiDevice::PrepareOutput).
    void PrepareOutput();

    size_t PendingCount() const;
    // Loop cycles so far (each one a wake-up).
    uint64_t WakeUps() const { return FWakeUps.load(); }

private:
    void Execute();
    void Pass(std::vector<uint32_t>& out);
    void SendDue(std::vector<uint32_t>& out);
    void Send(uint32_t msg);

    TMidiDevice& FDevice;
    std::shared_ptr<TMidiClock> FClock;
    mutable std::mutex FLock;  // the queue lock
    std::condition_variable FWakeCv;
    std::vector<TMidiEvent> FEventList;  // counting down
    std::vector<TMidiEvent> FIncoming;   // queued since the worker last looked
    bool FTerminated = false;
    bool FAcquireWanted = false;
    uint64_t FNotices = 0;  // bumped with every notification, so none is missed while unlocked
    std::atomic<uint64_t> FWakeUps{0};
    std::stop_source FStop;  // ends a wait for the port (TMidiDevice::WaitBefore)
    std::thread FThread;     // last: starts once everything above exists
};

class TMidiChannel {
public:
    TMidiChannel(TMidiDevice& device, int channel);

    int Channel() const { return FChannel; }
    // Data bytes stay 0-127 whatever the caller passes: a note or program
    // outside 0-127 is not sent at all (masking would play another note), a
    // velocity above 127 is 127 and one below 0 is 0.
    // vel 255 means "the velocity of the previous note-on".
    void NoteOnDelayed(int32_t delay, int note, int vel);
    void NoteOn(int note, int vel);
    // A note-on with velocity 0.
    void NoteOffDelayed(int32_t delay, int note);
    void NoteOff(int note);
    void PChange(int p);
    void SetVel(int vel);
    // Withdraws this channel's pending messages, then queues all-sound-off.
    void AllSoundOff();

    // channel + kind*16 + data1*256 + data2*65536: the low 8 bits of channel
    // and kind, the low 7 bits of each data byte (a data byte never carries
    // the high bit of a status byte).
    static uint32_t MakeShortMsg(int channel, int kind, int data1, int data2);
    static bool IsDataByte(int v) { return v >= 0 && v <= 127; }

private:
    int FChannel;
    TMidiDevice& FDevice;
    int8_t FPrevVel = 127;
};

class TMidiDevice {
public:
    // AChannelCount: 0 to 16 (std::invalid_argument otherwise). The port list is
    // read once, here. The default clock is real time.
    explicit TMidiDevice(int AChannelCount, std::unique_ptr<TMidiPortService> ports = DefaultPortService(),
                         std::shared_ptr<TMidiClock> clock = std::make_shared<TSteadyMidiClock>());
    // Stops the worker (pending messages are not sent), then closes the port.
    ~TMidiDevice();
    TMidiDevice(const TMidiDevice&) = delete;
    TMidiDevice& operator=(const TMidiDevice&) = delete;

    // Asked of the system when first needed: looking for ports takes a while.
    const std::vector<std::string>& DeviceList() const;
    int DeviceID() const { return FDeviceID; }
    void SetDeviceID(int id) { FDeviceID = id; }  // takes effect at the next Open
    int ChannelCount() const { return static_cast<int>(FChannels.size()); }
    TMidiChannel& Channels(int i) { return GetChannels(i); }
    bool ThreadEnabled() const;
    void SetThreadEnabled(bool enabled);

    // Closes, then opens port DeviceID(). False on failure, with the reason in
    // OpenFailureReason(); the device is then closed.
    bool Open();
    void Close();
    bool IsOpen() const;
    // Japanese, for the settings page; empty after a successful Open.
    std::string OpenFailureReason() const;

    // Takes the open port's output ahead of the next note (the built-in synth
    // gives its audio stream back after a quiet spell), so that a chord played
    // soon after sounds on time. Returns at once: the worker does the work.
    // Call it when a run starts or the test page shows.
    void PrepareOutput();
    // The reference pitch (A4 in Hz) for every port, applied at once to the
    // open one; the soundfont for the built-in synthesizer, from its next Open.
    void SetReferencePitch(double a4Hz);
    void SetSoundFont(const std::string& path);
    // What the last successful Open did instead of what was asked (Japanese),
    // e.g. another soundfont than the chosen one; empty normally.
    std::string OpenNotice() const;

    // Why the open port will not be heard (Japanese), e.g. the sound server
    // went away; empty while it works. The port tries again at the next note.
    // Never blocks: fit for a status line polled from the UI thread.
    std::string OutputProblem() const;

    // Sends now if a port is open, else drops. The worker's road to the port.
    void SendShortMsg(uint32_t msg);
    void QueueShortMsg(int32_t delay, uint32_t msg);
    // What msg must wait for before the worker sends it (the port's
    // WaitBefore); empty when closed or when nothing.
    TReadyWait WaitBefore(uint32_t msg);
    // Every channel's AllSoundOff, channel 0 first.
    void AllSoundOff();
    // The worker's road to the port's output; nothing while closed.
    std::optional<uint32_t> IdleRelease() const;
    void ReleaseOutput();
    void AcquireOutput();

    TMidiThread& Thread() { return *FThread; }
    TMidiPortService& Ports() { return *FPorts; }

private:
    bool OpenPort();
    void UpdateDeviceList();
    TMidiChannel& GetChannels(int i) { return *FChannels[i]; }

    std::unique_ptr<TMidiPortService> FPorts;
    bool FThreadEnabled = true;
    mutable std::recursive_mutex FCriticalSection;  // the device lock
    std::unique_ptr<TMidiThread> FThread;
    bool FDevice = false;  // a port is open
    mutable std::vector<std::string> FDeviceList;
    mutable bool FListed = false;
    int FDeviceID = 0;
    std::vector<std::unique_ptr<TMidiChannel>> FChannels;
    std::string FOpenFailureReason;
};
