#pragma once
// Which chords a learner mixes up, and of what kind. Mixing up two chords
// that share no pitch class ("far": black A-C-F with blue B-D-G) means the
// learner still hears high and low rather than the notes; mixing up chords
// that share notes ("near") is the normal way forward. Menus of single notes
// (the pitch test, the course's last step) have no kinds. Texts are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "RecordManager.h"
#include "Texts.h"

enum class TConfusionKind { None, Near, Far };

// Every chord of the menu is a single note.
bool IsOneNoteMenu(const TTrainingMenu& m);
// The kind of mixing up answers a and b of m: Far when the pitch classes of
// a's chords and those of b's share none, None in a one-note menu.
TConfusionKind ConfusionKind(const TTrainingMenu& m, int32_t a, int32_t b);

// Two answers mixed up, either way round, told by their names (UTF-8).
struct TConfusion {
    std::string A, B;  // A is the one met first
    int32_t Count = 0;
    TConfusionKind Kind = TConfusionKind::None;
};

// The confusions in the runs (record indices of the store), most frequent
// first, equal counts in the order first met. An unanswered question is no
// confusion.
std::vector<TConfusion> Confusions(const TRecordManager& records, const std::vector<int32_t>& runs);

// The wrong answers of runs on the local days first .. last (as LocalDay)
// that have a kind, and the far ones among them.
struct TMistakeShare {
    int32_t Far = 0;
    int32_t Mistakes = 0;
};
TMistakeShare MistakeShare(const TRecordManager& records, int64_t firstDay, int64_t lastDay);
// The far ones of the last `days` local days up to now's, today included.
TMistakeShare RecentMistakeShare(const TRecordManager& records, TDateTime now, int32_t days);
// Far confusions are more than a quarter of the mistakes: time to tell the teacher.
bool FarOverQuarter(const TMistakeShare& s);

inline constexpr int32_t kFarWarningDays = 7;

// "遠い（高低で聞いている）", "近い", or empty for None; translated.
std::string KindText(TConfusionKind kind);
// "ラドファ4 と シレソ4: 5回 遠い（高低で聞いている）"; with letterNames the
// names get their letter names (English).
std::string ConfusionLine(const TConfusion& c, bool letterNames);
// The results page's lines: a heading and the first `count` confusions, or
// one line saying there were none.
std::vector<std::string> ConfusionLines(const std::vector<TConfusion>& confusions, size_t count, bool letterNames);
// The one line for the family when FarOverQuarter holds over the last
// kFarWarningDays days; empty otherwise.
std::string FarWarningLine(const TMistakeShare& s);
