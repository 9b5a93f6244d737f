/*
 * Merges two histories of runs, or two lists of menus, without doubling what both hold. For runs,
 * PlanRunMerge pairs equal stored forms, leaves out the paired runs of b and lines up the rest by
 * date as signed indices, which MergeRecords then follows to fill out. For menus, MergeMenusInto
 * skips those already held and adds clones of the others, with a marked title where their own is
 * taken. Both merges clear out while a and b are still to be read, so out must be a different
 * object from either.
 */
#include "DataMerge.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Cp932.h"
#include "Errors.h"
#include "Stream.h"
#include "Texts.h"

namespace {

size_t HashOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

// The dates the merge orders by: a date that is not a number takes the one
// of the run before it in its side, so that it stays among its neighbours.
std::vector<double> OrderKeys(const TRunSide& side) {
    std::vector<double> keys(static_cast<size_t>(side.Count));
    // Dates NaN, 5, NaN, 7 give the keys -infinity, 5, 5, 7: runs without a date at the front have
    // no run before them and sort first.
    double last = -HUGE_VAL;
    for (int32_t i = 0; i < side.Count; ++i) {
        const double d = side.Date(i);
        if (!std::isnan(d)) last = d;
        keys[static_cast<size_t>(i)] = last;
    }
    return keys;
}

// The title pattern of a menu from another computer: %1 the title, %2 empty
// or " 2", " 3" ... Stored in menus.dat as it is made, in the language of the
// computer that merged; both languages' marks are recognised.
const char* const kMarkPattern = TxMark("DataMerge", "%1（別のコンピューター%2）");

struct TMark {
    std::string Before, Middle, After;  // CP932: around %1 and %2
};

// Splits a pattern at its two places, so "%1 (X%2)" gives an empty Before, " (X" and ")". There is
// no mark if a place is missing, if %2 comes before %1, or if CP932 cannot hold the text.
std::optional<TMark> MarkOf(const std::string& patternUtf8) {
    const size_t title = patternUtf8.find("%1"), number = patternUtf8.find("%2");
    if (title == std::string::npos || number == std::string::npos || number < title) return std::nullopt;
    try {
        return TMark{Utf8ToCp932(patternUtf8.substr(0, title)),
                     Utf8ToCp932(patternUtf8.substr(title + 2, number - title - 2)),
                     Utf8ToCp932(patternUtf8.substr(number + 2))};
    } catch (const ECodePageError&) {
        return std::nullopt;
    }
}

// The marks in use: the program's own, then the translation's.
std::vector<TMark> Marks() {
    std::vector<TMark> marks;
    // The order matters: MarkedTitle takes the last mark.
    for (const std::string& pattern : {std::string(kMarkPattern), Tx("DataMerge", kMarkPattern)})
        if (auto m = MarkOf(pattern)) marks.push_back(*m);
    return marks;
}

// Whether byte i of a CP932 text starts a character.
bool AtCharacter(const std::string& text, size_t i) {
    // The walk has to begin at the start, since a byte alone does not show whether it is the
    // second half of a character. In 83 5C 41 the steps go from 0 to 2, so byte 2 starts a
    // character and byte 1 does not.
    size_t p = 0;
    while (p < i) {
        const auto c = static_cast<unsigned char>(text[p]);
        p += ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    }
    return p == i;
}

// The title without a merge's mark; the title itself when it has none.
std::string BaseTitle(const std::string& title, const std::vector<TMark>& marks) {
    for (const TMark& m : marks) {
        // The size check keeps the subtractions below from wrapping round and the three parts from
        // overlapping.
        if (m.Middle.empty() || title.size() < m.Before.size() + m.Middle.size() + m.After.size()) continue;
        if (title.compare(0, m.Before.size(), m.Before) != 0) continue;
        if (title.compare(title.size() - m.After.size(), m.After.size(), m.After) != 0) continue;
        const size_t end = title.size() - m.After.size();
        // Searching from the back takes off only the last mark when the title proper contains the
        // same text. With Middle "(X" and After ")", "A(X 2)" has end 5 and middle 1, which leaves
        // " 2" as the number and "A" as the base.
        const size_t middle = title.rfind(m.Middle, end - m.Middle.size());
        // A match on bytes can begin in the second half of a two-byte character, which is no real
        // match.
        if (middle == std::string::npos || middle < m.Before.size() || !AtCharacter(title, middle)) continue;
        const std::string number = title.substr(middle + m.Middle.size(), end - middle - m.Middle.size());
        // Accepts a space followed by digits only; a lone space or " 2a" means that the title
        // merely resembles a marked one.
        const bool numbered =
            number.size() > 1 && number[0] == ' ' && number.find_first_not_of("0123456789", 1) == std::string::npos;
        if (number.empty() || numbered) return title.substr(m.Before.size(), middle - m.Before.size());
    }
    return title;
}

bool TitleTaken(const TMenuManager& menus, const std::string& title) {
    for (int32_t i = 0; i < menus.Count(); ++i)
        if (SameText(menus.Menus(i).Text(), title)) return true;
    return false;
}

}  // namespace

// The side keeps a reference to store, which must outlive it. A form is a view into the caller's
// buffer and holds only until that buffer is used again. The date is part of the form, so the same
// record on two dates counts as two runs.
TRunSide RunSideOf(const TRecordManager& store) {
    return {store.Count(), [&store](int32_t i) { return store.Dates(i); },
            [&store](int32_t i, std::string& buffer) -> std::string_view {
                buffer.clear();
                TAppendStream s(buffer);
                s.WriteDouble(store.Dates(i));
                store.Records(i).SaveToStream(s);
                return buffer;
            }};
}

TRunMergePlan PlanRunMerge(const TRunSide& a, const TRunSide& b) {
    TRunMergePlan plan;
    MergeCounts& counts = plan.Counts;
    // Only hashes of a are kept: a history's stored form can run to a hundred
    // megabytes. A matching hash is confirmed on the bytes.
    std::string bufferA, bufferB;
    std::unordered_multimap<size_t, int32_t> ofA;
    ofA.reserve(static_cast<size_t>(a.Count));
    for (int32_t i = 0; i < a.Count; ++i) ofA.emplace(HashOf(a.Form(i, bufferA)), i);
    // Each run of a can cancel only one of b. If a holds a run twice and b holds it three times,
    // two are duplicates and the third is kept.
    std::vector<bool> matched(static_cast<size_t>(a.Count), false);
    std::vector<int32_t> keptOfB;
    for (int32_t j = 0; j < b.Count; ++j) {
        const std::string_view form = b.Form(j, bufferB);
        bool duplicate = false;
        for (auto [it, end] = ofA.equal_range(HashOf(form)); it != end && !duplicate; ++it) {
            // Two buffers are needed because form still points into bufferB while the run of a is
            // written out.
            if (!matched[static_cast<size_t>(it->second)] && a.Form(it->second, bufferA) == form) {
                matched[static_cast<size_t>(it->second)] = true;
                duplicate = true;
            }
        }
        if (duplicate)
            ++counts.duplicates;
        else
            keptOfB.push_back(j);
    }

    // The keys of b cover its dropped duplicates too, so a run without a date can still take that
    // of a dropped neighbour.
    const std::vector<double> keyA = OrderKeys(a), keyB = OrderKeys(b);
    plan.Order.reserve(keyA.size() + keptOfB.size());
    size_t i = 0, k = 0;
    while (i < keyA.size() || k < keptOfB.size()) {
        // Only the heads of the two sides are compared, so each side keeps its own order, and on
        // equal dates a goes first. With dates 10, 20 in a and 10, 15 in b, Order becomes 0, -1,
        // -2, 1.
        const bool takeB = i == keyA.size() || (k < keptOfB.size() && keyB[static_cast<size_t>(keptOfB[k])] < keyA[i]);
        if (takeB) {
            // Run j of b is stored as -1 - j, so that run 0 is still negative and cannot be
            // mistaken for a run of a.
            plan.Order.push_back(-1 - keptOfB[k++]);
            ++counts.fromB;
        } else {
            plan.Order.push_back(static_cast<int32_t>(i++));
            ++counts.fromA;
        }
    }
    return plan;
}

MergeCounts MergeRecords(const TRecordManager& a, const TRecordManager& b, TRecordManager& out) {
    const TRunMergePlan plan = PlanRunMerge(RunSideOf(a), RunSideOf(b));
    out.Clear();
    for (const int32_t k : plan.Order) {
        // The same formula turns the index back: -3 is run 2 of b.
        if (k >= 0)
            out.AddRecord(a.Records(k), a.Dates(k));
        else
            out.AddRecord(b.Records(-1 - k), b.Dates(-1 - k));
    }
    return plan.Counts;
}

// Compares the contents before the titles, so the marks are built only for menus that differ in
// nothing but the title. Marks are taken off both titles, so a menu marked by an earlier merge
// still equals its unmarked source.
bool SameMenuApartFromMark(const TTrainingMenu& held, const TTrainingMenu& menu) {
    if (held.Len() != menu.Len() || held.NumChords() != menu.NumChords()) return false;
    for (int32_t i = 0; i < held.NumChords(); ++i)
        if (!SameText(held.GetChordNames(i), menu.GetChordNames(i)) || held.GetChords(i) != menu.GetChords(i))
            return false;
    if (SameText(held.Text(), menu.Text())) return true;
    const std::vector<TMark> marks = Marks();
    return SameText(BaseTitle(held.Text(), marks), BaseTitle(menu.Text(), marks));
}

std::string MarkedTitle(const TMenuManager& menus, const std::string& title) {
    const std::vector<TMark> marks = Marks();
    // Taking the old mark off first keeps marks from piling up: a marked title that is taken gets
    // a number, not a second mark.
    const std::string base = BaseTitle(title, marks);
    // The computer's own language when its mark can be stored, else the program's.
    const TMark& mark = marks.back();
    // Each n gives a different title and the menus are finite in number, so a free one is found.
    for (int n = 1;; ++n) {
        const std::string candidate =
            mark.Before + base + mark.Middle + (n == 1 ? std::string() : " " + std::to_string(n)) + mark.After;
        if (!TitleTaken(menus, candidate)) return candidate;
    }
}

MergeCounts MergeMenusInto(TMenuManager& into, const TMenuManager& from) {
    MergeCounts counts;
    for (int32_t j = 0; j < from.Count(); ++j) {
        const TTrainingMenu& menu = from.Menus(j);
        bool held = false;
        // into already includes the menus added in earlier rounds, so equal menus within from are
        // added only once.
        for (int32_t i = 0; i < into.Count() && !held; ++i) held = SameMenuApartFromMark(into.Menus(i), menu);
        if (held) {
            ++counts.duplicates;
            continue;
        }
        auto copy = menu.Clone();
        // The title is checked against into as it stands now, so it cannot clash with a menu added
        // in this merge either.
        if (TitleTaken(into, menu.Text())) copy->SetText(MarkedTitle(into, menu.Text()));
        into.Add(std::move(copy));
        ++counts.fromB;
    }
    return counts;
}

MergeCounts MergeMenus(const TMenuManager& a, const TMenuManager& b, TMenuManager& out) {
    out.Clear();
    // The menus of a are all taken over, even if two of them are equal; only those of b are
    // checked against what is held.
    for (int32_t i = 0; i < a.Count(); ++i) out.Add(a.Menus(i).Clone());
    MergeCounts counts = MergeMenusInto(out, b);
    counts.fromA = a.Count();
    return counts;
}
