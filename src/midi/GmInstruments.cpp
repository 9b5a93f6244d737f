/*
 * Gives the display name of a General MIDI program number in the user's language. The names sit in
 * a constant table whose position is the program number, counted from 0, so the order of the
 * entries is the data: a name inserted or left out would shift each one after it. The table holds
 * the Japanese source texts only, marked for translation, and GmInstrumentName looks up the
 * translated text when it is called. The array's size is fixed at 128, so an extra entry fails to
 * compile, but a missing one would compile and leave a null pointer at the end.
 */
#include "GmInstruments.h"

#include <array>

#include "Texts.h"

namespace {

// In program order, eight to a family (piano, chromatic percussion, organ, ...).
// Japanese sources, translated where they are read.
constexpr std::array<const char*, 128> Names = {
    // ピアノ
    TxMark("GmInstruments", "アコースティック・グランドピアノ"),
    TxMark("GmInstruments", "ブライト・アコースティックピアノ"),
    TxMark("GmInstruments", "エレクトリック・グランドピアノ"),
    TxMark("GmInstruments", "ホンキートンク・ピアノ"),
    TxMark("GmInstruments", "エレクトリックピアノ 1"),
    TxMark("GmInstruments", "エレクトリックピアノ 2"),
    TxMark("GmInstruments", "ハープシコード"),
    TxMark("GmInstruments", "クラビネット"),
    // クロマチック・パーカッション
    TxMark("GmInstruments", "チェレスタ"),
    TxMark("GmInstruments", "グロッケンシュピール"),
    TxMark("GmInstruments", "オルゴール"),
    TxMark("GmInstruments", "ビブラフォン"),
    TxMark("GmInstruments", "マリンバ"),
    TxMark("GmInstruments", "シロフォン"),
    TxMark("GmInstruments", "チューブラーベル"),
    TxMark("GmInstruments", "ダルシマー"),
    // オルガン
    TxMark("GmInstruments", "ドローバーオルガン"),
    TxMark("GmInstruments", "パーカッシブオルガン"),
    TxMark("GmInstruments", "ロックオルガン"),
    TxMark("GmInstruments", "チャーチオルガン"),
    TxMark("GmInstruments", "リードオルガン"),
    TxMark("GmInstruments", "アコーディオン"),
    TxMark("GmInstruments", "ハーモニカ"),
    TxMark("GmInstruments", "タンゴ・アコーディオン"),
    // ギター
    TxMark("GmInstruments", "アコースティックギター（ナイロン弦）"),
    TxMark("GmInstruments", "アコースティックギター（スチール弦）"),
    TxMark("GmInstruments", "ジャズギター"),
    TxMark("GmInstruments", "クリーンギター"),
    TxMark("GmInstruments", "ミュートギター"),
    TxMark("GmInstruments", "オーバードライブギター"),
    TxMark("GmInstruments", "ディストーションギター"),
    TxMark("GmInstruments", "ギター・ハーモニクス"),
    // ベース
    TxMark("GmInstruments", "アコースティックベース"),
    TxMark("GmInstruments", "フィンガーベース"),
    TxMark("GmInstruments", "ピックベース"),
    TxMark("GmInstruments", "フレットレスベース"),
    TxMark("GmInstruments", "スラップベース 1"),
    TxMark("GmInstruments", "スラップベース 2"),
    TxMark("GmInstruments", "シンセベース 1"),
    TxMark("GmInstruments", "シンセベース 2"),
    // 弦
    TxMark("GmInstruments", "バイオリン"),
    TxMark("GmInstruments", "ビオラ"),
    TxMark("GmInstruments", "チェロ"),
    TxMark("GmInstruments", "コントラバス"),
    TxMark("GmInstruments", "トレモロ・ストリングス"),
    TxMark("GmInstruments", "ピチカート・ストリングス"),
    TxMark("GmInstruments", "ハープ"),
    TxMark("GmInstruments", "ティンパニ"),
    // アンサンブル
    TxMark("GmInstruments", "ストリングス・アンサンブル 1"),
    TxMark("GmInstruments", "ストリングス・アンサンブル 2"),
    TxMark("GmInstruments", "シンセストリングス 1"),
    TxMark("GmInstruments", "シンセストリングス 2"),
    TxMark("GmInstruments", "合唱（アー）"),
    TxMark("GmInstruments", "声（ウー）"),
    TxMark("GmInstruments", "シンセボイス"),
    TxMark("GmInstruments", "オーケストラ・ヒット"),
    // 金管
    TxMark("GmInstruments", "トランペット"),
    TxMark("GmInstruments", "トロンボーン"),
    TxMark("GmInstruments", "チューバ"),
    TxMark("GmInstruments", "ミュート・トランペット"),
    TxMark("GmInstruments", "フレンチホルン"),
    TxMark("GmInstruments", "ブラスセクション"),
    TxMark("GmInstruments", "シンセブラス 1"),
    TxMark("GmInstruments", "シンセブラス 2"),
    // 木管（リード）
    TxMark("GmInstruments", "ソプラノサックス"),
    TxMark("GmInstruments", "アルトサックス"),
    TxMark("GmInstruments", "テナーサックス"),
    TxMark("GmInstruments", "バリトンサックス"),
    TxMark("GmInstruments", "オーボエ"),
    TxMark("GmInstruments", "イングリッシュホルン"),
    TxMark("GmInstruments", "バスーン"),
    TxMark("GmInstruments", "クラリネット"),
    // 木管（パイプ）
    TxMark("GmInstruments", "ピッコロ"),
    TxMark("GmInstruments", "フルート"),
    TxMark("GmInstruments", "リコーダー"),
    TxMark("GmInstruments", "パンフルート"),
    TxMark("GmInstruments", "ボトルブロー"),
    TxMark("GmInstruments", "尺八"),
    TxMark("GmInstruments", "口笛"),
    TxMark("GmInstruments", "オカリナ"),
    // シンセリード
    TxMark("GmInstruments", "リード 1（矩形波）"),
    TxMark("GmInstruments", "リード 2（のこぎり波）"),
    TxMark("GmInstruments", "リード 3（カリオペ）"),
    TxMark("GmInstruments", "リード 4（チフ）"),
    TxMark("GmInstruments", "リード 5（チャラン）"),
    TxMark("GmInstruments", "リード 6（ボイス）"),
    TxMark("GmInstruments", "リード 7（5度）"),
    TxMark("GmInstruments", "リード 8（ベース＋リード）"),
    // シンセパッド
    TxMark("GmInstruments", "パッド 1（ニューエイジ）"),
    TxMark("GmInstruments", "パッド 2（ウォーム）"),
    TxMark("GmInstruments", "パッド 3（ポリシンセ）"),
    TxMark("GmInstruments", "パッド 4（クワイア）"),
    TxMark("GmInstruments", "パッド 5（ボウ）"),
    TxMark("GmInstruments", "パッド 6（メタリック）"),
    TxMark("GmInstruments", "パッド 7（ヘイロー）"),
    TxMark("GmInstruments", "パッド 8（スウィープ）"),
    // シンセ効果
    TxMark("GmInstruments", "効果 1（雨）"),
    TxMark("GmInstruments", "効果 2（サウンドトラック）"),
    TxMark("GmInstruments", "効果 3（クリスタル）"),
    TxMark("GmInstruments", "効果 4（アトモスフィア）"),
    TxMark("GmInstruments", "効果 5（ブライトネス）"),
    TxMark("GmInstruments", "効果 6（ゴブリン）"),
    TxMark("GmInstruments", "効果 7（エコー）"),
    TxMark("GmInstruments", "効果 8（SF）"),
    // 民族楽器
    TxMark("GmInstruments", "シタール"),
    TxMark("GmInstruments", "バンジョー"),
    TxMark("GmInstruments", "三味線"),
    TxMark("GmInstruments", "琴"),
    TxMark("GmInstruments", "カリンバ"),
    TxMark("GmInstruments", "バグパイプ"),
    TxMark("GmInstruments", "フィドル"),
    TxMark("GmInstruments", "シャナイ"),
    // 打楽器
    TxMark("GmInstruments", "ティンクルベル"),
    TxMark("GmInstruments", "アゴゴ"),
    TxMark("GmInstruments", "スチールドラム"),
    TxMark("GmInstruments", "ウッドブロック"),
    TxMark("GmInstruments", "太鼓"),
    TxMark("GmInstruments", "メロディック・タム"),
    TxMark("GmInstruments", "シンセドラム"),
    TxMark("GmInstruments", "リバース・シンバル"),
    // 効果音
    TxMark("GmInstruments", "ギター・フレットノイズ"),
    TxMark("GmInstruments", "ブレスノイズ"),
    TxMark("GmInstruments", "海岸"),
    TxMark("GmInstruments", "鳥のさえずり"),
    TxMark("GmInstruments", "電話のベル"),
    TxMark("GmInstruments", "ヘリコプター"),
    TxMark("GmInstruments", "拍手"),
    TxMark("GmInstruments", "銃声"),
};

}  // namespace

// Indexes the table directly with program, which is the number as sent in a MIDI program change,
// from 0, and not the 1 to 128 that printed instrument lists often use. So 0 gives the acoustic
// grand piano, 40 the violin, 77 the shakuhachi and 127 the gunshot. Since each family has eight
// entries, program / 8 is the family and program % 8 the place within it: 77 is family 9, place 5.
// The caller receives a string of its own.
std::string GmInstrumentName(int program) {
    // A number outside 0 to 127 gives an empty string instead of an exception, so a caller that
    // shows the name must be ready for an empty one. The size is cast to int to keep the
    // comparison signed, and the test for negatives has to come before the cast to size_t below,
    // where -1 would turn into a huge index.
    if (program < 0 || program >= static_cast<int>(Names.size())) return {};
    // The context string is the same one the table's entries are marked with; change it in both
    // places together. The translation is asked for on each call and nothing is kept here, so the
    // result is whatever Tx gives at that moment.
    return Tx("GmInstruments", Names[static_cast<size_t>(program)]);
}
