// The settings store over an INI file of any content: every key reads, a saved value reads back.

#include "core/settings/settingsstore.h"
#include "fuzzsupport.h"

using namespace kazuna;
using namespace kazuna::fuzz;

namespace {
const char* const Keys[] = {"InstallDir", "TnuocNepo",       "URLMyHomePage", "URLMizuhoBank",
                            "URLHelp",    "StandardBrowDir", "HitCheck1",     "ListNum",
                            "SumCheck1",  "SpaceOption1"};
}

// Writes the input as an INI file, reads every listed key from both sections, saves one value, and
// checks it reads back in the same store and, when saved, in a new one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = scratchPath(QStringLiteral("Kazuna.ini"));
    writeBytes(path, inputOf(data, size));
    bool saved = false;
    {
        SettingsStore store(path);
        for (const QString& section : {SettingsStore::Settings, SettingsStore::CheckList})
            for (const char* key : Keys)
                store.read(section, QLatin1String(key), QStringLiteral("default"));
        saved = store.save(SettingsStore::Settings, QStringLiteral("TnuocNepo"),
                           QStringLiteral("AC1B"));
        require(store.read(SettingsStore::Settings, QStringLiteral("TnuocNepo")) ==
                    QStringLiteral("AC1B"),
                "a saved value reads back");
    }
    // Only a save reported as done is checked at the next open.
    if (saved) {
        const SettingsStore again(path);
        require(again.read(SettingsStore::Settings, QStringLiteral("TnuocNepo")) ==
                    QStringLiteral("AC1B"),
                "a saved value is there at the next start");
    }
    return 0;
}
