// The settings table: what an existing config.ini says is read as before, and
// what is missing, empty, garbled or out of range takes the table's default.
#include <gtest/gtest.h>

#include <set>

#include "Settings.h"

// Reads ten stored texts into typed values, then saves them into an empty store and compares text
// with text. The a/colours entry has no typed check here; the comparison after the save is what
// covers it.
TEST(Settings, AnOldConfigReadsTheSameValues) {
    // As the program has always written it (QSettings' text for each value).
    TMemoryConfigStore old;
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{{"a/dev", "テスト用ポート"},
                                                                               {"a/program", "19"},
                                                                               {"a/feedback", "false"},
                                                                               {"a/keyboard", "true"},
                                                                               {"a/summary", "false"},
                                                                               {"a/colours", "true"},
                                                                               {"a/weighted", "true"},
                                                                               {"a/gatePercent", "90"},
                                                                               {"a/gateDays", "7"},
                                                                               {"a/dailyGoal", "5"}})
        old.SetValue(k, v);
    TSettings s;
    // Load fills the settings of one scope at a time, so both calls on the same store are needed
    // before values of either scope can be checked.
    s.Load(old, TSettingScope::Program);
    s.Load(old, TSettingScope::Learner);
    EXPECT_EQ(s.Text(TSettingKey::Dev), "テスト用ポート");
    EXPECT_EQ(s.Int(TSettingKey::Program), 19);
    // False differs from the default of true, so this passes only if the stored text was really
    // read. The same holds for Weighted (default false), GatePercent (95), GateDays (14) and
    // DailyGoal (4).
    EXPECT_FALSE(s.Bool(TSettingKey::Feedback));
    EXPECT_TRUE(s.Bool(TSettingKey::Keyboard));
    EXPECT_FALSE(s.Bool(TSettingKey::Summary));
    EXPECT_TRUE(s.Bool(TSettingKey::Weighted));
    EXPECT_EQ(s.Int(TSettingKey::GatePercent), 90);
    EXPECT_EQ(s.Int(TSettingKey::GateDays), 7);
    EXPECT_EQ(s.Int(TSettingKey::DailyGoal), 5);

    // Written back, each key has the text it was read from.
    TMemoryConfigStore again;
    s.Save(again, TSettingScope::Program);
    s.Save(again, TSettingScope::Learner);
    // The loop walks the keys of the old store, so a further key that Save writes for a setting
    // absent from it does not fail the test.
    for (const auto& [k, v] : old.Values()) EXPECT_EQ(again.Value(k), v) << k;
}

TEST(Settings, MissingEmptyGarbledOrOutOfRangeValues) {
    struct Case {
        TSettingKey key;
        std::optional<std::string> text;  // none: the key is missing
        // Must hold the alternative that matches the key's type in the table, because the check
        // below takes it out with std::get.
        TSettingValue expected;
    };
    // A whole number outside the range moves to the nearest end: 30 becomes 50 and 1000 becomes
    // 100 for GatePercent. Text that does not parse takes the default instead, and 99999999999
    // counts as such because it exceeds int32_t, giving 14 rather than 365. Even a leading space
    // spoils a number, so " 5" gives 4.
    const Case cases[] = {
        {TSettingKey::Feedback, std::nullopt, true},
        {TSettingKey::Feedback, "", true},
        {TSettingKey::Feedback, "yes", true},
        {TSettingKey::Feedback, "0", false},
        {TSettingKey::Weighted, "1", true},
        {TSettingKey::Weighted, "garbage", false},
        {TSettingKey::GatePercent, std::nullopt, int32_t{95}},
        {TSettingKey::GatePercent, "", int32_t{95}},
        {TSettingKey::GatePercent, "9x", int32_t{95}},
        {TSettingKey::GatePercent, "30", int32_t{50}},
        {TSettingKey::GatePercent, "1000", int32_t{100}},
        {TSettingKey::GateDays, "-3", int32_t{0}},
        {TSettingKey::GateDays, "99999999999", int32_t{14}},
        {TSettingKey::GateDays, "200", int32_t{200}},
        {TSettingKey::GateDays, "365", int32_t{365}},  // a year on a step
        {TSettingKey::GateDays, "366", int32_t{365}},
        {TSettingKey::DailyGoal, " 5", int32_t{4}},
        {TSettingKey::Program, "128", int32_t{127}},
        {TSettingKey::Dev, std::nullopt, std::string("内蔵シンセサイザー")},
        {TSettingKey::Dev, "", std::string()},  // an empty name is the choice of no port
        {TSettingKey::Child, "1", true},
        {TSettingKey::Language, "fr", std::string("auto")},
        {TSettingKey::Language, "en", std::string("en")},
        {TSettingKey::Reminders, std::nullopt, std::string()},
        // The reference pitch: anything but a number in its range is 440, not the nearest end.
        {TSettingKey::Pitch, std::nullopt, int32_t{440}},
        {TSettingKey::Pitch, "442", int32_t{442}},
        {TSettingKey::Pitch, "415", int32_t{415}},
        {TSettingKey::Pitch, "466", int32_t{466}},
        {TSettingKey::Pitch, "ラ", int32_t{440}},
        {TSettingKey::Pitch, "442Hz", int32_t{440}},
        {TSettingKey::Pitch, "0", int32_t{440}},
        {TSettingKey::Pitch, "414", int32_t{440}},
        {TSettingKey::Pitch, "467", int32_t{440}},
        {TSettingKey::Pitch, "1000", int32_t{440}},
        {TSettingKey::SoundFont, std::nullopt, std::string()},
        {TSettingKey::SoundFont, "/home/a/ピアノ.sf2", std::string("/home/a/ピアノ.sf2")},
    };
    for (const Case& c : cases) {
        // The table row supplies the stored name, the scope and the type, so a case needs only its
        // key.
        const TSettingDef& d = SettingDef(c.key);
        SCOPED_TRACE(std::string(d.Name) + " = " + (c.text ? "\"" + *c.text + "\"" : "missing"));
        TMemoryConfigStore store;
        // A case without text writes nothing, which keeps a missing key apart from one stored as
        // empty. Dev depends on this: missing gives the default name, empty stays empty.
        if (c.text) store.SetValue(d.Name, *c.text);
        TSettings s;
        s.Load(store, d.Scope);
        // The table's type picks the getter. If a case holds another type, std::get throws
        // std::bad_variant_access and the test fails.
        switch (d.Type) {
            case TSettingType::Bool: EXPECT_EQ(s.Bool(c.key), std::get<bool>(c.expected)); break;
            case TSettingType::Int: EXPECT_EQ(s.Int(c.key), std::get<int32_t>(c.expected)); break;
            case TSettingType::Text: EXPECT_EQ(s.Text(c.key), std::get<std::string>(c.expected)); break;
        }
    }
}

TEST(Settings, TheTableNamesEachKeyOnceInKeyOrder) {
    std::set<std::string> names;
    for (size_t i = 0; i < SettingsTable().size(); ++i) {
        const TSettingDef& d = SettingsTable()[i];
        // A row's position must equal its key's numeric value, so a row left out or swapped shows
        // up as a mismatch.
        EXPECT_EQ(static_cast<size_t>(d.Key), i) << d.Name;
        // The set spans both scopes, so a name may not recur even in the other scope.
        EXPECT_TRUE(names.insert(d.Name).second) << d.Name << " twice";
    }
}

TEST(Settings, SetKeepsTypeAndRange) {
    TSettings s;
    // Set limits the number first and then reports whether the held value changed: 99 is kept as
    // 20, so setting 20 next returns false. The calls in this test build on one another, so their
    // order matters.
    EXPECT_TRUE(s.Set(TSettingKey::DailyGoal, int32_t{99}));
    EXPECT_EQ(s.Int(TSettingKey::DailyGoal), 20);
    EXPECT_FALSE(s.Set(TSettingKey::DailyGoal, int32_t{20})) << "unchanged";
    EXPECT_TRUE(s.Set(TSettingKey::GateDays, int32_t{365}));
    EXPECT_EQ(s.Int(TSettingKey::GateDays), 365);
    EXPECT_FALSE(s.Set(TSettingKey::GateDays, int32_t{1000})) << "365 already";
    EXPECT_THROW(s.Set(TSettingKey::DailyGoal, true), std::invalid_argument);
    // Set refuses a text outside the allowed choices, whereas Load quietly falls back, as "fr"
    // became "auto" above.
    EXPECT_THROW(s.Set(TSettingKey::Language, std::string("de")), std::invalid_argument);
    EXPECT_TRUE(s.Set(TSettingKey::Child, true));
    EXPECT_EQ(s.TextOf(TSettingKey::Child), "1") << "kept as 0 or 1";
    EXPECT_EQ(s.TextOf(TSettingKey::Feedback), "true");
    // Moves the pitch off its default of 440 first. Without this step the next call, which ends at
    // 440, would change nothing and return false.
    EXPECT_TRUE(s.Set(TSettingKey::Pitch, int32_t{443}));
    EXPECT_TRUE(s.Set(TSettingKey::Pitch, int32_t{1000}));
    EXPECT_EQ(s.Int(TSettingKey::Pitch), 440) << "as a bad value in the file";
}
