/*
 * Checks the chord course: a ladder of 36 major-triad positions, step menus cut from its front,
 * and a last step of single notes. The ladder is compared with a written-out table and with the
 * rules it must satisfy, and the menus are compared with the ladder, so a wrong entry shows up at
 * its source. Later tests go the other way, from a menu back to its step, and then through a menu
 * list that grows as steps are entered. Menu texts are held as CP932 and are converted to UTF-8
 * before comparison.
 */
#include <gtest/gtest.h>

#include "ChordColours.h"
#include "Course.h"
#include "Cp932.h"
#include "Generators.h"

namespace {

struct LadderCase {
    TChord notes;
    const char* name;
    const char* colour;  // empty past the nine
};

// The whole ladder as built, step by step.
const LadderCase kLadder[] = {
    {{60, 64, 67}, "ドミソ4", "赤"},    {{60, 65, 69}, "ドファラ4", "黄"},   {{59, 62, 67}, "シレソ3", "青"},
    {{57, 60, 65}, "ラドファ3", "黒"},  {{62, 67, 71}, "レソシ4", "緑"},     {{64, 67, 72}, "ミソド4", "オレンジ"},
    {{65, 69, 72}, "ファラド4", "紫"},  {{55, 59, 62}, "ソシレ3", "ピンク"}, {{55, 60, 64}, "ソドミ3", "茶"},
    {{57, 61, 64}, "ラド♯ミ3", ""},     {{62, 66, 69}, "レファ♯ラ4", ""},    {{64, 68, 71}, "ミソ♯シ4", ""},
    {{58, 62, 65}, "シ♭レファ3", ""},   {{63, 67, 70}, "ミ♭ソシ♭4", ""},     {{61, 64, 69}, "ド♯ミラ4", ""},
    {{64, 69, 73}, "ミラド♯4", ""},     {{66, 69, 74}, "ファ♯ラレ4", ""},    {{57, 62, 66}, "ラレファ♯3", ""},
    {{56, 59, 64}, "ソ♯シミ3", ""},     {{59, 64, 68}, "シミソ♯3", ""},      {{62, 65, 70}, "レファシ♭4", ""},
    {{65, 70, 74}, "ファシ♭レ4", ""},   {{55, 58, 63}, "ソシ♭ミ♭3", ""},     {{58, 63, 67}, "シ♭ミ♭ソ3", ""},
    {{59, 63, 66}, "シミ♭ファ♯3", ""},  {{63, 66, 71}, "ミ♭ファ♯シ4", ""},   {{66, 71, 75}, "ファ♯シミ♭4", ""},
    {{56, 60, 63}, "ソ♯ドミ♭3", ""},    {{60, 63, 68}, "ドミ♭ソ♯4", ""},     {{63, 68, 72}, "ミ♭ソ♯ド4", ""},
    {{66, 70, 73}, "ファ♯シ♭ド♯4", ""}, {{58, 61, 66}, "シ♭ド♯ファ♯3", ""},  {{61, 66, 70}, "ド♯ファ♯シ♭4", ""},
    {{61, 65, 68}, "ド♯ファソ♯4", ""},  {{65, 68, 73}, "ファソ♯ド♯4", ""},   {{56, 61, 65}, "ソ♯ド♯ファ3", ""},
};

std::string Utf8Name(const TTrainingMenu& m, int32_t i) { return Cp932ToUtf8(m.GetChordNames(i)); }

}  // namespace

TEST(Course, LadderNotesNamesAndColours) {
    const std::vector<TLadderChord>& ladder = CourseLadder();
    // A fatal check, since the loop indexes kLadder by the ladder's own size.
    ASSERT_EQ(ladder.size(), std::size(kLadder));
    for (size_t i = 0; i < ladder.size(); ++i) {
        const LadderCase& c = kLadder[i];
        EXPECT_EQ(ladder[i].Notes, c.notes) << c.name;
        EXPECT_EQ(ladder[i].Name, c.name);
        const std::optional<TChordColour> flag = FlagColour(ladder[i].Notes);
        EXPECT_EQ(flag ? flag->Name : "", c.colour) << c.name;
    }
}

TEST(Course, LadderHoldsEveryMajorTriadPositionOnceAroundMiddleC) {
    std::vector<std::array<int32_t, 3>> seen;
    for (const TLadderChord& c : CourseLadder()) {
        ASSERT_EQ(c.Notes.size(), 3u);
        // Lowest notes 55 to 66 span twelve semitones. With 36 entries, no repeated class order
        // and the triad check below, all 12 roots in 3 positions each must be present.
        EXPECT_GE(c.Notes[0], 55) << c.Name;
        EXPECT_LE(c.Notes[0], 66) << c.Name;
        const std::array<int32_t, 3> classes = {c.Notes[0] % 12, c.Notes[1] % 12, c.Notes[2] % 12};
        EXPECT_EQ(std::count(seen.begin(), seen.end(), classes), 0) << c.Name;
        seen.push_back(classes);
        // A major triad: some rotation of the pitch classes is root, +4, +7.
        bool major = false;
        // For 64-67-72 the classes are 4, 7, 0. Rotation r = 2 takes 0 as the root and finds 4 and
        // 7 above it, so the chord is major; PositiveMod keeps a difference such as 0 - 7 from
        // going negative.
        for (int r = 0; r < 3; ++r)
            major = major || (PositiveMod(classes[(r + 1) % 3] - classes[r], 12) == 4 &&
                              PositiveMod(classes[(r + 2) % 3] - classes[r], 12) == 7);
        EXPECT_TRUE(major) << c.Name;
    }
}

TEST(Course, AgreesWithTheDefaultMenu) {
    const auto menu = CreateDefaultMenu();
    for (int32_t i = 0; i < menu->NumChords(); ++i) {
        const TChord notes = menu->GetChords(i);
        const std::string name = Cp932ToUtf8(menu->GetChordNames(i));
        EXPECT_EQ(ChordName(notes), name);
        bool found = false;
        for (const TLadderChord& c : CourseLadder()) found = found || (c.Notes == notes && c.Name == name);
        EXPECT_TRUE(found) << name;
    }
}

TEST(Course, StepMenusAreLadderPrefixes) {
    for (int32_t step = kCourseFirstStep; step < kCourseLastStep; ++step) {
        const auto m = CourseStepMenu(step);
        EXPECT_EQ(m->Len(), 25);
        ASSERT_EQ(m->NumChords(), step);
        // Each ladder chord has its own name, so answers equal chords here, unlike in the last
        // step.
        EXPECT_EQ(m->NumAnswers(), step);
        for (int32_t i = 0; i < step; ++i) {
            EXPECT_EQ(m->GetChords(i), CourseLadder()[static_cast<size_t>(i)].Notes);
            EXPECT_EQ(Utf8Name(*m, i), CourseLadder()[static_cast<size_t>(i)].Name);
        }
        EXPECT_EQ(CourseStepOf(*m), step);
    }
}

TEST(Course, LastStepIsTheSingleNotes) {
    const auto m = CourseStepMenu(kCourseLastStep);
    EXPECT_EQ(Cp932ToUtf8(m->Text()), "和音コース 37（単音）");
    EXPECT_EQ(m->Len(), 25);
    ASSERT_EQ(m->NumChords(), 36);
    // NoteName leaves out the octave, so the 36 notes from 48 to 83 share 12 answers, three notes
    // to each.
    EXPECT_EQ(m->NumAnswers(), 12);
    for (int32_t i = 0; i < 36; ++i) {
        EXPECT_EQ(m->GetChords(i), TChord{48 + i});
        EXPECT_EQ(Utf8Name(*m, i), NoteName(48 + i));
    }
    EXPECT_EQ(Utf8Name(*m, 1), "ド♯");
    EXPECT_EQ(Utf8Name(*m, 35), "シ");
    EXPECT_EQ(CourseStepOf(*m), kCourseLastStep);
}

TEST(Course, Titles) {
    const std::pair<int32_t, const char*> cases[] = {
        {2, "和音コース 2（赤・黄）"},
        {3, "和音コース 3（赤・黄・青）"},
        {9, "和音コース 9（赤・黄・青・黒・緑・オレンジ・紫・ピンク・茶）"},
        {10, "和音コース 10（10和音、新: ラド♯ミ3）"},
        {36, "和音コース 36（36和音、新: ソ♯ド♯ファ3）"},
    };
    // Up to step 9 the title lists the colours; from step 10 it gives the chord count and the name
    // of the chord just added.
    for (const auto& [step, title] : cases) EXPECT_EQ(Cp932ToUtf8(CourseStepMenu(step)->Text()), title);
}

TEST(Course, StepOfOtherMenus) {
    EXPECT_EQ(CourseStepOf(*CreateDefaultMenu()), std::nullopt);
    // An edited course menu is an ordinary menu.
    auto m = CourseStepMenu(4);
    // A course menu has 25 questions, so a different length alone is enough to lose the step.
    m->SetLen(30);
    EXPECT_EQ(CourseStepOf(*m), std::nullopt);
    m = CourseStepMenu(4);
    m->AddChord({60}, "ド");
    EXPECT_EQ(CourseStepOf(*m), std::nullopt);
    TTrainingMenu same;  // the step's content typed anew is the step
    const auto four = CourseStepMenu(4);
    same.SetText(four->Text());
    same.SetLen(25);
    for (int32_t i = 0; i < 4; ++i) same.AddChord(four->GetChords(i), four->GetChordNames(i));
    EXPECT_EQ(CourseStepOf(same), 4);

    // 1 and 38 lie just outside the valid range of 2 to 37.
    EXPECT_THROW(CourseStepMenu(1), std::out_of_range);
    EXPECT_THROW(CourseStepMenu(38), std::out_of_range);
}

TEST(Course, HighestStepInTheMenuList) {
    TMenuManager menus;
    EXPECT_EQ(HighestCourseStep(menus), std::nullopt);
    menus.Add(CreateDefaultMenu());
    EXPECT_EQ(HighestCourseStep(menus), std::nullopt);
    // Step 5 goes in before step 2, so taking the last course menu instead of the highest would
    // fail.
    menus.Add(CourseStepMenu(5));
    menus.Add(CourseStepMenu(2));
    EXPECT_EQ(HighestCourseStep(menus), 5);
}

TEST(Course, EnteringAStepAddsItsMenuOnce) {
    TMenuManager menus;
    menus.Add(CreateDefaultMenu());
    int notified = 0;
    menus.SetOnChange([&](void*) { ++notified; });
    // The result is the menu's index in the list: the default menu holds 0, so step 2 lands at 1.
    EXPECT_EQ(EnterCourseStep(menus, 2), 1);
    EXPECT_EQ(EnterCourseStep(menus, 3), 2);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(EnterCourseStep(menus, 2), 1);  // back a step: found, nothing added
    EXPECT_EQ(notified, 2);
    ASSERT_EQ(menus.Count(), 3);
    EXPECT_TRUE(menus.Menus(0).IsEqual(*CreateDefaultMenu()));
    EXPECT_EQ(CourseStepOf(menus.Menus(2)), 3);
    // The throw must come before the list is touched, as the unchanged count confirms.
    EXPECT_THROW(EnterCourseStep(menus, 38), std::out_of_range);
    EXPECT_EQ(menus.Count(), 3);
}
