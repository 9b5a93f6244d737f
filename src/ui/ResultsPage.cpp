// The results page: the list of stored runs, the score table of the selected
// runs and their accuracy lines. What is shown comes from ScoreBoard.h; the
// handlers here only read the controls and copy texts into them.
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QAbstractListModel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QStringList>
#include <QTableWidget>
#include <algorithm>

#include "ChordColours.h"
#include "Confusions.h"
#include "Clock.h"
#include "Controls.h"
#include "DailySeries.h"
#include "DateTime.h"
#include "PitchChart.h"
#include "PitchTest.h"
#include "PracticeCalendar.h"
#include "PracticeCalendarView.h"
#include "ProgressChart.h"
#include "ReportDialog.h"
#include "ReportPdf.h"
#include "DataStores.h"
#include "ResultsPage.h"
#include "ScoreBoard.h"
#include "Translation.h"
#include "UiText.h"

namespace {

// The lines of the run list, each made when the view asks for it, from a
// snapshot taken at the last rebuild.
class TRunListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    const std::vector<RunListEntry>& Entries() const { return FEntries; }
    void SetEntries(std::vector<RunListEntry> entries) {
        beginResetModel();  // also drops the view's selection
        FEntries = std::move(entries);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(FEntries.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::SizeHintRole) return QSize(0, 17);  // the list's item height
        if (role != Qt::DisplayRole) return {};
        return FromUtf8(RunListLine(FEntries[static_cast<size_t>(index.row())]));
    }

private:
    std::vector<RunListEntry> FEntries;
};

// Fixed cells are drawn as headings; count cells are left to the form's painter.
class TGridDelegate : public QStyledItemDelegate {
public:
    TGridDelegate(QObject* parent, TResultsPage* form) : QStyledItemDelegate(parent), FForm(form) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int col = index.column(), row = index.row();
        if (col >= FForm->StringGrid1FixedCols && row >= FForm->StringGrid1FixedRows) {
            painter->save();
            painter->setFont(option.font);
            FForm->StringGrid1DrawCell(painter, col, row, option.rect);
            painter->restore();
            if (option.state & QStyle::State_HasFocus) {
                QStyleOptionFocusRect focus;
                focus.QStyleOption::operator=(option);
                option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
            }
            return;
        }
        QStyleOptionHeader h;
        h.QStyleOption::operator=(option);
        h.state = QStyle::State_Enabled | QStyle::State_Raised;
        h.text = index.data().toString();
        h.textAlignment = Qt::AlignCenter;
        h.position = QStyleOptionHeader::Middle;
        const QWidget* w = option.widget;
        // The style leaves its clip on the painter; the next cell must not inherit it.
        painter->save();
        w->style()->drawControl(QStyle::CE_Header, &h, painter, w);
        painter->restore();
    }

private:
    TResultsPage* FForm;
};

// The grid: its fixed rows and columns stay in place while the rest scrolls,
// as in a string grid. They are painted again over the scrolled cells; the
// model stays one plain table, so assistive tools read every cell once.
class TStringGrid : public QTableWidget {
public:
    TStringGrid(QWidget* parent, TResultsPage* form) : QTableWidget(parent), FForm(form) {}

protected:
    void scrollContentsBy(int dx, int dy) override {
        QTableWidget::scrollContentsBy(dx, dy);
        viewport()->update();  // a blit would carry the fixed cells along
    }
    void paintEvent(QPaintEvent* e) override {
        QTableWidget::paintEvent(e);
        const int dx = horizontalOffset(), dy = verticalOffset();
        if (dx == 0 && dy == 0) return;
        QPainter painter(viewport());
        const int fixedCols = std::min(FForm->StringGrid1FixedCols, columnCount());
        const int fixedRows = std::min(FForm->StringGrid1FixedRows, rowCount());
        // The left band, then the top band, then the corner over both.
        for (int row = fixedRows; row < rowCount(); ++row)
            for (int col = 0; col < fixedCols; ++col) PaintCell(painter, col, row, dx, 0);
        for (int row = 0; row < fixedRows; ++row)
            for (int col = fixedCols; col < columnCount(); ++col) PaintCell(painter, col, row, 0, dy);
        for (int row = 0; row < fixedRows; ++row)
            for (int col = 0; col < fixedCols; ++col) PaintCell(painter, col, row, dx, dy);
    }

private:
    void PaintCell(QPainter& painter, int col, int row, int dx, int dy) {
        const QModelIndex index = model()->index(row, col);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index).translated(dx, dy);
        if (!option.rect.intersects(viewport()->rect())) return;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    TResultsPage* FForm;
};

// The table's height the page keeps before the run list gives up its own:
// the three heading rows and three of the answers'.
constexpr int kTableShown = 6 * 24 + 2;

// One of two widgets that take turns in a place. The other is hidden first:
// a widget shown lays out the page (and the window) at once, and with both
// there for that moment the window would grow to hold them.
void ShowInstead(QWidget* shown, QWidget* hidden) {
    hidden->hide();
    shown->show();
}

}  // namespace

TResultsPage::TResultsPage(TPageContext& context) : FContext(context) {
    Chart = new TProgressChart(this);
    Chart->OnRangeChange = [this] { Guarded([this] { ShowChart(); }); };
    PitchChart = new TPitchChart(this);
    PitchChart->hide();

    StringGrid1 = new TStringGrid(this, this);
    StringGrid1->setAccessibleName(tr("成績表"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(80);
    StringGrid1->verticalHeader()->setDefaultSectionSize(24);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->setShowGrid(true);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    StringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    StringGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    StringGrid1->setItemDelegate(new TGridDelegate(StringGrid1, this));
    // The headings and three rows; more scroll.
    StringGrid1->setMinimumHeight(96);
    Hint = new QLabel(UiTx("ScoreBoard", kNoSelectionHint), this);
    Hint->setAlignment(Qt::AlignCenter);
    Hint->setStyleSheet("color: #505050;");

    ListLegend = new QLabel(UiTx("ScoreBoard", kRunListLegend), this);
    ListBox2 = new QListView(this);
    ListBox2->setAccessibleName(tr("テストの記録"));
    ListBox2->setModel(new TRunListModel(ListBox2));
    // The table and the chart follow the selection, not every press and release.
    connect(ListBox2->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Guarded([this] { UpdateRecords(); }); });
    ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every line has the same height; this keeps a long history quick to show.
    ListBox2->setUniformItemSizes(true);
    ListBox2->setMinimumSize(260, 120);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setAccessibleName(tr("正答率"));
    Memo1->setReadOnly(true);
    Memo1->setMinimumSize(186, 120);

    Calendar = new TPracticeCalendarView(this);
    StreakLabel = new QLabel(this);
    StreakLabel->setAccessibleName(tr("連続日数"));
    StreakLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    SyncNote = new QLabel(this);
    SyncNote->setAccessibleName(tr("別のコンピューターから"));
    SyncNote->setWordWrap(true);
    SyncNote->hide();

    // The chart and the table take what the window grows by; the practice
    // calendar keeps its size beside the chart, the run list and the accuracy
    // lines keep their height at the bottom.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(11, 11, 11, 11);
    page->addWidget(SyncNote);
    auto* top = new QHBoxLayout;
    auto* charts = new QVBoxLayout;
    charts->addWidget(Chart);
    charts->addWidget(PitchChart);
    top->addLayout(charts, 1);
    auto* practice = new QVBoxLayout;
    practice->addWidget(StreakLabel);
    practice->addWidget(Calendar);
    practice->addStretch(1);
    top->addLayout(practice);
    page->addLayout(top, 2);
    page->addWidget(StringGrid1, 3);
    page->addWidget(Hint, 3);
    {
        ConfusionLabel = new QLabel(this);
        ConfusionLabel->setAccessibleName(tr("よくある取り違え"));
        FarLabel = new QLabel(this);
        FarLabel->setAccessibleName(tr("遠い取り違え"));
        FarLabel->setStyleSheet("color: #a03000;");
        FarLabel->setWordWrap(true);
        FarLabel->hide();
        ReportButton = new QPushButton(tr("練習記録を作る"), this);
        ReportButton->setToolTip(tr("先生に見せる練習の記録を PDF にする・印刷する"));
        connect(ReportButton, &QPushButton::clicked, this, [this] { Guarded([this] { OpenReportDialog(); }); });
    }
    // Beside the run list and the accuracy lines: the selection's confusions
    // and the practice record's button, scrolled where the page is short.
    auto* bottom = FBottomRow = new QHBoxLayout;
    auto* list = new QVBoxLayout;
    list->addWidget(ListLegend);
    list->addWidget(ListBox2, 1);
    bottom->addLayout(list);
    bottom->addWidget(Memo1);
    auto* teacher = new QWidget;
    auto* lines = new QVBoxLayout(teacher);
    lines->setContentsMargins(0, 0, 0, 0);
    ConfusionLabel->setWordWrap(true);
    lines->addWidget(ConfusionLabel);
    lines->addWidget(FarLabel);
    lines->addWidget(ReportButton, 0, Qt::AlignLeft);
    lines->addStretch(1);
    auto* teacherArea = new QScrollArea(this);
    teacherArea->setFrameShape(QFrame::NoFrame);
    teacherArea->setWidgetResizable(true);
    teacherArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    teacherArea->setWidget(teacher);
    teacherArea->viewport()->setAutoFillBackground(false);
    teacher->setAutoFillBackground(false);
    teacherArea->setMinimumSize(ReportButton->sizeHint().width(), ReportButton->sizeHint().height());
    bottom->addWidget(teacherArea, 1);
    page->addLayout(bottom);

    ShowGrid(DesignGrid());
    StringGrid1->hide();

    TLearnerSession& learner = *FContext.Learner;
    FListening += learner.OnRecordsChange.Subscribe([this](void* sender) { ManagerChange(sender); });
    FListening += learner.OnLearnerOpened.Subscribe([this] { LearnerOpened(); });
    FListening += learner.OnDayChange.Subscribe([this] { ShowCalendar(); });
    FListening += learner.OnSyncNews.Subscribe([this](const TSyncNews& news) { ShowSyncNews(news); });
    FListening += learner.OnSettingChange.Subscribe([this](TSettingKey key) {
        if (key == TSettingKey::DailyGoal) ShowCalendar();
    });
    LearnerOpened();
}

void TResultsPage::LearnerOpened() {
    // What the last learner's files brought is theirs.
    SyncNote->clear();
    SyncNote->hide();
    if (FContext.Stores().RecordsLoading())
        ShowLoading();
    else
        ManagerChange(nullptr);
}

void TResultsPage::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FitLists();
}

bool TResultsPage::event(QEvent* e) {
    // Laid out again (a chart in the other's place, a line shown): the lists follow.
    if (e->type() == QEvent::LayoutRequest) FitLists();
    return QWidget::event(e);
}

void TResultsPage::FitLists() {
    // On a short page the run list and the accuracy lines give up their
    // height (down to their least) before the table does, so that the table
    // keeps its headings and a few rows; on a tall page nothing changes.
    auto* page = static_cast<QBoxLayout*>(layout());
    const QMargins m = page->contentsMargins();
    const int width = page->contentsRect().width();
    int room = height() - m.top() - m.bottom() - kTableShown + page->spacing();
    for (int i = 0; i < page->count(); ++i) {
        QLayoutItem* item = page->itemAt(i);
        if (item->isEmpty()) continue;
        room -= page->spacing();
        // The chart at its least, the lines above the list as tall as their text.
        if (item->widget() != StringGrid1 && item->widget() != Hint && item->layout() != FBottomRow)
            room -= item->hasHeightForWidth() ? item->heightForWidth(width) : item->minimumSize().height();
    }
    Memo1->setMaximumHeight(std::max(Memo1->minimumHeight(), room));
    ListBox2->setMaximumHeight(
        std::max(ListBox2->minimumHeight(), room - ListLegend->sizeHint().height() - page->spacing()));
}

void TResultsPage::ShowGrid(const GridText& g) {
    StringGrid1->setColumnCount(g.cols);
    StringGrid1->setRowCount(g.rows);
    StringGrid1FixedCols = g.fixedCols;
    StringGrid1FixedRows = g.fixedRows;
    for (int row = 0; row < g.rows; ++row) {
        for (int col = 0; col < g.cols; ++col) {
            // The fixed row and column name the answers.
            const bool heading = row < g.fixedRows || col < g.fixedCols;
            const QString text = FromUtf8(g.At(col, row));
            auto* item = new QTableWidgetItem(heading ? AnswerNameText(text) : text);
            item->setFlags(Qt::ItemIsEnabled);
            if (static_cast<size_t>(row) < g.tooltips.size() && !g.TooltipAt(col, row).empty())
                item->setToolTip(FromUtf8(g.TooltipAt(col, row)));
            StringGrid1->setItem(row, col, item);
        }
    }
    // Letter names make the headings longer: the columns widen to hold them.
    const int width = StringGrid1->horizontalHeader()->defaultSectionSize();
    for (int col = 0; col < g.cols; ++col) {
        int needed = width;
        if (LanguageInUse() == TLanguage::English)
            for (int row = 0; row < g.rows; ++row)
                needed = std::max(
                    needed, StringGrid1->fontMetrics().horizontalAdvance(StringGrid1->item(row, col)->text()) + 12);
        StringGrid1->setColumnWidth(col, needed);
    }
}

std::vector<int32_t> TResultsPage::SelectedLines() const {
    // Walk the selection from the top line down, as the page always has.
    std::vector<int32_t> lines;
    for (const QItemSelectionRange& range : ListBox2->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) lines.push_back(row);
    std::sort(lines.begin(), lines.end());
    return lines;
}

void TResultsPage::UpdateRecords() {
    const std::vector<int32_t> lines = SelectedLines();
    std::vector<int32_t> runs;
    runs.reserve(lines.size());
    TRecordManager& manager = FContext.Stores().Records();
    for (int32_t line : lines) runs.push_back(RecordOfLine(manager.Count(), line));

    const ResultsView view = ResultsViewFor(manager, runs);
    QStringList text;
    // A pitch test selected alone: its figures first, each with chance beside it.
    if (runs.size() == 1 && IsPitchTest(manager.Records(runs[0]))) {
        const TPitchTestFigures figures = PitchTestFigures(manager.Records(runs[0]));
        for (const std::string& line : PitchTestLines(figures)) text << FromUtf8(line);
        text << QString();
    }
    for (const std::string& line : view.lines) text << FromUtf8(line);
    Memo1->setPlainText(text.join('\n'));
    ShowGrid(view.grid);
    ShowConfusions(runs);
    const bool none = view.outcome == ScoreTableResult::Outcome::NoSelection;
    ShowInstead(none ? static_cast<QWidget*>(Hint) : StringGrid1, none ? static_cast<QWidget*>(StringGrid1) : Hint);
    ShowChart();
}

void TResultsPage::ShowChart() {
    if (FLoading) return;
    TRecordManager& manager = FContext.Stores().Records();
    const auto& entries = static_cast<TRunListModel*>(ListBox2->model())->Entries();
    const int32_t group = ChartGroup(entries, SelectedLines());
    const TDateTime today = FContext.Clock->LocalNow();
    const DailySeries series = DailySeriesFor(manager, entries, group, Chart->Range(), today);
    // The group's menu, from its newest run, names the chart and colours its lines.
    const TTrainingMenu* menu = nullptr;
    for (size_t line = 0; line < entries.size() && !menu; ++line)
        if (entries[line].group == group) menu = manager.Records(RecordOfLine(manager.Count(), line)).Menu();
    const bool pitch = menu && IsPitchTestMenu(*menu);
    ShowInstead(pitch ? static_cast<QWidget*>(PitchChart) : Chart, pitch ? static_cast<QWidget*>(Chart) : PitchChart);
    if (pitch) {
        PitchChart->Show(PitchTestHistory(manager));
        return;
    }
    std::vector<QColor> colours;
    QString title;
    if (menu) {
        for (const TChordColour& c : DefaultAnswerColours(*menu))
            colours.emplace_back(c.Background.R, c.Background.G, c.Background.B);
        title = tr("正答率の移り変わり: %1").arg(ModelText(menu->Text()).section('\n', 0, 0));
    }
    Chart->Show(series, colours, title, today);
}

void TResultsPage::ManagerChange(void*) {
    if (FLoading) Memo1->clear();
    FLoading = false;
    static_cast<TRunListModel*>(ListBox2->model())->SetEntries(RunListEntries(FContext.Stores().Records()));
    UpdateRecords();
    ShowCalendar();
}

void TResultsPage::ShowCalendar() {
    if (FLoading) return;
    const std::vector<TPracticeDay> days = PracticeDays(FContext.Stores().Records());
    const TDateTime now = FContext.Clock->LocalNow();
    Calendar->Show(CalendarDays(days, static_cast<int32_t>(LocalDay(now)), TPracticeCalendarView::kWeeks,
                                FContext.Settings().Int(TSettingKey::DailyGoal)));
    StreakLabel->setText(FromUtf8(StreakLine(PracticeStreaks(days, now))));
    ShowConfusions(FSelectedRuns);
}

void TResultsPage::ShowConfusions(const std::vector<int32_t>& runs) {
    FSelectedRuns = runs;
    if (FLoading) return;
    const TRecordManager& records = FContext.Stores().Records();
    QStringList lines;
    if (!runs.empty())
        for (const std::string& line :
             ConfusionLines(Confusions(records, runs), 3, LanguageInUse() == TLanguage::English))
            lines << FromUtf8(line);
    ConfusionLabel->setText(lines.join('\n'));
    ConfusionLabel->setVisible(!lines.isEmpty());
    const std::string far = FarWarningLine(RecentMistakeShare(records, FContext.Clock->LocalNow(), kFarWarningDays));
    FarLabel->setText(FromUtf8(far));
    FarLabel->setVisible(!far.empty());
}

void TResultsPage::OpenReportDialog() {
    if (FLoading) return;  // the history is still being read
    if (!ReportDialog) {
        ReportDialog = new TReportDialog(
            this,
            [this](TReportPeriod period) {
                TGateParams gate;
                gate.ThresholdPercent = FContext.Settings().Int(TSettingKey::GatePercent);
                gate.MinDays = FContext.Settings().Int(TSettingKey::GateDays);
                const TDateTime now = FContext.Clock->LocalNow();
                return PracticeReportPaper(PracticeReport(FContext.Stores().Records(), FContext.Stores().Menus(),
                                                          FContext.Learner->Learner(), period, now, gate),
                                           LanguageInUse(), now);
            },
            [this] { return FContext.Clock->LocalNow(); }, FContext.Guarded);
    }
    ReportDialog->open();
}

void TResultsPage::StringGrid1DrawCell(QPainter* painter, int ACol, int ARow, const QRect& Rect) {
    if (ACol < StringGrid1FixedCols || ARow < StringGrid1FixedRows) return;
    painter->fillRect(Rect, IsDiagonalCell(ACol, ARow) ? QColor(200, 200, 255) : QColor(255, 255, 255));
    painter->setPen(Qt::black);
    const QTableWidgetItem* item = StringGrid1->item(ARow, ACol);
    painter->drawText(Rect, Qt::AlignCenter | Qt::TextSingleLine, item ? item->text() : QString());
}

void TResultsPage::SelectNewestRun() {
    const QModelIndex first = ListBox2->model()->index(0, 0);
    if (!first.isValid()) return;
    ListBox2->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
    ListBox2->setCurrentIndex(first);
    UpdateRecords();
}

void TResultsPage::ShowLoading() {
    FLoading = true;
    Memo1->setPlainText(tr("成績を読み込み中…"));
}

void TResultsPage::ShowSyncNews(const TSyncNews& news) {
    QStringList lines;
    if (news.Runs > 0) lines << tr("別のコンピューターで行ったテスト %1 回分を成績に加えました。").arg(news.Runs);
    if (news.Menus > 0) lines << tr("別のコンピューターのメニュー %1 件を加えました。").arg(news.Menus);
    if (!news.Learners.empty()) {
        QStringList names;
        for (const std::string& name : news.Learners) names << FromUtf8(name);
        lines << tr("別のコンピューターで加えられた学習者: %1").arg(names.join(tr("、")));
    }
    // Copies that brought nothing new go aside without a word.
    if (lines.isEmpty()) return;
    SyncNote->setText(lines.join(' '));
    SyncNote->show();
}

void TResultsPage::Guarded(const std::function<void()>& handler) { FContext.Guarded(handler); }
