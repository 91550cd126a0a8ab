#include "core/settings/settingsstore.h"

#include "core/common/textrules.h"

#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace kazuna {

namespace {
const QString AppTitle = QStringLiteral("Kazuna");
QString path(const QString& section, const QString& key) {
    return section + QLatin1Char('/') + key;
}
} // namespace

SettingsStore::SettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, AppTitle,
                                             AppTitle)) {}

SettingsStore::SettingsStore(const QString& iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const QVariant v = m_settings->value(path(section, key));
    if (!v.isValid())
        return defaultValue;
    // A hand-edited value with unquoted commas comes back as a list; keep its text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

bool SettingsStore::save(const QString& section, const QString& key, const QString& value) {
    // Windows store their choices as they load and on every click; a value already there needs
    // no rewrite of the whole file (and its sync to disk).
    const QVariant stored = m_settings->value(path(section, key));
    if (stored.typeId() == QMetaType::QString && stored.toString() == value &&
        m_settings->status() == QSettings::NoError)
        return true;
    m_settings->setValue(path(section, key), value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool SettingsStore::value(const BoolOption& option) const {
    if (!m_settings->contains(path(option.section, option.key)))
        return option.defaultValue;
    return storedBool(read(option.section, option.key));
}

qint64 SettingsStore::value(const IntOption& option) const {
    if (!m_settings->contains(path(option.section, option.key)))
        return option.defaultValue;
    return std::clamp(leadingInteger(read(option.section, option.key)), option.min, option.max);
}

bool SettingsStore::store(const BoolOption& option, bool on) {
    const bool words = option.spelling == BoolSpelling::Word;
    const QString text = words ? (on ? QStringLiteral("True") : QStringLiteral("False"))
                               : (on ? QStringLiteral("1") : QStringLiteral("0"));
    return save(option.section, option.key, text);
}

bool SettingsStore::store(const IntOption& option, qint64 number) {
    return save(option.section, option.key,
                QString::number(std::clamp(number, option.min, option.max)));
}

QString SettingsStore::fileName() const {
    return m_settings->fileName();
}

} // namespace kazuna
