// Which soundfont the built-in synthesizer plays: the installed ones found and
// ranked, a chosen file that cannot be used giving way to the automatic
// choice, a soundfont without a piano; and what it keeps and waits for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "FakeMidiClock.h"
#include "Fundamental.h"
#include "RecordingPort.h"
#include "SoundAnalysis.h"
#include "SoundFonts.h"
#include "SynthPort.h"
#include "TempFolder.h"
#include "TinySoundFont.h"
#include "uMidi.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr double Rate = 48000;

void Touch(const std::string& path, const std::string& text = "RIFF\0\0\0\0sfbk") { std::ofstream(path) << text; }

// The environment variable set for one test, as it was afterwards.
struct TEnv {
    TEnv(const char* name, const char* value) : Name(name) {
        if (const char* v = std::getenv(name)) Old = v;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~TEnv() {
        if (Old)
            setenv(Name, Old->c_str(), 1);
        else
            unsetenv(Name);
    }
    const char* Name;
    std::optional<std::string> Old;
};

TEST(SoundFonts, TheInstalledAreFoundOnceEachBestPianoFirst) {
    TTempDir dir;
    const std::string system = dir.File("share/sounds/sf2/x"), user = dir.File("home/soundfonts/x");
    Touch(dir.File("share/sounds/sf2/TimGM6mb.sf2"));
    Touch(dir.File("share/sounds/sf2/FluidR3_GM.sf2"));
    Touch(dir.File("share/sounds/sf3/MuseScore_General_Lite.sf3"));
    Touch(dir.File("share/sounds/sf2/readme.txt"));
    Touch(dir.File("home/soundfonts/Arachno.SF2"));
    fs::create_symlink(dir.Path + "/share/sounds/sf2/FluidR3_GM.sf2", dir.File("share/sounds/sf2/default-GM.sf2"));
    fs::create_symlink(dir.Path + "/share/sounds/sf2/readme.txt", dir.File("share/sounds/sf2/odd.sf2"));

    TEnv home("XDG_DATA_HOME", (dir.Path + "/home").c_str());
    TEnv dirs("XDG_DATA_DIRS", ("relative:" + dir.Path + "/share").c_str());
    const auto folders = SoundFontFolders();
    EXPECT_EQ(folders, (std::vector<std::string>{dir.Path + "/home/soundfonts", dir.Path + "/home/sounds/sf2",
                                                 dir.Path + "/home/sounds/sf3", dir.Path + "/share/soundfonts",
                                                 dir.Path + "/share/sounds/sf2", dir.Path + "/share/sounds/sf3"}));
    std::vector<std::string> names;
    for (const TSoundFontFile& f : InstalledSoundFonts(folders)) names.push_back(f.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"MuseScore General Lite", "FluidR3 GM", "TimGM6mb", "Arachno"}));

    TEnv chosen("SORVENNA_SOUNDFONT", "/my/piano.sf2");
    const auto candidates = TSynthPortService::SoundFontCandidates();
    ASSERT_GE(candidates.size(), 5u);
    EXPECT_EQ(candidates[0], "/my/piano.sf2");
    EXPECT_EQ(candidates[1], fs::canonical(dir.Path + "/share/sounds/sf3/MuseScore_General_Lite.sf3").string());
}

TEST(SoundFonts, SaysWhyAFileIsNoSoundFont) {
    TTempDir dir;
    const std::string text = dir.File("notes.sf2"), good = dir.File("tiny.sf2");
    Touch(text, "not a soundfont");
    WriteTinySoundFont(good, {{}});
    EXPECT_EQ(SoundFontProblem(good), "");
    EXPECT_EQ(SoundFontProblem(dir.File("missing.sf2")), "ファイルがありません");
    EXPECT_EQ(SoundFontProblem(dir.Path), "ファイルではありません");
    EXPECT_EQ(SoundFontProblem(text), "サウンドフォント（.sf2、.sf3）ではありません");
}

// The synth over one folder of soundfonts of its own, measuring into another.
class SynthChoice : public testing::Test {
protected:
    std::shared_ptr<TSynthPortService> Synth(const std::string& chosen) {
        TSynthOptions o;
        o.AudioOutput = false;
        o.SoundFont = chosen;
        o.TuningCache = Cache.Path;
        o.SoundFontFolders = std::vector<std::string>{Fonts.Path};
        return std::make_shared<TSynthPortService>(o);
    }
    // A worker clock for chords that wait for a whole measuring, which takes
    // far longer under the sanitizers than the usual settle limit.
    static std::shared_ptr<TFakeMidiClock> MeasuringClock() {
        auto clock = std::make_shared<TFakeMidiClock>();
        clock->SetSettleLimit(std::chrono::minutes(5));
        return clock;
    }
    // The fundamental of what the synth sounds now, in cents off A4 = a4.
    static double A4Cents(TSynthPortService& synth, double a4 = 440) {
        std::vector<float> l(24000), r(24000);
        synth.Render(l.data(), r.data(), 24000);
        const auto hz = FundamentalHz(l.data(), l.size(), Rate, a4);
        return hz ? CentsBetween(*hz, a4) : 999;
    }

    TEnv NoOverride{"SORVENNA_SOUNDFONT", nullptr};
    TTempDir Fonts, Cache;
};

TEST_F(SynthChoice, AChosenFileThatCannotBeUsedGivesWayToTheAutomaticChoice) {
    const std::string piano = Fonts.File("Piano.sf2");
    WriteTinySoundFont(piano, {{0, 0, "Piano"}});
    TTempDir elsewhere;
    const std::string text = elsewhere.File("notes.sf2"), cut = elsewhere.File("cut.sf2");
    Touch(text, "not a soundfont");
    WriteTinySoundFont(cut, {{}});
    fs::resize_file(cut, 300);
    const std::pair<std::string, std::string> cases[] = {
        {elsewhere.File("missing.sf2"), "ファイルがありません"},
        {elsewhere.Path, "ファイルではありません"},
        {text, "サウンドフォント"},
        {cut, "読み込めませんでした"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        auto synth = Synth(path);
        std::string reason;
        ASSERT_TRUE(synth->Open(0, reason)) << reason;
        EXPECT_EQ(synth->SoundFontPath(), piano);
        const std::string notice = synth->OpenNotice();
        EXPECT_NE(notice.find(path), std::string::npos) << notice;
        EXPECT_NE(notice.find(why), std::string::npos) << notice;
        EXPECT_NE(notice.find(piano), std::string::npos) << notice;
    }

    fs::remove(piano);  // no automatic choice left: nothing opens, and it says why
    auto synth = Synth(text);
    std::string reason;
    EXPECT_FALSE(synth->Open(0, reason));
    EXPECT_NE(reason.find(text), std::string::npos) << reason;
    EXPECT_EQ(synth->Synth(), nullptr);

    auto fine = Synth(cut);  // a good choice needs no notice
    WriteTinySoundFont(cut, {{}});
    ASSERT_TRUE(fine->Open(0, reason)) << reason;
    EXPECT_EQ(fine->OpenNotice(), "");
}

TEST_F(SynthChoice, ASoundFontWithoutAPiano) {
    // Ranked first by its name, but without a piano: the automatic choice takes the piano.
    const std::string organ = Fonts.File("MuseScore_General.sf2"), piano = Fonts.File("Zz.sf2");
    WriteTinySoundFont(organ, {{0, 19, "Organ", 7, 7}});
    WriteTinySoundFont(piano, {{0, 0, "Piano"}});
    {
        auto synth = Synth("");
        std::string reason;
        ASSERT_TRUE(synth->Open(0, reason)) << reason;
        EXPECT_EQ(synth->SoundFontPath(), piano);
    }

    // Chosen, it plays what it has; a chord on the missing piano does not
    // hold up the worker, and the port says what is missing.
    auto synth = Synth(organ);
    auto clock = MeasuringClock();
    TMidiDevice dev(16, ShareService(synth), clock);
    ASSERT_TRUE(dev.Open()) << dev.OpenFailureReason();
    dev.Channels(0).NoteOn(69, 127);
    clock->Settle();
    EXPECT_NE(dev.OutputProblem().find("音色番号 0 の音色がありません"), std::string::npos) << dev.OutputProblem();
    EXPECT_EQ(A4Cents(*synth), 999) << "silent";

    dev.Channels(0).AllSoundOff();
    dev.Channels(0).PChange(19);
    dev.Channels(0).NoteOn(69, 127);
    clock->Settle();
    EXPECT_EQ(dev.OutputProblem(), "");
    EXPECT_NEAR(A4Cents(*synth), 0, 0.6) << "measured and corrected like any instrument";
}

TEST_F(SynthChoice, AChordAskedBeforeMeasuringIsDoneWaitsAndSoundsInTune) {
    const std::string font = Fonts.File("Detuned.sf2");
    WriteTinySoundFont(font, {{0, 0, "Piano", 30, -20}});
    auto synth = Synth(font);
    auto clock = MeasuringClock();
    TMidiDevice dev(16, ShareService(synth), clock);
    ASSERT_TRUE(dev.Open());
    // At once, as the window's start-up chord: the worker waits for the measuring.
    dev.Channels(0).NoteOn(69, 127);
    dev.Channels(0).NoteOffDelayed(300, 69);
    clock->Settle();
    EXPECT_NEAR(A4Cents(*synth), 0, 0.6) << "not 29.6 cents sharp";
    ASSERT_TRUE(synth->Corrections(0));

    // A new reference retunes at once, the sounding note too.
    dev.SetReferencePitch(442);
    EXPECT_NEAR(A4Cents(*synth, 442), 0, 0.6);
}

TEST_F(SynthChoice, WhatWasMeasuredIsKeptAndADamagedKeepIsMeasuredAgain) {
    const std::string font = Fonts.File("Detuned.sf2");
    WriteTinySoundFont(font, {{0, 0, "Piano", 30, -20}});
    const TTuningCache cache(Cache.Path);
    const TFontStamp stamp = StampOf(font);
    const std::string kept = cache.FileFor(stamp, {0, 0}, TMeasureParams{});
    auto measure = [&] {
        auto synth = Synth(font);
        std::string reason;
        EXPECT_TRUE(synth->Open(0, reason)) << reason;
        EXPECT_TRUE(synth->WaitUntilReady(0, 60s));
        return synth->Corrections(0).value_or(TKeyCorrections{});
    };
    EXPECT_NEAR(*measure().At(40), -29.6, 0.1);
    ASSERT_TRUE(fs::exists(kept));

    // What is kept is what the next start plays: a made-up keep shows through.
    TKeyCorrections madeUp;
    madeUp.Cents.fill(5.0);
    cache.Save(stamp, {0, 0}, TMeasureParams{}, madeUp);
    EXPECT_EQ(measure().At(40), 5.0);

    std::ofstream(kept, std::ios::trunc) << "sorvenna key tuning 3\ngarbage";
    EXPECT_NEAR(*measure().At(40), -29.6, 0.1) << "measured again";
    EXPECT_TRUE(cache.Load(stamp, {0, 0}, TMeasureParams{})) << "and kept again";
}

}  // namespace
