#pragma once
// The chord-method course: a ladder of chords introduced one at a time, and
// the menu of each step. Step n (n = 2 .. 36) asks the first n chords of the
// ladder; the last step asks the single notes. The course starts at step 2.
//
// The ladder: the nine white-key chords of the method in its order, then the
// five black-key chords in root position, then the other positions of those
// five keys and the three positions of the remaining four keys, one chord at a
// time, until all 12 keys x 3 positions are in. Every chord is voiced with its
// lowest note in G3 .. F#4 (MIDI 55 .. 66), the octave that holds the lowest
// notes of the default menu's six chords, and named as that menu names them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MenuManager.h"
#include "TrainingMenu.h"

struct TLadderChord {
    TChord Notes;      // ascending
    std::string Name;  // UTF-8, "ドミソ4"
};

// The 36 chords in the order they are introduced.
const std::vector<TLadderChord>& CourseLadder();

inline constexpr int32_t kCourseFirstStep = 2;
// The single-note step, after the last chord step.
inline constexpr int32_t kCourseLastStep = 37;
inline constexpr int32_t kCourseQuestions = 25;

// The menu of step n (kCourseFirstStep .. kCourseLastStep); throws
// std::out_of_range outside. A new menu each call; texts are CP932 as in every
// menu.
std::unique_ptr<TTrainingMenu> CourseStepMenu(int32_t step);
// The step whose menu m equals (IsEqual: title, question count, chords and
// names), or empty: a course menu the user has edited is an ordinary menu.
std::optional<int32_t> CourseStepOf(const TTrainingMenu& m);
// The highest course step among the menus of the list, or empty.
std::optional<int32_t> HighestCourseStep(const TMenuManager& menus);
// The index in menus of step's menu, added at the end (one notification) when
// the list does not hold it yet. Other menus are never touched, so going back a
// step or entering one twice just finds it.
int32_t EnterCourseStep(TMenuManager& menus, int32_t step);
