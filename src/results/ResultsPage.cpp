// The results page: the list of stored runs, the score table of the selected
// runs and their accuracy lines. What is shown comes from ScoreBoard.h; the
// handlers here only read the controls and copy texts into them.
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QAbstractListModel>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>

#include "Controls.h"
#include "ScoreBoard.h"
#include "Unit1.h"

namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Keeps controls at their design distances from the page's edges, like the
// anchors of the original form: the first size the page gets is its design
// size (the window is created at its design size).
class TAnchors : public QObject {
public:
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    explicit TAnchors(QWidget* page) : QObject(page) { page->installEventFilter(this); }
    void Add(QWidget* w, int edges) { FItems.push_back({w, w->geometry(), edges}); }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Resize) return false;
        const QSize size = static_cast<QWidget*>(watched)->size();
        if (!FDesign.isValid()) FDesign = size;
        const int dx = size.width() - FDesign.width();
        const int dy = size.height() - FDesign.height();
        for (const Item& i : FItems) {
            QRect r = i.design;
            if (i.edges & Right) {
                if (i.edges & Left)
                    r.setWidth(std::max(0, r.width() + dx));
                else
                    r.moveLeft(r.left() + dx);
            }
            if (i.edges & Bottom) {
                if (i.edges & Top)
                    r.setHeight(std::max(0, r.height() + dy));
                else
                    r.moveTop(r.top() + dy);
            }
            i.widget->setGeometry(r);
        }
        return false;
    }

private:
    struct Item {
        QWidget* widget;
        QRect design;
        int edges;
    };
    std::vector<Item> FItems;
    QSize FDesign;
};

// The run list: the form's handlers see every key and mouse button press and
// release, after the list has moved its selection.
class TRunList : public QListView {
public:
    TRunList(QWidget* parent, TForm1* form) : QListView(parent), FForm(form) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        QListView::keyPressEvent(e);
        FForm->ListBox2KeyDown(this);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        QListView::keyReleaseEvent(e);
        FForm->ListBox2KeyDown(this);
    }
    void mousePressEvent(QMouseEvent* e) override {
        QListView::mousePressEvent(e);
        FForm->ListBox2MouseDown(this);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        QListView::mouseReleaseEvent(e);
        FForm->ListBox2MouseDown(this);
    }

private:
    TForm1* FForm;
};

// The lines of the run list, each made when the view asks for it, from a
// snapshot taken at the last rebuild.
class TRunListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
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
        return Utf8(RunListLine(FEntries[static_cast<size_t>(index.row())]));
    }

private:
    std::vector<RunListEntry> FEntries;
};

// Fixed cells are drawn as headings; count cells are left to the form's painter.
class TGridDelegate : public QStyledItemDelegate {
public:
    TGridDelegate(QObject* parent, TForm1* form) : QStyledItemDelegate(parent), FForm(form) {}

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
    TForm1* FForm;
};

// The grid: its fixed rows and columns stay in place while the rest scrolls,
// as in a string grid. They are painted again over the scrolled cells; the
// model stays one plain table, so assistive tools read every cell once.
class TStringGrid : public QTableWidget {
public:
    TStringGrid(QWidget* parent, TForm1* form) : QTableWidget(parent), FForm(form) {}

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
    TForm1* FForm;
};

}  // namespace

void TForm1::CreateResultsPage(QWidget* page) {
    auto* anchors = new TAnchors(page);

    StringGrid1 = Place(new TStringGrid(page, this), 11, 15, 645, 368);
    StringGrid1->setAccessibleName("成績表");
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
    anchors->Add(StringGrid1, TAnchors::Left | TAnchors::Top | TAnchors::Right | TAnchors::Bottom);

    ListBox2 = Place(new TRunList(page, this), 11, 389, 207, 258);
    ListBox2->setAccessibleName("テストの記録");
    ListBox2->setModel(new TRunListModel(ListBox2));
    ListBox2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every line has the same height; this keeps a long history quick to show.
    ListBox2->setUniformItemSizes(true);
    anchors->Add(ListBox2, TAnchors::Left | TAnchors::Bottom);

    Memo1 = Place(new QPlainTextEdit(page), 224, 389, 186, 258);
    Memo1->setAccessibleName("正答率");
    Memo1->setReadOnly(true);
    anchors->Add(Memo1, TAnchors::Left | TAnchors::Bottom);

    ShowGrid(DesignGrid());
}

void TForm1::ShowGrid(const GridText& g) {
    StringGrid1->setColumnCount(g.cols);
    StringGrid1->setRowCount(g.rows);
    StringGrid1FixedCols = g.fixedCols;
    StringGrid1FixedRows = g.fixedRows;
    for (int row = 0; row < g.rows; ++row) {
        for (int col = 0; col < g.cols; ++col) {
            auto* item = new QTableWidgetItem(Utf8(g.At(col, row)));
            item->setFlags(Qt::ItemIsEnabled);
            StringGrid1->setItem(row, col, item);
        }
    }
}

void TForm1::UpdateRecords() {
    // Walk the selection from the top line down, as the page always has.
    std::vector<int32_t> lines;
    for (const QItemSelectionRange& range : ListBox2->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) lines.push_back(row);
    std::sort(lines.begin(), lines.end());
    std::vector<int32_t> runs;
    runs.reserve(lines.size());
    for (int32_t line : lines) runs.push_back(RecordOfLine(manager->Count(), line));

    const ScoreTableResult result = ScoreTableFor(*manager, runs);
    switch (result.outcome) {
        case ScoreTableResult::Outcome::NoSelection: return;
        case ScoreTableResult::Outcome::MixedMenus: Memo1->setPlainText(kMixedMenusText); return;
        case ScoreTableResult::Outcome::Table: break;
    }
    QStringList comments;
    for (const std::string& line : AccuracyLines(*result.menu, result.table)) comments << Utf8(line);
    Memo1->setPlainText(comments.join('\n'));
    ShowGrid(ScoreGrid(*result.menu, result.table));
}

void TForm1::ManagerChange(void*) {
    static_cast<TRunListModel*>(ListBox2->model())->SetEntries(RunListEntries(*manager));
    UpdateRecords();
}

void TForm1::StringGrid1DrawCell(QPainter* painter, int ACol, int ARow, const QRect& Rect) {
    if (ACol < StringGrid1FixedCols || ARow < StringGrid1FixedRows) return;
    painter->fillRect(Rect, IsDiagonalCell(ACol, ARow) ? QColor(200, 200, 255) : QColor(255, 255, 255));
    painter->setPen(Qt::black);
    const QTableWidgetItem* item = StringGrid1->item(ARow, ACol);
    painter->drawText(Rect, Qt::AlignCenter | Qt::TextSingleLine, item ? item->text() : QString());
}

void TForm1::ListBox2KeyDown(QObject*) {
    EnsureRecordsLoaded();
    UpdateRecords();
}

void TForm1::ListBox2MouseDown(QObject*) {
    EnsureRecordsLoaded();
    UpdateRecords();
}
