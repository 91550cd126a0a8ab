/*
 * Keeps preferences in an INI file through QSettings, or in an in-memory hash for this run when
 * open() rejects the file. Every typed getter and setter goes through read(), save() and holds(),
 * which choose the backend by whether m_settings exists. The fallback therefore shows only as
 * save() returning false and problem() being non-empty. Numbers are clamped to their option's
 * range both when read and when written.
 */
#include "core/settings/settingsstore.h"

#include "core/common/textrules.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace kazuna {

namespace {
const QString AppTitle = QStringLiteral("Kazuna");
QString path(const QString& section, const QString& key) {
    // QSettings treats "section/key" as the key in that INI group, so "Settings/InstallDir" is
    // InstallDir under [Settings].
    return section + QLatin1Char('/') + key;
}
} // namespace

SettingsStore::SettingsStore() {
    // Where QSettings keeps a user's INI file; looked at before QSettings reads it.
    open(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
             QStringLiteral("/%1/%1.ini").arg(AppTitle),
         [] {
             // The factory runs only if the file passes open()'s checks.
             return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                AppTitle, AppTitle);
         });
}

SettingsStore::SettingsStore(const QString& iniPath) {
    // The lambda captures iniPath by reference; open() calls it before the constructor returns.
    open(iniPath, [&] { return std::make_unique<QSettings>(iniPath, QSettings::IniFormat); });
}

void SettingsStore::open(const QString& path, std::function<std::unique_ptr<QSettings>()> make) {
    // Kept so fileName() can still name a rejected file.
    m_path = path;
    const QFileInfo info(path);
    // Reading a pipe or a device would never end, and a huge file would be read whole.
    if (info.exists() && !info.isFile())
        m_problem = QStringLiteral("設定ファイル「%1」は通常のファイルではないため、使わずに"
                                   "既定の設定で始めました。今回の設定の変更は保存されません。")
                        .arg(QDir::toNativeSeparators(path));
    else if (info.exists() && info.size() > MaxFileBytes)
        m_problem = QStringLiteral("設定ファイル「%1」は大きすぎるため、使わずに"
                                   "既定の設定で始めました。今回の設定の変更は保存されません。")
                        .arg(QDir::toNativeSeparators(path));
    else
        m_settings = make();
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    if (!m_settings)
        return m_memory.value(path(section, key), defaultValue);
    const QVariant v = m_settings->value(path(section, key));
    if (!v.isValid())
        return defaultValue;
    // A hand-edited value with unquoted commas comes back as a list; keep its text.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

bool SettingsStore::save(const QString& section, const QString& key, const QString& value) {
    if (!m_settings) {
        m_memory.insert(path(section, key), value);
        // The value is kept for this run, but false tells the caller nothing reached the file.
        return false;
    }
    // Windows store their choices as they load and on every click; a value already there needs
    // no rewrite of the whole file (and its sync to disk).
    const QVariant stored = m_settings->value(path(section, key));
    // A stored list or other non-string value is always rewritten, as is any value while the store
    // reports an error.
    if (stored.typeId() == QMetaType::QString && stored.toString() == value &&
        m_settings->status() == QSettings::NoError)
        return true;
    m_settings->setValue(path(section, key), value);
    // Syncing on each write makes status() report this write's outcome.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

bool SettingsStore::value(const BoolOption& option) const {
    // Absent keys take the default. A key present but blank goes to storedBool and reads as no.
    if (!holds(path(option.section, option.key)))
        return option.defaultValue;
    return storedBool(read(option.section, option.key));
}

qint64 SettingsStore::value(const IntOption& option) const {
    if (!holds(path(option.section, option.key)))
        return option.defaultValue;
    // For example, with range 0–10, a stored "25" reads as 10.
    return std::clamp(leadingInteger(read(option.section, option.key)), option.min, option.max);
}

bool SettingsStore::store(const BoolOption& option, bool on) {
    const bool words = option.spelling == BoolSpelling::Word;
    const QString text = words ? (on ? QStringLiteral("True") : QStringLiteral("False"))
                               : (on ? QStringLiteral("1") : QStringLiteral("0"));
    return save(option.section, option.key, text);
}

bool SettingsStore::store(const IntOption& option, qint64 number) {
    // Clamped on the way in too, so the file never holds an out-of-range number written here.
    return save(option.section, option.key,
                QString::number(std::clamp(number, option.min, option.max)));
}

QString SettingsStore::value(const TextOption& option) const {
    // The stored text is read twice, once by isSet and once here, and trimmed both times.
    return isSet(option) ? read(option.section, option.key).trimmed() : option.unset;
}

bool SettingsStore::isSet(const TextOption& option) const {
    const QString text = read(option.section, option.key).trimmed();
    return !text.isEmpty() && !option.isRetired(text);
}

QString SettingsStore::text(const TextOption& option, const QString& absent) const {
    // Unlike value(), nothing is trimmed, and `absent` applies only to a missing key, not an empty
    // one.
    return read(option.section, option.key, absent);
}

bool SettingsStore::store(const TextOption& option, const QString& text) {
    return save(option.section, option.key, text);
}

bool SettingsStore::holds(const QString& sectionKey) const {
    return m_settings ? m_settings->contains(sectionKey) : m_memory.contains(sectionKey);
}

QString SettingsStore::fileName() const {
    // In memory mode this is the rejected path given to open().
    return m_settings ? m_settings->fileName() : m_path;
}

} // namespace kazuna
