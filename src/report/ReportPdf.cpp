/*
 * Builds the printed papers as HTML and turns them into pages. The two paper functions collect
 * headings, paragraphs and tables in a TPage and return a TPaper with title, HTML and orientation;
 * nothing is laid out at that point. PrintPaper does the layout on whatever paged device it is
 * given, PaperPdf gives it a PDF writer over memory, and SavePaperPdf puts the resulting bytes
 * into a file. TPage adds strings as they come, so text has to pass through Html before it is
 * joined with markup.
 */
#include "ReportPdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <array>

#include "Course.h"
#include "Cp932.h"
#include "DailySeries.h"
#include "FileStream.h"
#include "ReportFonts.h"
#include "ScoreBoard.h"
#include "SolfegeNames.h"
#include "Texts.h"

namespace {

// Monday first, because the result of WeekdayOf (0 for Monday to 6 for Sunday) is used as the
// index. The entries are only marked for translation here; Tx looks them up at the moment of use,
// in the language then set.
constexpr std::array<const char*, 7> kWeekdays = {TxMark("PracticeReport", "月"), TxMark("PracticeReport", "火"),
                                                  TxMark("PracticeReport", "水"), TxMark("PracticeReport", "木"),
                                                  TxMark("PracticeReport", "金"), TxMark("PracticeReport", "土"),
                                                  TxMark("PracticeReport", "日")};

// Takes UTF-8 and escapes it for markup: a learner entered as A<B arrives as A&lt;B and cannot
// open a tag. Apply it once, after Fill has put the values in, so that the values are escaped too.
QString Html(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toHtmlEscaped();
}

// Collects the body of one paper in order of the calls. Name escapes its text itself; the other
// methods expect HTML, which lets callers pass tags such as <br> and <b> inside a cell.
class TPage {
public:
    explicit TPage(bool letterNames) : FLetterNames(letterNames) {}
    // A stored answer name as the paper shows it.
    QString Name(const std::string& utf8) const { return Html(FLetterNames ? WithLetterNames(utf8) : utf8); }

    // The level is filled in first and the text last, so a percent sign and digit inside the text
    // are not taken for a place to fill.
    void Heading(const QString& text, int level = 3) { FHtml += QString("<h%1>%2</h%1>").arg(level).arg(text); }
    void Paragraph(const QString& text) { FHtml += "<p>" + text + "</p>"; }
    // A table with a heading row that comes again on every page it runs onto.
    void Table(const QStringList& headings, const std::vector<QStringList>& rows, const QList<int>& right = {}) {
        FHtml += "<table border='1' cellspacing='0' cellpadding='3' style='border-collapse: collapse'><thead><tr>";
        for (const QString& h : headings) FHtml += "<th bgcolor='#e8e8e8'>" + h + "</th>";
        FHtml += "</tr></thead>";
        for (const QStringList& row : rows) {
            FHtml += "<tr>";
            // The numbers in right are columns counted from 0. Cells are written by the row's own
            // length, so a row must hold as many cells as there are headings, in the same order.
            for (int c = 0; c < row.size(); ++c)
                FHtml += (right.contains(c) ? "<td align='right'>" : "<td>") + row[c] + "</td>";
            FHtml += "</tr>";
        }
        FHtml += "</table>";
    }
    void Raw(const QString& html) { FHtml += html; }
    QString Text() const { return "<html><body>" + FHtml + "</body></html>"; }

private:
    bool FLetterNames;
    QString FHtml;
};

// The day number must be a whole day, as it is turned straight into a TDateTime at midnight. Gives
// the date with its weekday in brackets.
QString DayCell(int64_t day) {
    return Html(DayText(static_cast<TDateTime>(day))) + " (" +
           Html(Tx("PracticeReport", kWeekdays[static_cast<size_t>(WeekdayOf(day))])) + ")";
}

QString Count(int32_t n) { return QString::number(n); }
// With of at 0 SafeRatio gives -1, which RateText shows as a dash, so a day without answers does
// not read as 0%.
QString Rate(int32_t right, int32_t of) { return Html(RateText(SafeRatio(right, of))); }

// Weeks as rows from Monday, the period's days marked by whether they had a run.
void Calendar(TPage& page, const TPracticeReport& r) {
    QString html = "<table border='1' cellspacing='0' cellpadding='2'><tr>";
    for (const char* day : kWeekdays)
        html += "<th width='36' bgcolor='#e8e8e8'>" + Html(Tx("PracticeReport", day)) + "</th>";
    html += "</tr>";
    // Widens the period to whole weeks, so that the rows opened on Mondays are closed on Sundays.
    // A period from a Wednesday (2) to a Friday (4) starts 2 days earlier and ends 6 - 4 = 2 days
    // later.
    const int64_t first = r.Period.First - WeekdayOf(r.Period.First);
    const int64_t last = r.Period.Last + 6 - WeekdayOf(r.Period.Last);
    for (int64_t day = first; day <= last; ++day) {
        if (WeekdayOf(day) == 0) html += "<tr>";
        // The filler days before and after the period have no entry in r.Days, so they must be
        // sorted out before the lookup below.
        if (day < r.Period.First || day > r.Period.Last) {
            html += "<td bgcolor='#f2f2f2'></td>";
        } else {
            // Relies on r.Days holding one entry for each day of the period, in order and without
            // gaps: the third day is at index 2.
            const TReportDay& d = r.Days[static_cast<size_t>(day - r.Period.First)];
            const TDateTimeParts p = DecodeDateTime(static_cast<TDateTime>(day));
            QString cell = QString::number(p.day);
            // The month is given only where it is needed to read the row: a period from 29 July
            // shows 7/29, 30, 31, 8/1, 2.
            if (p.day == 1 || day == r.Period.First) cell = QString::number(p.month) + "/" + cell;
            if (d.Runs > 0) cell += "<br>" + Html(Fill(Tx("PracticeReport", "%1回"), {std::to_string(d.Runs)}));
            // Both values go in with a single arg call, which does not search the inserted cell
            // text for further places to fill.
            html += QString("<td align='center' bgcolor='%1'>%2</td>").arg(d.Runs > 0 ? "#b5e3b5" : "#ffffff", cell);
        }
        if (WeekdayOf(day) == 6) html += "</tr>";
    }
    page.Raw(html + "</table>");
}

}  // namespace

// Writes the sections in a fixed order. A section without data keeps its heading and says so in a
// sentence, except the days, which are listed even when they had no run.
TPaper PracticeReportPaper(const TPracticeReport& r, TLanguage language, TDateTime made) {
    TPage page(language == TLanguage::English);
    const std::string from = DayText(static_cast<TDateTime>(r.Period.First));
    const std::string to = DayText(static_cast<TDateTime>(r.Period.Last));
    page.Heading(Html(Fill(Tx("PracticeReport", "練習記録 — %1"), {r.Learner})), 2);
    page.Paragraph(
        Html(Fill(Tx("PracticeReport", "期間: %1 〜 %2（%3日）"), {from, to, std::to_string(r.Period.Days())})) +
        "<br>" + Html(Fill(Tx("PracticeReport", "作成: %1"), {DateTimeToText(made)})));

    page.Heading(Html(Tx("PracticeReport", "和音コース")));
    // Step 0 means the course has not been started; there is then no step menu to name, so
    // CourseStepMenu is asked only in the other branch.
    if (r.Step == 0) {
        page.Paragraph(Html(Tx("PracticeReport", "和音コースはまだ始めていません。")));
    } else {
        // The menu's text is CP932 and must become UTF-8 before it is filled in, since Html reads
        // its input as UTF-8.
        QString lines = Html(Fill(Tx("PracticeReport", "%1 段階目: %2"),
                                  {std::to_string(r.Step), Cp932ToUtf8(CourseStepMenu(r.Step)->Text())}));
        for (const std::string& line : GateLines(r.Gate, r.GateParams)) lines += "<br>" + Html(line);
        page.Paragraph(lines);
    }

    page.Heading(Html(Tx("PracticeReport", "練習した日")));
    Calendar(page, r);
    std::vector<QStringList> days;
    for (const TReportDay& d : r.Days) {
        QStringList missed;
        // Gives entries such as "name ×3". Name has already escaped the chord, so the joined list
        // goes into the cell without another Html.
        for (const TChordCount& c : d.Missed) missed << page.Name(c.Name) + " ×" + Count(c.Count);
        days.push_back({DayCell(d.Day), Count(d.Runs), Count(d.Answers), Rate(d.Right, d.Answers),
                        missed.join(Html(Tx("PracticeReport", "、")))});
    }
    page.Heading(Html(Tx("PracticeReport", "毎日の練習")));
    page.Table(
        {Html(Tx("PracticeReport", "日付")), Html(Tx("PracticeReport", "回数")), Html(Tx("PracticeReport", "問題数")),
         Html(Tx("PracticeReport", "正答率")), Html(Tx("PracticeReport", "間違えた和音（回数）"))},
        days, {1, 2, 3});

    page.Heading(Html(Tx("PracticeReport", "和音ごとの正答率")));
    if (r.Chords.empty()) {
        page.Paragraph(Html(Tx("PracticeReport", "この期間に和音の練習はありません。")));
    } else {
        std::vector<QStringList> chords;
        for (const TChordAccuracy& c : r.Chords)
            chords.push_back({page.Name(c.Name), Count(c.Answers), Count(c.Right), Rate(c.Right, c.Answers)});
        page.Table({Html(Tx("PracticeReport", "和音")), Html(Tx("PracticeReport", "問題数")),
                    Html(Tx("PracticeReport", "正解")), Html(Tx("PracticeReport", "正答率"))},
                   chords, {1, 2, 3});
    }

    page.Heading(Html(Tx("PracticeReport", "取り違え")));
    if (r.Confusions.empty()) {
        page.Paragraph(Html(Tx("Confusions", "取り違えはありません。")));
    } else {
        // Without mistakes there is no share to state, so the sentence is left out instead of
        // showing a dash.
        if (r.Share.Mistakes > 0)
            page.Paragraph(Html(Fill(Tx("PracticeReport", "遠い取り違えは間違いの %1（%2回中 %3回）"),
                                     {RateText(SafeRatio(r.Share.Far, r.Share.Mistakes)),
                                      std::to_string(r.Share.Mistakes), std::to_string(r.Share.Far)})));
        std::vector<QStringList> pairs;
        for (const TConfusion& c : r.Confusions) {
            const QString kind = Html(KindText(c.Kind));
            // The bold tags are put around the kind after it was escaped; escaping the whole would
            // print the tags as text.
            pairs.push_back({page.Name(c.A), page.Name(c.B), Count(c.Count),
                             c.Kind == TConfusionKind::Far ? "<b>" + kind + "</b>" : kind});
        }
        page.Table({Html(Tx("PracticeReport", "和音")), Html(Tx("PracticeReport", "取り違えた和音")),
                    Html(Tx("PracticeReport", "取り違えた回数")), Html(Tx("PracticeReport", "種類"))},
                   pairs, {2});
        page.Paragraph(Html(Tx("PracticeReport",
                               "遠い: 共通の音がない和音の取り違え。音そのものでなく高低で聞いているしるしです。"
                               "近い: 共通の音がある和音の取り違え。ふつうの進み方です。")));
    }

    page.Heading(Html(Tx("PracticeReport", "単音テスト")));
    if (r.PitchTests.empty()) {
        page.Paragraph(Html(Tx("PracticeReport", "この期間に単音テストはありません。")));
    } else {
        std::vector<QStringList> tests;
        for (const TPitchTestPoint& p : r.PitchTests) {
            QStringList lines;
            // Lines are escaped one by one and joined afterwards, so the <br> between them stays
            // markup.
            for (const std::string& line : PitchTestLines(p.Figures)) lines << Html(line);
            tests.push_back({Html(DateTimeToText(p.Date)), lines.join("<br>")});
        }
        page.Table({Html(Tx("PracticeReport", "日時")), Html(Tx("PracticeReport", "結果"))}, tests);
    }
    // The title is plain text for the PDF's properties, not HTML, so it is not escaped here.
    return {QString::fromUtf8(Fill(Tx("PracticeReport", "練習記録 — %1"), {r.Learner})), page.Text(), false};
}

TPaper ClassTablePaper(const std::vector<TPupilRow>& rows, TLanguage language, TDateTime made) {
    TPage page(language == TLanguage::English);
    page.Heading(Html(Tx("ClassTable", "生徒の練習の一覧")), 2);
    page.Paragraph(Html(Fill(Tx("PracticeReport", "作成: %1"), {DateTimeToText(made)})));
    std::vector<QStringList> cells;
    const auto percent = [](long double ratio) { return Html(RateText(ratio)); };
    // Missing figures stay visible as such: no last run leaves the date blank, step 0 shows a dash
    // with no days beside it, and a pupil without a weakest chord gets two blank cells. The order
    // must match the headings below.
    for (const TPupilRow& p : rows)
        cells.push_back({Html(p.Learner), p.LastRunDay ? Html(DayText(static_cast<TDateTime>(*p.LastRunDay))) : "",
                         Count(p.Runs7), Count(p.Days28), Count(p.Streak), p.Step > 0 ? Count(p.Step) : "—",
                         p.Step > 0 ? Count(p.DaysOnStep) : "", page.Name(p.Weakest),
                         p.Weakest.empty() ? "" : percent(p.WeakestRatio), percent(p.FarRatio),
                         percent(p.PitchTestRatio)});
    // Columns 0, 1 and 7 (learner, last practice, weakest chord) hold text or dates and stay
    // left-aligned; the other eight are figures. A new column shifts these numbers.
    page.Table(
        {Html(Tx("ClassTable", "学習者")), Html(Tx("ClassTable", "最後の練習")), Html(Tx("ClassTable", "7日の回数")),
         Html(Tx("ClassTable", "28日の練習日")), Html(Tx("ClassTable", "連続日数")), Html(Tx("ClassTable", "段階")),
         Html(Tx("ClassTable", "段階の日数")), Html(Tx("ClassTable", "いちばん弱い和音")),
         Html(Tx("ClassTable", "その正答率")), Html(Tx("ClassTable", "遠い取り違え")),
         Html(Tx("ClassTable", "単音テスト"))},
        cells, {2, 3, 4, 5, 6, 8, 9, 10});
    page.Paragraph(Html(Tx("ClassTable",
                           "いちばん弱い和音: 今の段階の和音のうち、直近100問の正答率がいちばん低いもの。"
                           "遠い取り違え: 直近28日の間違いのうち、共通の音がない和音の取り違えの割合。"
                           "単音テスト: いちばん新しい単音テストの音名の正答率。")));
    return {QString::fromUtf8(Tx("ClassTable", "生徒の練習の一覧")), page.Text(), true};
}

// The HTML is set first because the fonts are cut to the plain text, in which tags are gone and
// entities are real characters. The fonts object must live until print returns, as its family is
// registered only that long. Text added to the document after the fonts are made might find no
// glyph in them.
void PrintPaper(const TPaper& paper, QPagedPaintDevice& device) {
    QTextDocument document;
    document.setHtml(paper.Html);
    const TReportFonts fonts(document.toPlainText());
    document.setDefaultFont(fonts.Font(paper.Landscape ? 8.5 : 9.5));
    document.print(&device);
}

QByteArray PaperPdf(const TPaper& paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer before the bytes are returned, so nothing is still
        // attached to the buffer that could write to it.
        QPdfWriter writer(&buffer);
        writer.setTitle(paper.Title);
        writer.setCreator("Sorvenna");
        // The page itself has no margins because QTextDocument::print adds its own around a
        // document without a page size; margins here would come on top.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         paper.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        PrintPaper(paper, writer);
    }
    return bytes;
}

void SavePaperPdf(const TPaper& paper, const std::string& path) {
    // The whole PDF is made before the file is touched, so a missing font throws while the file at
    // path is still as it was.
    const QByteArray bytes = PaperPdf(paper);
    SaveFileAtomically(path, [&](TStream& s) { s.Write(bytes.constData(), static_cast<size_t>(bytes.size())); });
}
