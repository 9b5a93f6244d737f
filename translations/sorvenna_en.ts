<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AnswerPath</name>
    <message>
        <source>この回の答えは保存されません。中止しますか？</source>
        <translation>This run&apos;s answers will not be saved. Stop it?</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>自動起動のフォルダー &quot;%1&quot; を作成できません: %2</source>
        <translation>Cannot create the autostart folder “%1”: %2</translation>
    </message>
    <message>
        <source>自動起動のファイル &quot;%1&quot; を削除できません: %2</source>
        <translation>Cannot delete the autostart file “%1”: %2</translation>
    </message>
</context>
<context>
    <name>ChildMode</name>
    <message>
        <source>%1問中%2問</source>
        <translation>%2 of %1</translation>
    </message>
</context>
<context>
    <name>ChordColours</name>
    <message>
        <source>赤</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>黄</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>オレンジ</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>紫</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>ピンク</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>茶</source>
        <translation>Brown</translation>
    </message>
    <message>
        <source>水色</source>
        <translation>Light blue</translation>
    </message>
    <message>
        <source>紺</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>黄緑</source>
        <translation>Yellow green</translation>
    </message>
    <message>
        <source>青緑</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>えんじ</source>
        <translation>Crimson</translation>
    </message>
    <message>
        <source>灰</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>藤色</source>
        <translation>Lavender</translation>
    </message>
    <message>
        <source>赤紫</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>クリーム</source>
        <translation>Cream</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
</context>
<context>
    <name>ClassTable</name>
    <message>
        <source>生徒の練習の一覧</source>
        <translation>Pupils’ practice</translation>
    </message>
    <message>
        <source>学習者</source>
        <translation>Learner</translation>
    </message>
    <message>
        <source>最後の練習</source>
        <translation>Last run</translation>
    </message>
    <message>
        <source>7日の回数</source>
        <translation>Runs, 7 days</translation>
    </message>
    <message>
        <source>28日の練習日</source>
        <translation>Days, 28 days</translation>
    </message>
    <message>
        <source>連続日数</source>
        <translation>Days in a row</translation>
    </message>
    <message>
        <source>段階</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>段階の日数</source>
        <translation>Days on step</translation>
    </message>
    <message>
        <source>いちばん弱い和音</source>
        <translation>Weakest chord</translation>
    </message>
    <message>
        <source>その正答率</source>
        <translation>Its accuracy</translation>
    </message>
    <message>
        <source>遠い取り違え</source>
        <translation>Far confusions</translation>
    </message>
    <message>
        <source>単音テスト</source>
        <translation>Pitch test</translation>
    </message>
    <message>
        <source>いちばん弱い和音: 今の段階の和音のうち、直近100問の正答率がいちばん低いもの。遠い取り違え: 直近28日の間違いのうち、共通の音がない和音の取り違えの割合。単音テスト: いちばん新しい単音テストの音名の正答率。</source>
        <translation>Weakest chord: of the current step’s chords, the one with the lowest accuracy over its last 100 questions. Far confusions: of the last 28 days’ mistakes, the share of confusions between chords that share no note. Pitch test: the notes named right in the newest pitch test.</translation>
    </message>
</context>
<context>
    <name>ConflictCopies</name>
    <message>
        <source>フォルダー &quot;%1&quot; を作れません: %2</source>
        <translation>Cannot make the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; を &quot;%2&quot; に移せません: %3</source>
        <translation>Cannot move &quot;%1&quot; into &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; を移す先の名前が &quot;%2&quot; にありません</source>
        <translation>There is no free name in &quot;%2&quot; to move &quot;%1&quot; to</translation>
    </message>
</context>
<context>
    <name>Confusions</name>
    <message>
        <source>遠い（高低で聞いている）</source>
        <translation>far (hearing high and low)</translation>
    </message>
    <message>
        <source>近い</source>
        <translation>near</translation>
    </message>
    <message>
        <source>%1 と %2: %3回</source>
        <translation>%1 and %2: %3 times</translation>
    </message>
    <message>
        <source>取り違えはありません。</source>
        <translation>No confusions.</translation>
    </message>
    <message>
        <source>よくある取り違え:</source>
        <translation>Most frequent confusions:</translation>
    </message>
    <message>
        <source>この%1日間の間違いの %2 が遠い取り違え（高低で聞いている）です（%3回中 %4回）。先生に伝えましょう。</source>
        <translation>In the last %1 days, %2 of the mistakes were far confusions (hearing high and low) (%4 of %3). Tell the teacher.</translation>
    </message>
</context>
<context>
    <name>CourseGate</name>
    <message>
        <source>この段階はまだ始めていません。</source>
        <translation>You have not started this step yet.</translation>
    </message>
    <message>
        <source>始めてから %1日（%2日以上で次へ）</source>
        <translation>Day %1 since starting (next step after %2 days or more)</translation>
    </message>
    <message>
        <source>まだ出題されていません</source>
        <translation>not asked yet</translation>
    </message>
    <message>
        <source>直近%1問で%2%（%3/%1）、これまで%4問</source>
        <translation>%2% in the last %1 questions (%3/%1), %4 questions so far</translation>
    </message>
    <message>
        <source>次の和音へ進めます。</source>
        <translation>You can go on to the next chord.</translation>
    </message>
    <message>
        <source>次の和音へ: どの和音も直近%1問で%2%以上、かつ%3日以上で進めます。</source>
        <translation>Next chord: every chord at %2% or more in its last %1 questions, after %3 days or more.</translation>
    </message>
    <message>
        <source>この段階で伸び悩むのはよくあることです。1回を短くして続けましょう。</source>
        <translation>Progress often stalls at this step. Keep going with shorter runs.</translation>
    </message>
</context>
<context>
    <name>Cp932</name>
    <message>
        <source>「%1」(%2) は Shift_JIS (CP932) で保存できない文字です</source>
        <translation>“%1” (%2) is a character that cannot be saved in Shift_JIS (CP932)</translation>
    </message>
    <message>
        <source>文字コードが正しくないテキストです (UTF-8 ではありません)</source>
        <translation>The text has an invalid encoding (not UTF-8)</translation>
    </message>
</context>
<context>
    <name>DailySeries</name>
    <message>
        <source>7日</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>30日</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>すべて</source>
        <translation>All</translation>
    </message>
    <message>
        <source>%1回</source>
        <translation>Runs: %1</translation>
    </message>
    <message>
        <source>全体</source>
        <translation>Overall</translation>
    </message>
    <message>
        <source>解答数</source>
        <translation>Answers</translation>
    </message>
    <message>
        <source>正答率 (%)</source>
        <translation>Accuracy (%)</translation>
    </message>
</context>
<context>
    <name>DataFile</name>
    <message>
        <source>データ</source>
        <translation>The data</translation>
    </message>
    <message>
        <source>%1 を読み込めませんでした (最後の%2の後, 展開後のデータの %3 バイト目から): %4</source>
        <translation>Cannot read %1 (after the last %2, from byte %3 of the decompressed data): %4</translation>
    </message>
    <message>
        <source>%1 を読み込めませんでした (%2 番目の%3, 展開後のデータの %4 バイト目から): %5</source>
        <translation>Cannot read %1 (%3 %2, from byte %4 of the decompressed data): %5</translation>
    </message>
    <message>
        <source>%1 を読み込めませんでした: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>範囲エラー: %1の数が負です (%2)</source>
        <translation>Range error: negative %1 count (%2)</translation>
    </message>
    <message>
        <source>範囲エラー: %1の数 (%2) が上限の %3 を超えています</source>
        <translation>Range error: %1 count (%2) exceeds the limit of %3</translation>
    </message>
    <message>
        <source>メニュー</source>
        <translation>menu</translation>
    </message>
    <message>
        <source>記録</source>
        <translation>record</translation>
    </message>
</context>
<context>
    <name>DataMerge</name>
    <message>
        <source>%1（別のコンピューター%2）</source>
        <translation>%1 (other computer%2)</translation>
    </message>
</context>
<context>
    <name>DataStores</name>
    <message>
        <source>不明なエラー</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; はほかのプログラムに書き換えられ続けているため、保存できません</source>
        <translation>The file &quot;%1&quot; cannot be saved: another program keeps changing it</translation>
    </message>
</context>
<context>
    <name>FileStream</name>
    <message>
        <source>ファイル &quot;%1&quot; を開けません: %2</source>
        <translation>Cannot open “%1”: %2</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; を作成できません: %2</source>
        <translation>Cannot create “%1”: %2</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; の読み込みエラー: %2</source>
        <translation>Error reading “%1”: %2</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; の書き込みエラー: %2</source>
        <translation>Error writing “%1”: %2</translation>
    </message>
    <message>
        <source>圧縮を始められません</source>
        <translation>Cannot start compression</translation>
    </message>
    <message>
        <source>圧縮ストリームからは読み込めません</source>
        <translation>Cannot read from a compression stream</translation>
    </message>
    <message>
        <source>圧縮エラー</source>
        <translation>Compression error</translation>
    </message>
    <message>
        <source>圧縮ストリームは閉じられています</source>
        <translation>The compression stream is closed</translation>
    </message>
    <message>
        <source>展開を始められません</source>
        <translation>Cannot start decompression</translation>
    </message>
    <message>
        <source>圧縮データが途中で終わっています</source>
        <translation>The compressed data ends too early</translation>
    </message>
    <message>
        <source>展開後のデータが上限の %1 を超えています</source>
        <translation>The decompressed data exceeds the limit of %1</translation>
    </message>
    <message>
        <source>圧縮データが壊れています (%1)</source>
        <translation>The compressed data is damaged (%1)</translation>
    </message>
    <message>
        <source>展開ストリームには書き込めません</source>
        <translation>Cannot write to a decompression stream</translation>
    </message>
    <message>
        <source>最後の項目の後に上限の %1 を超えるデータが続いています</source>
        <translation>More than %1 of data follows the last entry</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; を置き換えられません: %2</source>
        <translation>Cannot replace “%1”: %2</translation>
    </message>
</context>
<context>
    <name>Generators</name>
    <message>
        <source>最低音</source>
        <translation>Lowest note</translation>
    </message>
    <message>
        <source>最高音</source>
        <translation>Highest note</translation>
    </message>
    <message>
        <source>%1「%2」は MIDI の音の番号 (%3 から %4) の範囲外です。</source>
        <translation>%1 “%2” is outside the MIDI note numbers (%3 to %4).</translation>
    </message>
</context>
<context>
    <name>GmInstruments</name>
    <message>
        <source>アコースティック・グランドピアノ</source>
        <translation>Acoustic Grand Piano</translation>
    </message>
    <message>
        <source>ブライト・アコースティックピアノ</source>
        <translation>Bright Acoustic Piano</translation>
    </message>
    <message>
        <source>エレクトリック・グランドピアノ</source>
        <translation>Electric Grand Piano</translation>
    </message>
    <message>
        <source>ホンキートンク・ピアノ</source>
        <translation>Honky-tonk Piano</translation>
    </message>
    <message>
        <source>エレクトリックピアノ 1</source>
        <translation>Electric Piano 1</translation>
    </message>
    <message>
        <source>エレクトリックピアノ 2</source>
        <translation>Electric Piano 2</translation>
    </message>
    <message>
        <source>ハープシコード</source>
        <translation>Harpsichord</translation>
    </message>
    <message>
        <source>クラビネット</source>
        <translation>Clavi</translation>
    </message>
    <message>
        <source>チェレスタ</source>
        <translation>Celesta</translation>
    </message>
    <message>
        <source>グロッケンシュピール</source>
        <translation>Glockenspiel</translation>
    </message>
    <message>
        <source>オルゴール</source>
        <translation>Music Box</translation>
    </message>
    <message>
        <source>ビブラフォン</source>
        <translation>Vibraphone</translation>
    </message>
    <message>
        <source>マリンバ</source>
        <translation>Marimba</translation>
    </message>
    <message>
        <source>シロフォン</source>
        <translation>Xylophone</translation>
    </message>
    <message>
        <source>チューブラーベル</source>
        <translation>Tubular Bells</translation>
    </message>
    <message>
        <source>ダルシマー</source>
        <translation>Dulcimer</translation>
    </message>
    <message>
        <source>ドローバーオルガン</source>
        <translation>Drawbar Organ</translation>
    </message>
    <message>
        <source>パーカッシブオルガン</source>
        <translation>Percussive Organ</translation>
    </message>
    <message>
        <source>ロックオルガン</source>
        <translation>Rock Organ</translation>
    </message>
    <message>
        <source>チャーチオルガン</source>
        <translation>Church Organ</translation>
    </message>
    <message>
        <source>リードオルガン</source>
        <translation>Reed Organ</translation>
    </message>
    <message>
        <source>アコーディオン</source>
        <translation>Accordion</translation>
    </message>
    <message>
        <source>ハーモニカ</source>
        <translation>Harmonica</translation>
    </message>
    <message>
        <source>タンゴ・アコーディオン</source>
        <translation>Tango Accordion</translation>
    </message>
    <message>
        <source>アコースティックギター（ナイロン弦）</source>
        <translation>Acoustic Guitar (nylon)</translation>
    </message>
    <message>
        <source>アコースティックギター（スチール弦）</source>
        <translation>Acoustic Guitar (steel)</translation>
    </message>
    <message>
        <source>ジャズギター</source>
        <translation>Electric Guitar (jazz)</translation>
    </message>
    <message>
        <source>クリーンギター</source>
        <translation>Electric Guitar (clean)</translation>
    </message>
    <message>
        <source>ミュートギター</source>
        <translation>Electric Guitar (muted)</translation>
    </message>
    <message>
        <source>オーバードライブギター</source>
        <translation>Overdriven Guitar</translation>
    </message>
    <message>
        <source>ディストーションギター</source>
        <translation>Distortion Guitar</translation>
    </message>
    <message>
        <source>ギター・ハーモニクス</source>
        <translation>Guitar Harmonics</translation>
    </message>
    <message>
        <source>アコースティックベース</source>
        <translation>Acoustic Bass</translation>
    </message>
    <message>
        <source>フィンガーベース</source>
        <translation>Electric Bass (finger)</translation>
    </message>
    <message>
        <source>ピックベース</source>
        <translation>Electric Bass (pick)</translation>
    </message>
    <message>
        <source>フレットレスベース</source>
        <translation>Fretless Bass</translation>
    </message>
    <message>
        <source>スラップベース 1</source>
        <translation>Slap Bass 1</translation>
    </message>
    <message>
        <source>スラップベース 2</source>
        <translation>Slap Bass 2</translation>
    </message>
    <message>
        <source>シンセベース 1</source>
        <translation>Synth Bass 1</translation>
    </message>
    <message>
        <source>シンセベース 2</source>
        <translation>Synth Bass 2</translation>
    </message>
    <message>
        <source>バイオリン</source>
        <translation>Violin</translation>
    </message>
    <message>
        <source>ビオラ</source>
        <translation>Viola</translation>
    </message>
    <message>
        <source>チェロ</source>
        <translation>Cello</translation>
    </message>
    <message>
        <source>コントラバス</source>
        <translation>Contrabass</translation>
    </message>
    <message>
        <source>トレモロ・ストリングス</source>
        <translation>Tremolo Strings</translation>
    </message>
    <message>
        <source>ピチカート・ストリングス</source>
        <translation>Pizzicato Strings</translation>
    </message>
    <message>
        <source>ハープ</source>
        <translation>Orchestral Harp</translation>
    </message>
    <message>
        <source>ティンパニ</source>
        <translation>Timpani</translation>
    </message>
    <message>
        <source>ストリングス・アンサンブル 1</source>
        <translation>String Ensemble 1</translation>
    </message>
    <message>
        <source>ストリングス・アンサンブル 2</source>
        <translation>String Ensemble 2</translation>
    </message>
    <message>
        <source>シンセストリングス 1</source>
        <translation>Synth Strings 1</translation>
    </message>
    <message>
        <source>シンセストリングス 2</source>
        <translation>Synth Strings 2</translation>
    </message>
    <message>
        <source>合唱（アー）</source>
        <translation>Choir Aahs</translation>
    </message>
    <message>
        <source>声（ウー）</source>
        <translation>Voice Oohs</translation>
    </message>
    <message>
        <source>シンセボイス</source>
        <translation>Synth Voice</translation>
    </message>
    <message>
        <source>オーケストラ・ヒット</source>
        <translation>Orchestra Hit</translation>
    </message>
    <message>
        <source>トランペット</source>
        <translation>Trumpet</translation>
    </message>
    <message>
        <source>トロンボーン</source>
        <translation>Trombone</translation>
    </message>
    <message>
        <source>チューバ</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <source>ミュート・トランペット</source>
        <translation>Muted Trumpet</translation>
    </message>
    <message>
        <source>フレンチホルン</source>
        <translation>French Horn</translation>
    </message>
    <message>
        <source>ブラスセクション</source>
        <translation>Brass Section</translation>
    </message>
    <message>
        <source>シンセブラス 1</source>
        <translation>Synth Brass 1</translation>
    </message>
    <message>
        <source>シンセブラス 2</source>
        <translation>Synth Brass 2</translation>
    </message>
    <message>
        <source>ソプラノサックス</source>
        <translation>Soprano Sax</translation>
    </message>
    <message>
        <source>アルトサックス</source>
        <translation>Alto Sax</translation>
    </message>
    <message>
        <source>テナーサックス</source>
        <translation>Tenor Sax</translation>
    </message>
    <message>
        <source>バリトンサックス</source>
        <translation>Baritone Sax</translation>
    </message>
    <message>
        <source>オーボエ</source>
        <translation>Oboe</translation>
    </message>
    <message>
        <source>イングリッシュホルン</source>
        <translation>English Horn</translation>
    </message>
    <message>
        <source>バスーン</source>
        <translation>Bassoon</translation>
    </message>
    <message>
        <source>クラリネット</source>
        <translation>Clarinet</translation>
    </message>
    <message>
        <source>ピッコロ</source>
        <translation>Piccolo</translation>
    </message>
    <message>
        <source>フルート</source>
        <translation>Flute</translation>
    </message>
    <message>
        <source>リコーダー</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>パンフルート</source>
        <translation>Pan Flute</translation>
    </message>
    <message>
        <source>ボトルブロー</source>
        <translation>Blown Bottle</translation>
    </message>
    <message>
        <source>尺八</source>
        <translation>Shakuhachi</translation>
    </message>
    <message>
        <source>口笛</source>
        <translation>Whistle</translation>
    </message>
    <message>
        <source>オカリナ</source>
        <translation>Ocarina</translation>
    </message>
    <message>
        <source>リード 1（矩形波）</source>
        <translation>Lead 1 (square)</translation>
    </message>
    <message>
        <source>リード 2（のこぎり波）</source>
        <translation>Lead 2 (sawtooth)</translation>
    </message>
    <message>
        <source>リード 3（カリオペ）</source>
        <translation>Lead 3 (calliope)</translation>
    </message>
    <message>
        <source>リード 4（チフ）</source>
        <translation>Lead 4 (chiff)</translation>
    </message>
    <message>
        <source>リード 5（チャラン）</source>
        <translation>Lead 5 (charang)</translation>
    </message>
    <message>
        <source>リード 6（ボイス）</source>
        <translation>Lead 6 (voice)</translation>
    </message>
    <message>
        <source>リード 7（5度）</source>
        <translation>Lead 7 (fifths)</translation>
    </message>
    <message>
        <source>リード 8（ベース＋リード）</source>
        <translation>Lead 8 (bass + lead)</translation>
    </message>
    <message>
        <source>パッド 1（ニューエイジ）</source>
        <translation>Pad 1 (new age)</translation>
    </message>
    <message>
        <source>パッド 2（ウォーム）</source>
        <translation>Pad 2 (warm)</translation>
    </message>
    <message>
        <source>パッド 3（ポリシンセ）</source>
        <translation>Pad 3 (polysynth)</translation>
    </message>
    <message>
        <source>パッド 4（クワイア）</source>
        <translation>Pad 4 (choir)</translation>
    </message>
    <message>
        <source>パッド 5（ボウ）</source>
        <translation>Pad 5 (bowed)</translation>
    </message>
    <message>
        <source>パッド 6（メタリック）</source>
        <translation>Pad 6 (metallic)</translation>
    </message>
    <message>
        <source>パッド 7（ヘイロー）</source>
        <translation>Pad 7 (halo)</translation>
    </message>
    <message>
        <source>パッド 8（スウィープ）</source>
        <translation>Pad 8 (sweep)</translation>
    </message>
    <message>
        <source>効果 1（雨）</source>
        <translation>FX 1 (rain)</translation>
    </message>
    <message>
        <source>効果 2（サウンドトラック）</source>
        <translation>FX 2 (soundtrack)</translation>
    </message>
    <message>
        <source>効果 3（クリスタル）</source>
        <translation>FX 3 (crystal)</translation>
    </message>
    <message>
        <source>効果 4（アトモスフィア）</source>
        <translation>FX 4 (atmosphere)</translation>
    </message>
    <message>
        <source>効果 5（ブライトネス）</source>
        <translation>FX 5 (brightness)</translation>
    </message>
    <message>
        <source>効果 6（ゴブリン）</source>
        <translation>FX 6 (goblins)</translation>
    </message>
    <message>
        <source>効果 7（エコー）</source>
        <translation>FX 7 (echoes)</translation>
    </message>
    <message>
        <source>効果 8（SF）</source>
        <translation>FX 8 (sci-fi)</translation>
    </message>
    <message>
        <source>シタール</source>
        <translation>Sitar</translation>
    </message>
    <message>
        <source>バンジョー</source>
        <translation>Banjo</translation>
    </message>
    <message>
        <source>三味線</source>
        <translation>Shamisen</translation>
    </message>
    <message>
        <source>琴</source>
        <translation>Koto</translation>
    </message>
    <message>
        <source>カリンバ</source>
        <translation>Kalimba</translation>
    </message>
    <message>
        <source>バグパイプ</source>
        <translation>Bag Pipe</translation>
    </message>
    <message>
        <source>フィドル</source>
        <translation>Fiddle</translation>
    </message>
    <message>
        <source>シャナイ</source>
        <translation>Shanai</translation>
    </message>
    <message>
        <source>ティンクルベル</source>
        <translation>Tinkle Bell</translation>
    </message>
    <message>
        <source>アゴゴ</source>
        <translation>Agogo</translation>
    </message>
    <message>
        <source>スチールドラム</source>
        <translation>Steel Drums</translation>
    </message>
    <message>
        <source>ウッドブロック</source>
        <translation>Woodblock</translation>
    </message>
    <message>
        <source>太鼓</source>
        <translation>Taiko Drum</translation>
    </message>
    <message>
        <source>メロディック・タム</source>
        <translation>Melodic Tom</translation>
    </message>
    <message>
        <source>シンセドラム</source>
        <translation>Synth Drum</translation>
    </message>
    <message>
        <source>リバース・シンバル</source>
        <translation>Reverse Cymbal</translation>
    </message>
    <message>
        <source>ギター・フレットノイズ</source>
        <translation>Guitar Fret Noise</translation>
    </message>
    <message>
        <source>ブレスノイズ</source>
        <translation>Breath Noise</translation>
    </message>
    <message>
        <source>海岸</source>
        <translation>Seashore</translation>
    </message>
    <message>
        <source>鳥のさえずり</source>
        <translation>Bird Tweet</translation>
    </message>
    <message>
        <source>電話のベル</source>
        <translation>Telephone Ring</translation>
    </message>
    <message>
        <source>ヘリコプター</source>
        <translation>Helicopter</translation>
    </message>
    <message>
        <source>拍手</source>
        <translation>Applause</translation>
    </message>
    <message>
        <source>銃声</source>
        <translation>Gunshot</translation>
    </message>
</context>
<context>
    <name>LearnerSession</name>
    <message>
        <source>「%1」を読み込めませんでした。
%2

「%3」に移してあります。</source>
        <translation>“%1” could not be read.
%2

It has been moved to “%3”.</translation>
    </message>
</context>
<context>
    <name>Limits</name>
    <message>
        <source>%1 バイト</source>
        <translation>%1 bytes</translation>
    </message>
</context>
<context>
    <name>MenuManager</name>
    <message>
        <source>リストのインデックスが範囲外です (%1)</source>
        <translation>List index out of range (%1)</translation>
    </message>
</context>
<context>
    <name>MenuText</name>
    <message>
        <source>空欄です。整数を入れてください。</source>
        <translation>The field is empty. Enter a whole number.</translation>
    </message>
    <message>
        <source>「%1」は整数ではありません。</source>
        <translation>“%1” is not a whole number.</translation>
    </message>
    <message>
        <source>「%1」は範囲外です。-2147483648 から 2147483647 までの整数にしてください。</source>
        <translation>“%1” is out of range. Enter a whole number from -2147483648 to 2147483647.</translation>
    </message>
    <message>
        <source>問題数</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>問題数は1以上にしてください</source>
        <translation>The number of questions must be 1 or more</translation>
    </message>
    <message>
        <source>問題数「%1」は多すぎます。%2 以下にしてください。</source>
        <translation>%1 questions are too many. Enter %2 or fewer.</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>和音の%1行目</source>
        <translation>Chord line %1</translation>
    </message>
    <message>
        <source>音「%1」は MIDI の音の番号 (%2 から %3) の範囲外です。</source>
        <translation>Note “%1” is outside the MIDI note numbers (%2 to %3).</translation>
    </message>
    <message>
        <source>和音の行がひとつもありません。「60, 64, 67 : ドミソ4」のように、音の番号のあとに名前を書いてください。</source>
        <translation>There are no chord lines. Write the note numbers followed by a name, like “60, 64, 67 : ドミソ4”.</translation>
    </message>
</context>
<context>
    <name>MidiPort</name>
    <message>
        <source>選ばれた MIDI 出力ポートがありません。</source>
        <translation>The selected MIDI output port does not exist.</translation>
    </message>
</context>
<context>
    <name>OutputCheck</name>
    <message>
        <source>音の出力先が開いていません。設定ページで出力先を選んで「変更」を押してください。</source>
        <translation>No sound output is open. Choose an output on the Settings page and press “Change”.</translation>
    </message>
</context>
<context>
    <name>PitchTest</name>
    <message>
        <source>%1 半音</source>
        <translation>%1 semitones</translation>
    </message>
    <message>
        <source>音名の正答率 %1（偶然なら %2）</source>
        <translation>Notes named right: %1 (by chance: %2)</translation>
    </message>
    <message>
        <source>±1半音以内 %1（偶然なら %2）</source>
        <translation>Within ±1 semitone: %1 (by chance: %2)</translation>
    </message>
    <message>
        <source>平均のずれ %1（偶然なら %2）</source>
        <translation>Mean error: %1 (by chance: %2)</translation>
    </message>
    <message>
        <source>絶対音感の目安に届きました</source>
        <translation>You have reached the mark of absolute pitch</translation>
    </message>
    <message>
        <source>A4 = %1 Hz</source>
        <translation>A4 = %1 Hz</translation>
    </message>
</context>
<context>
    <name>PracticeCalendar</name>
    <message>
        <source>連続 %1日（最長 %2日）</source>
        <translation>Days in a row: %1 (longest: %2)</translation>
    </message>
</context>
<context>
    <name>PracticeReport</name>
    <message>
        <source>日付が暦の範囲外です。</source>
        <translation>A date is outside the calendar.</translation>
    </message>
    <message>
        <source>終わりの日が始めの日より前です。</source>
        <translation>The last day is before the first day.</translation>
    </message>
    <message>
        <source>期間が長すぎます（%1日まで）。</source>
        <translation>The period is too long (%1 days at most).</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>火</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>水</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>木</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>金</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>土</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>日</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>%1回</source>
        <translation>×%1</translation>
    </message>
    <message>
        <source>練習記録 — %1</source>
        <translation>Practice record — %1</translation>
    </message>
    <message>
        <source>期間: %1 〜 %2（%3日）</source>
        <translation>Period: %1 to %2 (%3 days)</translation>
    </message>
    <message>
        <source>作成: %1</source>
        <translation>Made: %1</translation>
    </message>
    <message>
        <source>%1 段階目: %2</source>
        <translation>Step %1: %2</translation>
    </message>
    <message>
        <source>遠い取り違えは間違いの %1（%2回中 %3回）</source>
        <translation>Far confusions are %1 of the mistakes (%3 of %2)</translation>
    </message>
    <message>
        <source>和音コース</source>
        <translation>Chord course</translation>
    </message>
    <message>
        <source>和音コースはまだ始めていません。</source>
        <translation>The chord course has not been started yet.</translation>
    </message>
    <message>
        <source>練習した日</source>
        <translation>Days practised</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>毎日の練習</source>
        <translation>Practice by day</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>回数</source>
        <translation>Runs</translation>
    </message>
    <message>
        <source>問題数</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>正答率</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>間違えた和音（回数）</source>
        <translation>Chords missed (times)</translation>
    </message>
    <message>
        <source>和音ごとの正答率</source>
        <translation>Accuracy by chord</translation>
    </message>
    <message>
        <source>この期間に和音の練習はありません。</source>
        <translation>No chord practice in this period.</translation>
    </message>
    <message>
        <source>和音</source>
        <translation>Chord</translation>
    </message>
    <message>
        <source>正解</source>
        <translation>Right answers</translation>
    </message>
    <message>
        <source>取り違え</source>
        <translation>Confusions</translation>
    </message>
    <message>
        <source>取り違えた和音</source>
        <translation>Taken for</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>遠い: 共通の音がない和音の取り違え。音そのものでなく高低で聞いているしるしです。近い: 共通の音がある和音の取り違え。ふつうの進み方です。</source>
        <translation>Far: two chords that share no note were mixed up, a sign of hearing high and low rather than the notes. Near: two chords that share a note were mixed up, the normal way forward.</translation>
    </message>
    <message>
        <source>単音テスト</source>
        <translation>Pitch tests</translation>
    </message>
    <message>
        <source>この期間に単音テストはありません。</source>
        <translation>No pitch test in this period.</translation>
    </message>
    <message>
        <source>日時</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>取り違えた回数</source>
        <translation>Times</translation>
    </message>
</context>
<context>
    <name>Profiles</name>
    <message>
        <source>学習者の名前が空です</source>
        <translation>The learner&apos;s name is empty</translation>
    </message>
    <message>
        <source>学習者の名前に「/」や「\」は使えません: 「%1」</source>
        <translation>A learner&apos;s name cannot contain “/” or “\”: “%1”</translation>
    </message>
    <message>
        <source>学習者の名前を「.」で始めることはできません: 「%1」</source>
        <translation>A learner&apos;s name cannot start with “.”: “%1”</translation>
    </message>
    <message>
        <source>学習者の名前に使えない文字があります: %1</source>
        <translation>The learner&apos;s name has a character that cannot be used: %1</translation>
    </message>
    <message>
        <source>学習者の名前に制御文字は使えません</source>
        <translation>A learner&apos;s name cannot contain control characters</translation>
    </message>
    <message>
        <source>学習者の名前の前後に空白は置けません: 「%1」</source>
        <translation>A learner&apos;s name cannot begin or end with a space: “%1”</translation>
    </message>
    <message>
        <source>学習者の名前は %1 文字までです: 「%2」</source>
        <translation>A learner&apos;s name can have at most %1 characters: “%2”</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; を読めません</source>
        <translation>Cannot read “%1”</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; の %2 行目: %3</source>
        <translation>“%1”, line %2: %3</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>「%1」</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>学習者「%1」はいません (いるのは %2)</source>
        <translation>There is no learner “%1” (there are %2)</translation>
    </message>
    <message>
        <source>学習者「%1」はもういます</source>
        <translation>There is already a learner “%1”</translation>
    </message>
    <message>
        <source>フォルダー &quot;%1&quot; がすでにあります。別の名前にしてください</source>
        <translation>The folder “%1” already exists. Choose another name</translation>
    </message>
    <message>
        <source>学習者「%1」のフォルダー &quot;%2&quot; を作れません: %3</source>
        <translation>Cannot create the folder “%2” of learner “%1”: %3</translation>
    </message>
    <message>
        <source>学習者「%1」のフォルダーを &quot;%2&quot; に移せません: %3</source>
        <translation>Cannot move the folder of learner “%1” to “%2”: %3</translation>
    </message>
    <message>
        <source>最初の学習者「%1」は削除できません (そのファイルはデータフォルダーそのものにあります)</source>
        <translation>The first learner “%1” cannot be removed (their files are in the data folder itself)</translation>
    </message>
    <message>
        <source>学習者「%1」のフォルダーを移す先がありません</source>
        <translation>There is no place to move the folder of learner “%1” to</translation>
    </message>
</context>
<context>
    <name>RecordManager</name>
    <message>
        <source>範囲エラー: 記録の並べ替えが正しくありません</source>
        <translation>Range error: the new order of the runs is not sound</translation>
    </message>
</context>
<context>
    <name>RecordsImage</name>
    <message>
        <source>書き込み専用のストリームです</source>
        <translation>The stream is write-only</translation>
    </message>
    <message>
        <source>範囲エラー: 記録が多すぎて保存できません</source>
        <translation>Range error: too many records to save</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>%1: 今日 %2/%3回</source>
        <translation>%1: today&apos;s runs %2/%3</translation>
    </message>
    <message>
        <source>%1: 今日 %2回</source>
        <translation>%1: today&apos;s runs %2</translation>
    </message>
    <message>
        <source>練習の時間です</source>
        <translation>Time to practise</translation>
    </message>
    <message>
        <source>はじめる</source>
        <translation>Start</translation>
    </message>
</context>
<context>
    <name>ReportFonts</name>
    <message>
        <source>記録を作る書体がありません: %1</source>
        <translation>There is no font to make the record in: %1</translation>
    </message>
    <message>
        <source>fontconfig が書体を見つけません</source>
        <translation>fontconfig finds no font</translation>
    </message>
    <message>
        <source>%1 に含まれない文字があります（fonts-noto-cjk を入れてください）</source>
        <translation>%1 lacks some of the characters (install fonts-noto-cjk)</translation>
    </message>
    <message>
        <source>%1 を読めません</source>
        <translation>%1 cannot be read</translation>
    </message>
    <message>
        <source>%1 を切り出せません</source>
        <translation>%1 cannot be cut down</translation>
    </message>
    <message>
        <source>%1 から切り出した書体を使えません</source>
        <translation>The font cut down from %1 cannot be used</translation>
    </message>
</context>
<context>
    <name>RunSession</name>
    <message>
        <source>くりあたいむ</source>
        <translation>Clear time</translation>
    </message>
    <message>
        <source>そろそろ開始</source>
        <translation>Starting soon</translation>
    </message>
    <message>
        <source>%1 / %2 問目</source>
        <translation>Question %1 / %2</translation>
    </message>
    <message>
        <source>問題数が1未満のメニューは開始できません</source>
        <translation>A menu with fewer than 1 question cannot be started</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>%1問中%2問正解（%3%）</source>
        <translation>%2 of %1 right (%3%)</translation>
    </message>
    <message>
        <source>%1分%2秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>かかった時間: %1</source>
        <translation>Time taken: %1</translation>
    </message>
</context>
<context>
    <name>SaveRescue</name>
    <message>
        <source>フォルダー &quot;%1&quot; に空いた名前がありません</source>
        <translation>No free file name left in the folder “%1”</translation>
    </message>
</context>
<context>
    <name>ScoreBoard</name>
    <message>
        <source>範囲エラー: 成績表が正方形ではありません</source>
        <translation>Range error: the score table is not square</translation>
    </message>
    <message>
        <source>全体の正答率: %1</source>
        <translation>Overall accuracy: %1</translation>
    </message>
    <message>
        <source>%1の正答率: %2</source>
        <translation>%1 accuracy: %2</translation>
    </message>
    <message>
        <source>列は正しい答え、行は答えた名前です。数はその組み合わせになった問題の数で、青い斜めの列が正解です。</source>
        <translation>Columns are the correct answers, rows the names answered. Each number counts the questions with that pair; the blue diagonal holds the right answers.</translation>
    </message>
    <message>
        <source>総合 = 正答率 × 的中率 = 正解の数² ÷ (出題された数 × その名前で答えた数)。聞き分けも答え方も確かなときだけ高くなります。</source>
        <translation>Combined = accuracy × precision = right² ÷ (times asked × times answered with that name). It is high only when both hearing and answering are sure.</translation>
    </message>
    <message>
        <source>正答率 = 正解の数 ÷ 出題された数。その和音が出たとき、正しく答えられた割合です。</source>
        <translation>Accuracy = right ÷ times asked: the share of times the chord was named right when it was played.</translation>
    </message>
    <message>
        <source>的中率 = 正解の数 ÷ その名前で答えた数。その名前で答えたとき、それが正しかった割合です。</source>
        <translation>Precision = right ÷ times answered with that name: the share of those answers that were right.</translation>
    </message>
    <message>
        <source>%1は出題されていません</source>
        <translation>%1 has not been asked</translation>
    </message>
    <message>
        <source>正解 %1 ÷ 出題 %2</source>
        <translation>right %1 ÷ asked %2</translation>
    </message>
    <message>
        <source>%1と答えたことはありません</source>
        <translation>%1 has never been answered</translation>
    </message>
    <message>
        <source>正解 %1 ÷ 回答 %2</source>
        <translation>right %1 ÷ answered %2</translation>
    </message>
    <message>
        <source>正解 %1² ÷ (出題 %2 × 回答 %3)</source>
        <translation>right %1² ÷ (asked %2 × answered %3)</translation>
    </message>
    <message>
        <source>%1の総合: %2</source>
        <translation>%1 combined: %2</translation>
    </message>
    <message>
        <source>%1の的中率: %2</source>
        <translation>%1 precision: %2</translation>
    </message>
    <message>
        <source>複数のメニューが混在</source>
        <translation>Several menus are mixed</translation>
    </message>
    <message>
        <source>回＼正</source>
        <translation>Ans＼Right</translation>
    </message>
    <message>
        <source>記録を選ぶと成績表が出ます</source>
        <translation>Select runs to see the score table</translation>
    </message>
    <message>
        <source>番号: 同じメニューの回</source>
        <translation>Number: runs of the same menu</translation>
    </message>
    <message>
        <source>総合</source>
        <translation>Combined</translation>
    </message>
    <message>
        <source>正答率</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>的中率</source>
        <translation>Precision</translation>
    </message>
</context>
<context>
    <name>SoundFonts</name>
    <message>
        <source>ファイルがありません</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>ファイルではありません</source>
        <translation>it is not a file</translation>
    </message>
    <message>
        <source>読めません（%1）</source>
        <translation>it cannot be read (%1)</translation>
    </message>
    <message>
        <source>サウンドフォント（.sf2、.sf3）ではありません</source>
        <translation>it is not a soundfont (.sf2, .sf3)</translation>
    </message>
</context>
<context>
    <name>Stream</name>
    <message>
        <source>ストリームの読み込みエラー: データが途中で終わっています</source>
        <translation>Stream read error: the data ends too early</translation>
    </message>
    <message>
        <source>範囲エラー: 読み込んだ内容がメモリ上で上限の %1 を超えます</source>
        <translation>Range error: the data read exceeds the memory limit of %1</translation>
    </message>
    <message>
        <source>範囲エラー: 文字列の長さが負です</source>
        <translation>Range error: negative string length</translation>
    </message>
    <message>
        <source>範囲エラー: 文字列の長さ (%1 バイト) が上限の %2 を超えています</source>
        <translation>Range error: string length (%1 bytes) exceeds the limit of %2</translation>
    </message>
    <message>
        <source>範囲エラー: 文字列が長すぎて保存できません</source>
        <translation>Range error: the string is too long to save</translation>
    </message>
</context>
<context>
    <name>SynthPort</name>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>選ばれた MIDI 出力ポートがありません。</source>
        <translation>The selected MIDI output port does not exist.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>内蔵シンセサイザーの音色ファイル（サウンドフォント）が見つかりません。探した場所: %1。timgm6mb-soundfont などを入れるか、環境変数 SORVENNA_SOUNDFONT でファイルを指定してください。</source>
        <translation>Cannot find a sound font for the built-in synthesizer. Looked in: %1. Install timgm6mb-soundfont or similar, or name a file in the SORVENNA_SOUNDFONT environment variable.</translation>
    </message>
    <message>
        <source>内蔵シンセサイザーの音色ファイル %1 を読み込めませんでした。</source>
        <translation>Cannot load the built-in synthesizer&apos;s sound font %1.</translation>
    </message>
    <message>
        <source>内蔵シンセサイザーの音声出力を開けませんでした。サウンドの設定を確かめてください。試した出力: %1</source>
        <translation>Cannot open the built-in synthesizer&apos;s audio output. Check the sound settings. Outputs tried: %1</translation>
    </message>
    <message>
        <source>%1。次の音でもう一度試します。</source>
        <translation>%1. Will try again with the next note.</translation>
    </message>
    <message>
        <source>%1。次の音で開き直します。</source>
        <translation>%1. Will reopen it with the next note.</translation>
    </message>
    <message>
        <source>内蔵シンセサイザーの音声出力が止まりました。サウンドサーバーとの接続が切れたようです</source>
        <translation>The built-in synthesizer&apos;s audio output stopped; the connection to the sound server seems lost</translation>
    </message>
    <message>
        <source>内蔵シンセサイザー</source>
        <translation>Built-in synthesizer</translation>
    </message>
    <message>
        <source>読み込めませんでした</source>
        <translation>it could not be loaded</translation>
    </message>
    <message>
        <source>選んだ音色ファイル %1 は使えません（%2）。%3</source>
        <translation>The chosen sound font %1 cannot be used (%2). %3</translation>
    </message>
    <message>
        <source>選んだ音色ファイル %1 は使えません（%2）。代わりに %3 で鳴らします。</source>
        <translation>The chosen sound font %1 cannot be used (%2). Playing with %3 instead.</translation>
    </message>
    <message>
        <source>内蔵シンセサイザーの音色ファイル %1 には音色番号 %2 の音色がありません。別の音色番号か音色ファイルを選んでください。</source>
        <translation>The built-in synthesizer&apos;s sound font %1 has no instrument number %2. Choose another instrument number or sound font.</translation>
    </message>
</context>
<context>
    <name>SystemPorts</name>
    <message>
        <source>選ばれた MIDI 出力ポートがありません。</source>
        <translation>The selected MIDI output port does not exist.</translation>
    </message>
    <message>
        <source>MIDI 出力ポート「%1」が見つかりません。機器がつながっているか確かめてください。</source>
        <translation>Cannot find the MIDI output port “%1”. Check that the device is connected.</translation>
    </message>
    <message>
        <source>MIDI 出力ポート「%1」を開けませんでした。</source>
        <translation>Cannot open the MIDI output port “%1”.</translation>
    </message>
    <message>
        <source>MIDI 出力ポート「%1」を開けませんでした。（%2）</source>
        <translation>Cannot open the MIDI output port “%1”. (%2)</translation>
    </message>
</context>
<context>
    <name>TAuthoringPages</name>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>ついか</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>さくじょ</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>問題数</source>
        <translation>Questions</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>タイトル (メニューの説明)</source>
        <translation>Title (describes the menu)</translation>
    </message>
    <message>
        <source>和音の行</source>
        <translation>Chord lines</translation>
    </message>
    <message>
        <source>1行に1つの和音
60, 64, 67 : ドミソ4</source>
        <translation>One chord a line
60, 64, 67 : ドミソ4</translation>
    </message>
    <message>
        <source>たんおん</source>
        <translation>Single notes</translation>
    </message>
    <message>
        <source>わおんのとっぷ</source>
        <translation>Chord tops</translation>
    </message>
    <message>
        <source>わおんのるーと</source>
        <translation>Chord roots</translation>
    </message>
    <message>
        <source>学習用和音</source>
        <translation>Learning chords</translation>
    </message>
    <message>
        <source>CFGの転回形</source>
        <translation>C F G inversions</translation>
    </message>
    <message>
        <source>最低音、最高音、ルート</source>
        <translation>Lowest note, highest note, root</translation>
    </message>
    <message>
        <source>メジャーコード</source>
        <translation>Major chords</translation>
    </message>
    <message>
        <source>最低音</source>
        <translation>Lowest note</translation>
    </message>
    <message>
        <source>最高音</source>
        <translation>Highest note</translation>
    </message>
    <message>
        <source>ルート</source>
        <translation>Root</translation>
    </message>
    <message>
        <source>できた和音の行</source>
        <translation>Chord lines made</translation>
    </message>
</context>
<context>
    <name>TChildScreen</name>
    <message>
        <source>スタート</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>もう一度</source>
        <translation>Again</translation>
    </message>
    <message>
        <source>おとなへ戻る</source>
        <translation>Back to grown-ups</translation>
    </message>
    <message>
        <source>進み具合</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>今日の星</source>
        <translation>Today&apos;s stars</translation>
    </message>
    <message>
        <source>点数</source>
        <translation>Score</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>成績</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>終了時に</source>
        <translation>At exit, the </translation>
    </message>
    <message>
        <source>学習者を切り替える前に</source>
        <translation>Before switching learners, the </translation>
    </message>
    <message>
        <source>%1のファイル「%2」は読み込めなかったため、上書きしていません。
</source>
        <translation>The %1 file “%2” could not be read, so it was not overwritten.
</translation>
    </message>
    <message>
        <source>%1%2を「%3」へ保存できませんでした。
%4
</source>
        <translation>%1%2 could not be saved to “%3”.
%4
</translation>
    </message>
    <message>
        <source>%1は「%2」に保存しました。</source>
        <translation>The %1 were saved to “%2”.</translation>
    </message>
    <message>
        <source>%1を保存できる場所がありませんでした。
%2</source>
        <translation>There was nowhere the %1 could be saved.
%2</translation>
    </message>
    <message>
        <source>メニューを保存できませんでした。
%1

メニューは残っています。次の変更か終了のときにもう一度保存します。</source>
        <translation>The menus could not be saved.
%1

The menus are still here. They will be saved again at the next change or at exit.</translation>
    </message>
    <message>
        <source>成績を保存できませんでした。
%1

成績は残っています。次のテストの後か終了のときにもう一度保存します。</source>
        <translation>The records could not be saved.
%1

The records are still here. They will be saved again after the next test or at exit.</translation>
    </message>
    <message>
        <source>「%1」を読み込めませんでした。
%2

</source>
        <translation>“%1” could not be read.
%2

</translation>
    </message>
    <message>
        <source>読み込めた %1 件は使えます。
</source>
        <translation>The %1 entries that could be read can be used.
</translation>
    </message>
    <message>
        <source>このファイルの名前を変えられなかったため、上書きしないよう、このファイルへの保存を行いません。</source>
        <translation>This file could not be renamed, so nothing will be saved to it, to keep it from being overwritten.</translation>
    </message>
    <message>
        <source>元のファイルは「%1」として残してあります。</source>
        <translation>The original file has been kept as “%1”.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>テスト</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>メニューの作成</source>
        <translation>Make menus</translation>
    </message>
    <message>
        <source>メニュー補助</source>
        <translation>Menu helper</translation>
    </message>
    <message>
        <source>メニュー補助2</source>
        <translation>Menu helper 2</translation>
    </message>
    <message>
        <source>学習者の一覧を読めませんでした。最初の学習者のデータで始めます。
%1</source>
        <translation>The list of learners could not be read. Starting with the first learner&apos;s data.
%1</translation>
    </message>
    <message>
        <source>学習者「%1」はいません。「%2」で始めます。</source>
        <translation>There is no learner “%1”. Starting as “%2”.</translation>
    </message>
    <message>
        <source>テスト中はほかのページに移れません。「中止」で止めてから移ってください。</source>
        <translation>Other pages cannot be opened during a test. Stop it with “Stop” first.</translation>
    </message>
    <message>
        <source>メニュー</source>
        <comment>in a sentence</comment>
        <translation>menus</translation>
    </message>
    <message>
        <source>成績</source>
        <comment>in a sentence</comment>
        <translation>records</translation>
    </message>
</context>
<context>
    <name>TIniConfigStore</name>
    <message>
        <source>設定を「%1」に保存できませんでした。</source>
        <translation>The settings could not be saved to “%1”.</translation>
    </message>
</context>
<context>
    <name>TInstanceLock</name>
    <message>
        <source>シンボリックリンクになっています。リンクの先には書き込みません。取り除いてから起動してください。</source>
        <translation>It is a symbolic link. Sorvenna does not write where a link leads. Remove it, then start again.</translation>
    </message>
    <message>
        <source>フォルダーになっています。取り除いてから起動してください。</source>
        <translation>It is a folder. Remove it, then start again.</translation>
    </message>
    <message>
        <source>通常のファイルではありません。取り除いてから起動してください。</source>
        <translation>It is not a regular file. Remove it, then start again.</translation>
    </message>
    <message>
        <source>開けず、消すこともできません (%1)。</source>
        <translation>It can be neither opened nor removed (%1).</translation>
    </message>
    <message>
        <source>開けません (%1)。</source>
        <translation>It cannot be opened (%1).</translation>
    </message>
    <message>
        <source>ロックできません (%1)。</source>
        <translation>It cannot be locked (%1).</translation>
    </message>
    <message>
        <source>ほかのプロセスと取り合いになり、ロックできませんでした。</source>
        <translation>Another process kept taking it, so it could not be locked.</translation>
    </message>
    <message>
        <source>ロックファイル「%1」を使えないため、起動できません。
%2</source>
        <translation>Sorvenna cannot start because the lock file “%1” cannot be used.
%2</translation>
    </message>
</context>
<context>
    <name>TPitchChart</name>
    <message>
        <source>単音テストの音名の正答率</source>
        <translation>Pitch test: notes named right</translation>
    </message>
    <message>
        <source>単音テストの移り変わり</source>
        <translation>Pitch tests over time</translation>
    </message>
    <message>
        <source>単音テスト</source>
        <translation>Pitch test</translation>
    </message>
    <message>
        <source>偶然 %1 %</source>
        <translation>Chance %1 %</translation>
    </message>
    <message>
        <source>目安 %1 %</source>
        <translation>Mark %1 %</translation>
    </message>
</context>
<context>
    <name>TPracticeCalendarView</name>
    <message>
        <source>練習なし</source>
        <translation>No practice</translation>
    </message>
    <message>
        <source>練習あり</source>
        <translation>Practised</translation>
    </message>
    <message>
        <source>目標達成</source>
        <translation>Goal met</translation>
    </message>
    <message>
        <source>月</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>水</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>金</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>1月</source>
        <translation>Jan</translation>
    </message>
    <message>
        <source>2月</source>
        <translation>Feb</translation>
    </message>
    <message>
        <source>3月</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>4月</source>
        <translation>Apr</translation>
    </message>
    <message>
        <source>5月</source>
        <translation>May</translation>
    </message>
    <message>
        <source>6月</source>
        <translation>Jun</translation>
    </message>
    <message>
        <source>7月</source>
        <translation>Jul</translation>
    </message>
    <message>
        <source>8月</source>
        <translation>Aug</translation>
    </message>
    <message>
        <source>9月</source>
        <translation>Sep</translation>
    </message>
    <message>
        <source>10月</source>
        <translation>Oct</translation>
    </message>
    <message>
        <source>11月</source>
        <translation>Nov</translation>
    </message>
    <message>
        <source>12月</source>
        <translation>Dec</translation>
    </message>
    <message>
        <source>練習カレンダー</source>
        <translation>Practice calendar</translation>
    </message>
</context>
<context>
    <name>TPracticeDayKeeper</name>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>TProgressChart</name>
    <message>
        <source>この期間の記録はありません</source>
        <translation>No runs in this period</translation>
    </message>
    <message>
        <source>凡例</source>
        <translation>Legend</translation>
    </message>
</context>
<context>
    <name>TReportDialog</name>
    <message>
        <source>練習記録を作る</source>
        <translation>Make a practice record</translation>
    </message>
    <message>
        <source>今週</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>直近4週間</source>
        <translation>The last 4 weeks</translation>
    </message>
    <message>
        <source>期間を指定:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>PDFとして保存…</source>
        <translation>Save as PDF…</translation>
    </message>
    <message>
        <source>印刷…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>〜</source>
        <translation>to</translation>
    </message>
    <message>
        <source>先生に見せる練習の記録を作ります。期間:</source>
        <translation>A record of the practice to show the teacher. Period:</translation>
    </message>
    <message>
        <source>練習記録を保存</source>
        <translation>Save the practice record</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>始めの日</source>
        <translation>First day</translation>
    </message>
    <message>
        <source>終わりの日</source>
        <translation>Last day</translation>
    </message>
</context>
<context>
    <name>TResultsPage</name>
    <message>
        <source>成績表</source>
        <translation>Score table</translation>
    </message>
    <message>
        <source>テストの記録</source>
        <translation>Test runs</translation>
    </message>
    <message>
        <source>正答率</source>
        <translation>Accuracy</translation>
    </message>
    <message>
        <source>連続日数</source>
        <translation>Days in a row</translation>
    </message>
    <message>
        <source>正答率の移り変わり: %1</source>
        <translation>Accuracy over time: %1</translation>
    </message>
    <message>
        <source>成績を読み込み中…</source>
        <translation>Loading the records…</translation>
    </message>
    <message>
        <source>よくある取り違え</source>
        <translation>Most frequent confusions</translation>
    </message>
    <message>
        <source>練習記録を作る</source>
        <translation>Make a practice record</translation>
    </message>
    <message>
        <source>先生に見せる練習の記録を PDF にする・印刷する</source>
        <translation>Save or print a record of the practice for the teacher</translation>
    </message>
    <message>
        <source>遠い取り違え</source>
        <translation>Far confusions</translation>
    </message>
    <message>
        <source>別のコンピューターから</source>
        <translation>From the other computer</translation>
    </message>
    <message>
        <source>別のコンピューターで行ったテスト %1 回分を成績に加えました。</source>
        <translation>Runs done on the other computer added to the results: %1.</translation>
    </message>
    <message>
        <source>別のコンピューターのメニュー %1 件を加えました。</source>
        <translation>Menus from the other computer added: %1.</translation>
    </message>
    <message>
        <source>別のコンピューターで加えられた学習者: %1</source>
        <translation>Learners added on the other computer: %1</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>TSettingsPage</name>
    <message>
        <source>操作手順
・デバイスを選んで音色を選ぶ。ピアノがオススメ
(ストレッチチューニングはまだ気にしなくて大丈夫。あとで矯正可能)

・テストをする。

・成績を見る。

---------------------
トレーニングの流れ
・和音の転回形を覚える 12 * 3
・単音のテストをする
俺の場合毎日欠かさず練習して9ヶ月かかったので気長に。

---------------------------------
トレーニング てぃっぷす
・まったく分からない問題で何回やっても無駄。入念にピアノで音を覚えてか
らこのソフトで練習する
・和音の転回形を覚えることが肝なんだけど。これは実はかなり難しいこと。
最初まったく分からなくてもあきらめないで
和音の転回形が全部覚えられれば単音は余裕
・ちなみに最初のCの転回形を区別するのに、2ヶ月かかったwww
・俺の場合だけど、毎日ピアノで和音の響きを想像 -&gt; 弾いて確認っていうの
を日に何度もやった(暇だった)
そのときに、その和音が使われてる曲を思い浮かべて練習した。
(アイマスのgo my way はEの第1転回形。みたいな感じで)
・考えないでポチポチやってると、すぐに相対音感がでしゃばってくるから。
集中しながらやる</source>
        <translation>How to use it
- Choose a device and an instrument. A piano is recommended.
  (Do not worry about stretch tuning yet; it can be corrected later.)

- Take a test.

- Look at the results.

---------------------
How the training goes
- Learn the chords and their inversions, 12 * 3
- Then take the single-note test
It took me nine months of practice every single day, so be patient.

---------------------------------
Training tips
- Repeating questions you cannot tell apart at all is no use. Learn
  the sounds carefully on a piano first, then practise here.
- Learning the inversions is the heart of it, and it is really quite
  hard. Do not give up if you cannot tell them apart at first.
  Once you know every inversion, single notes are easy.
- By the way, telling apart just the first C inversions took me two months.
- What worked for me: imagine a chord&apos;s sound, then play it on the piano
  to check, many times a day (I had the time).
  I thought of a song that uses the chord while practising
  (like &quot;go my way&quot; from THE IDOLM@STER is the first inversion of E).
- Pressing keys without thinking lets relative pitch take over at once.
  Stay focused.</translation>
    </message>
    <message>
        <source>MIDI 出力ポート</source>
        <translation>MIDI output port</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>音色番号</source>
        <translation>Instrument number</translation>
    </message>
    <message>
        <source>音色</source>
        <translation>Instrument</translation>
    </message>
    <message>
        <source>答えるたびに正誤を示す</source>
        <translation>Show right or wrong after each answer</translation>
    </message>
    <message>
        <source>キーボードで答える (1〜0, -, ^)</source>
        <translation>Answer with the keyboard (1–0, -, ^)</translation>
    </message>
    <message>
        <source>終わりに結果を出す</source>
        <translation>Show the result at the end</translation>
    </message>
    <message>
        <source>答えのキーに和音の色をつける (右クリックで色を変える)</source>
        <translation>Colour the answer keys with their chords&apos; colours (right-click to change)</translation>
    </message>
    <message>
        <source>まちがえやすい和音を多めに出す</source>
        <translation>Ask more often for the chords often missed</translation>
    </message>
    <message>
        <source>この学習者はこどもモードで始める</source>
        <translation>Start this learner in the child&apos;s screen</translation>
    </message>
    <message>
        <source>旗に名前を出す</source>
        <translation>Show names on the flags</translation>
    </message>
    <message>
        <source>次の和音へ進む正答率</source>
        <translation>Accuracy to go on to the next chord</translation>
    </message>
    <message>
        <source> 日</source>
        <translation> days</translation>
    </message>
    <message>
        <source>次の和音までの日数</source>
        <translation>Days before the next chord</translation>
    </message>
    <message>
        <source> 回</source>
        <translation> runs</translation>
    </message>
    <message>
        <source>1日の目標</source>
        <translation>Daily goal</translation>
    </message>
    <message>
        <source>練習の時刻</source>
        <translation>Practice times</translation>
    </message>
    <message>
        <source>例: 08:00, 12:00, 16:00, 19:00</source>
        <translation>e.g. 08:00, 12:00, 16:00, 19:00</translation>
    </message>
    <message>
        <source>ログイン時に起動して待つ</source>
        <translation>Start at login and wait</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>表示言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>次に起動したときから、この言語で表示します。</source>
        <translation>This language is used from the next start.</translation>
    </message>
    <message>
        <source>学習者</source>
        <translation>Learners</translation>
    </message>
    <message>
        <source>この学習者にする</source>
        <translation>Switch to this learner</translation>
    </message>
    <message>
        <source>追加…</source>
        <translation>Add…</translation>
    </message>
    <message>
        <source>名前を変える…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>外す…</source>
        <translation>Remove…</translation>
    </message>
    <message>
        <source>和音コース: 次の和音へ進む正答率 (最近100回)</source>
        <translation>Chord course: accuracy to go on (last 100)</translation>
    </message>
    <message>
        <source>同じ段階で続ける日数</source>
        <translation>Days to stay on a step</translation>
    </message>
    <message>
        <source>1日の目標 (0 で表示しない)</source>
        <translation>Daily goal (0: not shown)</translation>
    </message>
    <message>
        <source>元の方法では、間違いなしで次の和音へ進みます。</source>
        <translation>The original method goes on to the next chord with no mistakes.</translation>
    </message>
    <message>
        <source>練習の時刻 (この時刻に通知する)</source>
        <translation>Practice times (a notification at each)</translation>
    </message>
    <message>
        <source>0〜127 の番号</source>
        <translation>A number 0–127</translation>
    </message>
    <message>
        <source>時刻は 08:00 のように 00:00〜23:59 で、いくつかあるときはコンマで区切って入れてください。この入力は保存していません。</source>
        <translation>Enter times as 00:00–23:59, like 08:00, with commas between several. This entry has not been saved.</translation>
    </message>
    <message>
        <source>ログイン時に起動する設定を書けませんでした。
%1</source>
        <translation>Starting at login could not be set up.
%1</translation>
    </message>
    <message>
        <source>ログイン時に起動する設定を消せませんでした。
%1</source>
        <translation>Starting at login could not be turned off.
%1</translation>
    </message>
    <message>
        <source>「%1」を開けませんでした: %2</source>
        <translation>“%1” could not be opened: %2</translation>
    </message>
    <message>
        <source>音色番号は 0〜127 の整数で入れてください。</source>
        <translation>Enter the instrument number as a whole number from 0 to 127.</translation>
    </message>
    <message>
        <source>（いまの学習者）</source>
        <translation> (current learner)</translation>
    </message>
    <message>
        <source>基準の音の高さ (A4)</source>
        <translation>Reference pitch (A4)</translation>
    </message>
    <message>
        <source>音色ファイル</source>
        <translation>Sound font</translation>
    </message>
    <message>
        <source>内蔵シンセサイザーにはすぐに効きます。外部の MIDI 音源にはマスターチューニングとして送ります。受け取らない楽器は、その楽器のチューニングのままです。</source>
        <translation>Applies to the built-in synthesizer at once. An external MIDI instrument is sent it as master tuning; an instrument that does not take that message keeps its own tuning.</translation>
    </message>
    <message>
        <source>内蔵シンセサイザーの音色ファイル</source>
        <translation>Built-in synthesizer&apos;s sound font</translation>
    </message>
    <message>
        <source>自動（%1）</source>
        <translation>Automatic (%1)</translation>
    </message>
    <message>
        <source>ファイルから選ぶ…</source>
        <translation>Choose a file…</translation>
    </message>
    <message>
        <source>音色ファイルを選ぶ</source>
        <translation>Choose a sound font</translation>
    </message>
    <message>
        <source>サウンドフォント (*.sf2 *.sf3)</source>
        <translation>Sound fonts (*.sf2 *.sf3)</translation>
    </message>
    <message>
        <source>「%1」は音色ファイルとして使えません（%2）。</source>
        <translation>“%1” cannot be used as a sound font (%2).</translation>
    </message>
    <message>
        <source>学習者の追加</source>
        <translation>Add learner</translation>
    </message>
    <message>
        <source>新しい学習者の名前:</source>
        <translation>New learner&apos;s name:</translation>
    </message>
    <message>
        <source>名前を変える</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>「%1」の新しい名前:</source>
        <translation>New name for “%1”:</translation>
    </message>
    <message>
        <source>テスト中は学習者を切り替えられません。「中止」で止めるか、終わってから切り替えてください。</source>
        <translation>Learners cannot be switched during a test. Stop it with “Stop”, or switch when it is over.</translation>
    </message>
    <message>
        <source>最初の学習者は削除できません。名前を変えることはできます。</source>
        <translation>The first learner cannot be removed. It can be renamed.</translation>
    </message>
    <message>
        <source>テスト中はこの学習者の名前を変えられません。</source>
        <translation>This learner cannot be renamed during a test.</translation>
    </message>
    <message>
        <source>学習者「%1」を一覧から外しますか？
記録は消さずに、別の名前のフォルダーに移して残します。</source>
        <translation>Remove the learner “%1” from the list?
The records are not deleted: they are kept in a folder under another name.</translation>
    </message>
    <message>
        <source>「%1」の記録は「%2」に残してあります。</source>
        <translation>The records of “%1” have been kept in “%2”.</translation>
    </message>
    <message>
        <source>音色の名前</source>
        <translation>Instrument name</translation>
    </message>
    <message>
        <source>ポートの状態</source>
        <translation>Port status</translation>
    </message>
    <message>
        <source>練習の時刻について</source>
        <translation>About the session times</translation>
    </message>
    <message>
        <source>使い方</source>
        <translation>Guide</translation>
    </message>
</context>
<context>
    <name>TTestPage</name>
    <message>
        <source>メニュー</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>スタート</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>もう一度</source>
        <translation>Again</translation>
    </message>
    <message>
        <source>いまの問題の和音をもう一度鳴らします (スペースか R キー)</source>
        <translation>Plays this question&apos;s chord again (Space or R)</translation>
    </message>
    <message>
        <source>かんにんぐ</source>
        <translation>Peek</translation>
    </message>
    <message>
        <source>成績を見る</source>
        <translation>See results</translation>
    </message>
    <message>
        <source>和音コース</source>
        <translation>Chord course</translation>
    </message>
    <message>
        <source>和音を1つずつ増やしていく練習を始める・続ける</source>
        <translation>Start or go on with the practice that adds one chord at a time</translation>
    </message>
    <message>
        <source>前の段階へ</source>
        <translation>Previous step</translation>
    </message>
    <message>
        <source>次の和音へ</source>
        <translation>Next chord</translation>
    </message>
    <message>
        <source>単音テスト</source>
        <translation>Pitch test</translation>
    </message>
    <message>
        <source>ピアノの単音36個の音名を答えるテスト (正誤は出しません)</source>
        <translation>A test naming 36 single piano notes (no right or wrong shown)</translation>
    </message>
    <message>
        <source>出した音と答えた音名</source>
        <translation>Notes played and names answered</translation>
    </message>
    <message>
        <source>列: 答えた音名</source>
        <translation>Columns: the name answered</translation>
    </message>
    <message>
        <source>行: 出した音</source>
        <translation>Rows: the note played</translation>
    </message>
    <message>
        <source>行は出した音、列は答えた音名。対角線が正解です。</source>
        <translation>Rows are the notes played, columns the names answered. The diagonal is right.</translation>
    </message>
    <message>
        <source>こどもモード</source>
        <translation>Child&apos;s screen</translation>
    </message>
    <message>
        <source>とっぷのーと</source>
        <translation>Top note</translation>
    </message>
    <message>
        <source>色を選ぶ…</source>
        <translation>Choose a colour…</translation>
    </message>
    <message>
        <source>元の色に戻す</source>
        <translation>Back to the chord colour</translation>
    </message>
    <message>
        <source>「%1」の色</source>
        <translation>Colour of “%1”</translation>
    </message>
    <message>
        <source>× 正解は %1</source>
        <translation>× The answer is
%1</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>成績を読み込み中…</source>
        <translation>Loading the records…</translation>
    </message>
    <message>
        <source>和音コース %1 段階目</source>
        <translation>Chord course, step %1</translation>
    </message>
    <message>
        <source>メニューの説明</source>
        <translation>Menu description</translation>
    </message>
    <message>
        <source>いまの問題</source>
        <translation>Current question</translation>
    </message>
    <message>
        <source>かんにんぐの答え</source>
        <translation>Peeked answer</translation>
    </message>
    <message>
        <source>お知らせ</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>音の出力</source>
        <translation>Sound output</translation>
    </message>
    <message>
        <source>この回の結果</source>
        <translation>This run&apos;s result</translation>
    </message>
    <message>
        <source>次の和音への条件</source>
        <translation>Gate to the next chord</translation>
    </message>
    <message>
        <source>今日の練習</source>
        <translation>Today&apos;s practice</translation>
    </message>
    <message>
        <source>単音テストの結果</source>
        <translation>Pitch test result</translation>
    </message>
    <message>
        <source>下の音の強さ</source>
        <translation>Velocity of the lower notes</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>答えのキー</source>
        <translation>Answer keys</translation>
    </message>
</context>
<context>
    <name>TestRecord</name>
    <message>
        <source>範囲エラー: 問題数が負です (%1)</source>
        <translation>Range error: negative question count (%1)</translation>
    </message>
    <message>
        <source>範囲エラー: 和音のないメニューからは出題できません</source>
        <translation>Range error: a menu without chords cannot ask questions</translation>
    </message>
    <message>
        <source>範囲エラー: 記録の問題数 (%1) がメニューの問題数 (%2) と違います</source>
        <translation>Range error: the record&apos;s question count (%1) differs from the menu&apos;s (%2)</translation>
    </message>
    <message>
        <source>範囲エラー: 記録の和音または答えの番号がメニューにありません</source>
        <translation>Range error: a chord or answer number of the record is not in the menu</translation>
    </message>
</context>
<context>
    <name>TodayCount</name>
    <message>
        <source>今日 %1/%2回（%3問）</source>
        <translation>Today&apos;s runs: %1/%2 (questions: %3)</translation>
    </message>
</context>
<context>
    <name>TrainingMenu</name>
    <message>
        <source>リストのインデックスが範囲外です (%1)</source>
        <translation>List index out of range (%1)</translation>
    </message>
    <message>
        <source>範囲エラー: %1 (%2) が上限の %3 を超えています</source>
        <translation>Range error: %1 (%2) exceeds the limit of %3</translation>
    </message>
    <message>
        <source>問題数</source>
        <translation>question count</translation>
    </message>
    <message>
        <source>範囲エラー: 和音の数が負です (%1)</source>
        <translation>Range error: negative chord count (%1)</translation>
    </message>
    <message>
        <source>和音の数</source>
        <translation>chord count</translation>
    </message>
    <message>
        <source>範囲エラー: 音の数が負です (%1)</source>
        <translation>Range error: negative note count (%1)</translation>
    </message>
    <message>
        <source>和音の音の数</source>
        <translation>notes in a chord</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>sorvenna: 画面がありません (DISPLAY も WAYLAND_DISPLAY も未設定)。デスクトップから起動してください。
</source>
        <translation>sorvenna: no display (neither DISPLAY nor WAYLAND_DISPLAY is set). Start it from the desktop.
</translation>
    </message>
    <message>
        <source>データフォルダー「%1」を作れません。
SORVENNA_DATA_DIR で書き込める場所を指定してください。</source>
        <translation>The data folder “%1” cannot be made.
Set SORVENNA_DATA_DIR to a place that can be written.</translation>
    </message>
    <message>
        <source>使い方: sorvenna [-canning] [-authoring] [--profile NAME] [--minimized]
和音による絶対音感トレーニング。

  -canning    テスト画面に「かんにんぐ」ボタンを表示する(大文字小文字は区別しない)
  -authoring  メニューを作るページ(メニューの作成、メニュー補助、メニュー補助2)を
              表示する(大文字小文字は区別しない)
  --profile NAME     学習者 NAME として始める (設定ページの「学習者」)
  --minimized        ウィンドウを最小化して起動し、練習の時刻の通知を待つ
                     (「ログイン時に起動して待つ」はこれで起動する)
  --help      この説明を表示して終了する
  --version   版を表示して終了する

データ(menus.dat, records.dat, config.ini)の場所: $SORVENNA_DATA_DIR、
なければ $XDG_DATA_HOME/sorvenna (通常は ~/.local/share/sorvenna)
</source>
        <translation>usage: sorvenna [-canning] [-authoring] [--profile NAME] [--minimized]
Absolute pitch training by the chord method.

  -canning    show the &quot;Peek&quot; button on the test page (any letter case)
  -authoring  show the pages that make menus (Make menus, Menu helper,
              Menu helper 2) (any letter case)
  --profile NAME     start as the learner NAME (the Settings page&apos;s &quot;Learners&quot;)
  --minimized        start with the window minimized and wait for the practice
                     times&apos; notifications (&quot;Start at login and wait&quot; uses it)
  --help      show this help and exit
  --version   show the version and exit

Data (menus.dat, records.dat, config.ini) lives in $SORVENNA_DATA_DIR,
else $XDG_DATA_HOME/sorvenna (usually ~/.local/share/sorvenna)
</translation>
    </message>
</context>
<context>
    <name>uMidi</name>
    <message>
        <source>MIDI 出力ポートがありません。</source>
        <translation>There is no MIDI output port.</translation>
    </message>
    <message>
        <source>選ばれた MIDI 出力ポートがありません。</source>
        <translation>The selected MIDI output port does not exist.</translation>
    </message>
    <message>
        <source>MIDI 出力ポートを開けませんでした。</source>
        <translation>Cannot open the MIDI output port.</translation>
    </message>
</context>
</TS>
