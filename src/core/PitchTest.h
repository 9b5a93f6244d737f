#pragma once
// The single-tone pitch test: the 36 piano tones C3 .. B5 (MIDI 48 .. 83),
// each asked once and named by its pitch class, answered without feedback.
// It measures absolute pitch apart from the chords. A menu with the test's
// title whose chords are all single notes counts as a pitch test everywhere,
// also after the user has edited it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MenuManager.h"
#include "RecordManager.h"
#include "Texts.h"

// UTF-8; the menu holds it as CP932 like every menu text.
inline constexpr const char* kPitchTestTitle = "単音テスト";
inline constexpr int32_t kPitchTestLowest = 48;  // C3
inline constexpr int32_t kPitchTestTones = 36;   // up to B5, 83
// The answers, by pitch class from C (UTF-8).
inline constexpr std::array<const char*, 12> kPitchClassNames = {"ド",    "ド♯", "レ",  "レ♯", "ミ",  "ファ",
                                                                 "ファ♯", "ソ",  "ソ♯", "ラ",  "ラ♯", "シ"};
// A tone never follows one of its own pitch class or one closer than this:
// the step from the tone before would give the answer away.
inline constexpr int32_t kPitchTestMinStep = 3;

// What answering at random scores, shown beside each figure.
inline constexpr double kPitchChanceRight = 1.0 / 12;
inline constexpr double kPitchChanceWithin1 = 3.0 / 12;
inline constexpr double kPitchChanceMeanError = 3.0;  // semitones

// The mark of absolute pitch: two tests at least this many days apart, each
// with at least this share of its questions named right.
inline constexpr int32_t kAbsolutePitchPercent = 90;
inline constexpr double kAbsolutePitchDays = 7;
// Shown through Tx("PitchTest", kAbsolutePitchText).
inline constexpr const char* kAbsolutePitchText = TxMark("PitchTest", "絶対音感の目安に届きました");

// A new menu each call: Len 36, chords 48 .. 83 in rising order, each named
// kPitchClassNames[note % 12], so the answer index is the pitch class.
std::unique_ptr<TTrainingMenu> CreatePitchTestMenu();
// The index of the first menu that counts as a pitch test, or of the test's
// menu added at the end (one notification) when there is none.
int32_t EnsurePitchTestMenu(TMenuManager& menus);
// The test's title (the same bytes) and at least one chord, each of exactly one note.
bool IsPitchTestMenu(const TTrainingMenu& m);
// The run's menu is a pitch test.
bool IsPitchTest(const TTestRecord& run);

// m.Len() chord indices in question order, drawn from the program's random
// source: every chord once before any comes again, and no tone after one of
// its pitch class or closer than kPitchTestMinStep. Deterministic for a seed.
// Throws std::invalid_argument when m is no pitch test or its tones admit no
// such order (the search is bounded; the test's own menu always has one), and
// ELimitError for a Len above kMaxQuestions.
std::vector<int32_t> DrawPitchTestOrder(const TTrainingMenu& m);
// Replaces the questions of rec (its menu set, the answers still -1) by
// DrawPitchTestOrder. Throws std::invalid_argument as that does, also for a
// record without a menu.
void ApplyPitchTestOrder(TTestRecord& rec);

// Semitones between the pitch classes of a and b (notes or classes) around
// the circle, 0 .. 6: ド and シ are 1 apart, ド and ファ♯ 6.
int32_t PitchClassDistance(int32_t a, int32_t b);

// The figures of one run. A question left unanswered counts in none of them
// but Unanswered. The asked tone's own answer is its pitch class; any other
// answer's pitch class is that of its first chord's note.
struct TPitchTestFigures {
    int32_t Questions = 0;  // answered
    int32_t Unanswered = 0;
    int32_t Right = 0;                        // the pitch class named
    int32_t Within1 = 0;                      // at most one semitone off
    double MeanError = 0;                     // mean PitchClassDistance over the answered; 0 with none
    std::array<int32_t, 12> AskedPerClass{};  // by the tone's pitch class
    std::array<int32_t, 12> RightPerClass{};
    std::array<std::array<int32_t, 12>, 12> Given{};  // [tone's class][answer's class]

    // Right and Within1 of Questions, or SafeRatio's -1 with no answer.
    long double RightRatio() const;
    long double Within1Ratio() const;
};
// Throws std::invalid_argument for a run that is no pitch test.
TPitchTestFigures PitchTestFigures(const TTestRecord& run);

// The three figures with chance beside each (UTF-8):
//   "音名の正答率 83.3 %（偶然なら 8.3 %）"
//   "±1半音以内 91.7 %（偶然なら 25.0 %）"
//   "平均のずれ 0.42 半音（偶然なら 3.0 半音）"
// kNoRateText in place of a figure when nothing was answered.
std::vector<std::string> PitchTestLines(const TPitchTestFigures& f);
// "A4 = 442 Hz": the reference pitch the tones were played at, shown beside
// the figures (a school's piano may stand at 442, a home one at 440).
std::string ReferencePitchLine(int32_t a4Hz);
// "ド 3/3" (right of asked) per pitch class asked, from C.
std::vector<std::string> PitchClassLines(const TPitchTestFigures& f);

struct TPitchTestPoint {
    TDateTime Date = 0;
    TPitchTestFigures Figures;
};
// Every pitch-test run, oldest first. Runs with a damaged date are left out.
std::vector<TPitchTestPoint> PitchTestHistory(const TRecordManager& records);
// Two tests at least kAbsolutePitchDays apart both have kAbsolutePitchPercent
// of their questions right (an unanswered one counts as not right).
bool ReachedAbsolutePitchMark(const std::vector<TPitchTestPoint>& history);
