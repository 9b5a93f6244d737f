<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>TAuthoringPages</name>
    <message>
        <source>メニュー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ついか</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>さくじょ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>問題数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>タイトル (メニューの説明)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和音の行</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1行に1つの和音
60, 64, 67 : ドミソ4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>たんおん</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>わおんのとっぷ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>わおんのるーと</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習用和音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CFGの転回形</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最低音、最高音、ルート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メジャーコード</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最低音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最高音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ルート</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TChildScreen</name>
    <message>
        <source>スタート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>もう一度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>おとなへ戻る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>この回の答えは保存されません。中止しますか？</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>メニュー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>成績</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了時に</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習者を切り替える前に</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1のファイル「%2」は読み込めなかったため、上書きしていません。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%2を「%3」へ保存できませんでした。
%4
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1は「%2」に保存しました。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1を保存できる場所がありませんでした。
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メニューを保存できませんでした。
%1

メニューは残っています。次の変更か終了のときにもう一度保存します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>成績を保存できませんでした。
%1

成績は残っています。次のテストの後か終了のときにもう一度保存します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」を読み込めませんでした。
%2

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>読み込めた %1 件は使えます。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>このファイルの名前を変えられなかったため、上書きしないよう、このファイルへの保存を行いません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元のファイルは「%1」として残してあります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>設定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メニューの作成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メニュー補助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>メニュー補助2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習者の追加</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>新しい学習者の名前:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を変える</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」の新しい名前:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習者の一覧を読めませんでした。最初の学習者のデータで始めます。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習者「%1」はいません。「%2」で始めます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開く</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終了</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テスト中は学習者を切り替えられません。「中止」で止めるか、終わってから切り替えてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最初の学習者は削除できません。名前を変えることはできます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テスト中はこの学習者の名前を変えられません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習者「%1」を一覧から外しますか？
記録は消さずに、別の名前のフォルダーに移して残します。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」の記録は「%2」に残してあります。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音の出力先が開いていません。設定ページで出力先を選んで「変更」を押してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テスト中はほかのページに移れません。「中止」で止めてから移ってください。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TIniConfigStore</name>
    <message>
        <source>設定を「%1」に保存できませんでした。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TInstanceLock</name>
    <message>
        <source>シンボリックリンクになっています。リンクの先には書き込みません。取り除いてから起動してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>フォルダーになっています。取り除いてから起動してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通常のファイルではありません。取り除いてから起動してください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開けず、消すこともできません (%1)。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>開けません (%1)。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ロックできません (%1)。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ほかのプロセスと取り合いになり、ロックできませんでした。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ロックファイル「%1」を使えないため、起動できません。
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPitchChart</name>
    <message>
        <source>単音テストの音名の正答率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>単音テストの移り変わり</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>単音テスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>偶然 %1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目安 %1 %</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TPracticeCalendarView</name>
    <message>
        <source>練習なし</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>練習あり</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>目標達成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>水</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>金</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>11月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12月</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>練習カレンダー</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TProgressChart</name>
    <message>
        <source>この期間の記録はありません</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TResultsPage</name>
    <message>
        <source>成績表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>テストの記録</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正答率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>連続日数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正答率の移り変わり: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>成績を読み込み中…</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIDI 出力ポート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>変更</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音色番号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>答えるたびに正誤を示す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>キーボードで答える (1〜0, -, ^)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>終わりに結果を出す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>答えのキーに和音の色をつける (右クリックで色を変える)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>まちがえやすい和音を多めに出す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>この学習者はこどもモードで始める</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>旗に名前を出す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の和音へ進む正答率</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 日</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の和音までの日数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 回</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1日の目標</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>練習の時刻</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>例: 08:00, 12:00, 16:00, 19:00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ログイン時に起動して待つ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>学習者</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>この学習者にする</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>追加…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>名前を変える…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>外す…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和音コース: 次の和音へ進む正答率 (最近100回)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>同じ段階で続ける日数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1日の目標 (0 で表示しない)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元の方法では、間違いなしで次の和音へ進みます。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>練習の時刻 (この時刻に通知する)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0〜127 の番号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>時刻は 08:00 のように 00:00〜23:59 で、いくつかあるときはコンマで区切って入れてください。この入力は保存していません。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ログイン時に起動する設定を書けませんでした。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ログイン時に起動する設定を消せませんでした。
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」を開けませんでした: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>音色番号は 0〜127 の整数で入れてください。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>（いまの学習者）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自動</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>表示言語</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次に起動したときから、この言語で表示します。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTestPage</name>
    <message>
        <source>メニュー</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>スタート</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>もう一度</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>いまの問題の和音をもう一度鳴らします (スペースか R キー)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>かんにんぐ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>成績を見る</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和音コース</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和音を1つずつ増やしていく練習を始める・続ける</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>前の段階へ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>次の和音へ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>単音テスト</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ピアノの単音36個の音名を答えるテスト (正誤は出しません)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>出した音と答えた音名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>列: 答えた音名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行: 出した音</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行は出した音、列は答えた音名。対角線が正解です。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>こどもモード</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>とっぷのーと</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>色を選ぶ…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>元の色に戻す</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>「%1」の色</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>× 正解は %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>この回の答えは保存されません。中止しますか？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中止</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>成績を読み込み中…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>和音コース %1 段階目</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sorvenna: 画面がありません (DISPLAY も WAYLAND_DISPLAY も未設定)。デスクトップから起動してください。
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>データフォルダー「%1」を作れません。
SORVENNA_DATA_DIR で書き込める場所を指定してください。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
