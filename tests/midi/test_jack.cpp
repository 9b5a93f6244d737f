// End to end through a real MIDI system: a private JACK server with the dummy
// driver, jack_midi_dump as the peer, the device's system ports in between.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <jack/jack.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "AudioEnvironment.h"
#include "uMidi.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

pid_t Spawn(std::vector<std::string> args, const std::string& out) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// jackd leaves its entry in JACK's shared server registry (eight places)
// unless it is stopped with SIGINT.
void Stop(pid_t& pid, int signal = SIGTERM) {
    if (pid <= 0) return;
    kill(pid, signal);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

bool Exited(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

std::string Slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// "   0: 90 3c 64 note on  (channel  0): ..." -> the bytes of every line.
std::vector<uint8_t> DumpedBytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream words(line.substr(colon + 1));
        for (std::string w; words >> w;) {
            if (w.size() != 2 || !isxdigit(w[0]) || !isxdigit(w[1])) break;
            bytes.push_back(uint8_t(std::stoi(w, nullptr, 16)));
        }
    }
    return bytes;
}

class JackEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/sorvenna-jack-XXXXXX";
        ASSERT_TRUE(mkdtemp(dir));
        Dir = dir;
        PrepareAudioEnvironment();  // quiet while the server is not up yet
        // A few fixed names rather than one per process: a name in use by a
        // running test is skipped, and a crashed run's registry entry is reused.
        for (int i = 1; i <= 4 && !Probe; ++i) {
            Server = "sorvenna-test-" + std::to_string(i);
            StartServer();
        }
        if (!Probe) GTEST_SKIP() << "jackd -d dummy could not be started: " << Slurp(Dir + "/jackd.log");

        // Line-buffered, or the dump sits in stdio's buffer until exit.
        Dump = Spawn({"stdbuf", "-oL", "jack_midi_dump"}, Dir + "/dump.txt");
        ASSERT_GT(Dump, 0);
        auto until = std::chrono::steady_clock::now() + 10s;
        while (!jack_port_by_name(Probe, "midi-monitor:input") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(jack_port_by_name(Probe, "midi-monitor:input")) << Slurp(Dir + "/dump.txt");
    }

    void StartServer() {
        // Synchronous mode: a client slowed down (as under ThreadSanitizer) delays
        // the cycle instead of losing its MIDI in an xrun.
        Jackd = Spawn({"jackd", "-n", Server, "-r", "-S", "-t", "5000", "-d", "dummy", "-r", "48000", "-p", "256"},
                      Dir + "/jackd.log");
        auto until = std::chrono::steady_clock::now() + 10s;
        while (Jackd > 0 && std::chrono::steady_clock::now() < until) {
            if (Exited(Jackd)) {
                Jackd = -1;
                return;
            }
            Probe = jack_client_open("sorvenna-test-probe", jack_options_t(JackServerName | JackNoStartServer), nullptr,
                                     Server.c_str());
            if (Probe && Exited(Jackd)) {
                // Someone else's server under this name, not ours.
                jack_client_close(Probe);
                Probe = nullptr;
                Jackd = -1;
                return;
            }
            if (Probe) {
                setenv("JACK_DEFAULT_SERVER", Server.c_str(), 1);  // for every other JACK client here
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        Stop(Jackd, SIGINT);
    }

    void TearDown() override {
        if (FWatch >= 0) close(FWatch);
        if (Probe) jack_client_close(Probe);
        Stop(Dump);
        Stop(Jackd, SIGINT);
        for (auto f : {"/jackd.log", "/dump.txt"}) unlink((Dir + f).c_str());
        if (!Dir.empty()) rmdir(Dir.c_str());
    }

    // Opens dev on the dump's port and knocks until the dump hears; the bytes
    // of the knocks, which are all-sound-off on channel 15 and nothing else.
    std::vector<uint8_t> OpenToDump(TMidiDevice& dev) {
        const auto& list = dev.DeviceList();
        EXPECT_EQ(list.at(0), "内蔵シンセサイザー");
        auto port = std::find(list.begin(), list.end(), "midi-monitor:input");
        if (port == list.end()) {
            ADD_FAILURE() << "no midi-monitor:input";
            return {};
        }
        dev.SetDeviceID(int(port - list.begin()));
        EXPECT_TRUE(dev.Open()) << dev.OpenFailureReason();
        // jack_midi_dump shows its port a little before it runs, and what arrives
        // in between is lost: knock until it hears, each knock waiting for the
        // dump to write or a knock's time to pass.
        for (int i = 0; i < 200 && Heard().empty(); ++i) {
            dev.Channels(15).AllSoundOff();
            DumpWrites(50ms);
        }
        EXPECT_FALSE(Heard().empty()) << "jack_midi_dump never heard anything";
        // The device connected its own port to the dump's.
        EXPECT_EQ(jack_port_connected(jack_port_by_name(Probe, "midi-monitor:input")), 1);
        return Through(dev, 0);
    }
    std::vector<uint8_t> Heard() { return DumpedBytes(Slurp(Dir + "/dump.txt")); }
    // Everything the dump heard since the last mark, up to a mark sent now to
    // sound afterMs later (a note-off on channel 15, key 127). MIDI keeps its
    // order, so what the mark follows is all that came before it: nothing
    // more can come of what was sent earlier.
    std::vector<uint8_t> Through(TMidiDevice& dev, int afterMs) {
        dev.Channels(15).NoteOffDelayed(afterMs, 127);
        const std::vector<uint8_t> mark = {0x9F, 0x7F, 0x00};
        std::vector<uint8_t> heard;
        auto at = heard.end();
        for (int i = 0; i < 200; ++i) {
            heard = Heard();
            at = std::search(heard.begin() + long(std::min(FRead, heard.size())), heard.end(), mark.begin(), mark.end());
            if (at != heard.end()) break;
            DumpWrites(50ms);
        }
        if (at == heard.end()) {
            ADD_FAILURE() << "the mark never came\n" << Slurp(Dir + "/dump.txt");
            return {};
        }
        std::vector<uint8_t> between(heard.begin() + long(FRead), at);
        FRead = size_t(at - heard.begin()) + mark.size();
        return between;
    }
    // Waits until the dump writes (an inotify event on its file) or at most `most`.
    void DumpWrites(std::chrono::milliseconds most) {
        if (FWatch < 0) {
            FWatch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
            inotify_add_watch(FWatch, (Dir + "/dump.txt").c_str(), IN_MODIFY);
        }
        pollfd p{FWatch, POLLIN, 0};
        if (poll(&p, 1, int(most.count())) > 0) {
            char events[4096];
            while (read(FWatch, events, sizeof events) > 0) {
            }
        }
    }

    std::string Server, Dir;
    size_t FRead = 0;  // the dump's bytes up to the last mark
    int FWatch = -1;   // inotify on the dump's file
    pid_t Jackd = -1, Dump = -1;
    jack_client_t* Probe = nullptr;
};

TEST_F(JackEndToEnd, TheDumpReceivesExactlyTheChordsBytesInOrder) {
    TMidiDevice dev(16);
    const std::vector<uint8_t> knocks = OpenToDump(dev);
    ASSERT_FALSE(knocks.empty());
    for (size_t i = 0; i + 2 < knocks.size(); i += 3)
        ASSERT_EQ(std::vector<uint8_t>(knocks.begin() + long(i), knocks.begin() + long(i) + 3),
                  (std::vector<uint8_t>{0xBF, 0x78, 0x00}));
    ASSERT_EQ(knocks.size() % 3, 0u);

    auto& ch = dev.Channels(0);
    ch.AllSoundOff();  // withdraws the channel's pending messages: it goes first
    ch.PChange(5);
    for (int n : {60, 64, 67}) {
        ch.NoteOn(n, 100);
        ch.NoteOffDelayed(50, n);
    }
    // Out of range: nothing reaches the peer, least of all a data byte with
    // the high bit set, which any device would take for a status byte.
    for (int bad : {128, 200, 255, -1}) {
        ch.PChange(bad);
        ch.NoteOn(bad, 100);
        ch.NoteOffDelayed(50, bad);
    }
    const std::vector<uint8_t> want = {0xB0, 0x78, 0x00, 0xC0, 0x05, 0x90, 0x3C, 0x64, 0x90, 0x40, 0x64, 0x90,
                                       0x43, 0x64, 0x90, 0x3C, 0x00, 0x90, 0x40, 0x00, 0x90, 0x43, 0x00};
    // The mark follows the note-offs: exactly these, and nothing more.
    EXPECT_EQ(Through(dev, 100), want) << Slurp(Dir + "/dump.txt");
}

// The reference pitch reaches an external instrument as master tuning: when
// it is set, at every opening after, and back to 440 once something else was sent.
TEST_F(JackEndToEnd, TheReferencePitchGoesOutAsMasterTuning) {
    TMidiDevice dev(16);
    ASSERT_FALSE(OpenToDump(dev).empty());
    using B = std::vector<uint8_t>;
    const B at442 = {0xF0, 0x7F, 0x7F, 0x04, 0x04, 0x00, 0x40, 0xF7, 0xF0, 0x7F, 0x7F, 0x04, 0x03, 0x03, 0x45, 0xF7};
    const B at440 = {0xF0, 0x7F, 0x7F, 0x04, 0x04, 0x00, 0x40, 0xF7, 0xF0, 0x7F, 0x7F, 0x04, 0x03, 0x00, 0x40, 0xF7};
    dev.SetReferencePitch(440);  // nothing was changed: nothing is sent
    dev.SetReferencePitch(442);
    EXPECT_EQ(Through(dev, 0), at442) << Slurp(Dir + "/dump.txt");
    dev.SetReferencePitch(440);
    EXPECT_EQ(Through(dev, 0), at440) << Slurp(Dir + "/dump.txt");
}

}  // namespace
