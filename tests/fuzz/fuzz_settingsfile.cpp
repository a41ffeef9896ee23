// SPDX-License-Identifier: GPL-3.0-or-later
// Loading any settings file gives settings that every part of Orvalin can use as they are.
#include "core/PasteFormat.h"
#include "core/Settings.h"
#include "platform/linux/IniDefaultsStore.h"
#include "tests/fuzz/FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
QTemporaryDir* directory = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInput::startApplication(argc, argv, true);
    directory = new QTemporaryDir;
    return directory->isValid() ? 0 : 1;
}

// Input: the file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A new name for every input: QSettings keeps parsed files by name and may not notice a quick rewrite.
    static int counter = 0;
    const QString fileName = directory->filePath(QString::number(++counter) + u".conf"_s);
    {
        QFile file(fileName);
        FuzzInput::check(file.open(QIODevice::WriteOnly), "the input file can be written");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    {
        IniDefaultsStore store(fileName);
        const Settings settings(store);
        FuzzInput::check(KeyCombos::isSet(settings.hotkey()), "the primary hotkey is always a combination");
        FuzzInput::check(!settings.displayTemplate().isEmpty() && !settings.confluenceTemplate().isEmpty(),
                         "both templates always have text");
        FuzzInput::check(settings.pasteFormat() != PasteFormat::urlOnly,
                         "Jira and Confluence links never load as bare URLs");
        FuzzInput::check(!settings.hotkeyDisplay().isEmpty() && !settings.hotkey2Display().isEmpty(),
                         "both hotkeys read as text");
        if (const auto days = settings.daysSinceTokenSaved())
            FuzzInput::check(*days >= 0, "a token is never saved in the future", QString::number(*days));
        for (const TypeEmojiMapping& row : settings.typeEmojiMappings())
            FuzzInput::check(!row.id.isNull(), "every emoji row has an id");
        (void)settings.updateFeedURL();
        (void)settings.tokenIsAging();
    }

    QCoreApplication::sendPostedEvents();
    for (const QString& name : QDir(directory->path()).entryList(QDir::Files))
        QFile::remove(directory->filePath(name));
    return 0;
}
