#pragma once
// The learner's settings: every key of config.ini once, with its type, range
// and default. Loading, saving and the defaults all come from this table, so
// a key is written exactly as it is read. The file itself is read and written
// through TConfigStore (the window's is QSettings over config.ini), which
// keeps config.ini's form.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

enum class TSettingKey {
    Dev,          // the output port's name
    Program,      // the instrument (General MIDI program)
    Window,       // the window's size and place (WindowPlace.h); empty: never kept
    Feedback,     // right/wrong after each answer
    Keyboard,     // answers from the keys of the top row
    Summary,      // the score at the end of a run
    Colours,      // the chord colours on the answer keys
    Weighted,     // practice weighted toward confusions
    GatePercent,  // the course's gate: accuracy over each chord's last answers
    GateDays,     // the course's gate: days on a step
    DailyGoal,    // runs a day; 0 hides the count
    Child,        // opens on the child's screen
    ChildNames,   // the child's flags show their answer's name
    Reminders,    // session times, "08:00,12:00"
    Language,     // auto, ja, en
    Pitch,        // the reference A4 in Hz, for the built-in synth and an external one
    SoundFont,    // the built-in synth's soundfont file; empty: the automatic choice
};

enum class TSettingType { Bool, Int, Text };

// Learner: kept in each learner's config.ini. Program: the computer's (the
// output, the instrument and the window's place), kept in the data folder's config.ini only, so
// a new learner never inherits a copy.
enum class TSettingScope { Learner, Program };

struct TSettingDef {
    TSettingKey Key;
    const char* Name;  // as in config.ini: "a/feedback"
    TSettingType Type;
    TSettingScope Scope;
    int32_t Min = 0, Max = 0;      // Int: the range (a value outside is brought into it)
    int32_t IntDefault = 0;        // Bool (0/1) and Int
    const char* TextDefault = "";  // Text
    bool NumericBool = false;      // a Bool written 0/1 instead of true/false
    // Int: a value outside the range is taken for a mistake and gives the
    // default, not the nearest end (a reference pitch of 1000 Hz is no 466).
    bool OutsideIsDefault = false;
};

const std::vector<TSettingDef>& SettingsTable();
const TSettingDef& SettingDef(TSettingKey key);

// Where settings live. Values are the file's texts; keys as TSettingDef::Name.
class TConfigStore {
public:
    virtual ~TConfigStore() = default;
    // Nullopt when the key is not in the file.
    virtual std::optional<std::string> Value(const std::string& key) const = 0;
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& key) = 0;
    // Writes the changes; throws when the file cannot be written.
    virtual void Sync() = 0;
};

// A store in memory (tests, and a learner whose file cannot be opened).
class TMemoryConfigStore : public TConfigStore {
public:
    std::optional<std::string> Value(const std::string& key) const override;
    void SetValue(const std::string& key, const std::string& value) override { FValues[key] = value; }
    void Remove(const std::string& key) override { FValues.erase(key); }
    void Sync() override {}
    const std::map<std::string, std::string>& Values() const { return FValues; }

private:
    std::map<std::string, std::string> FValues;
};

using TSettingValue = std::variant<bool, int32_t, std::string>;

class TSettings {
public:
    // Every key at its default.
    TSettings();

    // Reads the keys of scope; a missing, empty or garbled value takes the
    // default, a number outside its range is brought into it (or, where the
    // table says so, takes the default too).
    void Load(const TConfigStore& store, TSettingScope scope);
    // Writes every key of scope (not synced).
    void Save(TConfigStore& store, TSettingScope scope) const;
    // The text form of a key's value, as written to the file.
    std::string TextOf(TSettingKey key) const;

    bool Bool(TSettingKey key) const;
    int32_t Int(TSettingKey key) const;
    const std::string& Text(TSettingKey key) const;
    // Sets a value of the key's type (an int is brought into range as Load
    // does); true
    // when it changed. Throws std::invalid_argument for a value of another type.
    bool Set(TSettingKey key, const TSettingValue& value);

private:
    std::vector<TSettingValue> FValues;  // in TSettingKey order
};
