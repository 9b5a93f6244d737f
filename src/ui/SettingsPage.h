#pragma once
// The settings page: the MIDI output port, the instrument and the guide.
#include <QWidget>

#include "PageContext.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TSettingsPage : public QWidget {
    Q_OBJECT

public:
    explicit TSettingsPage(TPageContext& context);

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button6 = nullptr;
    QPlainTextEdit* Memo7 = nullptr;
    QLabel* PortStatus = nullptr;  // why the port could not be opened

    // Selects the port named in config.ini, if it is listed.
    void SelectRemembered(const QString& configPath);
    // The selected port's name; null when none is selected.
    QString SelectedPortName() const;

    void Button1Click(QObject* Sender);
    void Button6Click(QObject* Sender);

private:
    TPageContext& FContext;
};
