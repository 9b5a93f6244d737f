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

// Tx in the window's English.
std::string EnglishText(const char* context, const char* source) {
    const TTranslation* t = FindTranslation(EnglishTranslation(), context, source);
    return t ? std::string(t->Translation) : std::string(source);
}

// Tx under English: the window's English for the messages, the Japanese for the rest.
std::string EnglishMessage(const char* context, const char* source) {
    if (std::find(kMessageContexts.begin(), kMessageContexts.end(), context) == kMessageContexts.end()) return source;
    return EnglishText(context, source);
}

// English, then Japanese. A command's own usage texts are in its row
// (sorvenna_data.cpp), each language written once; here the frame around them.
const std::vector<std::pair<std::string_view, std::string_view>> kTexts = {
    {"usage: sorvenna-data {1}\n", "使い方: sorvenna-data {1}\n"},
    {"usage: sorvenna-data {1} [OPTIONS] FILE... (--help for more)\n",
     "使い方: sorvenna-data {1} [OPTIONS] FILE...（詳しくは --help）\n"},
    {"Look into, export, check and rescue Sorvenna's menus.dat and records.dat.\n",
     "Sorvenna の menus.dat と records.dat を調べ、書き出し、検査し、救い出します。\n"},
    {"The kind of FILE is told by its name (menus..., records...) unless given.\n"
     "\"sorvenna-data COMMAND --help\" describes a command. Exit status 2: usage error.\n",
     "FILE の種類は、指定がなければ名前（menus...、records...）で決まります。\n"
     "「sorvenna-data COMMAND --help」でコマンドの説明を表示します。終了ステータス 2: 使い方の誤り。\n"},
    {"sorvenna-data --profile NAME COMMAND [OPTIONS] [FILE...]\n"
     "  reads the files of the learner NAME in the data folder (any letter case)\n"
     "  in place of the first FILE arguments:\n",
     "sorvenna-data --profile NAME COMMAND [OPTIONS] [FILE...]\n"
     "  最初の FILE 引数の代わりに、データフォルダーの学習者 NAME のファイルを\n"
     "  読みます（大文字小文字は問いません）:\n"},
    {"RECORDS for {1}", "{1} では RECORDS"},
    {"RECORDS and MENUS for {1}", "{1} では RECORDS と MENUS"},
    {"the file given by --menus or --records for {1}", "{1} では --menus または --records で指定したファイル"},
    {"  The data folder is $SORVENNA_DATA_DIR, else $XDG_DATA_HOME/sorvenna,\n"
     "  else ~/.local/share/sorvenna.\n"
     "  e.g. sorvenna-data --profile たろう stats\n",
     "  データフォルダーは $SORVENNA_DATA_DIR、なければ $XDG_DATA_HOME/sorvenna、\n"
     "  なければ ~/.local/share/sorvenna です。\n"
     "  例: sorvenna-data --profile たろう stats\n"},
    // Between the names of a list: "a, b and c".
    {", ", "、"},
    {" and ", "、"},
    {"menu", "メニュー"},
    {"menus", "メニュー"},
    {"run", "練習記録"},
    {"runs", "練習記録"},
    {"no command", "コマンドがありません"},
    {"unknown command: {1}", "知らないコマンドです: {1}"},
    {"unknown option: {1}", "知らないオプションです: {1}"},
    {"--menus and --records exclude each other", "--menus と --records は同時に使えません"},
    {"{1} belongs to {2}", "{1} は {2} のオプションです"},
    {"--runs takes run numbers such as 3,5,7", "--runs には 3,5,7 のように練習の番号を書きます"},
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
    // report and class
    {"report needs {1}", "report には {1} が要ります"},
    {"{1} takes a date such as 2024-03-01", "{1} には 2024-03-01 のように日付を書きます"},
    {"report takes no FILE: it reads the learner's files in the data folder",
     "report には FILE を書きません: データフォルダーの学習者のファイルを読みます"},
    {"--to is before --from", "--to が --from より前です"},
    {"the period is longer than {1} days", "期間が長すぎます（{1} 日まで）"},
    {"{1}: there is no data folder here", "{1}: ここにはデータフォルダーがありません"},
    {"class takes one FOLDER or more", "class には FOLDER を 1 つ以上書きます"},
    {"there is no folder here", "フォルダーがありません"},
    {"no records.dat, menus.dat or learners.txt: not a Sorvenna data folder",
     "records.dat も menus.dat も learners.txt もありません: Sorvenna のデータフォルダーではありません"},
    {"this sorvenna-data was built without Qt and writes no PDF",
     "この sorvenna-data は Qt なしで作られたので PDF を書けません"},
    {"that learner for {1}", "{1} ではその学習者"},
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

void SetPaperLanguage(TLanguage language) { SetTextTranslator(language == TLanguage::English ? EnglishText : nullptr); }

TLanguage ToolLanguageOf(const TEnvironment& env) { return DesktopLanguage(env, TLanguage::English); }

const char* Tr(const char* english) {
    if (Current != TLanguage::Japanese) return english;
    const auto it = Japanese().find(english);
    return it == Japanese().end() ? english : it->second;
}

const char* Tr(const ToolText& text) { return Current == TLanguage::Japanese ? text.japanese : text.english; }

namespace {

std::string Filled(std::string_view text, std::initializer_list<std::string> args) {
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

}  // namespace

std::string Tr(const char* english, std::initializer_list<std::string> args) { return Filled(Tr(english), args); }

std::string Tr(const ToolText& text, std::initializer_list<std::string> args) { return Filled(Tr(text), args); }

const std::vector<std::pair<std::string_view, std::string_view>>& ToolTranslations() { return kTexts; }

const std::vector<std::string_view>& ToolMessageContexts() { return kMessageContexts; }
