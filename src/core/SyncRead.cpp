/*
 * Reads the runs and menus of several files so that they can be merged, without writing anything
 * back. ReadRecordsToMerge starts from the base's runs and folds in one source after another, each
 * planned against the merge so far. Until the end it moves only small references, whose bytes stay
 * in the base or in that source's TSourceRuns; the last loop then builds the new image and hands
 * over the added records. A failing source does not stop the others: its exception is kept in its
 * outcome.
 */
#include "SyncRead.h"

#include <cstring>
#include <filesystem>
#include <string_view>

#include "DataMerge.h"
#include "FileStream.h"

namespace fs = std::filesystem;

namespace {

// A source's runs: kept as read, and each one's stored form.
struct TSourceRuns {
    std::string Bytes;
    std::vector<size_t> Starts;
    std::vector<double> Dates;
    std::vector<std::unique_ptr<TTestRecord>> Records;

    // A run reaches to the next one's start, the last to the end of Bytes: with Starts 0 and 40
    // and 100 bytes, run 1 is bytes 40 to 99. The view is valid only while Bytes is not appended
    // to.
    std::string_view Form(size_t i) const {
        const size_t end = i + 1 < Starts.size() ? Starts[i + 1] : Bytes.size();
        return std::string_view(Bytes).substr(Starts[i], end - Starts[i]);
    }
};

// Opens path for reading; null when there is no such file (gone since it was
// looked at: nothing to read). Any other failure throws.
std::unique_ptr<TFileStream> OpenSource(const std::string& path) {
    try {
        return std::make_unique<TFileStream>(path, TFileStream::Mode::Read);
    } catch (const std::exception&) {
        // Looked up only after opening failed, so a file that vanishes just before the open is
        // also covered. If the lookup itself fails, the first exception goes on to the caller.
        std::error_code ec;
        if (!fs::exists(path, ec) && !ec) return nullptr;
        throw;
    }
}

}  // namespace

TRecordsMerge ReadRecordsToMerge(const TRecordsImage& base, const std::vector<TSyncSource>& sources) {
    TRecordsMerge merge;
    merge.Base = base.Count();
    std::vector<std::string_view> baseForms;
    baseForms.reserve(static_cast<size_t>(base.Count()));
    base.ForEachRun([&](std::string_view form) { baseForms.push_back(form); });

    // The merge so far: a run of the base (Source -1) or of a source.
    struct TRef {
        int32_t Source;
        int32_t Index;
    };
    std::vector<TRef> merged;
    merged.reserve(baseForms.size());
    for (size_t i = 0; i < baseForms.size(); ++i) merged.push_back({-1, static_cast<int32_t>(i)});
    // Sized once and never grown, since the references and views into its elements must hold until
    // the image is built.
    std::vector<TSourceRuns> read(sources.size());
    auto form = [&](TRef r) {
        return r.Source < 0 ? baseForms[static_cast<size_t>(r.Index)]
                            : read[static_cast<size_t>(r.Source)].Form(static_cast<size_t>(r.Index));
    };
    auto date = [&](TRef r) {
        if (r.Source >= 0) return read[static_cast<size_t>(r.Source)].Dates[static_cast<size_t>(r.Index)];
        double d;
        // A stored run begins with its date as a double. The bytes may lie at any alignment, hence
        // the copy.
        std::memcpy(&d, form(r).data(), sizeof d);
        return d;
    };

    int64_t fileRuns = -1;  // records.dat's runs, when it was read in full
    bool fileRead = false;
    for (size_t s = 0; s < sources.size(); ++s) {
        TSyncOutcome outcome{sources[s]};
        TSourceRuns& runs = read[s];
        try {
            if (const auto file = OpenSource(sources[s].Path))
                TRecordManager::ReadRuns(*file, fs::path(sources[s].Path).filename().string(),
                                         [&runs](TDateTime d, std::unique_ptr<TTestRecord> rec) {
                                             runs.Starts.push_back(runs.Bytes.size());
                                             TAppendStream out(runs.Bytes);
                                             out.WriteDouble(d);
                                             rec->SaveToStream(out);
                                             runs.Dates.push_back(d);
                                             runs.Records.push_back(std::move(rec));
                                         });
        } catch (...) {
            // Runs received before the exception stay in runs and are merged like the others, so
            // an outcome can have both an Error and a Read above 0.
            outcome.Error = std::current_exception();
        }
        outcome.Read = static_cast<int32_t>(runs.Records.size());
        const TRunSide a{static_cast<int32_t>(merged.size()), [&](int32_t i) { return date(merged[i]); },
                         [&](int32_t i, std::string&) { return form(merged[i]); }};
        const TRunSide b{outcome.Read, [&runs](int32_t i) { return runs.Dates[static_cast<size_t>(i)]; },
                         [&runs](int32_t i, std::string&) { return runs.Form(static_cast<size_t>(i)); }};
        const TRunMergePlan plan = PlanRunMerge(a, b);
        std::vector<TRef> next;
        next.reserve(plan.Order.size());
        // An entry of 0 or more is an index into merged; a negative one is run -1 - k of this
        // source, so -1 means its run 0 and -3 its run 2.
        for (const int32_t k : plan.Order)
            next.push_back(k >= 0 ? merged[static_cast<size_t>(k)] : TRef{static_cast<int32_t>(s), -1 - k});
        // Swapped only when next is complete, because side a and the loop above still read merged.
        merged.swap(next);
        outcome.Added = static_cast<int32_t>(plan.Counts.fromB);
        if (!sources[s].Copy) {
            fileRead = true;
            fileRuns = outcome.Error ? -1 : outcome.Read;
        }
        merge.Outcomes.push_back(std::move(outcome));
    }

    std::vector<uint8_t> bytes;
    std::vector<uint64_t> starts;
    starts.reserve(merged.size());
    merge.Order.reserve(merged.size());
    for (const TRef r : merged) {
        const std::string_view f = form(r);
        starts.push_back(bytes.size());
        bytes.insert(bytes.end(), f.begin(), f.end());
        if (r.Source < 0) {
            merge.Order.push_back(r.Index);
        } else {
            TSourceRuns& runs = read[static_cast<size_t>(r.Source)];
            // Same coding as the plan's: the first added run is -1, the second -2. The number
            // comes from Added's size, so it must be taken before the run is appended.
            merge.Order.push_back(-1 - static_cast<int32_t>(merge.Added.size()));
            merge.Added.emplace_back(runs.Dates[static_cast<size_t>(r.Index)],
                                     std::move(runs.Records[static_cast<size_t>(r.Index)]));
        }
    }
    merge.Image = TRecordsImage::FromRuns(std::move(bytes), std::move(starts));
    // True when the file was not read in full or the merge holds more runs than it: 10 in the file
    // and 12 merged gives true. A file that is gone counts as 0 runs, and without a source that is
    // no Copy the result is false.
    merge.FileLacksRuns = fileRead && (fileRuns < 0 || static_cast<int64_t>(merged.size()) > fileRuns);
    return merge;
}

// Gives one entry per source, in the same order, and leaves the merging to the caller. A file that
// is gone leaves its manager unloaded and sets no Error.
std::vector<TMenusRead> ReadMenusToMerge(const std::vector<TSyncSource>& sources) {
    std::vector<TMenusRead> read;
    for (const TSyncSource& source : sources) {
        TMenusRead r{{source}, std::make_unique<TMenuManager>()};
        try {
            if (const auto file = OpenSource(source.Path))
                r.Menus->LoadFromZlibStream(*file, fs::path(source.Path).filename().string());
        } catch (...) {
            r.Outcome.Error = std::current_exception();
        }
        r.Outcome.Read = r.Menus->Count();
        read.push_back(std::move(r));
    }
    return read;
}
