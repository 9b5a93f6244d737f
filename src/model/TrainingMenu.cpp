/*
 * Holds a menu's chords and names in two parallel arrays, derives the answers from the names, and
 * writes and reads the menu as a stream. Chords whose names have the same case-fold key share one
 * answer. AnswerIndices does that grouping, and the answer counts, names and indices are built on
 * it. Clone goes through SaveToStream and LoadFromStream, so a field left out of either is lost in
 * copies too.
 */
#include "TrainingMenu.h"

#include <algorithm>

#include "Cp932.h"
#include "Errors.h"
#include "Limits.h"
#include "Stream.h"
#include "Texts.h"

std::vector<int32_t> TTrainingMenu::AnswerIndices() const {
    // One case-fold key per name, compared as keys: the same answers as
    // comparing every pair with SameTextCI, without decoding a name twice.
    std::vector<std::u16string> answerKeys;
    answerKeys.reserve(FChordNames.size());
    std::vector<int32_t> result;
    result.reserve(FChordNames.size());
    for (const std::string& name : FChordNames) {
        std::u16string key = CaseFoldKey(name);
        // k stops at the first equal key or at n, which becomes the number of a new answer. Names
        // with keys A, B, A give 0, 1, 0.
        int32_t k = 0;
        const int32_t n = static_cast<int32_t>(answerKeys.size());
        while (k < n && answerKeys[k] != key) ++k;
        if (k == n) answerKeys.push_back(std::move(key));
        result.push_back(k);
    }
    return result;
}

std::vector<std::string> TTrainingMenu::AnswerNameList() const {
    std::vector<std::string> names;
    std::vector<int32_t> idx = AnswerIndices();
    // New answers are numbered in rising order, so an index equals the names collected so far only
    // at its first occurrence. For 0, 1, 0 the third chord is skipped, and the first chord's
    // spelling stands for the answer.
    for (size_t i = 0; i < idx.size(); ++i)
        if (idx[i] == static_cast<int32_t>(names.size())) names.push_back(FChordNames[i]);
    return names;
}

int32_t TTrainingMenu::NumAnswers() const {
    // The count depends on the names alone, and loading a history asks it for
    // the same menu run after run: remember the last list (per thread).
    thread_local std::vector<std::string> lastNames;
    thread_local int32_t lastCount = 0;
    // The initial empty list with count 0 is already the right result for a menu without chords.
    if (FChordNames == lastNames) return lastCount;
    int32_t n = 0;
    // Answers are numbered without gaps from 0, so the highest index plus one is the count.
    for (int32_t a : AnswerIndices()) n = a + 1 > n ? a + 1 : n;
    lastNames = FChordNames;
    lastCount = n;
    return n;
}

// Works out the whole list for one entry, so a loop over many chords should call AnswerIndices
// once. The index i is not checked.
int32_t TTrainingMenu::GetAnswerIndex(int32_t i) const { return AnswerIndices()[i]; }

std::string TTrainingMenu::GetAnswerNames(int32_t i) const {
    std::vector<std::string> names = AnswerNameList();
    if (i < 0 || i >= static_cast<int32_t>(names.size()))
        throw EListError(Fill(Tx("TrainingMenu", "リストのインデックスが範囲外です (%1)"), {std::to_string(i)}));
    return names[i];
}

// Picks among the chords that share answer i; j wraps around their number, so with two such chords
// j = 3 gives the second. GetAnswerNames throws for a bad i before the search.
TChord TTrainingMenu::GetAnswerChord(int32_t i, int32_t j) const {
    const std::string name = GetAnswerNames(i);
    std::vector<const TChord*> found;
    for (size_t c = 0; c < FChords.size(); ++c)
        if (SameText(FChordNames[c], name)) found.push_back(&FChords[c]);
    return *found[static_cast<size_t>(j) % found.size()];
}

void TTrainingMenu::AddChord(const TChord& notes, std::string name) {
    // Both arrays must grow together, since a chord and its name are matched by position alone.
    FChords.push_back(notes);
    FChordNames.push_back(std::move(name));
}

void TTrainingMenu::Clear() {
    FChords.clear();
    FChordNames.clear();
    FLen = 0;
    FText.clear();
}

std::unique_ptr<TTrainingMenu> TTrainingMenu::Clone() const { return CloneThroughStream(*this); }

bool TTrainingMenu::IsEqual(const TTrainingMenu& a) const {
    if (!SameText(FText, a.FText)) return false;
    if (FLen != a.FLen) return false;
    // Compared before the loop, which indexes both menus by this one's size. The order of chords,
    // and of notes within a chord, counts.
    if (NumChords() != a.NumChords()) return false;
    for (size_t i = 0; i < FChords.size(); ++i) {
        if (!SameText(FChordNames[i], a.FChordNames[i])) return false;
        if (FChords[i] != a.FChords[i]) return false;
    }
    return true;
}

// The order of fields is the file format, and LoadFromStream must read it in the same order:
// question count, text, number of chords, then per chord the note count, the notes and the name.
void TTrainingMenu::SaveToStream(TStream& s) const {
    s.WriteInt32(FLen);
    s.WriteString(FText);
    s.WriteInt32(NumChords());
    for (size_t i = 0; i < FChords.size(); ++i) {
        const TChord& chord = FChords[i];
        s.WriteInt32(static_cast<int32_t>(chord.size()));
        s.WriteBuffer(chord.data(), chord.size() * sizeof(int32_t));
        s.WriteString(FChordNames[i]);
    }
}

namespace {
// Only values above the limit fail; the limit itself and negative values pass, so callers test the
// sign where it matters. The text in what is the untranslated source, looked up here.
void CheckLimit(int32_t value, int32_t limit, const char* what) {
    if (value > limit)
        throw ELimitError(Fill(Tx("TrainingMenu", "範囲エラー: %1 (%2) が上限の %3 を超えています"),
                               {Tx("TrainingMenu", what), std::to_string(value), std::to_string(limit)}));
}
}  // namespace

void CheckQuestionCount(int32_t len) { CheckLimit(len, kMaxQuestions, TxMark("TrainingMenu", "問題数")); }

// What a menu costs in memory beyond its notes and texts: the object and,
// per chord, the two array slots and the allocations' own overhead.
constexpr uint64_t kMenuCost = sizeof(TTrainingMenu) + 32;
constexpr uint64_t kChordCost = sizeof(TChord) + sizeof(std::string) + 32;

// Reads into locals and charges the stream's allowance along the way, so an oversized menu stops
// the load early.
void TTrainingMenu::LoadFromStream(TStream& s) {
    s.Charge(kMenuCost);
    int32_t len = s.ReadInt32();
    CheckQuestionCount(len);
    std::string text = s.ReadString(kMaxTextBytes);
    s.Charge(text.size());
    int32_t count = s.ReadInt32();
    if (count < 0)
        throw ERangeError(Fill(Tx("TrainingMenu", "範囲エラー: 和音の数が負です (%1)"), {std::to_string(count)}));
    CheckLimit(count, kMaxChords, TxMark("TrainingMenu", "和音の数"));
    std::vector<TChord> chords;
    std::vector<std::string> names;
    // Grow as entries arrive: a damaged count must not size the arrays beyond
    // a small first step.
    chords.reserve(static_cast<size_t>(std::min(count, 256)));
    names.reserve(static_cast<size_t>(std::min(count, 256)));
    for (int32_t i = 0; i < count; ++i) {
        int32_t notes = s.ReadInt32();
        if (notes < 0)
            throw ERangeError(Fill(Tx("TrainingMenu", "範囲エラー: 音の数が負です (%1)"), {std::to_string(notes)}));
        CheckLimit(notes, kMaxNotes, TxMark("TrainingMenu", "和音の音の数"));
        // Charged before the chord is allocated; three notes cost kChordCost plus 12 bytes.
        s.Charge(kChordCost + static_cast<uint64_t>(notes) * sizeof(int32_t));
        TChord chord(static_cast<size_t>(notes));  // at most 16 KiB
        // The notes are read in one block straight into the array, which works because file and
        // memory are both little-endian.
        if (notes) s.ReadBuffer(chord.data(), chord.size() * sizeof(int32_t));
        chords.push_back(std::move(chord));
        names.push_back(s.ReadString(kMaxTextBytes));
        s.Charge(names.back().size());
    }
    // Nothing is assigned until the last read has succeeded, and the moves do not throw, so a
    // failed load leaves the menu whole.
    FLen = len;
    FText = std::move(text);
    FChords = std::move(chords);
    FChordNames = std::move(names);
}

// C, F and G major triads in two positions each. The six names differ, so each chord is an answer
// of its own. Texts are converted because a menu holds CP932.
std::unique_ptr<TTrainingMenu> CreateDefaultMenu() {
    auto m = std::make_unique<TTrainingMenu>();
    m->SetText(Utf8ToCp932("でふぉると 6"));
    m->SetLen(30);
    m->AddChord({60, 64, 67}, Utf8ToCp932("ドミソ4"));
    m->AddChord({59, 62, 67}, Utf8ToCp932("シレソ3"));
    m->AddChord({60, 65, 69}, Utf8ToCp932("ドファラ4"));
    m->AddChord({57, 60, 65}, Utf8ToCp932("ラドファ3"));
    m->AddChord({62, 67, 71}, Utf8ToCp932("レソシ4"));
    m->AddChord({64, 67, 72}, Utf8ToCp932("ミソド4"));
    return m;
}
