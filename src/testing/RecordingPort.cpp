/*
 * Stands in for a MIDI port service by keeping each message sent to an open port, with port and
 * time, and by counting opens, closes, releases and takings of the output. The methods lock FM
 * themselves, so none may call another while holding it. Open sets both the open port and the held
 * output and Close clears both, while ReleaseOutput and AcquireOutput change only the holding.
 * ShareService wraps a shared service, so a device can own the wrapper while the test keeps
 * reading the same records.
 */
#include "RecordingPort.h"

TRecordingPortService::TRecordingPortService(std::vector<std::string> names) : FNames(std::move(names)) {}

std::vector<std::string> TRecordingPortService::PortNames() {
    std::lock_guard g(FM);
    return FNames;
}

bool TRecordingPortService::Open(int index, std::string& reason) {
    // Must come before the guard, because Close locks FM too and the mutex is not recursive. It
    // also means that a failed Open leaves no port open.
    Close();
    std::lock_guard g(FM);
    // Looked up before the range check, so a failure can be set even for an index without a port.
    if (auto f = FFailures.find(index); f != FFailures.end()) {
        reason = f->second;
        return false;
    }
    if (index < 0 || index >= static_cast<int>(FNames.size())) {
        reason = "選ばれた MIDI 出力ポートがありません。";
        return false;
    }
    FOpen = index;
    // Opening takes the output but does not count in FAcquireCalls.
    FHolding = true;
    ++FOpenCalls;
    return true;
}

void TRecordingPortService::Close() {
    std::lock_guard g(FM);
    // Closing a closed port is not counted: opening port 0 and then port 1 gives two opens and one
    // close.
    if (FOpen >= 0) ++FCloseCalls;
    FOpen = -1;
    FHolding = false;
}

void TRecordingPortService::Send(uint32_t msg) {
    // Taken before the lock, so a test reading the records does not shift the time.
    auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard g(FM);
        // A message sent while closed is dropped and wakes no waiter.
        if (FOpen < 0) return;
        // A message after a release takes the output back, and counts like a call of
        // AcquireOutput.
        if (!FHolding) {
            FHolding = true;
            ++FAcquireCalls;
        }
        FRecords.push_back({FOpen, msg, now});
    }
    // Notified after unlocking, so that a woken WaitForCount does not run straight into the held
    // mutex.
    FCv.notify_all();
}

void TRecordingPortService::FailOpen(int index, std::string reason) {
    std::lock_guard g(FM);
    // A second call for the same index replaces the reason.
    FFailures[index] = std::move(reason);
}

std::optional<uint32_t> TRecordingPortService::IdleRelease() const {
    std::lock_guard g(FM);
    return FIdle;
}

void TRecordingPortService::ReleaseOutput() {
    std::lock_guard g(FM);
    if (FHolding) ++FReleaseCalls;
    FHolding = false;
}

void TRecordingPortService::AcquireOutput() {
    std::lock_guard g(FM);
    // Does nothing while closed or already holding: open, release, acquire, acquire counts one
    // taking.
    if (FOpen < 0 || FHolding) return;
    FHolding = true;
    ++FAcquireCalls;
}

std::string TRecordingPortService::OutputProblem() const {
    std::lock_guard g(FM);
    // The text set by a test survives closing, but is reported only while a port is open.
    return FOpen >= 0 ? FProblem : std::string();
}

void TRecordingPortService::SetIdleRelease(std::optional<uint32_t> ms) {
    std::lock_guard g(FM);
    FIdle = ms;
}

void TRecordingPortService::SetOutputProblem(std::string problem) {
    std::lock_guard g(FM);
    FProblem = std::move(problem);
}

bool TRecordingPortService::HoldsOutput() const {
    std::lock_guard g(FM);
    return FHolding;
}

int TRecordingPortService::ReleaseCalls() const {
    std::lock_guard g(FM);
    return FReleaseCalls;
}

int TRecordingPortService::AcquireCalls() const {
    std::lock_guard g(FM);
    return FAcquireCalls;
}

std::vector<TRecordedMsg> TRecordingPortService::Records() const {
    std::lock_guard g(FM);
    return FRecords;
}

std::vector<uint32_t> TRecordingPortService::Messages() const {
    std::lock_guard g(FM);
    std::vector<uint32_t> out;
    for (auto& r : FRecords) out.push_back(r.Msg);
    return out;
}

size_t TRecordingPortService::Count() const {
    std::lock_guard g(FM);
    return FRecords.size();
}

// Empties the records only; the call counters go on, and WaitForCount then counts from zero.
void TRecordingPortService::Clear() {
    std::lock_guard g(FM);
    FRecords.clear();
}

int TRecordingPortService::OpenPort() const {
    std::lock_guard g(FM);
    return FOpen;
}

int TRecordingPortService::OpenCalls() const {
    std::lock_guard g(FM);
    return FOpenCalls;
}

int TRecordingPortService::CloseCalls() const {
    std::lock_guard g(FM);
    return FCloseCalls;
}

bool TRecordingPortService::WaitForCount(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock g(FM);
    // The condition is checked before sleeping, so messages already recorded count and enough of
    // them return at once. False means the timeout passed first.
    return FCv.wait_for(g, timeout, [&] { return FRecords.size() >= n; });
}

void TRecordingPortService::SetReferencePitch(double a4Hz) {
    std::lock_guard g(FM);
    FReference = a4Hz;
}

void TRecordingPortService::SetSoundFont(const std::string& path) {
    std::lock_guard g(FM);
    FSoundFont = path;
}

double TRecordingPortService::ReferencePitch() const {
    std::lock_guard g(FM);
    return FReference;
}

std::string TRecordingPortService::SoundFont() const {
    std::lock_guard g(FM);
    return FSoundFont;
}

namespace {
// A virtual method with a default in TMidiPortService must be forwarded here too, or the device
// would get the base class's answer and not that of the service.
class TSharedService : public TMidiPortService {
public:
    explicit TSharedService(std::shared_ptr<TMidiPortService> s) : FService(std::move(s)) {}
    std::vector<std::string> PortNames() override { return FService->PortNames(); }
    bool Open(int index, std::string& reason) override { return FService->Open(index, reason); }
    void Close() override { FService->Close(); }
    void Send(uint32_t msg) override { FService->Send(msg); }
    std::optional<uint32_t> IdleRelease() const override { return FService->IdleRelease(); }
    void ReleaseOutput() override { FService->ReleaseOutput(); }
    void AcquireOutput() override { FService->AcquireOutput(); }
    std::string OutputProblem() const override { return FService->OutputProblem(); }
    void SetReferencePitch(double a4Hz) override { FService->SetReferencePitch(a4Hz); }
    void SetSoundFont(const std::string& path) override { FService->SetSoundFont(path); }
    std::string OpenNotice() const override { return FService->OpenNotice(); }
    TReadyWait WaitBefore(uint32_t msg) override { return FService->WaitBefore(msg); }

private:
    std::shared_ptr<TMidiPortService> FService;
};
}  // namespace

std::unique_ptr<TMidiPortService> ShareService(std::shared_ptr<TMidiPortService> service) {
    return std::make_unique<TSharedService>(std::move(service));
}
