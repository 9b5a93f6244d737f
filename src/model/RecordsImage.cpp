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
    TCollect all(4);
    store.WriteContent(all);
    FBytes = all.FBytes.size();
    FCount = store.Count();
    FChunks.push_back(std::make_shared<const std::vector<uint8_t>>(std::move(all.FBytes)));
}

void TRecordsImage::Append(const TTestRecord& rec, TDateTime date) {
    if (FCount == INT32_MAX) throw ERangeError(Tx("RecordsImage", "範囲エラー: 記録が多すぎて保存できません"));
    TCollect run(0);
    run.WriteDouble(date);
    rec.SaveToStream(run);
    FBytes += run.FBytes.size();
    FChunks.push_back(std::make_shared<const std::vector<uint8_t>>(std::move(run.FBytes)));
    ++FCount;
}

void TRecordsImage::AppendFrom(const TRecordManager& store, int32_t i) { Append(store.Records(i), store.Dates(i)); }

void TRecordsImage::WriteContent(TStream& s) const {
    s.WriteInt32(FCount);
    for (const TChunk& c : FChunks) s.WriteBuffer(c->data(), c->size());
}

void TRecordsImage::WriteFile(TStream& file) const {
    WriteZlibStream(file, [this](TStream& s) { WriteContent(s); });
}

void TRecordsImage::SaveToFile(const std::string& path) const {
    SaveFileAtomically(path, [this](TStream& file) { WriteFile(file); });
}
