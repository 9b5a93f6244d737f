#include "PulseServer.h"

#include <fcntl.h>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

TPulseServer::TPulseServer() {
    char dir[] = "/tmp/sorvenna-pulse-XXXXXX";
    if (mkdtemp(dir)) FDir = dir;
}

TPulseServer::~TPulseServer() {
    Stop();
    if (!FDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(FDir, ec);
    }
}

bool TPulseServer::Start() {
    if (FDir.empty()) {
        FError = "no runtime folder";
        return false;
    }
    std::string log = FDir + "/pulseaudio.log";
    std::vector<std::string> args = {
        "pulseaudio",
        "--daemonize=no",
        "-n",
        "--exit-idle-time=-1",
        "--system=no",
        "--use-pid-file=no",
        "--disable-shm=no",
        "--log-target=stderr",
        "-L",
        std::string("module-null-sink sink_name=") + SinkName + " rate=48000 format=float32le channels=2",
        "-L",
        "module-native-protocol-unix auth-anonymous=1 socket=" + FDir + "/native"};
    // A desktop's sound server runs at real-time priority (rtkit); where this
    // process may grant that (root), so does this one, or a machine busy with
    // other work starves the server and every stream on it drops out.
    bool realtime = geteuid() == 0 && access("/usr/bin/chrt", X_OK) == 0;
    if (realtime) args.insert(args.begin(), {"chrt", "-r", "20"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The server's own state (cookie, runtime files) stays in the private folder.
    std::vector<std::string> envs = {"XDG_RUNTIME_DIR=" + FDir, "HOME=" + FDir, "XDG_CONFIG_HOME=" + FDir,
                                     "PATH=" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")};
    if (realtime) envs.push_back("POSIXLY_CORRECT=1");  // chrt must not take the server's options for its own
    std::vector<char*> envp;
    for (auto& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    int rc = posix_spawnp(&FPid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
        FPid = -1;
        FError = "pulseaudio を起動できません（パッケージ pulseaudio がありません）";
        return false;
    }
    setenv("PULSE_SERVER", Address().c_str(), 1);
    auto until = steady_clock::now() + 10s;
    while (steady_clock::now() < until) {
        if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
            FPid = -1;
            break;
        }
        if (Pactl("list short sinks").find(SinkName) != std::string::npos) return true;
        std::this_thread::sleep_for(50ms);
    }
    std::ifstream f(log);
    std::stringstream s;
    s << f.rdbuf();
    FError = "pulseaudio did not come up: " + s.str();
    Stop();
    return false;
}

void TPulseServer::Kill() {
    if (FPid <= 0) return;
    kill(FPid, SIGKILL);
    waitpid(FPid, nullptr, 0);
    FPid = -1;
}

void TPulseServer::Stop() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(FPid, nullptr, WNOHANG) == FPid) {
            FPid = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    Kill();
}

std::string TPulseServer::Pactl(const std::string& args) const {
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
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(TPulseServer::Rate), 2};
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    // Reads of 20 ms: a smaller fragment would make the null sink run in tiny
    // blocks and starve the stream under test on a busy machine.
    attr.fragsize = 960 * 2 * sizeof(float);
    int err = 0;
    std::string monitor = std::string(TPulseServer::SinkName) + ".monitor";
    FStream = pa_simple_new(server.c_str(), "sorvenna-test-recorder", PA_STREAM_RECORD, monitor.c_str(), "monitor",
                            &spec, nullptr, &attr, &err);
    if (!FStream) {
        FError = pa_strerror(err);
        return;
    }
    FOk = true;
    FThread = std::thread([this] { Run(); });
}

TMonitorRecorder::~TMonitorRecorder() {
    {
        std::lock_guard g(FM);
        FStop = true;
    }
    if (FThread.joinable()) FThread.join();
    if (FStream) pa_simple_free(static_cast<pa_simple*>(FStream));
}

void TMonitorRecorder::Run() {
    std::vector<float> buf(960 * 2);
    for (;;) {
        {
            std::lock_guard g(FM);
            if (FStop) return;
        }
        int err = 0;
        if (pa_simple_read(static_cast<pa_simple*>(FStream), buf.data(), buf.size() * sizeof(float), &err) < 0)
            return;  // the server went away
        auto now = steady_clock::now();
        std::lock_guard g(FM);
        for (size_t i = 0; i < buf.size(); i += 2) FSamples.push_back(0.5f * (buf[i] + buf[i + 1]));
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

steady_clock::time_point TMonitorRecorder::AnchorNear(size_t index) const {
    std::optional<steady_clock::time_point> anchor;
    const size_t second = size_t(TPulseServer::Rate);
    for (auto& r : FReads) {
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
    for (auto& r : FReads)
        if (r.Time <= t) guess = r.End;
    double s = duration<double>(t - AnchorNear(guess)).count();
    return s <= 0 ? 0 : static_cast<size_t>(std::ceil(s * TPulseServer::Rate));
}
