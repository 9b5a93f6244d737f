/*
 * Holds the serialized runs as a list of shared, unchanging chunks, plus running totals of runs
 * and bytes. Building from a store or from ready bytes puts all runs in one chunk; each run
 * appended later gets a chunk of its own. Saving writes the count and then the chunks in order,
 * through the compressor and into an atomic file write.
 */
#include "RecordsImage.h"

#include "Errors.h"
#include "FileStream.h"
#include "RecordManager.h"
#include "Texts.h"

namespace {
// Collects what is written, skipping the count field the store writes first.
class TCollect : public TStream {
public:
    explicit TCollect(size_t skip) : FSkip(skip) {}
    size_t Read(void*, size_t) override { throw EReadError(Tx("RecordsImage", "書き込み専用のストリームです")); }
    void Write(const void* buffer, size_t count) override {
        const auto* p = static_cast<const uint8_t*>(buffer);
        // The skip carries over between writes: with 4 to skip, a write of 3 bytes is dropped
        // whole and a following one of 5 keeps its last 4.
        const size_t skip = std::min(FSkip, count);
        FSkip -= skip;
        FBytes.insert(FBytes.end(), p + skip, p + count);
    }
    std::vector<uint8_t> FBytes;

private:
    size_t FSkip;
};
}  // namespace

TRecordsImage::TRecordsImage(const TRecordManager& store) {
    // As the store writes its content, run by run, so that each run's place is known.
    TCollect all(0);
    std::vector<uint64_t> starts;
    starts.reserve(static_cast<size_t>(store.Count()));
    for (int32_t i = 0; i < store.Count(); ++i) {
        // Taken before the date is written, so a run's start is the first byte of its date.
        starts.push_back(all.FBytes.size());
        all.WriteDouble(store.Dates(i));
        store.Records(i).SaveToStream(all);
    }
    *this = FromRuns(std::move(all.FBytes), std::move(starts));
}

TRecordsImage TRecordsImage::FromRuns(std::vector<uint8_t> bytes, std::vector<uint64_t> starts) {
    if (starts.size() > static_cast<size_t>(INT32_MAX))
        throw ERangeError(Tx("RecordsImage", "範囲エラー: 記録が多すぎて保存できません"));
    TRecordsImage image;
    // Read before the move below empties bytes.
    image.FBytes = bytes.size();
    image.FCount = static_cast<int32_t>(starts.size());
    if (!starts.empty())
        image.FChunks.push_back(std::make_shared<const TRuns>(TRuns{std::move(bytes), std::move(starts)}));
    return image;
}

void TRecordsImage::Append(const TTestRecord& rec, TDateTime date) {
    if (FCount == INT32_MAX) throw ERangeError(Tx("RecordsImage", "範囲エラー: 記録が多すぎて保存できません"));
    TCollect run(0);
    run.WriteDouble(date);
    rec.SaveToStream(run);
    FBytes += run.FBytes.size();
    // A new chunk, as copies of this image may share the earlier ones. Its single run starts at 0.
    FChunks.push_back(std::make_shared<const TRuns>(TRuns{std::move(run.FBytes), {0}}));
    ++FCount;
}

void TRecordsImage::ForEachRun(const std::function<void(std::string_view form)>& each) const {
    for (const TChunk& c : FChunks) {
        const auto* bytes = reinterpret_cast<const char*>(c->Bytes.data());
        for (size_t k = 0; k < c->Starts.size(); ++k) {
            // The last run ends where its chunk does: starts {0, 40} in 100 bytes give runs of 40
            // and 60 bytes.
            const uint64_t end = k + 1 < c->Starts.size() ? c->Starts[k + 1] : c->Bytes.size();
            each(std::string_view(bytes + c->Starts[k], end - c->Starts[k]));
        }
    }
}

void TRecordsImage::AppendFrom(const TRecordManager& store, int32_t i) { Append(store.Records(i), store.Dates(i)); }

void TRecordsImage::WriteContent(TStream& s) const {
    s.WriteInt32(FCount);
    for (const TChunk& c : FChunks) s.WriteBuffer(c->Bytes.data(), c->Bytes.size());
}

void TRecordsImage::WriteFile(TStream& file) const {
    WriteZlibStream(file, [this](TStream& s) { WriteContent(s); });
}

void TRecordsImage::SaveToFile(const std::string& path) const {
    SaveFileAtomically(path, [this](TStream& file) { WriteFile(file); });
}
