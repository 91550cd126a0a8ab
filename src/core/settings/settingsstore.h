#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace kazuna {

// The per-user preferences: text values addressed by section and key under the application title
// "Kazuna". Numbers and check states are stored as decimal text.
class SettingsStore {
public:
    // The user's own store (an INI file in the user's configuration folder).
    SettingsStore();
    // A store kept in the given INI file; tests use a temporary one.
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString read(const QString& section, const QString& key,
                 const QString& defaultValue = {}) const;
    // Creates or replaces the value; false when the store could not be written.
    bool save(const QString& section, const QString& key, const QString& value);

    QString fileName() const;

    static inline const QString Settings = QStringLiteral("Settings");
    static inline const QString CheckList = QStringLiteral("CheckList");

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace kazuna
