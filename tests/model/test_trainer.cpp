/*
 * Checks that a training run passes three lead-in steps and then its questions, and that its
 * record can be saved and cloned but refuses damaged streams. Initialize draws questions from a
 * menu into the trainer's record and puts Current at -3. Answer then moves Current on by one and
 * stores its argument while Current is on a question.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Errors.h"
#include "Limits.h"
#include "MTmain.h"
#include "Stream.h"
#include "Trainer.h"

TEST(Trainer, WalkThroughDefaultRun) {
    // The fixed seed makes the ten chords in first repeatable. Anything that drew a number between
    // this call and Initialize would shift them.
    MtSeed(4357);
    auto menu = CreateDefaultMenu();
    TTrainer t;
    t.Initialize(*menu);
    EXPECT_EQ(t.Current(), -3);
    ASSERT_EQ(t.Rec().NumRecords(), 30);
    const int32_t first[] = {4, 5, 3, 0, 0, 5, 3, 0, 2, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(t.Rec().GetCorrects(i), first[i]);
    for (int i = 0; i < 30; ++i) {
        EXPECT_GE(t.Rec().GetCorrects(i), 0);
        EXPECT_LT(t.Rec().GetCorrects(i), 6);
        EXPECT_EQ(t.Rec().GetAnswers(i), -1);
        EXPECT_EQ(t.Rec().GetCorrectAnswers(i), t.Rec().GetCorrects(i));
    }
    // Current is -3 + call here, so calls 0 to 2 are the lead-in and question i is answered by
    // call i + 3. The last, question 29, falls on call 32.
    for (int call = 0; call < 33; ++call) {
        const int32_t cur = t.Current();
        if (cur < 0) {
            EXPECT_TRUE(t.GetChord().empty());
            EXPECT_EQ(t.GetCorrectAnswerIndex(), -1);
        } else {
            EXPECT_EQ(t.GetChord(), menu->GetChords(t.Rec().GetCorrects(cur)));
            // The two indices agree because the default menu's six names give six different
            // answers.
            EXPECT_EQ(t.GetCorrectAnswerIndex(), t.Rec().GetCorrects(cur));
        }
        const bool over = t.Answer(call % 6);
        EXPECT_EQ(over, call == 32) << call;
    }
    for (int i = 0; i < 30; ++i) EXPECT_EQ(t.Rec().GetAnswers(i), (i + 3) % 6);
    EXPECT_EQ(t.GetCorrectAnswerIndex(), -1);
    EXPECT_TRUE(t.GetChord().empty());
    EXPECT_TRUE(t.Answer(1));  // a finished run stores nothing more
    EXPECT_EQ(t.Current(), 31);
}

TEST(Trainer, SharedNamesGiveFirstAnswer) {
    TTrainingMenu m;
    m.AddChord({60}, "A");
    m.AddChord({62}, "B");
    m.AddChord({64}, "A");
    m.SetLen(200);
    TTestRecord r;
    r.SetMenu(m);
    bool sawChord2 = false;
    for (int i = 0; i < 200; ++i) {
        // Chord 2 shares the name A with chord 0, so its right answer is 0, not 2.
        if (r.GetCorrects(i) == 2) {
            sawChord2 = true;
            EXPECT_EQ(r.GetCorrectAnswers(i), 0);
        }
    }
    // Without a draw of chord 2 the loop would have checked nothing.
    EXPECT_TRUE(sawChord2);
}

TEST(Trainer, ZeroLengthRunEndsAfterLeadIn) {
    TTrainingMenu m;
    m.AddChord({60}, "A");
    TTrainer t;
    t.Initialize(m);
    EXPECT_FALSE(t.Answer(0));
    EXPECT_FALSE(t.Answer(0));
    EXPECT_TRUE(t.Answer(0));
}

TEST(Trainer, ReinitializeStartsOver) {
    auto menu = CreateDefaultMenu();
    TTrainer t;
    t.Initialize(*menu);
    // Three of these pass the lead-in and seven are stored, so there are old answers for the
    // second Initialize to clear.
    for (int i = 0; i < 10; ++i) t.Answer(1);
    t.Initialize(*menu);
    EXPECT_EQ(t.Current(), -3);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(t.Rec().GetAnswers(i), -1);
}

TEST(Trainer, UndrawableMenusFailAndLeaveCurrent) {
    auto menu = CreateDefaultMenu();
    TTrainer t;
    t.Initialize(*menu);
    // Moves Current to -2, so a failed Initialize that reset the run to -3 would show.
    t.Answer(0);
    TTrainingMenu negative = *menu->Clone();
    negative.SetLen(-1);
    TTrainingMenu noChords;
    noChords.SetLen(5);
    TTrainingMenu tooLong = *menu->Clone();  // a run that would size its questions from a damaged count
    tooLong.SetLen(kMaxQuestions + 1);
    for (const TTrainingMenu* bad : {&negative, &noChords, &tooLong}) {
        EXPECT_THROW(t.Initialize(*bad), ERangeError);
        EXPECT_EQ(t.Current(), -2);
        EXPECT_TRUE(t.Menu()->IsEqual(*menu));
        EXPECT_EQ(t.Rec().NumRecords(), 30);
    }
    TTrainingMenu longest = *menu->Clone();
    longest.SetLen(kMaxQuestions);
    t.Initialize(longest);
    EXPECT_EQ(t.Rec().NumRecords(), kMaxQuestions);
}

TEST(TestRecord, StreamFormAndClone) {
    auto menu = CreateDefaultMenu();
    TTestRecord r;
    r.SetMenu(*menu);
    for (int i = 0; i < 30; ++i) r.SetAnswers(i, i % 6);
    TMemoryStream s;
    r.SaveToStream(s);
    // 4 bytes of question count, 30 questions of 8 bytes each and 190 bytes of menu: 4 + 240 + 190
    // = 434.
    EXPECT_EQ(s.Size(), 434u);
    auto copy = r.Clone();
    copy->SetAnswers(0, 5);
    EXPECT_EQ(r.GetAnswers(0), 0);
    EXPECT_NE(copy->Menu(), r.Menu());
    EXPECT_TRUE(copy->Menu()->IsEqual(*r.Menu()));
    for (int i = 1; i < 30; ++i) {
        EXPECT_EQ(copy->GetCorrects(i), r.GetCorrects(i));
        EXPECT_EQ(copy->GetAnswers(i), r.GetAnswers(i));
    }
}

TEST(TestRecord, DamagedStreamsFail) {
    auto menu = CreateDefaultMenu();
    TTestRecord r;
    r.SetMenu(*menu);
    for (int i = 0; i < 30; ++i) r.SetAnswers(i, 1);
    TMemoryStream good;
    r.SaveToStream(good);
    const std::vector<uint8_t> bytes = good.Bytes();
    for (size_t n = 0; n < bytes.size(); n += 7) {
        TMemoryStream s(bytes.data(), n);
        TTestRecord x;
        EXPECT_THROW(x.LoadFromStream(s), EReadError) << n;
    }
    // Question 0 follows the count, with its chord index at 4 and its answer at 8. The menu has
    // six chords and six answers, so 5 is the highest valid index for both.
    struct Case {
        size_t offset;
        int32_t value;
        bool range;
    } cases[] = {
        {0, -1, true},                 // question count
        {0, 29, true},                 // count differs from the menu's Len
        {4, 6, true},                  // chord index outside the menu
        {8, 6, true},                  // answer index outside the answers
        {8, -2, true},                 // answer below "unanswered"
        {0, kMaxQuestions, false},     // a count at the limit: as many as arrive
        {0, kMaxQuestions + 1, true},  // beyond it: refused before reading on (ELimitError)
        {0, INT32_MAX, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = bytes;
        std::memcpy(b.data() + c.offset, &c.value, 4);
        TMemoryStream s(std::move(b));
        TTestRecord x;
        if (c.range)
            EXPECT_THROW(x.LoadFromStream(s), ERangeError) << c.offset;
        else
            EXPECT_THROW(x.LoadFromStream(s), EReadError) << c.offset;
    }
}
