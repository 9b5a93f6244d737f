#pragma once
// The practice record's dialog: the period (this week, the last 4 weeks or
// two dates), then a PDF file or the printer. What goes on the paper comes
// from the page (PracticeReport.h); this only asks and hands it on.
#include <QDialog>
#include <functional>

#include "PracticeReport.h"

class QDateEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
struct TPaper;

class TReportDialog : public QDialog {
    Q_OBJECT

public:
    // paperFor makes the paper of a period; now gives the day the periods
    // end; guarded runs the buttons' handlers (a model error becomes a message).
    TReportDialog(QWidget* parent, std::function<TPaper(TReportPeriod)> paperFor, std::function<TDateTime()> now,
                  std::function<void(const std::function<void()>&)> guarded);

    QRadioButton* ThisWeekButton = nullptr;
    QRadioButton* FourWeeksButton = nullptr;
    QRadioButton* DatesButton = nullptr;
    QDateEdit* FromEdit = nullptr;
    QDateEdit* ToEdit = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* PrintButton = nullptr;

    // The system's dialogs, replaceable (tests): the file to save to (empty:
    // none), and whether the printer was set up to print.
    std::function<QString(const QString& suggested)> AskPdfFile;
    std::function<bool(QPrinter& printer)> AskPrinter;

    // The chosen period; throws std::invalid_argument (translated) for two
    // dates that make none.
    TReportPeriod Period() const;

private:
    void Save();
    void Print();
    std::function<TPaper(TReportPeriod)> FPaperFor;
    std::function<TDateTime()> FNow;
    std::function<void(const std::function<void()>&)> FGuarded;
};
