#include "IniConfig.h"

#include <QCoreApplication>

#include "Errors.h"
#include "UiText.h"

std::optional<std::string> TIniConfigStore::Value(const std::string& key) const {
    const QVariant v = FIni.value(FromUtf8(key));
    if (!v.isValid()) return std::nullopt;
    // An unquoted comma makes QSettings read a list; the value is the whole text.
    if (v.typeId() == QMetaType::QStringList) return ToUtf8(v.toStringList().join(", "));
    return ToUtf8(v.toString());
}

void TIniConfigStore::SetValue(const std::string& key, const std::string& value) {
    const QString k = FromUtf8(key);
    const QString v = FromUtf8(value);
    // Booleans and numbers go in as such, so the file reads as it always has.
    if (value == "true" || value == "false")
        FIni.setValue(k, value == "true");
    else
        FIni.setValue(k, v);
}

void TIniConfigStore::Remove(const std::string& key) { FIni.remove(FromUtf8(key)); }

void TIniConfigStore::Sync() {
    FIni.sync();
    if (FIni.status() != QSettings::NoError)
        throw EWriteError(ToUtf8(QCoreApplication::translate("TIniConfigStore", "設定を「%1」に保存できませんでした。")
                                     .arg(FIni.fileName())));
}
