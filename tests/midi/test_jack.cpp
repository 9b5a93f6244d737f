// End to end through a real MIDI system: a private JACK server with the dummy
// driver, jack_midi_dump as the peer, the device's system ports in between.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <jack/jack.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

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

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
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
    Server = "sorvenna-test-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", Server.c_str(), 1);  // every JACK client of this process
    char dir[] = "/tmp/sorvenna-jack-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    Dir = dir;
    Jackd = Spawn({"jackd", "-n", Server, "-r", "-d", "dummy", "-r", "48000", "-p", "256"}, Dir + "/jackd.log");
    auto until = std::chrono::steady_clock::now() + 10s;
    while (Jackd > 0 && !Probe && std::chrono::steady_clock::now() < until) {
      if (Exited(Jackd)) {
        Jackd = -1;
        break;
      }
      Probe = jack_client_open("sorvenna-test-probe", JackNoStartServer, nullptr);
      if (!Probe) std::this_thread::sleep_for(50ms);
    }
    if (!Probe) GTEST_SKIP() << "jackd -d dummy could not be started: " << Slurp(Dir + "/jackd.log");

    // Line-buffered, or the dump sits in stdio's buffer until exit.
    Dump = Spawn({"stdbuf", "-oL", "jack_midi_dump"}, Dir + "/dump.txt");
    ASSERT_GT(Dump, 0);
    until = std::chrono::steady_clock::now() + 10s;
    while (!jack_port_by_name(Probe, "midi-monitor:input") && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(jack_port_by_name(Probe, "midi-monitor:input")) << Slurp(Dir + "/dump.txt");
  }

  void TearDown() override {
    if (Probe) jack_client_close(Probe);
    Stop(Dump);
    Stop(Jackd);
    for (auto f : {"/jackd.log", "/dump.txt"}) unlink((Dir + f).c_str());
    if (!Dir.empty()) rmdir(Dir.c_str());
  }

  std::string Server, Dir;
  pid_t Jackd = -1, Dump = -1;
  jack_client_t* Probe = nullptr;
};

TEST_F(JackEndToEnd, TheDumpReceivesExactlyTheChordsBytesInOrder) {
  TMidiDevice dev(16);
  const auto& list = dev.DeviceList();
  ASSERT_EQ(list.at(0), "内蔵シンセサイザー");
  auto port = std::find(list.begin(), list.end(), "midi-monitor:input");
  ASSERT_NE(port, list.end());
  dev.SetDeviceID(int(port - list.begin()));
  ASSERT_TRUE(dev.Open()) << dev.OpenFailureReason();

  auto& ch = dev.Channels(0);
  ch.AllSoundOff();  // withdraws the channel's pending messages: it goes first
  ch.PChange(5);
  for (uint8_t n : {60, 64, 67}) {
    ch.NoteOn(n, 100);
    ch.NoteOffDelayed(50, n);
  }
  const std::vector<uint8_t> want = {0xB0, 0x78, 0x00, 0xC0, 0x05,       0x90, 0x3C, 0x64, 0x90, 0x40, 0x64,
                                     0x90, 0x43, 0x64, 0x90, 0x3C, 0x00, 0x90, 0x40, 0x00, 0x90, 0x43, 0x00};
  std::vector<uint8_t> got;
  auto until = std::chrono::steady_clock::now() + 10s;
  while (got.size() < want.size() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(20ms);
    got = DumpedBytes(Slurp(Dir + "/dump.txt"));
  }
  std::this_thread::sleep_for(100ms);  // nothing more may follow
  EXPECT_EQ(DumpedBytes(Slurp(Dir + "/dump.txt")), want) << Slurp(Dir + "/dump.txt");
}

}  // namespace
