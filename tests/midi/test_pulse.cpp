// The built-in synthesizer heard through a real PulseAudio server that the
// test starts (null sink, private runtime folder): what the sink plays is
// recorded from its monitor and checked for the chords' pitches, for dropouts
// (runs of exact digital silence inside a chord), for the program's name in
// the server, for the idle release, and for sound again after the server was
// killed and started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "PulseServer.h"
#include "RecordingPort.h"
#include "StallProbe.h"
#include "SynthPort.h"
#include "uMidi.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr double Rate = TPulseServer::Rate;
const size_t TwoMs = size_t(0.002 * Rate);

double LoadAverage() {
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

bool Overloaded() { return LoadAverage() > std::thread::hardware_concurrency(); }

double Hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct TPlayed {
    std::vector<int> Notes;
    steady_clock::time_point Click;
};

class PulseEndToEnd : public testing::TestWithParam<TSoundServerKind> {
protected:
    void SetUp() override {
        const char* name = GetParam() == TSoundServerKind::PipeWire ? "PipeWire" : "PulseAudio";
        if (auto missing = Server.Missing(); !missing.empty())
            GTEST_SKIP() << name << " cannot be started here, not installed: " << missing;
        if (!Server.Start()) GTEST_SKIP() << name << " could not be started here: " << Server.Error();
    }

    void OpenSynth(uint32_t idleMs = 10000) {
        TSynthOptions o;
        o.IdleReleaseMs = idleMs;
        // The small soundfont where it is installed: its piano loads and measures in a moment.
        if (std::filesystem::exists("/usr/share/sounds/sf2/TimGM6mb.sf2"))
            o.SoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
        o.TuningCache = (std::filesystem::temp_directory_path() / "sorvenna-pulse-tests").string();
        Synth = std::make_shared<TSynthPortService>(o);
        Dev = std::make_unique<TMidiDevice>(16, ShareService(Synth));
        if (!Dev->Open()) {
            if (Dev->OpenFailureReason().find("サウンドフォント") != std::string::npos)
                GTEST_SKIP() << Dev->OpenFailureReason();
            FAIL() << Dev->OpenFailureReason();
        }
        ASSERT_EQ(Synth->AudioDriverName(), "pulseaudio");
        // The chords are timed from their clicks: the piano is ready before the first.
        ASSERT_TRUE(Synth->WaitUntilReady(0, 60s));
    }

    // As the test page plays a question: the previous chord cut off, the new
    // one held 300 ms.
    TPlayed Play(std::vector<int> notes) {
        auto& ch = Dev->Channels(0);
        TPlayed p{notes, steady_clock::now()};
        ch.AllSoundOff();
        for (int n : notes) {
            ch.NoteOn(n, 100);
            ch.NoteOffDelayed(300, n);
        }
        // Cut the release tail, so that digital silence parts the chords and each
        // one's start is found in the recording.
        Dev->QueueShortMsg(450, TMidiChannel::MakeShortMsg(0, 0xB, 120, 0));
        return p;
    }

    // Each chord is found after its click, sounds at its pitches and not at
    // their neighbours, and has no dropout while it is held. Returns what the
    // dropouts that the machine does not account for say.
    std::string CheckChords(const TMonitorRecorder& rec, const std::vector<TPlayed>& played, const TStallProbe& stops) {
        std::string unexplained;
        auto x = rec.Samples();
        for (size_t i = 0; i < played.size(); ++i) {
            auto& p = played[i];
            size_t from = rec.IndexAt(p.Click);
            size_t until = i + 1 < played.size() ? rec.IndexAt(played[i + 1].Click) : x.size();
            size_t onset = Onset(x, from);
            if (onset >= until) {
                ADD_FAILURE() << "chord " << i << " was not heard; recorded " << x.size() << ", click at " << from;
                return unexplained;
            }
            size_t held = size_t(0.29 * Rate);
            if (onset + held > x.size()) {
                ADD_FAILURE() << "recording too short";
                return unexplained;
            }
            auto silent = SilentRuns(x.data() + onset, held, TwoMs);
            if (!silent.empty()) {
                const auto longest = *std::max_element(silent.begin(), silent.end());
                const auto gap = milliseconds(int(longest * 1000 / Rate));
                std::ostringstream what;
                what << "chord " << i << ": " << silent.size() << " dropouts, the longest " << gap.count() << " ms";
                // On a machine loaded beyond its cores by other work, or one that
                // stopped as a whole for as long as the gap (or long enough to
                // drain half the buffer), the server itself is starved: no buffer
                // short enough for quick sound covers that. bench_sound_server
                // measures dropouts there.
                const auto stop = stops.LongestWithin(rec.TimeOf(onset) - 60ms, rec.TimeOf(onset + held));
                const bool stopped =
                    stop > 0ms && (stop >= gap || stop >= milliseconds(TSynthPortService::DefaultLatencyMs / 2));
                if (!Overloaded() && !stopped) unexplained += what.str() + "\n";
                std::cerr << "warning (load average " << LoadAverage() << ", the machine stopped for " << stop.count()
                          << " ms): " << what.str() << "\n";
                continue;  // the gap spoils its spectrum too
            }
            std::vector<float> body(x.begin() + onset + size_t(0.04 * Rate), x.begin() + onset + held);
            double weakest = 1e300, neighbour = 0;
            for (int n : p.Notes) {
                weakest = std::min(weakest, PowerAt(body, Hz(n), Rate));
                for (int d : {-1, 1})
                    if (std::find(p.Notes.begin(), p.Notes.end(), n + d) == p.Notes.end())
                        neighbour = std::max(neighbour, PowerAt(body, Hz(n + d), Rate));
            }
            EXPECT_GT(weakest, 100 * neighbour) << "chord " << i << ": " << weakest << " vs " << neighbour;
        }
        return unexplained;
    }

    std::string PlayAndRecord(int chords) {
        TStallProbe stops;
        TMonitorRecorder rec(Server.Address());
        if (!rec.Ok()) {
            ADD_FAILURE() << rec.Error();
            return {};
        }
        if (!rec.WaitForSamples(size_t(0.2 * Rate), 10s)) {
            ADD_FAILURE() << "the monitor sends nothing";
            return {};
        }
        // The recording stream changes the sink's latency as it starts, which
        // may cut into what plays at that moment: the test's doing, not the synth's.
        std::this_thread::sleep_for(300ms);
        std::vector<TPlayed> played;
        for (int i = 0; i < chords; ++i) {
            int root = 60 + (i * 5) % 12;  // every key once, in fourths
            played.push_back(Play({root, root + 4, root + 7}));
            std::this_thread::sleep_for(650ms);
        }
        return CheckChords(rec, played, stops);
    }

    // A buffer too small for the server drops out in most chords of every try;
    // a lone gap the probe could not tie to a stop gets one more try, since on a
    // shared machine the server's own threads may be held up unseen.
    void PlayAndCheck(int chords) {
        auto unexplained = PlayAndRecord(chords);
        if (unexplained.empty() || HasFailure()) return;
        std::cerr << "warning: playing again after\n" << unexplained;
        auto again = PlayAndRecord(chords);
        EXPECT_EQ(again, "") << "dropouts in two tries; the first:\n" << unexplained;
    }

    TPulseServer Server{GetParam()};
    std::shared_ptr<TSynthPortService> Synth;
    std::unique_ptr<TMidiDevice> Dev;
};

TEST_P(PulseEndToEnd, ADozenChordsAreHeardAtTheirPitchesWithoutDropoutsUnderTheProgramsName) {
    OpenSynth();
    PlayAndCheck(12);
    EXPECT_EQ(Dev->OutputProblem(), "");
    auto clients = Server.Pactl("list clients");
    EXPECT_NE(clients.find("application.name = \"Sorvenna\""), std::string::npos) << clients;
    EXPECT_NE(clients.find("application.icon_name = \"sorvenna\""), std::string::npos) << clients;
    EXPECT_EQ(clients.find("\"FluidSynth\""), std::string::npos) << clients;
    auto inputs = Server.Pactl("list sink-inputs");
    EXPECT_NE(inputs.find("application.name = \"Sorvenna\""), std::string::npos) << inputs;
}

TEST_P(PulseEndToEnd, AQuietSynthLeavesTheServerAndComesBackAtTheNextNote) {
    OpenSynth(/*idleMs=*/300);
    auto streams = [&] { return Server.Pactl("list short sink-inputs"); };
    EXPECT_FALSE(streams().empty()) << "Open takes the output at once";
    auto until = steady_clock::now() + 10s;
    while (!streams().empty() && steady_clock::now() < until) std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(streams().empty()) << "still playing silence into the server";
    EXPECT_TRUE(Dev->IsOpen());
    EXPECT_FALSE(Synth->HoldsOutput());

    PlayAndCheck(1);  // the note takes the output again

    Dev->PrepareOutput();  // ahead of a run: taken without a note
    std::this_thread::sleep_for(1s);
    until = steady_clock::now() + 10s;
    while (!streams().empty() && steady_clock::now() < until) std::this_thread::sleep_for(50ms);
    Dev->PrepareOutput();
    until = steady_clock::now() + 10s;
    while (streams().empty() && steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(streams().empty()) << "PrepareOutput did not take the output";
}

TEST_P(PulseEndToEnd, SoundComesBackByItselfAfterTheServerIsKilledAndStarted) {
    OpenSynth();
    PlayAndCheck(2);

    Server.Kill();
    auto until = steady_clock::now() + 10s;
    while (Dev->OutputProblem().empty() && steady_clock::now() < until) {
        Play({60, 64, 67});
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_NE(Dev->OutputProblem(), "") << "the lost server went unnoticed";
    EXPECT_TRUE(Dev->IsOpen());

    ASSERT_TRUE(Server.Start()) << Server.Error();
    // A note after the server is back takes the output again (a failed try
    // is not repeated within a quarter second, so a note may come too soon).
    until = steady_clock::now() + 10s;
    do {
        Play({72});
        std::this_thread::sleep_for(300ms);
    } while (!Dev->OutputProblem().empty() && steady_clock::now() < until);
    EXPECT_EQ(Dev->OutputProblem(), "");
    PlayAndCheck(3);
}

INSTANTIATE_TEST_SUITE_P(Servers, PulseEndToEnd,
                         testing::Values(TSoundServerKind::PulseAudio, TSoundServerKind::PipeWire),
                         [](const auto& info) {
                             return info.param == TSoundServerKind::PipeWire ? "PipeWire" : "PulseAudio";
                         });

}  // namespace
