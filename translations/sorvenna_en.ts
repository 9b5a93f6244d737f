<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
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
        <source>この回の答えは保存されません。中止しますか？</source>
        <translation>This run&apos;s answers will not be saved. Stop it?</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>メニュー</source>
        <translation>menus</translation>
    </message>
    <message>
        <source>成績</source>
        <translation>records</translation>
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
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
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
        <source>音の出力先が開いていません。設定ページで出力先を選んで「変更」を押してください。</source>
        <translation>No sound output is open. Choose an output on the Settings page and press “Change”.</translation>
    </message>
    <message>
        <source>テスト中はほかのページに移れません。「中止」で止めてから移ってください。</source>
        <translation>Other pages cannot be opened during a test. Stop it with “Stop” first.</translation>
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
    <name>TProgressChart</name>
    <message>
        <source>この期間の記録はありません</source>
        <translation>No runs in this period</translation>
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
        <translation>× The answer is %1</translation>
    </message>
    <message>
        <source>この回の答えは保存されません。中止しますか？</source>
        <translation>This run&apos;s answers will not be saved. Stop it?</translation>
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
</context>
<context>
    <name>main</name>
    <message>
        <source>使い方: sorvenna [-canning] [-authoring] [--profile NAME] [--minimized]
和音による絶対音感トレーニング。

  -canning    テスト画面に「かんにんぐ」ボタンを表示する(大文字小文字は区別しない)
  -authoring  メニューを作るページ(メニューの作成、メニュー補助、メニュー補助2)を
              表示する(大文字小文字は区別しない)
  --profile NAME     学習者 NAME として始める (設定ページの「学習者」)
  --minimized        ウィンドウを最小化して起動し、練習の時刻の通知を待つ
                     (「ログイン時に起動して待つ」はこれで起動する)
  --screenshots DIR  各ページの画像を DIR に保存して終了する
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
  --screenshots DIR  save a picture of every page in DIR and exit
  --help      show this help and exit
  --version   show the version and exit

Data (menus.dat, records.dat, config.ini) lives in $SORVENNA_DATA_DIR,
else $XDG_DATA_HOME/sorvenna (usually ~/.local/share/sorvenna)
</translation>
    </message>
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
</context>
</TS>
