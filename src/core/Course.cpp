#include "Course.h"

#include <array>
#include <stdexcept>

#include "ChordColours.h"
#include "Cp932.h"
#include "Generators.h"
#include "MenuText.h"

namespace {

// The octave of lowest notes: each pitch class once, around middle C.
constexpr int32_t kLowestFrom = 55;

struct Triad {
    int32_t root;      // pitch class
    int32_t position;  // as MajorTriadForm
};

constexpr std::array<Triad, 36> kLadder = {{
    // The nine white-key chords of the method.
    {0, 0},  // C-E-G
    {5, 2},  // C-F-A
    {7, 1},  // B-D-G
    {5, 1},  // A-C-F
    {7, 2},  // D-G-B
    {0, 1},  // E-G-C
    {5, 0},  // F-A-C
    {7, 0},  // G-B-D
    {0, 2},  // G-C-E
    // The five black-key chords in root position.
    {9, 0},   // A-C#-E
    {2, 0},   // D-F#-A
    {4, 0},   // E-G#-B
    {10, 0},  // Bb-D-F
    {3, 0},   // Eb-G-Bb
    // Their keys' other positions, in the same order.
    {9, 1},
    {9, 2},
    {2, 1},
    {2, 2},
    {4, 1},
    {4, 2},
    {10, 1},
    {10, 2},
    {3, 1},
    {3, 2},
    // The four keys left, each a fifth from one already in: B, Ab, F#, Db.
    {11, 0},
    {11, 1},
    {11, 2},
    {8, 0},
    {8, 1},
    {8, 2},
    {6, 0},
    {6, 1},
    {6, 2},
    {1, 0},
    {1, 1},
    {1, 2},
}};

TLadderChord Voiced(const Triad& t) {
    const std::array<int32_t, 3> form = MajorTriadForm(t.position);
    const int32_t lowest = kLowestFrom + PositiveMod(t.root + form[0] - kLowestFrom, 12);
    TLadderChord c;
    for (int32_t offset : form) c.Notes.push_back(lowest + offset - form[0]);
    c.Name = ChordName(c.Notes);
    return c;
}

std::string StepTitle(int32_t step) {
    std::string title = "和音コース " + std::to_string(step) + "（";
    if (step == kCourseLastStep) return title + "単音）";
    if (step <= 9) {
        for (int32_t i = 0; i < step; ++i) title += (i ? "・" : "") + FlagColours()[static_cast<size_t>(i)].Name;
        return title + "）";
    }
    // Past the nine flags a list of colours would not fit: the count and the newest chord.
    return title + std::to_string(step) + "和音、新: " + CourseLadder()[static_cast<size_t>(step - 1)].Name + "）";
}

std::unique_ptr<TTrainingMenu> BuildStep(int32_t step) {
    auto m = std::make_unique<TTrainingMenu>();
    m->SetText(Utf8ToCp932(StepTitle(step)));
    m->SetLen(kCourseQuestions);
    if (step == kCourseLastStep) {
        for (const std::string& line : SingleNoteLines()) {
            const std::optional<TChordLine> chord = ParseChordLine(Utf8ToCp932(line));
            m->AddChord(chord->Notes, chord->Name);
        }
    } else {
        for (int32_t i = 0; i < step; ++i) {
            const TLadderChord& c = CourseLadder()[static_cast<size_t>(i)];
            m->AddChord(c.Notes, Utf8ToCp932(c.Name));
        }
    }
    return m;
}

// Built once: CourseStepOf runs over every stored record.
const std::vector<std::unique_ptr<TTrainingMenu>>& StepMenus() {
    static const std::vector<std::unique_ptr<TTrainingMenu>> menus = [] {
        std::vector<std::unique_ptr<TTrainingMenu>> v;
        for (int32_t s = kCourseFirstStep; s <= kCourseLastStep; ++s) v.push_back(BuildStep(s));
        return v;
    }();
    return menus;
}

}  // namespace

const std::vector<TLadderChord>& CourseLadder() {
    static const std::vector<TLadderChord> ladder = [] {
        std::vector<TLadderChord> v;
        for (const Triad& t : kLadder) v.push_back(Voiced(t));
        return v;
    }();
    return ladder;
}

std::unique_ptr<TTrainingMenu> CourseStepMenu(int32_t step) {
    if (step < kCourseFirstStep || step > kCourseLastStep)
        throw std::out_of_range("no course step " + std::to_string(step));
    return StepMenus()[static_cast<size_t>(step - kCourseFirstStep)]->Clone();
}

std::optional<int32_t> CourseStepOf(const TTrainingMenu& m) {
    if (m.Len() != kCourseQuestions) return std::nullopt;
    const auto& menus = StepMenus();
    for (size_t i = 0; i < menus.size(); ++i)
        if (menus[i]->NumChords() == m.NumChords() && menus[i]->IsEqual(m))
            return kCourseFirstStep + static_cast<int32_t>(i);
    return std::nullopt;
}

std::optional<int32_t> HighestCourseStep(const TMenuManager& menus) {
    std::optional<int32_t> highest;
    for (int32_t i = 0; i < menus.Count(); ++i) {
        const std::optional<int32_t> step = CourseStepOf(menus.Menus(i));
        if (step && (!highest || *step > *highest)) highest = step;
    }
    return highest;
}

int32_t EnterCourseStep(TMenuManager& menus, int32_t step) {
    std::unique_ptr<TTrainingMenu> m = CourseStepMenu(step);
    for (int32_t i = 0; i < menus.Count(); ++i)
        if (menus.Menus(i).IsEqual(*m)) return i;
    menus.Add(std::move(m));
    return menus.Count() - 1;
}
