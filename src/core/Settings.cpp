/*
 * Holds the table of settings and the values read, checked and written by it. TSettings keeps one
 * variant per table row, starting at the defaults; Load replaces the values of one scope from a
 * store, Set changes a single one, and Save writes a scope back through TextOf. Load and Set share
 * Admitted, so a number from the file and one from the program obey the same range. They differ on
 * bad input: Load falls back to the default, Set throws.
 */
#include "Settings.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "CourseGate.h"
#include "SynthPort.h"
#include "TodayCount.h"

namespace {

// The rows must stand in the order of TSettingKey, one for each key: SettingDef and FValues are
// both indexed by the key's number, so a row out of place would give a key another one's type,
// range and value.
std::vector<TSettingDef> MakeTable() {
    const TGateParams gate;
    using K = TSettingKey;
    using T = TSettingType;
    const auto L = TSettingScope::Learner;
    const auto P = TSettingScope::Program;
    // Never chosen (a first start): the built-in synthesizer, so the first
    // chord is heard. A name written empty still means "no port".
    return {
        {K::Dev, "a/dev", T::Text, P, 0, 0, 0, TSynthPortService::Name},
        {K::Program, "a/program", T::Int, P, 0, 127, 0},
        {K::Window, "a/window", T::Text, P, 0, 0, 0, ""},
        {K::Feedback, "a/feedback", T::Bool, L, 0, 1, 1},
        {K::Keyboard, "a/keyboard", T::Bool, L, 0, 1, 1},
        {K::Summary, "a/summary", T::Bool, L, 0, 1, 1},
        {K::Colours, "a/colours", T::Bool, L, 0, 1, 1},
        {K::Weighted, "a/weighted", T::Bool, L, 0, 1, 0},
        {K::GatePercent, "a/gatePercent", T::Int, L, 50, 100, gate.ThresholdPercent},
        {K::GateDays, "a/gateDays", T::Int, L, 0, 365, gate.MinDays},
        {K::DailyGoal, "a/dailyGoal", T::Int, L, 0, 20, kDefaultDailyGoal},
        {K::Child, "a/child", T::Bool, L, 0, 1, 0, "", true},
        {K::ChildNames, "a/childNames", T::Bool, L, 0, 1, 0, "", true},
        {K::Reminders, "a/reminders", T::Text, L, 0, 0, 0, ""},
        {K::Language, "a/language", T::Text, L, 0, 0, 0, "auto"},
        // Chord-method schools tune to 442 Hz; orchestras from 415 (baroque) to 466.
        {K::Pitch, "a/pitch", T::Int, P, 415, 466, 440, "", false, true},
        {K::SoundFont, "a/soundfont", T::Text, P, 0, 0, 0, ""},
    };
}

// The whole text must be a number: "12x", "+5" and " 5" all give nullopt. So does one too large
// for int32_t, which therefore ends as the default in Load and is not brought to the range's upper
// end.
std::optional<int32_t> ParseInt(const std::string& text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return v;
}

std::optional<bool> ParseBool(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

bool LanguageKnown(const std::string& v) { return v == "auto" || v == "ja" || v == "en"; }

// With GatePercent (50 to 100) 30 becomes 50 and 120 becomes 100; with Pitch, which has
// OutsideIsDefault, 400 becomes 440 and not 415.
int32_t Admitted(const TSettingDef& d, int32_t v) {
    if (d.OutsideIsDefault && (v < d.Min || v > d.Max)) return d.IntDefault;
    return std::clamp(v, d.Min, d.Max);
}

}  // namespace

const std::vector<TSettingDef>& SettingsTable() {
    static const std::vector<TSettingDef> table = MakeTable();
    return table;
}

const TSettingDef& SettingDef(TSettingKey key) { return SettingsTable()[static_cast<size_t>(key)]; }

// A key stored with an empty text gives an empty string, not nullopt. Load relies on the
// difference: an empty a/dev is kept, a missing one becomes the default port.
std::optional<std::string> TMemoryConfigStore::Value(const std::string& key) const {
    const auto it = FValues.find(key);
    if (it == FValues.end()) return std::nullopt;
    return it->second;
}

TSettings::TSettings() {
    for (const TSettingDef& d : SettingsTable()) {
        switch (d.Type) {
            case TSettingType::Bool: FValues.emplace_back(d.IntDefault != 0); break;
            case TSettingType::Int: FValues.emplace_back(d.IntDefault); break;
            // Made a std::string explicitly, because under the older variant rules a const char*
            // would convert to the bool alternative.
            case TSettingType::Text: FValues.emplace_back(std::string(d.TextDefault)); break;
        }
    }
}

void TSettings::Load(const TConfigStore& store, TSettingScope scope) {
    const TSettings defaults;
    for (const TSettingDef& d : SettingsTable()) {
        if (d.Scope != scope) continue;
        auto& value = FValues[static_cast<size_t>(d.Key)];
        // Reset before the store is asked, so a missing or unreadable key does not keep the value
        // of an earlier Load, such as another learner's.
        value = defaults.FValues[static_cast<size_t>(d.Key)];
        const auto text = store.Value(d.Name);
        if (!text) continue;
        switch (d.Type) {
            case TSettingType::Bool:
                if (const auto b = ParseBool(*text)) value = *b;
                break;
            case TSettingType::Int:
                if (const auto i = ParseInt(*text)) value = Admitted(d, *i);
                break;
            case TSettingType::Text:
                // An empty port name is a choice (no port); elsewhere empty is the default.
                if (d.Key == TSettingKey::Language && !LanguageKnown(*text)) break;
                value = *text;
                break;
        }
    }
}

std::string TSettings::TextOf(TSettingKey key) const {
    const TSettingDef& d = SettingDef(key);
    switch (d.Type) {
        // Only the written form differs; ParseBool reads both, so a file with either form loads
        // the same.
        case TSettingType::Bool: return d.NumericBool ? (Bool(key) ? "1" : "0") : (Bool(key) ? "true" : "false");
        case TSettingType::Int: return std::to_string(Int(key));
        case TSettingType::Text: return Text(key);
    }
    return {};
}

void TSettings::Save(TConfigStore& store, TSettingScope scope) const {
    for (const TSettingDef& d : SettingsTable())
        if (d.Scope == scope) store.SetValue(d.Name, TextOf(d.Key));
}

// The key must be of the getter's type: std::get throws std::bad_variant_access for any other, for
// example Bool(TSettingKey::Pitch).
bool TSettings::Bool(TSettingKey key) const { return std::get<bool>(FValues[static_cast<size_t>(key)]); }
int32_t TSettings::Int(TSettingKey key) const { return std::get<int32_t>(FValues[static_cast<size_t>(key)]); }
const std::string& TSettings::Text(TSettingKey key) const {
    return std::get<std::string>(FValues[static_cast<size_t>(key)]);
}

bool TSettings::Set(TSettingKey key, const TSettingValue& value) {
    const TSettingDef& d = SettingDef(key);
    TSettingValue v = value;
    const bool typeOk = (d.Type == TSettingType::Bool && std::holds_alternative<bool>(v)) ||
                        (d.Type == TSettingType::Int && std::holds_alternative<int32_t>(v)) ||
                        (d.Type == TSettingType::Text && std::holds_alternative<std::string>(v));
    if (!typeOk) throw std::invalid_argument(std::string("wrong type for setting ") + d.Name);
    // Brought into range before the comparison below, so setting GatePercent to 120 when it is
    // already 100 returns false. All checks come before the slot is written, so a throw leaves the
    // old value in place.
    if (d.Type == TSettingType::Int) v = Admitted(d, std::get<int32_t>(v));
    if (d.Key == TSettingKey::Language && !LanguageKnown(std::get<std::string>(v)))
        throw std::invalid_argument("unknown language " + std::get<std::string>(v));
    auto& slot = FValues[static_cast<size_t>(key)];
    if (slot == v) return false;
    slot = std::move(v);
    return true;
}
