#pragma once

#include "core/settings/option.h"

#include <QHash>
#include <QString>

#include <functional>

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

    // A typed preference: its default while the key is not there; otherwise a yes/no read by
    // storedBool(), a number by the leading-number rule and held within its range.
    bool value(const BoolOption& option) const;
    qint64 value(const IntOption& option) const;
    // Writes the value as the file has always spelt it ("1"/"0" or "True"/"False"; digits).
    bool store(const BoolOption& option, bool on);
    bool store(const IntOption& option, qint64 number);

    // A text preference: the stored text without blanks around it, or the option's `unset`
    // while it is absent, empty or retired. isSet() tells whether a usable text is stored.
    QString value(const TextOption& option) const;
    bool isSet(const TextOption& option) const;
    // The text exactly as stored, for a box that edits it; `absent` while the key is not there.
    QString text(const TextOption& option, const QString& absent = {}) const;
    // Writes the text as it is given.
    bool store(const TextOption& option, const QString& text);

    QString fileName() const;
    // Why the file could not be used, when it is not a regular file or far too large: the store
    // then starts from the defaults and keeps changes for this run only. Empty when all is well.
    const QString& problem() const { return m_problem; }

    // Far more than the few keys the program keeps; a file beyond it is not ours.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    static inline const QString Settings = SettingsSection;
    static inline const QString CheckList = CheckListSection;

private:
    void open(const QString& path, std::function<std::unique_ptr<QSettings>()> make);
    bool holds(const QString& sectionKey) const;

    std::unique_ptr<QSettings> m_settings; // null when the file could not be used
    QHash<QString, QString> m_memory;      // the values of this run when it could not
    QString m_path;
    QString m_problem;
};

} // namespace kazuna
