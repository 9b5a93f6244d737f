/*
 * Lets the user choose a period and turns it into a paper that is saved or printed. Both buttons
 * run through FGuarded and follow the same path: Period() reads the controls, FPaperFor builds the
 * paper, and only then is the user asked for a file or printer. Cancelling that question leaves
 * the dialog open; finishing the job accepts it.
 */
#include "ReportDialog.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include "ReportPdf.h"
#include "UiText.h"

namespace {

QDate DateOf(TDateTime t) {
    const TDateTimeParts p = DecodeDateTime(t);
    return QDate(p.year, p.month, p.day);
}
TDateTime DateTimeOf(const QDate& d) { return EncodeDateTime({d.year(), d.month(), d.day(), 0, 0, 0, 0}); }

}  // namespace

TReportDialog::TReportDialog(QWidget* parent, std::function<TPaper(TReportPeriod)> paperFor,
                             std::function<TDateTime()> now, std::function<void(const std::function<void()>&)> guarded)
    : QDialog(parent), FPaperFor(std::move(paperFor)), FNow(std::move(now)), FGuarded(std::move(guarded)) {
    setWindowTitle(tr("練習記録を作る"));
    // The three radio buttons share this parent, which makes them exclude one another although
    // DatesButton sits in a nested layout.
    ThisWeekButton = new QRadioButton(tr("今週"), this);
    FourWeeksButton = new QRadioButton(tr("直近4週間"), this);
    DatesButton = new QRadioButton(tr("期間を指定:"), this);
    FourWeeksButton->setChecked(true);
    const QDate today = DateOf(FNow());
    // 27 days back gives 28 days counting both ends: for the 28th, the range starts on the 1st.
    FromEdit = new QDateEdit(today.addDays(-27), this);
    FromEdit->setAccessibleName(tr("始めの日"));
    ToEdit = new QDateEdit(today, this);
    ToEdit->setAccessibleName(tr("終わりの日"));
    for (QDateEdit* edit : {FromEdit, ToEdit}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat("yyyy-MM-dd");
        // Connected after the edits got their first dates, so that filling them doesn't take the
        // choice away from FourWeeksButton.
        connect(edit, &QDateEdit::dateChanged, DatesButton, [this] { DatesButton->setChecked(true); });
    }
    SaveButton = new QPushButton(tr("PDFとして保存…"), this);
    PrintButton = new QPushButton(tr("印刷…"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role keeps a click from closing the dialog; Save() and Print() accept it
    // themselves.
    buttons->addButton(SaveButton, QDialogButtonBox::ActionRole);
    buttons->addButton(PrintButton, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(SaveButton, &QPushButton::clicked, this, [this] { FGuarded([this] { Save(); }); });
    connect(PrintButton, &QPushButton::clicked, this, [this] { FGuarded([this] { Print(); }); });

    auto* dates = new QHBoxLayout;
    dates->addWidget(DatesButton);
    dates->addWidget(FromEdit);
    dates->addWidget(new QLabel(tr("〜"), this));
    dates->addWidget(ToEdit);
    dates->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("先生に見せる練習の記録を作ります。期間:"), this));
    layout->addWidget(ThisWeekButton);
    layout->addWidget(FourWeeksButton);
    layout->addLayout(dates);
    layout->addWidget(buttons);

    AskPdfFile = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, tr("練習記録を保存"), suggested, tr("PDF (*.pdf)"));
    };
    AskPrinter = [this](QPrinter& printer) { return QPrintDialog(&printer, this).exec() == QDialog::Accepted; };
}

TReportPeriod TReportDialog::Period() const {
    if (ThisWeekButton->isChecked()) return ThisWeek(FNow());
    if (FourWeeksButton->isChecked()) return LastFourWeeks(FNow());
    // Both dates go in as midnight, since the edits carry no time of day.
    return PeriodBetween(DateTimeOf(FromEdit->date()), DateTimeOf(ToEdit->date()));
}

void TReportDialog::Save() {
    const TPaper paper = FPaperFor(Period());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = paper.Title + " " + DateOf(FNow()).toString("yyyy-MM-dd") + ".pdf";
    // A slash in the title would be taken for a folder in the path: "A/B" becomes "A-B".
    name.replace('/', '-');
    const QString path = AskPdfFile(QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name));
    if (path.isEmpty()) return;
    // If this throws, accept() is skipped and the dialog stays open.
    SavePaperPdf(paper, ToUtf8(path));
    accept();
}

void TReportDialog::Print() {
    const TPaper paper = FPaperFor(Period());
    QPrinter printer;
    // Set before asking, so that the print dialog starts from A4 and the user can still change it.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(paper.Title);
    if (!AskPrinter(printer)) return;
    PrintPaper(paper, printer);
    accept();
}
