/*
 * Checks how a chord menu numbers its answers, compares, clones and travels through a stream.
 * Chords whose names match share one answer, and the stream tests build on a byte layout that one
 * test spells out in full. The damage tests patch single fields of the saved default menu, so a
 * change to that layout or to the default menu's text moves their offsets.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Cp932.h"
#include "Errors.h"
#include "Limits.h"
#include "Stream.h"
#include "TrainingMenu.h"

namespace {
// Gives each name its own one-note chord, 60, 61 and so on, so chords differ even where names
// repeat. Names arrive as UTF-8 and are stored as CP932.
TTrainingMenu MenuNamed(std::initializer_list<const char*> names) {
    TTrainingMenu m;
    int note = 60;
    for (const char* n : names) m.AddChord({note++}, Utf8ToCp932(n));
    return m;
}

std::vector<uint8_t> StreamForm(const TTrainingMenu& m) {
    TMemoryStream s;
    m.SaveToStream(s);
    return s.Bytes();
}
}  // namespace

TEST(TrainingMenu, AnswerNumbering) {
    struct Case {
        std::initializer_list<const char*> names;
        std::vector<int32_t> indices;
        std::vector<std::string> answers;
    } cases[] = {
        {{}, {}, {}},
        {{"C", "c", "C"}, {0, 0, 0}, {"C"}},
        {{"A", "B", "A", "C"}, {0, 1, 0, 2}, {"A", "B", "C"}},
        {{"b", "A", "B", "a"}, {0, 1, 0, 1}, {"b", "A"}},
        {{"ＡＢ", "ａｂ", "ド"}, {0, 0, 1}, {"ＡＢ", "ド"}},
    };
    // Answers are numbered by first appearance, ignoring letter case, full-width letters included,
    // and keep the first spelling. For b, A, B, a the third name matches b and the fourth A,
    // giving 0, 1, 0, 1 and the answers b and A.
    for (const Case& c : cases) {
        TTrainingMenu m = MenuNamed(c.names);
        ASSERT_EQ(m.NumAnswers(), static_cast<int32_t>(c.answers.size()));
        for (int32_t i = 0; i < m.NumChords(); ++i) EXPECT_EQ(m.GetAnswerIndex(i), c.indices[i]) << i;
        for (int32_t k = 0; k < m.NumAnswers(); ++k) EXPECT_EQ(Cp932ToUtf8(m.GetAnswerNames(k)), c.answers[k]);
        EXPECT_THROW(m.GetAnswerNames(m.NumAnswers()), EListError);
        EXPECT_THROW(m.GetAnswerNames(-1), EListError);
    }
}

TEST(TrainingMenu, AnswerChordCyclesOverExactNameMatchesOnly) {
    TTrainingMenu m;
    m.AddChord({60}, "C");
    m.AddChord({61}, "c");
    m.AddChord({62}, "C");
    const int32_t expected[] = {60, 62, 60, 62};
    // All three chords belong to answer 0, but only chords 0 and 2 spell its name exactly as C.
    // The second argument wraps over those two, so j = 2 gives 60 again and 61 never comes up.
    for (int j = 0; j < 4; ++j) EXPECT_EQ(m.GetAnswerChord(0, j), TChord{expected[j]}) << j;
    EXPECT_THROW(m.GetAnswerChord(1, 0), EListError);
}

TEST(TrainingMenu, StreamFormSizesAndLayout) {
    TTrainingMenu empty;
    EXPECT_EQ(StreamForm(empty).size(), 12u);
    EXPECT_EQ(StreamForm(*CreateDefaultMenu()).size(), 190u);

    TTrainingMenu m;
    m.SetLen(-2);
    m.SetText("ab");
    m.AddChord({60, -1}, "x");
    m.AddChord({}, "");
    // Numbers are stored as 32-bit little-endian, strings as a length and then the bytes with no
    // terminator. Negative values are saved as they are: Len -2 becomes FE FF FF FF.
    const std::vector<uint8_t> expected = {
        0xFE, 0xFF, 0xFF, 0xFF, 2,  0, 0, 0, 'a',  'b',  2,    0,    0, 0,             // Len, text, chord count
        2,    0,    0,    0,    60, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'x',  // chord 0
        0,    0,    0,    0,    0,  0, 0, 0,                                           // empty chord, empty name
    };
    EXPECT_EQ(StreamForm(m), expected);
}

TEST(TrainingMenu, DefaultMenu) {
    auto m = CreateDefaultMenu();
    EXPECT_EQ(Cp932ToUtf8(m->Text()), "でふぉると 6");
    EXPECT_EQ(m->Len(), 30);
    ASSERT_EQ(m->NumChords(), 6);
    EXPECT_EQ(m->NumAnswers(), 6);
    EXPECT_EQ(m->GetChords(3), (TChord{57, 60, 65}));
    EXPECT_EQ(Cp932ToUtf8(m->GetChordNames(2)), "ドファラ4");
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m->GetAnswerIndex(i), i);
}

TEST(TrainingMenu, LoadReplacesContentAndRoundTrips) {
    auto original = CreateDefaultMenu();
    original->AddChord({}, "");
    original->AddChord({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, Utf8ToCp932("十二音"));
    original->SetText(Utf8ToCp932("一行目\r\n二行目"));
    TMemoryStream s;
    original->SaveToStream(s);
    s.SetPosition(0);
    // Starts with four chords and a text, so a load that appended or kept old content would fail
    // the comparison.
    TTrainingMenu other = MenuNamed({"X", "Y", "Z", "W"});
    other.SetText("old");
    other.LoadFromStream(s);
    EXPECT_TRUE(other.IsEqual(*original));
    EXPECT_EQ(s.Position(), s.Size());
}

TEST(TrainingMenu, IsEqualComparesEveryField) {
    auto base = CreateDefaultMenu();
    std::vector<std::function<void(TTrainingMenu&)>> changes = {
        [](TTrainingMenu& m) { m.SetText(m.Text() + " "); },
        [](TTrainingMenu& m) { m.SetLen(29); },
        [](TTrainingMenu& m) { m.AddChord({60}, "x"); },
    };
    // A fresh clone per change keeps to one difference at a time, and comparing from both sides
    // catches a one-sided check, such as one that walks only its own chords.
    for (auto& change : changes) {
        auto m = base->Clone();
        EXPECT_TRUE(m->IsEqual(*base));
        change(*m);
        EXPECT_FALSE(m->IsEqual(*base));
        EXPECT_FALSE(base->IsEqual(*m));
    }
    TTrainingMenu a, b, c, d;
    a.AddChord({60, 64}, "C");
    b.AddChord({60, 64, 67}, "C");  // one extra note
    c.AddChord({60, 64}, "c");      // letter case of the name
    d.AddChord({64, 60}, "C");      // note order
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_FALSE(a.IsEqual(c));
    EXPECT_FALSE(a.IsEqual(d));
}

TEST(TrainingMenu, CloneIsIndependent) {
    auto m = CreateDefaultMenu();
    auto copy = m->Clone();
    copy->AddChord({1}, "new");
    copy->SetText("changed");
    EXPECT_EQ(m->NumChords(), 6);
    EXPECT_EQ(Cp932ToUtf8(m->Text()), "でふぉると 6");
    TChord c = m->GetChords(0);
    c.push_back(99);
    EXPECT_EQ(m->GetChords(0).size(), 3u);
}

TEST(TrainingMenu, DamagedStreamsFail) {
    const std::vector<uint8_t> good = StreamForm(*CreateDefaultMenu());
    // Every truncation fails with a read error and leaves the target menu usable.
    for (size_t n = 0; n < good.size(); ++n) {
        TMemoryStream s(good.data(), n);
        TTrainingMenu m;
        EXPECT_THROW(m.LoadFromStream(s), EReadError) << n;
    }
    auto patched = [&](size_t offset, int32_t value) {
        // Each case damages a new copy in one field. memcpy writes the host's byte order, which
        // matches the stream on a little-endian machine.
        std::vector<uint8_t> b = good;
        std::memcpy(b.data() + offset, &value, 4);
        return b;
    };
    enum class Fails { No, Range, Read, Limit };
    // Offsets in the default menu's form: Len at 0, text length at 4, 12 bytes of text at 8, chord
    // count at 20 and chord 0's note count at 24.
    struct Case {
        size_t offset;
        int32_t value;
        Fails fails;
    } cases[] = {
        {20, -1, Fails::Range},                // chord count
        {24, -3, Fails::Range},                // note count of chord 0
        {4, -5, Fails::Range},                 // text length
        {20, kMaxChords, Fails::Read},         // chord count at the limit: as many as arrive
        {20, kMaxChords + 1, Fails::Limit},    // beyond it: refused before reading on
        {20, INT32_MAX, Fails::Limit},         //
        {4, kMaxTextBytes + 1, Fails::Limit},  // text beyond 1 MiB
        {4, INT32_MAX, Fails::Limit},          // 2 GB text
        {24, kMaxNotes + 1, Fails::Limit},     // note count
        {24, INT32_MAX, Fails::Limit},         //
        {0, kMaxQuestions, Fails::No},         // question count at the limit
        {0, kMaxQuestions + 1, Fails::Limit},  //
        {0, INT32_MAX, Fails::Limit},          //
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.offset << " value " << c.value);
        std::vector<uint8_t> b = patched(c.offset, c.value);
        TMemoryStream s(std::move(b));
        TTrainingMenu m;
        switch (c.fails) {
            case Fails::No: EXPECT_NO_THROW(m.LoadFromStream(s)); break;
            case Fails::Range: EXPECT_THROW(m.LoadFromStream(s), ERangeError); break;
            case Fails::Read: EXPECT_THROW(m.LoadFromStream(s), EReadError); break;
            // The stream has only 190 bytes, so for text, chord and note counts ELimitError rather
            // than EReadError shows the count was refused before its data was read. An exception
            // of another type passes this catch and fails the test.
            case Fails::Limit:
                try {
                    m.LoadFromStream(s);
                    ADD_FAILURE() << "loaded";
                } catch (const ELimitError& e) {
                    EXPECT_NE(std::string(e.what()).find("上限"), std::string::npos) << e.what();
                }
                break;
        }
    }
}
