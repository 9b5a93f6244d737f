#include "ToolTexts.h"

#include <algorithm>
#include <map>

#include "Texts.h"
#include "TranslationTable.h"

namespace {

TLanguage Current = TLanguage::English;

// The contexts below the tool whose texts are messages: they say why a file,
// a learner or a menu failed, so they follow the tool's language. Every other
// context is left in Japanese: the reports the tool prints as the window shows
// them (stats: ScoreBoard; course: CourseGate; DailySeries; PitchTest ...).
const std::vector<std::string_view> kMessageContexts = {
    "Cp932",         // text that Shift_JIS cannot hold, or that is not UTF-8
    "DataFile",      // a load that failed, where, and the nouns put into it
    "DataStores",    // the cause of a failed load when it has none of its own
    "FileStream",    // opening, reading, writing, inflating and replacing files
    "Generators",    // a generator's lowest or highest note outside MIDI
    "Limits",        // sizes put into the limit errors
    "MenuManager",   // an index outside the menus
    "MenuText",      // a menu written as text that cannot be read
    "Profiles",      // learners' names and the profiles file (--profile)
    "RecordsImage",  // the records' image that cannot be written
    "SaveRescue",    // no free name for a rescued file
    "Stream",        // data that ends early or is beyond the limits
    "TestRecord",    // a run that does not fit its menu
    "TrainingMenu",  // a menu's counts beyond the limits, with their nouns
};

// Tx under English: the window's English for the messages, the Japanese for the rest.
std::string EnglishMessage(const char* context, const char* source) {
    if (std::find(kMessageContexts.begin(), kMessageContexts.end(), context) == kMessageContexts.end()) return source;
    const TTranslation* t = FindTranslation(EnglishTranslation(), context, source);
    return t ? std::string(t->Translation) : std::string(source);
}

// English, then Japanese. The usage texts are copies of those in
// sorvenna_data.cpp, character for character: a copy that drifts is no
// longer found and the text shows in English (the tool's tests catch that).
const std::vector<std::pair<std::string_view, std::string_view>> kTexts = {
    {"usage: sorvenna-data COMMAND [OPTIONS] FILE...\n"
     "Look into, export, check and rescue Sorvenna's menus.dat and records.dat.\n"
     "\n"
     "  dump [--menus|--records] FILE   the file as JSON\n"
     "  csv RECORDS                     one CSV row per question of every run\n"
     "  stats RECORDS [--runs N,N,...]  score table and accuracy lines of runs\n"
     "  check [--menus|--records] FILE  whether the file is sound\n"
     "  repair [--menus|--records] IN OUT\n"
     "                                  write what can be read of IN to OUT\n"
     "  course RECORDS MENUS            the chord course's gate figures per step\n"
     "  merge [--menus|--records] A B OUT\n"
     "                                  join two files (two computers' histories)\n"
     "  daily RECORDS [--range 7|30|all]\n"
     "                                  accuracy per day as CSV (the results page's chart)\n"
     "  calendar RECORDS                runs and questions per day as CSV (practice calendar)\n"
     "  pitchtest RECORDS               the figures of every single-tone pitch test as CSV\n"
     "  conflicts [FOLDER]              a sync engine's conflict copies and what they would add\n"
     "\n"
     "The kind of FILE is told by its name (menus..., records...) unless given.\n"
     "\"sorvenna-data COMMAND --help\" describes a command. Exit status 2: usage error.\n"
     "\n"
     "sorvenna-data --profile NAME COMMAND [OPTIONS] [FILE...]\n"
     "  reads the files of the learner NAME in the data folder (any letter case)\n"
     "  in place of the first FILE arguments: RECORDS for csv, stats, daily,\n"
     "  calendar and pitchtest, RECORDS and MENUS for course, and for dump, check and repair (IN)\n"
     "  the file given by --menus or --records; for conflicts the learner's folder. The data folder is\n"
     "  $SORVENNA_DATA_DIR, else $XDG_DATA_HOME/sorvenna, else ~/.local/share/sorvenna.\n"
     "  e.g. sorvenna-data --profile たろう stats\n",
     "使い方: sorvenna-data COMMAND [OPTIONS] FILE...\n"
     "Sorvenna の menus.dat と records.dat を調べ、書き出し、検査し、救い出します。\n"
     "\n"
     "  dump [--menus|--records] FILE   ファイルを JSON で\n"
     "  csv RECORDS                     すべての練習の問題ごとに CSV を 1 行\n"
     "  stats RECORDS [--runs N,N,...]  練習の成績表と正答率の行\n"
     "  check [--menus|--records] FILE  ファイルが健全かどうか\n"
     "  repair [--menus|--records] IN OUT\n"
     "                                  IN から読めるものを OUT に書く\n"
     "  course RECORDS MENUS            和音コースの段階ごとの進級条件の数字\n"
     "  merge [--menus|--records] A B OUT\n"
     "                                  2 つのファイルをつなぐ（2 台のコンピューターの履歴）\n"
     "  daily RECORDS [--range 7|30|all]\n"
     "                                  日ごとの正答率を CSV で（成績ページのグラフ）\n"
     "  calendar RECORDS                日ごとの練習回数と問題数を CSV で（練習カレンダー）\n"
     "  pitchtest RECORDS               すべての単音テストの数字を CSV で\n"
     "  conflicts [FOLDER]              同期ソフトが残した競合コピーと、取り込むと加わるもの\n"
     "\n"
     "FILE の種類は、指定がなければ名前（menus...、records...）で決まります。\n"
     "「sorvenna-data COMMAND --help」でコマンドの説明を表示します。終了ステータス 2: 使い方の誤り。\n"
     "\n"
     "sorvenna-data --profile NAME COMMAND [OPTIONS] [FILE...]\n"
     "  最初の FILE 引数の代わりに、データフォルダーの学習者 NAME のファイルを\n"
     "  読みます（大文字小文字は問いません）: csv、stats、daily、calendar、\n"
     "  pitchtest では RECORDS、course では RECORDS と MENUS、dump、check、\n"
     "  repair（IN）では --menus または --records で指定したファイル、conflicts\n"
     "  では学習者のフォルダー。データフォルダーは $SORVENNA_DATA_DIR、なければ\n"
     "  $XDG_DATA_HOME/sorvenna、なければ ~/.local/share/sorvenna です。\n"
     "  例: sorvenna-data --profile たろう stats\n"},
    {"usage: sorvenna-data {dump|csv|stats|check|repair|merge|conflicts|daily|calendar|course|pitchtest}"
     " [OPTIONS] FILE... (--help for more)\n",
     "使い方: sorvenna-data {dump|csv|stats|check|repair|merge|conflicts|daily|calendar|course|pitchtest} [OPTIONS] "
     "FILE...（詳しくは --help）\n"},
    {"usage: sorvenna-data dump [--menus|--records] FILE\n"
     "Writes FILE as a JSON array on stdout, one entry per line, texts as UTF-8.\n"
     "  menus.dat:   {\"title\", \"len\", \"chords\": [{\"notes\": [...], \"name\"}]}\n"
     "  records.dat: {\"date\" (local, ISO 8601 with milliseconds; null when out of range),\n"
     "                \"date_raw\" (the stored double), \"menu\": {...},\n"
     "                \"questions\": [{\"chord\", \"answer\", \"correct_answer\"}]}\n"
     "Exit status: 0 done, 1 the file cannot be read (the reason on stderr), 2 usage error.\n",
     "使い方: sorvenna-data dump [--menus|--records] FILE\n"
     "FILE を JSON の配列として標準出力に書きます。1 行に 1 項目、テキストは UTF-8 です。\n"
     "  menus.dat:   {\"title\", \"len\", \"chords\": [{\"notes\": [...], \"name\"}]}\n"
     "  records.dat: {\"date\"（ローカル時刻、ミリ秒付きの ISO 8601。範囲外なら null）,\n"
     "                \"date_raw\"（保存された double の値）, \"menu\": {...},\n"
     "                \"questions\": [{\"chord\", \"answer\", \"correct_answer\"}]}\n"
     "終了ステータス: 0 完了、1 ファイルが読めない（理由は標準エラーに）、2 使い方の誤り。\n"},
    {"usage: sorvenna-data csv RECORDS\n"
     "Writes one CSV row per question (RFC 4180, UTF-8, CRLF, a header row):\n"
     "  run (1 = the oldest, file order), date, menu, question (1-based),\n"
     "  notes (\"60 64 67\"), correct_answer, given_answer, correct (1 or 0).\n"
     "Exit status: 0 done, 1 the file cannot be read, 2 usage error.\n",
     "使い方: sorvenna-data csv RECORDS\n"
     "問題ごとに CSV を 1 行書きます（RFC 4180、UTF-8、CRLF、見出し行あり）:\n"
     "  run（1 = いちばん古い練習、ファイルの順）、date、menu、question（1 から）、\n"
     "  notes（\"60 64 67\"）、correct_answer、given_answer、correct（1 または 0）。\n"
     "終了ステータス: 0 完了、1 ファイルが読めない、2 使い方の誤り。\n"},
    {"usage: sorvenna-data stats RECORDS [--runs N,N,...]\n"
     "Prints the score table (rows: answers given, columns: correct answers; rates\n"
     "as the results page shows them: 総合 = 正答率 x 的中率, 正答率 = right of asked,\n"
     "的中率 = right of answered so) and the accuracy lines of the runs numbered\n"
     "N (1 = the oldest run, file order). A rate with nothing to measure shows as\n"
     "\"—\". Without --runs: every run of the newest run's menu. Runs of different\n"
     "menus print \"複数のメニューが混在\".\n"
     "Exit status: 0 done, 1 mixed menus, no runs or an unreadable file, 2 usage error.\n",
     "使い方: sorvenna-data stats RECORDS [--runs N,N,...]\n"
     "番号 N（1 = いちばん古い練習、ファイルの順）の練習の成績表（行: 答えた答え、\n"
     "列: 正しい答え。率は成績ページと同じく 総合 = 正答率 x 的中率、正答率 = 出題\n"
     "のうち正解、的中率 = その答えを答えたうち正解）と正答率の行を表示します。\n"
     "測るもののない率は \"—\" と表示します。--runs がなければ、いちばん新しい練習の\n"
     "メニューの練習すべて。違うメニューの練習が混ざると \"複数のメニューが混在\" と\n"
     "表示します。\n"
     "終了ステータス: 0 完了、1 メニューの混在・練習なし・読めないファイル、2 使い方の誤り。\n"},
    {"usage: sorvenna-data check [--menus|--records] FILE\n"
     "Exit 0 with one line (\"records.dat: 1234 runs, ok\") when the program\n"
     "loads FILE (data it would pass over is noted on stderr); exit 1 saying\n"
     "what is wrong and where (entry, byte offset in the uncompressed data) when\n"
     "it would not. Exit status 2: usage error.\n",
     "使い方: sorvenna-data check [--menus|--records] FILE\n"
     "プログラムが FILE を読み込めるなら 1 行（\"records.dat: 練習記録 1234 件、問題なし\"）\n"
     "を書いて 0 で終了します（読み飛ばすデータがあれば標準エラーに書きます）。読み込め\n"
     "ないなら、何がどこ（項目、展開後のデータでのバイト位置）で悪いかを書いて 1 で\n"
     "終了します。終了ステータス 2: 使い方の誤り。\n"},
    {"usage: sorvenna-data repair [--menus|--records] IN OUT\n"
     "Loads the entries of IN that can be read in full and writes them to OUT\n"
     "in the program's own form, then says how many were kept and lost.\n"
     "IN is never written. Exit status: 0 OUT written, 1 IN cannot be opened or\n"
     "OUT cannot be written, 2 usage error.\n",
     "使い方: sorvenna-data repair [--menus|--records] IN OUT\n"
     "IN のうち完全に読める項目を読み込み、プログラム自身の形式で OUT に書き、\n"
     "いくつ残りいくつ失われたかを表示します。\n"
     "IN に書き込むことはありません。終了ステータス: 0 OUT を書いた、1 IN が開けない\n"
     "または OUT が書けない、2 使い方の誤り。\n"},
    {"usage: sorvenna-data course RECORDS MENUS\n"
     "Prints, for every step of the chord course that has runs in RECORDS or is a\n"
     "menu in MENUS, the gate the test page shows: days since the step's first\n"
     "run, per chord the accuracy over its last 100 answers and the answers so\n"
     "far, and whether the next chord may come (95% and 14 days, the defaults).\n"
     "Exit status: 0 done, 1 a file cannot be read, 2 usage error.\n",
     "使い方: sorvenna-data course RECORDS MENUS\n"
     "和音コースの段階のうち RECORDS に練習があるか MENUS にメニューがあるものごとに、\n"
     "テストページに出る進級条件を表示します: その段階の最初の練習からの日数、和音\n"
     "ごとの直近 100 回の答えの正答率とこれまでの答えの数、次の和音に進めるかどうか\n"
     "（既定の 95% と 14 日）。\n"
     "終了ステータス: 0 完了、1 ファイルが読めない、2 使い方の誤り。\n"},
    {"usage: sorvenna-data merge [--menus|--records] A B OUT\n"
     "Joins two files, e.g. the histories of two computers, into OUT, written the\n"
     "way the program saves (a temporary file renamed into place).\n"
     "  records: every run of A and B in date order (each file keeps its own\n"
     "           order); a run of B that is exactly a run of A (date and record,\n"
     "           byte for byte) is left out; runs that differ in anything are all kept.\n"
     "  menus:   the menus of A in order, then those of B that A does not hold;\n"
     "           one whose title a menu of A has is kept under a marked title.\n"
     "Says how many came from A and from B and how many were left out as\n"
     "already in A. A and B are never written; when either cannot be read in\n"
     "full, OUT is not written.\n"
     "Exit status: 0 OUT written, 1 an input cannot be read or OUT cannot be\n"
     "written, 2 usage error.\n",
     "使い方: sorvenna-data merge [--menus|--records] A B OUT\n"
     "2 つのファイル（たとえば 2 台のコンピューターの履歴）をつないで OUT に書きます。\n"
     "書き方はプログラムの保存と同じです（一時ファイルを書いてから名前を変えます）。\n"
     "  records: A と B のすべての練習を日付の順に（それぞれのファイルの中の順は\n"
     "           そのまま）。A の練習とまったく同じ（日付と記録がバイト単位で同じ）\n"
     "           B の練習は除きます。少しでも違う練習はすべて残します。\n"
     "  menus:   A のメニューを順に、続いて A にない B のメニュー。A のメニューと\n"
     "           題名が同じものは、題名に印を付けて残します。\n"
     "A からいくつ、B からいくつ来たか、A にすでにあるため除いたのがいくつかを\n"
     "表示します。A と B に書き込むことはありません。どちらかが完全に読めないとき\n"
     "は OUT を書きません。\n"
     "終了ステータス: 0 OUT を書いた、1 入力が読めないか OUT が書けない、\n"
     "2 使い方の誤り。\n"},
    {"usage: sorvenna-data daily RECORDS [--range 7|30|all]\n"
     "The figures of the results page's chart as CSV (UTF-8, CRLF): the runs of\n"
     "the newest run's menu summed per local day, oldest first, one row per day\n"
     "with runs (days without runs have no row). --range: the last 7 or 30 days\n"
     "up to today, or all days (the default). Columns:\n"
     "  date (YYYY-MM-DD), answers, right, accuracy (percent, two decimals),\n"
     "  then for each answer of the menu NAME:asked (questions whose correct\n"
     "  answer it was), NAME:right and NAME:accuracy. An accuracy with nothing\n"
     "  to measure is empty.\n"
     "Exit status: 0 done, 1 no runs or an unreadable file, 2 usage error.\n",
     "使い方: sorvenna-data daily RECORDS [--range 7|30|all]\n"
     "成績ページのグラフの数字を CSV（UTF-8、CRLF）で: いちばん新しい練習のメニュー\n"
     "の練習をローカルの日ごとに合計し、古い順に、練習のある日ごとに 1 行（練習の\n"
     "ない日の行はありません）。--range: 今日までの直近 7 日または 30 日、あるいは\n"
     "すべての日（既定）。列:\n"
     "  date（YYYY-MM-DD）、answers、right、accuracy（百分率、小数 2 桁）、\n"
     "  続いてメニューの答えごとに NAME:asked（それが正しい答えだった問題の数）、\n"
     "  NAME:right と NAME:accuracy。測るもののない正答率は空です。\n"
     "終了ステータス: 0 完了、1 練習なしまたは読めないファイル、2 使い方の誤り。\n"},
    {"usage: sorvenna-data calendar RECORDS\n"
     "The practice calendar as CSV (UTF-8, CRLF): the runs of every menu counted\n"
     "per local calendar day, one row per day from the first run's day to the\n"
     "last run's day, days without runs included with zeros (a run whose date is\n"
     "damaged is left out). Columns:\n"
     "  date (YYYY-MM-DD), runs, questions (of the day's runs, answered or not).\n"
     "Exit status: 0 done, 1 no runs or an unreadable file, 2 usage error.\n",
     "使い方: sorvenna-data calendar RECORDS\n"
     "練習カレンダーを CSV（UTF-8、CRLF）で: すべてのメニューの練習をローカルの暦日\n"
     "ごとに数え、最初の練習の日から最後の練習の日まで 1 日 1 行、練習のない日も 0 で\n"
     "含めます（日付の壊れた練習は除きます）。列:\n"
     "  date（YYYY-MM-DD）、runs、questions（その日の練習の問題数、答えたかどうかによらず）。\n"
     "終了ステータス: 0 完了、1 練習なしまたは読めないファイル、2 使い方の誤り。\n"},
    {"usage: sorvenna-data pitchtest RECORDS\n"
     "The figures of every single-tone pitch test (a run of a menu titled 単音テスト\n"
     "whose chords are single notes) as CSV (UTF-8, CRLF), one row per test,\n"
     "oldest first; a run whose date is damaged is left out. Columns:\n"
     "  date (local, YYYY-MM-DD HH:MM), questions (those answered), right (the\n"
     "  pitch class named), within1 (at most one semitone off), mean_error\n"
     "  (semitones between the pitch classes of tone and answer around the\n"
     "  circle, 0 to 6, two decimals; empty when nothing was answered).\n"
     "Exit status: 0 done, 1 no pitch test or an unreadable file, 2 usage error.\n",
     "使い方: sorvenna-data pitchtest RECORDS\n"
     "すべての単音テスト（単音テストという題で、和音がすべて単音のメニューの練習）の\n"
     "数字を CSV（UTF-8、CRLF）で、テストごとに 1 行、古い順に書きます。日付の壊れた\n"
     "練習は除きます。列:\n"
     "  date（ローカル時刻、YYYY-MM-DD HH:MM）、questions（答えた問題）、right（音名が\n"
     "  合っていた数）、within1（ずれが半音 1 つ以内）、mean_error（音と答えの音名の\n"
     "  間の半音の数を円環で測った平均、0 から 6、小数 2 桁。何も答えていなければ空）。\n"
     "終了ステータス: 0 完了、1 単音テストなしまたは読めないファイル、2 使い方の誤り。\n"},
    {"menu", "メニュー"},
    {"menus", "メニュー"},
    {"run", "練習記録"},
    {"runs", "練習記録"},
    {"no command", "コマンドがありません"},
    {"unknown command: {1}", "知らないコマンドです: {1}"},
    {"unknown option: {1}", "知らないオプションです: {1}"},
    {"--menus and --records exclude each other", "--menus と --records は同時に使えません"},
    {"--runs belongs to stats", "--runs は stats のオプションです"},
    {"--runs needs run numbers", "--runs には練習の番号が要ります"},
    {"--runs takes run numbers such as 3,5,7", "--runs には 3,5,7 のように練習の番号を書きます"},
    {"--range belongs to daily", "--range は daily のオプションです"},
    {"--range needs 7, 30 or all", "--range には 7、30 または all が要ります"},
    {"--range takes 7, 30 or all", "--range に書けるのは 7、30 または all です"},
    {"--profile needs a learner's name", "--profile には学習者の名前が要ります"},
    {"{1} --profile needs --menus or --records", "{1} で --profile を使うには --menus か --records が要ります"},
    {"--profile does not apply to {1}", "--profile は {1} には使えません"},
    {"dump takes one FILE", "dump には FILE を 1 つ書きます"},
    {"csv takes one RECORDS file", "csv には RECORDS ファイルを 1 つ書きます"},
    {"stats takes one RECORDS file", "stats には RECORDS ファイルを 1 つ書きます"},
    {"check takes one FILE", "check には FILE を 1 つ書きます"},
    {"repair takes IN and OUT", "repair には IN と OUT を書きます"},
    {"course takes RECORDS and MENUS", "course には RECORDS と MENUS を書きます"},
    {"merge takes A, B and OUT", "merge には A、B と OUT を書きます"},
    {"daily takes one RECORDS file", "daily には RECORDS ファイルを 1 つ書きます"},
    {"calendar takes one RECORDS file", "calendar には RECORDS ファイルを 1 つ書きます"},
    {"pitchtest takes one RECORDS file", "pitchtest には RECORDS ファイルを 1 つ書きます"},
    {"cannot tell whether {1} holds menus or records: give --menus or --records",
     "{1} がメニューと練習記録のどちらのファイルかわかりません: --menus か --records を指定してください"},
    {"this command reads a records file", "このコマンドが読むのは練習記録のファイルです"},
    {"{1} looks like a menus file; this command reads a records file (or give --records)",
     "{1} はメニューのファイルのようです。このコマンドが読むのは練習記録のファイルです（または --records "
     "を指定してください）"},
    {"{1} and {2} look like different kinds of file: give --menus or --records",
     "{1} と {2} は種類の違うファイルのようです: --menus か --records を指定してください"},
    {"OUT must not be IN: repair never writes over IN", "OUT に IN は使えません: repair は IN に上書きしません"},
    {"OUT must not be A or B: merge never writes over its inputs",
     "OUT に A や B は使えません: merge は入力に上書きしません"},
    {"there is no run {1} (the file has {2} {3})", "練習 {1} はありません（ファイルの{3}は {2} 件です）"},
    {"the compressed data is damaged", "圧縮データが壊れています"},
    {"the data ends early", "データが途中で終わっています"},
    {"a value cannot be right", "ありえない値があります"},
    {"it cannot be read", "読めません"},
    {"it is too large", "大きすぎます"},
    {"it cannot be loaded", "読み込めません"},
    {"cannot be read: {1}", "読めません: {1}"},
    {"{1} {2} can be read, but the data after them (from byte {3} of the uncompressed data) is bad: {4}: {5}",
     "{2} {1} 件は読めますが、その後のデータ（展開後のデータの {3} バイト目から）が壊れています: {4}: {5}"},
    {"the count of {1} is too large: {2}", "{1}の数が大きすぎます: {2}"},
    {"the count of {1} is negative ({2})", "{1}の数が負の値です（{2}）"},
    {"the count of {1} cannot be read: {2}: {3}", "{1}の数が読めません: {2}: {3}"},
    {"{1} {2} of {3} cannot be read: {4}, at byte {5} of the uncompressed data (the {1} starts at byte {6}): {7}; the "
     "{8} {9} before it can be read",
     "{1} {2}（{3} 件中）が読めません: {4}。展開後のデータの {5} バイト目（この{1}は {6} バイト目から）: "
     "{7}。その前の{9} {8} 件は読めます"},
    {"{1} {2} cannot be read: {4}, at byte {5} of the uncompressed data (the {1} starts at byte {6}): {7}; the {8} {9} "
     "before it can be read",
     "{1} {2} が読めません: {4}。展開後のデータの {5} バイト目（この{1}は {6} バイト目から）: {7}。その前の{9} {8} "
     "件は読めます"},
    {"{1}: cannot be read: {2}", "{1}: 読めません: {2}"},
    {"{1}: cannot be written: {2}", "{1}: 書けません: {2}"},
    {"{1}: no runs", "{1}: 練習記録がありません"},
    {"{1}: no pitch test", "{1}: 単音テストがありません"},
    {"menu: {1}\n{2}: {3}\n\n", "メニュー: {1}\n{2}: {3}\n\n"},
    {"the count of {1} is negative ({2}); the program reads it as none",
     "{1}の数が負の値です（{2}）。プログラムは 0 件として読みます"},
    {"{1} bytes of uncompressed data follow the last {2} (from byte {3}); the program ignores them and drops them at "
     "its next save",
     "最後の{2}の後に展開後のデータが {1} バイトあります（{3} "
     "バイト目から）。プログラムはこれを無視し、次に保存するときに捨てます"},
    {"{1} bytes follow the zlib stream; the program ignores them and drops them at its next save",
     "zlib ストリームの後に {1} バイトあります。プログラムはこれを無視し、次に保存するときに捨てます"},
    {"{1}: {2} {3}, ok\n", "{1}: {3} {2} 件、問題なし\n"},
    {"{1}: note: {2}\n", "{1}: 注意: {2}\n"},
    {"how many were lost is unknown (the count cannot be read)", "失われた数はわかりません（件数が読めません）"},
    {"the file announced a negative count ({1})", "ファイルの件数が負の値でした（{1}）"},
    {"{1} lost ({2} announced)", "{1} 件が失われました（ファイルの件数は {2}）"},
    {"{1}: {2} {3} kept, {4}\n", "{1}: {3} {2} 件を残しました。{4}\n"},
    {"step {1}: {2}, {3} {4}", "段階 {1}: {2}、{4} {3} 件"},
    {", passed", "、合格"},
    {", the newest step in MENUS", "、MENUS でいちばん新しい段階"},
    {"no course steps in RECORDS or MENUS\n", "RECORDS にも MENUS にも和音コースの段階がありません\n"},
    {"{1} not written (\"sorvenna-data repair\" keeps what can be read)\n",
     "{1} は書きませんでした（「sorvenna-data repair」なら読めるものを残せます）\n"},
    {"{1}: {2} {3} written: {4} from {5}, {6} from {7}, {8} of {7} already in {5} left out\n",
     "{1}: {3} {2} 件を書きました: {5} から {4} 件、{7} から {6} 件。{5} にすでにある {7} の {8} 件は除きました\n"},
    // conflicts
    {"usage: sorvenna-data conflicts [FOLDER]\n"
     "Lists the conflict copies that a sync engine (Syncthing, Nextcloud, Dropbox)\n"
     "left in the folder of every learner of the data folder, or in FOLDER\n"
     "(\"sorvenna-data --profile NAME conflicts\": the folder of the learner NAME),\n"
     "and what merging each would add, as Sorvenna merges them: the runs and menus\n"
     "that the folder's own files lack, the learners that learners.txt lacks;\n"
     "copies of config.ini and last-learner.txt are only moved aside. Changes\n"
     "nothing: Sorvenna merges the copies when it starts or sees them, and moves\n"
     "them into the folder's merged/.\n"
     "Exit status: 0 done, 1 a folder cannot be read, 2 usage error.\n",
     "使い方: sorvenna-data conflicts [FOLDER]\n"
     "同期ソフト（Syncthing、Nextcloud、Dropbox）がデータフォルダーの各学習者の\n"
     "フォルダー、または FOLDER（「sorvenna-data --profile NAME conflicts」では\n"
     "学習者 NAME のフォルダー）に残した競合コピーと、Sorvenna がそれぞれを取り\n"
     "込むと加わるもの（フォルダーのファイルにない練習記録とメニュー、\n"
     "learners.txt にない学習者）を表示します。config.ini と last-learner.txt の\n"
     "コピーは脇に移すだけです。何も変更しません: Sorvenna は起動時やコピーを\n"
     "見つけたときに取り込み、フォルダーの merged/ に移します。\n"
     "終了ステータス: 0 完了、1 フォルダーが読めない、2 使い方の誤り。\n"},
    {"conflicts takes at most one FOLDER", "conflicts に書ける FOLDER は 1 つまでです"},
    {"not a folder", "フォルダーではありません"},
    {"  no conflict copies\n", "  競合コピーはありません\n"},
    {"cannot be read in full: {1}; of the {2} runs read, {3} would be added\n",
     "全部は読めません: {1}。読めた練習記録 {2} 件のうち {3} 件が加わります\n"},
    {"cannot be read in full: {1}; of the {2} menus read, {3} would be added\n",
     "全部は読めません: {1}。読めたメニュー {2} 件のうち {3} 件が加わります\n"},
    {"{1} runs, {2} of them would be added\n", "練習記録 {1} 件、うち {2} 件が加わります\n"},
    {"{1} menus, {2} of them would be added\n", "メニュー {1} 件、うち {2} 件が加わります\n"},
    {"no learners to add\n", "加わる学習者はいません\n"},
    {"learners to add: {1}\n", "加わる学習者: {1}\n"},
    {"cannot be read: {1}\n", "読めません: {1}\n"},
    {"would be moved aside; the current {1} is kept\n", "脇に移すだけで、今の {1} を使い続けます\n"},
    {"conflict copies: {1}; merging them would add runs: {2}, menus: {3}, learners: {4}\n",
     "競合コピー: {1} 件。取り込むと加わるもの: 練習記録 {2} 件、メニュー {3} 件、学習者 {4} 人\n"},
    {"Nothing was changed: Sorvenna merges them when it starts or sees them.\n",
     "何も変更していません: Sorvenna が起動時やコピーを見つけたときに取り込みます。\n"},
};

const std::map<std::string_view, const char*>& Japanese() {
    static const std::map<std::string_view, const char*> table = [] {
        std::map<std::string_view, const char*> m;
        for (const auto& [english, japanese] : kTexts) m.emplace(english, japanese.data());
        return m;
    }();
    return table;
}

}  // namespace

void SetToolLanguage(TLanguage language) {
    Current = language;
    SetTextTranslator(language == TLanguage::English ? EnglishMessage : nullptr);
}

TLanguage ToolLanguageOf(const TEnvironment& env) { return DesktopLanguage(env, TLanguage::English); }

const char* Tr(const char* english) {
    if (Current != TLanguage::Japanese) return english;
    const auto it = Japanese().find(english);
    return it == Japanese().end() ? english : it->second;
}

std::string Tr(const char* english, std::initializer_list<std::string> args) {
    const std::string_view text = Tr(english);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "{N}" with one digit: nine places are more than any message needs.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9' && text[i + 2] == '}') {
            const size_t n = static_cast<size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

const std::vector<std::pair<std::string_view, std::string_view>>& ToolTranslations() { return kTexts; }

const std::vector<std::string_view>& ToolMessageContexts() { return kMessageContexts; }
