#include "DataMerge.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Stream.h"

namespace {

// Collects what is written in one buffer that keeps its memory from one
// entry to the next: a merge writes hundreds of thousands of them.
class TBufferStream : public TStream {
public:
    size_t Read(void*, size_t) override { return 0; }
    void Write(const void* buffer, size_t count) override { FBytes.append(static_cast<const char*>(buffer), count); }
    std::string FBytes;
};

// A run as records.dat stores it: its date, then its record's stream form.
const std::string& StoredForm(const TRecordManager& store, int32_t i, TBufferStream& s) {
    s.FBytes.clear();
    s.WriteDouble(store.Dates(i));
    store.Records(i).SaveToStream(s);
    return s.FBytes;
}

size_t HashOf(const std::string& bytes) { return std::hash<std::string_view>{}(bytes); }

// The dates the merge orders by: a date that is not a number takes the one
// of the run before it in its file, so that it stays among its neighbours.
std::vector<double> OrderKeys(const TRecordManager& store) {
    std::vector<double> keys(static_cast<size_t>(store.Count()));
    double last = -HUGE_VAL;
    for (int32_t i = 0; i < store.Count(); ++i) {
        const double d = store.Dates(i);
        if (!std::isnan(d)) last = d;
        keys[i] = last;
    }
    return keys;
}

}  // namespace

MergeCounts MergeRecords(const TRecordManager& a, const TRecordManager& b, TRecordManager& out) {
    MergeCounts counts;
    // Only hashes of a are kept: a history's stored form can run to a hundred
    // megabytes. A matching hash is confirmed on the bytes.
    TBufferStream formOfA, formOfB;
    std::unordered_multimap<size_t, int32_t> ofA;
    ofA.reserve(static_cast<size_t>(a.Count()));
    for (int32_t i = 0; i < a.Count(); ++i) ofA.emplace(HashOf(StoredForm(a, i, formOfA)), i);
    std::vector<bool> matched(static_cast<size_t>(a.Count()), false);
    std::vector<int32_t> keptOfB;
    for (int32_t j = 0; j < b.Count(); ++j) {
        const std::string& form = StoredForm(b, j, formOfB);
        bool duplicate = false;
        for (auto [it, end] = ofA.equal_range(HashOf(form)); it != end && !duplicate; ++it) {
            if (!matched[it->second] && StoredForm(a, it->second, formOfA) == form) {
                matched[it->second] = true;
                duplicate = true;
            }
        }
        if (duplicate)
            ++counts.duplicates;
        else
            keptOfB.push_back(j);
    }

    out.Clear();
    const std::vector<double> keyA = OrderKeys(a), keyB = OrderKeys(b);
    size_t i = 0, k = 0;
    while (i < keyA.size() || k < keptOfB.size()) {
        const bool takeB = i == keyA.size() || (k < keptOfB.size() && keyB[keptOfB[k]] < keyA[i]);
        if (takeB) {
            const int32_t j = keptOfB[k++];
            out.AddRecord(b.Records(j), b.Dates(j));
            ++counts.fromB;
        } else {
            out.AddRecord(a.Records(static_cast<int32_t>(i)), a.Dates(static_cast<int32_t>(i)));
            ++i;
            ++counts.fromA;
        }
    }
    return counts;
}

MergeCounts MergeMenus(const TMenuManager& a, const TMenuManager& b, TMenuManager& out) {
    MergeCounts counts;
    out.Clear();
    for (int32_t i = 0; i < a.Count(); ++i) {
        out.Add(a.Menus(i).Clone());
        ++counts.fromA;
    }
    for (int32_t j = 0; j < b.Count(); ++j) {
        bool held = false;
        for (int32_t i = 0; i < out.Count() && !held; ++i) held = out.Menus(i).IsEqual(b.Menus(j));
        if (held) {
            ++counts.duplicates;
        } else {
            out.Add(b.Menus(j).Clone());
            ++counts.fromB;
        }
    }
    return counts;
}
