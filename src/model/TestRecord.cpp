#include "TestRecord.h"

#include <algorithm>
#include <string>

#include "Errors.h"
#include "MTmain.h"
#include "Stream.h"
#include "Texts.h"

void TTestRecord::SetMenu(const TTrainingMenu& m) {
    auto copy = m.Clone();
    const int32_t len = copy->Len();
    if (len < 0) throw ERangeError(Fill(Tx("TestRecord", "範囲エラー: 問題数が負です (%1)"), {std::to_string(len)}));
    CheckQuestionCount(len);
    // Questions of a menu without chords would ask a chord that does not exist.
    if (len > 0 && copy->NumChords() == 0)
        throw ERangeError(Tx("TestRecord", "範囲エラー: 和音のないメニューからは出題できません"));
    // The old menu and questions stay until the new ones are sound, so the
    // record never pairs questions with a menu they were not drawn from.
    FMenu = std::move(copy);
    FRec.assign(static_cast<size_t>(len), Question{0, -1});
    for (Question& q : FRec) q.correct = MtRandomInt(FMenu->NumChords());
}

void TTestRecord::SaveToStream(TStream& s) const {
    s.WriteInt32(static_cast<int32_t>(FRec.size()));
    for (const Question& q : FRec) {
        s.WriteInt32(q.correct);
        s.WriteInt32(q.answer);
    }
    if (FMenu) {
        FMenu->SaveToStream(s);
    } else {
        TTrainingMenu().SaveToStream(s);
    }
}

void TTestRecord::LoadFromStream(TStream& s) {
    const int32_t count = s.ReadInt32();
    if (count < 0)
        throw ERangeError(Fill(Tx("TestRecord", "範囲エラー: 問題数が負です (%1)"), {std::to_string(count)}));
    CheckQuestionCount(count);
    // The record, its slot in the store with the date, and the questions.
    s.Charge(sizeof(TTestRecord) + 64 + static_cast<uint64_t>(count) * sizeof(Question));
    std::vector<Question> rec;
    rec.reserve(static_cast<size_t>(std::min(count, 1024)));  // grow with the data beyond that
    for (int32_t i = 0; i < count; ++i) {
        Question q;
        q.correct = s.ReadInt32();
        q.answer = s.ReadInt32();
        rec.push_back(q);
    }
    auto menu = std::make_unique<TTrainingMenu>();
    menu->LoadFromStream(s);
    if (menu->Len() != count)
        throw ERangeError(Fill(Tx("TestRecord", "範囲エラー: 記録の問題数 (%1) がメニューの問題数 (%2) と違います"),
                               {std::to_string(count), std::to_string(menu->Len())}));
    const int32_t chords = menu->NumChords();
    const int32_t answers = menu->NumAnswers();
    for (const Question& q : rec) {
        if (q.correct < 0 || q.correct >= chords || q.answer < -1 || q.answer >= answers)
            throw ERangeError(Tx("TestRecord", "範囲エラー: 記録の和音または答えの番号がメニューにありません"));
    }
    FRec = std::move(rec);
    FMenu = std::move(menu);
}

std::unique_ptr<TTestRecord> TTestRecord::Clone() const { return CloneThroughStream(*this); }
