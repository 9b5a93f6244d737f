<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
    <name>DataStores</name>
    <message>
        <source>不明なエラー</source>
        <translation>Unknown error</translation>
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
</context>
<context>
    <name>PracticeCalendar</name>
    <message>
        <source>連続 %1日（最長 %2日）</source>
        <translation>Streak: %1 days (longest: %2 days)</translation>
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
        <translation>%1: %2/%3 runs today</translation>
    </message>
    <message>
        <source>%1: 今日 %2回</source>
        <translation>%1: %2 runs today</translation>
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
        <translation>Today: %1/%2 runs (%3 questions)</translation>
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
