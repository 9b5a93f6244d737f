/*
 * Runs a private sound server as child processes working in a temporary folder, and records what
 * its null sink plays. Start checks for missing programs, launches each server through Spawn,
 * polls with WaitUntil and finally sets PULSE_SERVER. Stop and Kill work on the pid list that
 * Spawn fills and leave it empty. The recorder needs only a server address: its thread appends
 * samples and read times under one mutex, and the lookups between index and time are worked out
 * from those read times.
 */
#include "PulseServer.h"

#include <fcntl.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>

extern char** environ;

using namespace std::chrono;

TPulseServer::TPulseServer(TSoundServerKind kind) : FKind(kind) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array. On
    // failure FDir stays empty, which makes Start refuse and leaves the destructor no folder to
    // remove.
    char dir[] = "/tmp/sorvenna-pulse-XXXXXX";
    if (mkdtemp(dir)) FDir = dir;
}

TPulseServer::~TPulseServer() {
    // The servers keep their log and sockets in the folder, so they must be gone before it is
    // removed.
    Stop();
    if (!FDir.empty()) {
        // With an error_code remove_all does not throw on a filesystem error, which would end the
        // process from a destructor.
        std::error_code ec;
        std::filesystem::remove_all(FDir, ec);
    }
}

// Start passes pulseaudio its socket path, while pipewire-pulse puts its own at pulse/native below
// XDG_RUNTIME_DIR, which Spawn sets to FDir.
std::string TPulseServer::Address() const {
    return "unix:" + FDir + (FKind == TSoundServerKind::PipeWire ? "/pulse/native" : "/native");
}

std::string TPulseServer::Missing() const {
    std::vector<const char*> programs = {"pactl"};
    if (FKind == TSoundServerKind::PulseAudio)
        programs.push_back("pulseaudio");
    else
        programs.insert(programs.end(), {"pipewire", "wireplumber", "pipewire-pulse", "dbus-daemon"});
    std::string missing;
    const char* path = getenv("PATH");
    for (const char* p : programs) {
        bool found = false;
        std::istringstream dirs(path ? path : "/usr/bin:/bin");
        for (std::string d; std::getline(dirs, d, ':') && !found;) found = access((d + "/" + p).c_str(), X_OK) == 0;
        // Names are joined with commas: without pactl and wireplumber the result is "pactl,
        // wireplumber".
        if (!found) missing += (missing.empty() ? "" : ", ") + std::string(p);
    }
    return missing;
}

pid_t TPulseServer::Spawn(std::vector<std::string> args, bool realtime) {
    // A desktop's sound server runs at real-time priority (rtkit); where this
    // process may grant that (root), so does this one, or a machine busy with
    // other work starves the server and every stream on it drops out.
    realtime = realtime && geteuid() == 0 && access("/usr/bin/chrt", X_OK) == 0;
    // chrt replaces itself with the server it starts, so the pid stored below is the server's own
    // and signals reach it directly.
    if (realtime) args.insert(args.begin(), {"chrt", "-r", "20"});
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here on; the chrt words
    // have to be inserted before.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The servers' own state (cookie, runtime files, bus) stays in the private folder.
    std::vector<std::string> envs = {"XDG_RUNTIME_DIR=" + FDir,
                                     "HOME=" + FDir,
                                     "XDG_CONFIG_HOME=" + FDir,
                                     "XDG_STATE_HOME=" + FDir,
                                     "DBUS_SESSION_BUS_ADDRESS=unix:path=" + FDir + "/bus",
                                     "PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")};
    if (realtime) envs.push_back("POSIXLY_CORRECT=1");  // chrt must not take the server's options for its own
    // The child gets just the variables in envs, nothing else from this process, so a PULSE_SERVER
    // set by an earlier Start does not reach it.
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string log = FDir + "/server.log";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Appending lets all servers of one run share the log. Descriptor 1 is opened first because
    // the next action copies it to 2.
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    if (pid > 0) FPids.push_back(pid);
    return pid;
}

bool TPulseServer::WaitUntil(const std::function<bool()>& ready) {
    // The 10 s count anew for each call, and a PipeWire start makes up to four calls.
    auto until = steady_clock::now() + 10s;
    while (steady_clock::now() < until) {
        // A child that exits during the wait means the start has failed, so there is no point in
        // polling on. It is reaped here and must leave FPids at once, or Stop would signal a pid
        // that no longer belongs to it.
        for (pid_t pid : FPids)
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                FPids.erase(std::find(FPids.begin(), FPids.end(), pid));
                return false;
            }
        if (ready()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

std::string TPulseServer::Log() const {
    std::ifstream f(FDir + "/server.log");
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool TPulseServer::Start() {
    if (FDir.empty()) {
        FError = "no runtime folder";
        return false;
    }
    if (auto missing = Missing(); !missing.empty()) {
        FError = "not installed: " + missing;
        return false;
    }
    // What a killed server left behind would look like a running one.
    for (const char* stale : {"/bus", "/pipewire-0", "/pipewire-0.lock", "/pulse/native", "/pulse/pid", "/native"})
        unlink((FDir + stale).c_str());
    const std::string sink =
        std::string("module-null-sink sink_name=") + SinkName + " rate=48000 format=float32le channels=2";
    // Pactl gives an empty string while the server does not answer, so this is simply false until
    // the sink exists.
    auto sinkListed = [&] { return Pactl("list short sinks").find(SinkName) != std::string::npos; };
    bool up = false;
    if (FKind == TSoundServerKind::PulseAudio) {
        // -n skips the default startup script, so the server loads just the two modules given with
        // -L: the null sink and the socket Address names.
        up = Spawn({"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--system=no", "--use-pid-file=no",
                    "--log-target=stderr", "-L", sink, "-L",
                    "module-native-protocol-unix auth-anonymous=1 socket=" + FDir + "/native"},
                   true) > 0 &&
             WaitUntil(sinkListed);
    } else {
        // Each wait is for a socket that later programs connect to: the bus and pipewire-0 must
        // exist before wireplumber and pipewire-pulse start. The first failing step skips the
        // rest.
        up = Spawn({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + FDir + "/bus"}, false) > 0 &&
             WaitUntil([&] { return access((FDir + "/bus").c_str(), F_OK) == 0; }) && Spawn({"pipewire"}, true) > 0 &&
             WaitUntil([&] { return access((FDir + "/pipewire-0").c_str(), F_OK) == 0; }) &&
             Spawn({"wireplumber"}, false) > 0 && Spawn({"pipewire-pulse"}, false) > 0 &&
             WaitUntil([&] { return !Pactl("info").empty(); });
        if (up) {
            // The sink can only be loaded once pipewire-pulse answers, so it comes by pactl here
            // and not from the command line as for pulseaudio.
            Pactl("load-module " + sink);
            up = WaitUntil(sinkListed);
            Pactl(std::string("set-default-sink ") + SinkName);
        }
    }
    if (!up) {
        // Part of the chain may be running at this point; Stop ends whatever did start, so Running
        // is false after a failed Start.
        FError = "the sound server did not come up: " + Log();
        Stop();
        return false;
    }
    setenv("PULSE_SERVER", Address().c_str(), 1);
    return true;
}

void TPulseServer::Kill() {
    // All are signalled before any is waited for, so none lives on while another is reaped. The
    // blocking waits end because SIGKILL cannot be ignored.
    for (pid_t pid : FPids) kill(pid, SIGKILL);
    for (pid_t pid : FPids) waitpid(pid, nullptr, 0);
    FPids.clear();
}

void TPulseServer::Stop() {
    // The last started (the sound server's front) goes first.
    for (auto it = FPids.rbegin(); it != FPids.rend(); ++it) {
        kill(*it, SIGTERM);
        bool gone = false;
        // 300 rounds of 10 ms give each process about 3 s to end by itself before SIGKILL.
        for (int i = 0; i < 300 && !gone; ++i) {
            gone = waitpid(*it, nullptr, WNOHANG) == *it;
            if (!gone) std::this_thread::sleep_for(10ms);
        }
        if (!gone) {
            kill(*it, SIGKILL);
            waitpid(*it, nullptr, 0);
        }
    }
    FPids.clear();
}

std::string TPulseServer::Pactl(const std::string& args) const {
    // The timeout keeps a hanging server from blocking WaitUntil beyond its own deadline check.
    // The shell splits args into words, so one string can hold a command and its parameters.
    std::string cmd = "timeout 10 env PULSE_SERVER=" + Address() + " pactl " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

TMonitorRecorder::TMonitorRecorder(const std::string& server) {
    pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(TPulseServer::Rate), 2};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    // Reads of 20 ms: a smaller fragment would make the null sink run in tiny
    // blocks and starve the stream under test on a busy machine.
    attr.fragsize = 960 * 2 * sizeof(float);
    int err = 0;
    std::string monitor = std::string(TPulseServer::SinkName) + ".monitor";
    FStream = pa_simple_new(server.c_str(), "sorvenna-test-recorder", PA_STREAM_RECORD, monitor.c_str(), "monitor",
                            &format, nullptr, &attr, &err);
    if (!FStream) {
        FError = pa_strerror(err);
        return;
    }
    FOk = true;
    // Started last, since Run uses FStream without taking the lock.
    FThread = std::thread([this] { Run(); });
}

TMonitorRecorder::~TMonitorRecorder() {
    {
        // The lock must be released before the join, or Run could not take it to see FStop.
        std::lock_guard g(FM);
        FStop = true;
    }
    // Run looks at FStop only between reads, so this waits for the read in progress. The stream
    // may be freed only afterwards.
    if (FThread.joinable()) FThread.join();
    if (FStream) pa_simple_free(static_cast<pa_simple*>(FStream));
}

void TMonitorRecorder::Run() {
    // 960 stereo frames, the same 20 ms at 48000 Hz as the fragment size asked for.
    std::vector<float> buf(960 * 2);
    for (;;) {
        {
            std::lock_guard g(FM);
            if (FStop) return;
        }
        int err = 0;
        // Blocks without holding FM, so other threads can look at the samples meanwhile.
        if (pa_simple_read(static_cast<pa_simple*>(FStream), buf.data(), buf.size() * sizeof(float), &err) < 0)
            return;  // the server went away
        // Taken before the lock, so that waiting for a reader does not make the read look later
        // than it was.
        auto now = steady_clock::now();
        std::lock_guard g(FM);
        for (size_t i = 0; i < buf.size(); i += 2) FSamples.push_back(0.5f * (buf[i] + buf[i + 1]));
        // Pushed after the samples, so End counts them: 960 after the first read, 1920 after the
        // second.
        FReads.push_back({FSamples.size(), now});
    }
}

bool TMonitorRecorder::WaitForSamples(size_t n, milliseconds timeout) const {
    auto until = steady_clock::now() + timeout;
    while (steady_clock::now() < until) {
        {
            std::lock_guard g(FM);
            if (FSamples.size() >= n) return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

std::vector<float> TMonitorRecorder::Samples() const {
    std::lock_guard g(FM);
    return FSamples;
}

static steady_clock::duration Span(double samples) {
    return duration_cast<steady_clock::duration>(duration<double>(samples / TPulseServer::Rate));
}

// Each read gives an estimate of when sample 0 was recorded: its time minus the length of
// everything up to it. Delays only make a read later, so the smallest estimate is the best. Reads
// ending at 48000 after 1.015 s and at 48960 after 1.022 s give 15 ms and 2 ms, and 2 ms is taken.
steady_clock::time_point TMonitorRecorder::AnchorNear(size_t index) const {
    std::optional<steady_clock::time_point> anchor;
    const size_t second = size_t(TPulseServer::Rate);
    for (auto& r : FReads) {
        // Written as additions because the sizes are unsigned: index - second would wrap for an
        // index below 48000.
        if (r.End + second < index || r.End > index + second) continue;
        auto a = r.Time - Span(double(r.End));
        if (!anchor || a < *anchor) anchor = a;
    }
    return anchor.value_or(steady_clock::time_point{});
}

steady_clock::time_point TMonitorRecorder::TimeOf(size_t index) const {
    std::lock_guard g(FM);
    return AnchorNear(index) + Span(double(index));
}

size_t TMonitorRecorder::IndexAt(steady_clock::time_point t) const {
    std::lock_guard g(FM);
    // The sample recorded nearest to t, then the anchor around it.
    size_t guess = 0;
    // Reads are stored in time order, so the last match is the latest read up to t; before the
    // first read the guess stays 0.
    for (auto& r : FReads)
        if (r.Time <= t) guess = r.End;
    double s = duration<double>(t - AnchorNear(guess)).count();
    // Rounding up gives the first sample not before t: 0.50001 s is 24000.48 samples, so 24001. A
    // time before the anchor gives 0, as a negative value cannot become an index.
    return s <= 0 ? 0 : static_cast<size_t>(std::ceil(s * TPulseServer::Rate));
}
