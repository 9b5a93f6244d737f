#pragma once
// config.ini read and written by QSettings, which has always written it.
#include <QSettings>

#include "Settings.h"

class TIniConfigStore : public TConfigStore {
public:
    explicit TIniConfigStore(const QString& path) : FIni(path, QSettings::IniFormat) {}
    std::optional<std::string> Value(const std::string& key) const override;
    void SetValue(const std::string& key, const std::string& value) override;
    void Remove(const std::string& key) override;
    // Throws EWriteError saying which file could not be written.
    void Sync() override;

private:
    QSettings FIni;
};
