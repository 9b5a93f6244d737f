#pragma once
// A training menu: a text, the number of questions of a run, and chords with
// the names under which they are answered. The answers are the distinct chord
// names (letter case ignored), numbered in order of first occurrence; they are
// derived on every call so they always follow the chords.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStream;

using TChord = std::vector<int32_t>;

class TTrainingMenu {
public:
    TTrainingMenu() = default;

    // Texts are CP932 byte strings.
    const std::string& Text() const { return FText; }
    void SetText(std::string text) { FText = std::move(text); }
    int32_t Len() const { return FLen; }
    void SetLen(int32_t len) { FLen = len; }
    int32_t NumChords() const { return static_cast<int32_t>(FChords.size()); }
    int32_t NumAnswers() const;

    TChord GetChords(int32_t i) const { return FChords[i]; }
    const std::string& GetChordNames(int32_t i) const { return FChordNames[i]; }
    int32_t GetAnswerIndex(int32_t i) const;
    // Throws EListError for an index outside 0 .. NumAnswers - 1.
    std::string GetAnswerNames(int32_t i) const;
    TChord GetAnswerChord(int32_t i, int32_t j) const;
    // The answer of every chord, in one linear pass over the answers.
    std::vector<int32_t> AnswerIndices() const;
    // The answer names in answer order.
    std::vector<std::string> AnswerNameList() const;

    void AddChord(const TChord& notes, std::string name);
    void Clear();
    std::unique_ptr<TTrainingMenu> Clone() const;
    bool IsEqual(const TTrainingMenu& a) const;

    void SaveToStream(TStream& s) const;
    // Replaces the whole menu. A truncated stream throws EReadError, a negative
    // count ERangeError, a count or text beyond Limits.h ELimitError; on
    // failure the menu keeps its former content.
    void LoadFromStream(TStream& s);

private:
    std::string FText;
    std::vector<TChord> FChords;
    std::vector<std::string> FChordNames;
    int32_t FLen = 0;
};

std::unique_ptr<TTrainingMenu> CreateDefaultMenu();

// Throws ELimitError, naming the limit, for a question count above kMaxQuestions.
void CheckQuestionCount(int32_t len);
