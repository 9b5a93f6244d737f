/*
 * Words a data problem by trying the particular cases first: the settings, then a save on exit or
 * on leaving a learner, then an ordinary save. What remains is worded as a failed read. Each
 * branch returns, so the order of the tests decides which message a problem gets.
 */
#include "DataProblemText.h"

#include <QCoreApplication>

#include "UiText.h"

// The texts keep the window's translation context: they were always its words.
QString ProblemText(const TDataProblem& p) {
    const QString file = FromUtf8(p.Path);
    const QString cause = FromUtf8(p.Cause);
    // The settings' store words its own failure.
    if (p.File == TDataProblem::TFile::Settings) return cause;
    if (p.Action == TDataProblem::TAction::ExitSave || p.Action == TDataProblem::TAction::LeaveSave) {
        const QString what = p.File == TDataProblem::TFile::Menus
                                 ? QCoreApplication::translate("TForm1", "メニュー", "in a sentence")
                                 : QCoreApplication::translate("TForm1", "成績", "in a sentence");
        const QString when = p.Action == TDataProblem::TAction::ExitSave
                                 ? QCoreApplication::translate("TForm1", "終了時に")
                                 : QCoreApplication::translate("TForm1", "学習者を切り替える前に");
        // The blocked wording leaves the cause out. In both, one arg call fills all the places in
        // a single pass, so a file name that itself contains "%2" stays as it is; chained calls
        // would replace it.
        QString text = p.Blocked ? QCoreApplication::translate(
                                       "TForm1", "%1のファイル「%2」は読み込めなかったため、上書きしていません。\n")
                                       .arg(what, file)
                                 : QCoreApplication::translate("TForm1", "%1%2を「%3」へ保存できませんでした。\n%4\n")
                                       .arg(when, what, file, cause);
        if (!p.RescuedTo.empty())
            text +=
                QCoreApplication::translate("TForm1", "%1は「%2」に保存しました。").arg(what, FromUtf8(p.RescuedTo));
        else
            text +=
                QCoreApplication::translate("TForm1", "%1を保存できる場所がありませんでした。\n%2").arg(what, cause);
        return text;
    }
    if (p.Action == TDataProblem::TAction::Save) {
        // The adjacent literals join, so the broken "%" and "1" form the place that arg fills with
        // the cause.
        if (p.File == TDataProblem::TFile::Menus)
            return QCoreApplication::translate(
                       "TForm1",
                       "メニューを保存できませんでした。\n%"
                       "1\n\nメニューは残っています。次の変更か終了のときにもう一度保存します。")
                .arg(cause);
        return QCoreApplication::translate("TForm1",
                                           "成績を保存できませんでした。\n%"
                                           "1\n\n成績は残っています。次のテストの後か終了のときにもう一度保存します。")
            .arg(cause);
    }
    QString text = QCoreApplication::translate("TForm1", "「%1」を読み込めませんでした。\n%2\n\n").arg(file, cause);
    // Tests whether a count is present, not its value: a Kept that holds 0 still adds the line,
    // with 0 in it.
    if (p.Kept) text += QCoreApplication::translate("TForm1", "読み込めた %1 件は使えます。\n").arg(*p.Kept);
    if (p.SetAsideAs.empty())
        text += QCoreApplication::translate(
            "TForm1", "このファイルの名前を変えられなかったため、上書きしないよう、このファイルへの保存を行いません。");
    else
        text += QCoreApplication::translate("TForm1", "元のファイルは「%1」として残してあります。")
                    .arg(FromUtf8(p.SetAsideAs));
    return text;
}
