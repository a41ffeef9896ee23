// SPDX-License-Identifier: GPL-3.0-or-later
// The settings as they reach the real INI file: written through Settings, read back by a separate process
// (in-process, QSettings would hand back its own cached typed values), and a damaged file kept safe.
#include "core/LogStore.h"
#include "core/Settings.h"
#include "platform/linux/IniDefaultsStore.h"
#include "tests/core/SettingsSnapshot.h"
#include "tests/support/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <cstdio>

#include <sys/stat.h>

namespace {
const char* const kPrintSettings = "--print-settings";

QByteArray readFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString& fileName, const QByteArray& content)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// What QSettings cannot parse (an unterminated section) around lines it can.
const QByteArray kDamaged = "[General]\n"
                            "jiraEmail=me@example.com\n"
                            "hotkeyKeyCode=12\n"
                            "[Orvalin\n"
                            "displayTemplate={key}\n";

// Bytes that are no settings file at all, the same in every run.
QByteArray noiseBytes()
{
    QByteArray bytes;
    quint32 state = 20261218;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes.append(char(state >> 24));
    }
    return bytes;
}

// A real settings file under a Settings, as main() makes them, with the fake platform's log for its lines.
struct IniSettings {
    FakePlatform platform;
    std::unique_ptr<IniDefaultsStore> store;
    std::unique_ptr<Settings> settings;
};
std::unique_ptr<IniSettings> g_ini;

IniDefaultsStore* installIniStore(std::unique_ptr<IniDefaultsStore> store)
{
    g_ini.reset();
    g_ini = std::make_unique<IniSettings>();
    g_ini->store = std::move(store);
    g_ini->settings = std::make_unique<Settings>(*g_ini->store);
    return g_ini->store.get();
}

IniDefaultsStore* installIniStore(const QString& fileName)
{
    return installIniStore(std::make_unique<IniDefaultsStore>(fileName));
}

Settings& iniSettings()
{
    return *g_ini->settings;
}

bool runQuietly(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Makes a file or folder read-only in a way that holds for root as well (the immutable attribute; root ignores
// modes), or by its mode for anyone else; and undoes it.
bool setReadOnly(const QString& path, bool readOnly)
{
    if (::geteuid() == 0)
        return runQuietly(QStringLiteral("chattr"), {readOnly ? QStringLiteral("+i") : QStringLiteral("-i"), path});
    const bool folder = QFileInfo(path).isDir();
    QFile::Permissions mode = QFile::ReadOwner | (folder ? QFile::ExeOwner : QFile::Permissions());
    if (!readOnly)
        mode |= QFile::WriteOwner;
    return QFile::setPermissions(path, mode);
}

// The child process: opens the settings the way the application does and prints what it loaded.
int printSettings(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    IniDefaultsStore store;
    Settings settings(store);
    QJsonObject out = settingsSnapshot(settings);
    out.insert(QStringLiteral("fileName"), store.fileName());
    const QByteArray json = QJsonDocument(out).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}
} // namespace

class TestSettingsFile final : public QObject {
    Q_OBJECT
public:
    explicit TestSettingsFile(QString configHome) : m_configHome(std::move(configHome)) {}

private Q_SLOTS:
    void init();
    void everyValueSurvivesInAFreshProcess();
    void handWrittenFileLoads();
    void unreadableFileIsCopiedAside_data();
    void unreadableFileIsCopiedAside();
    void unreadableFileThatCannotBeCopiedIsLeftAlone();
    void fileWithNothingOfOrvalinsIsCopiedAside_data();
    void fileWithNothingOfOrvalinsIsCopiedAside();
    void fileWithNothingToLoseIsNotCopied_data();
    void fileWithNothingToLoseIsNotCopied();
    void fileAndCopiesAreTheUsersAlone_data();
    void fileAndCopiesAreTheUsersAlone();
    void aFileThatCannotBeWrittenIsWrittenOnceItCanBe_data();
    void aFileThatCannotBeWrittenIsWrittenOnceItCanBe();

private:
    QString m_configHome;
};

void TestSettingsFile::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestSettingsFile::everyValueSurvivesInAFreshProcess()
{
    IniDefaultsStore* store = installIniStore(std::make_unique<IniDefaultsStore>());
    const QString expectedFile = m_configHome + QStringLiteral("/Orvalin/Orvalin.conf");
    QCOMPARE(store->fileName(), expectedFile);
    QVERIFY(!QFile::exists(expectedFile));

    Settings& s = iniSettings();
    s.setBaseURL(QStringLiteral("https://acme.atlassian.net"));
    s.setEmail(QStringLiteral("me@example.com"));
    s.setCloudId(QStringLiteral("3f2b-cloud"));
    s.setHotkey(KeyCombo(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_B));
    s.setHotkey2(KeyCombo(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_F12));
    // Commas, quotes, a leading "@", a leading blank and non-ASCII text all have to come back as typed.
    s.setDisplayTemplate(QStringLiteral(" {key}, \"{TYPE}\" ; {summary} = <b>x</b> \\"));
    s.setConfluenceTemplate(QStringLiteral("@ByteArray({title}) \u2014 {space}"));
    s.setAccountBaseURL(QStringLiteral("https://crm.example.com/records?id="));
    s.setPasteFormat(PasteFormat::markdown);
    s.setAccountPasteFormat(PasteFormat::plainText);
    s.setRestoreClipboardAfterPaste(false);
    s.setCommentEmoji(QString());
    s.setTypeEmojiMappings({{QUuid::createUuid(), QStringLiteral("Bug, \"big\""), QStringLiteral("\U0001F41B")},
                            {QUuid::createUuid(), QStringLiteral("Incident"), QStringLiteral("\U0001F6A8")}});
    s.setTokenSavedAt(QDateTime::fromMSecsSinceEpoch(1712345678123, Qt::UTC));
    QCOMPARE(logMessages(), QStringList());

    const QByteArray written = readFile(expectedFile);
    QVERIFY(!written.isEmpty());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configHome);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kPrintSettings)});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QCOMPARE(child.readAllStandardError(), QByteArray());

    QJsonParseError error;
    QJsonObject loaded = QJsonDocument::fromJson(child.readAllStandardOutput(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(loaded.take(QStringLiteral("fileName")).toString(), expectedFile);
    QCOMPARE(loaded, settingsSnapshot(s));
    // Loading wrote nothing.
    QCOMPARE(readFile(expectedFile), written);

    // And the last-launch rules hold on the file too: a removed token date stays removed.
    s.setTokenSavedAt(std::nullopt);
    QVERIFY(!readFile(expectedFile).contains("tokenSavedAt"));
}

void TestSettingsFile::handWrittenFileLoads()
{
    // Everything in a file is text: numbers, Booleans and the token date are converted on loading.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hand.conf"));
    const QByteArray content = "[General]\n"
                               "hotkeyKeyCode=12\n"
                               "hotkeyModifiers=0\n"
                               "hotkey2KeyCode=-3\n"
                               "hotkey2Modifiers=4294967296\n"
                               "restoreClipboardAfterPaste=false\n"
                               "pasteFormat=urlOnly\n"
                               "accountPasteFormat=markdown\n"
                               "tokenSavedAt=1712345678.5\n"
                               "commentEmoji=\n"
                               "displayTemplate=\n"
                               "jiraEmail=me@example.com\n"
                               "typeEmojiMappings=@ByteArray([])\n";
    QVERIFY(writeFile(file, content));
    installIniStore(file);
    const Settings& s = iniSettings();
    // An old file's key codes: a 0 half of the primary hotkey is the default's half, a broken alternate is none.
    QCOMPARE(s.hotkey(), KeyCombo(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, Qt::Key_Q));
    QCOMPARE(s.hotkey2(), KeyCombos::none);
    QCOMPARE(s.restoreClipboardAfterPaste(), false);
    QCOMPARE(s.pasteFormat(), PasteFormat::richLink);
    QCOMPARE(s.accountPasteFormat(), PasteFormat::markdown);
    QCOMPARE(s.tokenSavedAt(), std::optional(QDateTime::fromMSecsSinceEpoch(1712345678500, Qt::UTC)));
    QCOMPARE(s.commentEmoji(), QString());
    QCOMPARE(s.displayTemplate(), QStringLiteral("{key} - {TYPE} - {summary}"));
    QCOMPARE(s.email(), QStringLiteral("me@example.com"));
    QCOMPARE(s.typeEmojiMappings(), QList<TypeEmojiMapping>());
    QCOMPARE(logMessages(), QStringList());
    // Read once, the old key codes are written back in today's form; everything else stays as it was.
    const QByteArray rewritten = readFile(file);
    QVERIFY2(rewritten.contains("\nhotkey=Ctrl+Alt+Meta+Q\n"), rewritten.constData());
    QVERIFY2(rewritten.contains("\nhotkey2=\n"), rewritten.constData());
    QVERIFY(!rewritten.contains("KeyCode") && !rewritten.contains("Modifiers"));
    for (const QByteArray& line : content.split('\n')) {
        if (!line.startsWith("hotkey"))
            QVERIFY2(rewritten.contains(line), line.constData());
    }
}

void TestSettingsFile::unreadableFileIsCopiedAside_data()
{
    QTest::addColumn<QStringList>("earlierCopies");
    QTest::addColumn<QString>("expectedCopy");

    QTest::newRow("first copy") << QStringList() << QStringLiteral("Orvalin.conf.unreadable");
    QTest::newRow("earlier copies are kept")
        << QStringList{QStringLiteral("Orvalin.conf.unreadable"), QStringLiteral("Orvalin.conf.unreadable-1")}
        << QStringLiteral("Orvalin.conf.unreadable-2");
}

void TestSettingsFile::unreadableFileIsCopiedAside()
{
    QFETCH(QStringList, earlierCopies);
    QFETCH(QString, expectedCopy);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Orvalin.conf"));
    QVERIFY(writeFile(file, kDamaged));
    for (const QString& name : earlierCopies)
        QVERIFY(writeFile(dir.filePath(name), "earlier " + name.toUtf8()));

    IniDefaultsStore* store = installIniStore(file);
    const QString copy = dir.filePath(expectedCopy);
    QCOMPARE(store->backupOfUnreadableStore(), std::optional(copy));
    QCOMPARE(store->unreadableStoreLeftUnchanged(), std::nullopt);
    QCOMPARE(readFile(copy), kDamaged);

    Settings& s = iniSettings();
    QCOMPARE(logMessages(),
             QStringList{QStringLiteral("app: settings file could not be read; a copy was kept at ") + copy});
    // What could be read is used.
    QCOMPARE(s.email(), QStringLiteral("me@example.com"));
    QCOMPARE(s.hotkey().key(), Qt::Key_Q);

    // Writing goes on as usual; the copy keeps the user's original bytes, earlier copies stay untouched.
    s.setEmail(QStringLiteral("you@example.com"));
    QVERIFY(readFile(file).contains("jiraEmail=you@example.com"));
    QCOMPARE(readFile(copy), kDamaged);
    for (const QString& name : earlierCopies)
        QCOMPARE(readFile(dir.filePath(name)), "earlier " + name.toUtf8());

    // Only one line, however often the store is used.
    s.setCloudId(QStringLiteral("c"));
    QCOMPARE(logMessages().size(), 1);
}

void TestSettingsFile::unreadableFileThatCannotBeCopiedIsLeftAlone()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Orvalin.conf"));
    QVERIFY(writeFile(file, kDamaged));
    // Every name a copy could take is in use.
    for (int attempt = 0; attempt < IniDefaultsStore::maxBackupNames; ++attempt)
        QVERIFY(writeFile(IniDefaultsStore::backupName(file, attempt), "taken"));
    QCOMPARE(IniDefaultsStore::backupName(file, 0), file + QStringLiteral(".unreadable"));
    QCOMPARE(IniDefaultsStore::backupName(file, 7), file + QStringLiteral(".unreadable-7"));

    IniDefaultsStore* store = installIniStore(file);
    QCOMPARE(store->backupOfUnreadableStore(), std::nullopt);
    QCOMPARE(store->unreadableStoreLeftUnchanged(), std::optional(file));

    Settings& s = iniSettings();
    QCOMPARE(logMessages(), QStringList{QStringLiteral("app: settings file could not be read or copied aside; it is "
                                                       "left unchanged and changes are not saved: ") +
                                        file});
    QCOMPARE(s.email(), QStringLiteral("me@example.com"));

    // Changes hold for this run, in memory, and never reach the file.
    s.setEmail(QStringLiteral("you@example.com"));
    s.setHotkey(KeyCombo(Qt::ControlModifier, Qt::Key_J));
    s.setTokenSavedAt(QDateTime::currentDateTimeUtc());
    s.setTokenSavedAt(std::nullopt);
    QCOMPARE(s.email(), QStringLiteral("you@example.com"));
    QCOMPARE(store->value(QStringLiteral("jiraEmail")), QVariant(QStringLiteral("you@example.com")));
    QCOMPARE(store->value(QStringLiteral("hotkey")), QVariant(QStringLiteral("Ctrl+J")));
    QVERIFY(!store->contains(QStringLiteral("tokenSavedAt")));
    QCOMPARE(readFile(file), kDamaged);

    // Nor when the store goes away (QSettings saves pending changes on destruction).
    g_ini.reset();
    QCOMPARE(readFile(file), kDamaged);
}

void TestSettingsFile::fileWithNothingOfOrvalinsIsCopiedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("email");
    QTest::newRow("random bytes") << noiseBytes() << QString();
    QTest::newRow("keys of another program") << QByteArray("[General]\nfoo=bar\n[Window]\nwidth=3\n") << QString();
    QTest::newRow("only comments") << QByteArray("; my notes\n# keep these\n") << QString();
    // A stored value that Qt cannot load (here one cut short) would be written back as "@Invalid()".
    QTest::newRow("a value that does not load")
        << QByteArray("[General]\njiraEmail=me@example.com\ntypeEmojiMappings=@Variant(\\0\\0)\n")
        << QStringLiteral("me@example.com");
}

void TestSettingsFile::fileWithNothingOfOrvalinsIsCopiedAside()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, email);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Orvalin.conf"));
    QVERIFY(writeFile(file, content));

    IniDefaultsStore* store = installIniStore(file);
    Settings& s = iniSettings();
    const QString copy = file + QStringLiteral(".unreadable");
    QCOMPARE(store->backupOfUnreadableStore(), std::optional(copy));
    QCOMPARE(readFile(copy), content);
    QCOMPARE(logMessages(),
             QStringList{QStringLiteral("app: settings file could not be read; a copy was kept at ") + copy});
    QCOMPARE(s.email(), email);
    QCOMPARE(s.typeEmojiMappings(), Settings::defaultTypeEmojiMappings());

    // The first write leaves the copy as it was and writes no value Qt could not load.
    s.setDisplayTemplate(QStringLiteral("{key}"));
    QCOMPARE(readFile(copy), content);
    const QByteArray written = readFile(file);
    QVERIFY(written.contains("displayTemplate={key}"));
    QVERIFY2(!written.contains("@Invalid"), written.constData());

    // Once written by Orvalin, the file opens as readable.
    installIniStore(file);
    QCOMPARE(iniSettings().displayTemplate(), QStringLiteral("{key}"));
    QCOMPARE(iniSettings().email(), email);
    QCOMPARE(logMessages(), QStringList());
    QVERIFY(!QFile::exists(file + QStringLiteral(".unreadable-1")));
}

namespace {
int modeOf(const QString& fileName)
{
    struct stat status {};
    return ::stat(QFile::encodeName(fileName).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}
} // namespace

// The file names the user's sites and e-mail: a new one, an older one made 0644, and a copy of a damaged one are
// all 0600 once Orvalin has opened or written them, whatever the umask lets a new file have.
void TestSettingsFile::fileAndCopiesAreTheUsersAlone_data()
{
    QTest::addColumn<QByteArray>("earlier"); // the file's content before; empty = no file
    QTest::addColumn<int>("earlierMode");
    QTest::addColumn<bool>("copied");

    QTest::newRow("new file") << QByteArray() << 0 << false;
    QTest::newRow("earlier file readable by all")
        << QByteArray("[General]\njiraEmail=me@example.com\n") << 0644 << false;
    QTest::newRow("damaged file and its copy") << kDamaged << 0644 << true;
}

void TestSettingsFile::fileAndCopiesAreTheUsersAlone()
{
    QFETCH(QByteArray, earlier);
    QFETCH(int, earlierMode);
    QFETCH(bool, copied);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Orvalin/Orvalin.conf"));
    if (!earlier.isEmpty()) {
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Orvalin"))));
        QVERIFY(writeFile(file, earlier));
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(earlierMode)), 0);
    }
    const mode_t umask = ::umask(0022);
    IniDefaultsStore* store = installIniStore(file);
    iniSettings().setEmail(QStringLiteral("you@example.com"));
    ::umask(umask);

    QVERIFY(readFile(file).contains("jiraEmail=you@example.com"));
    QCOMPARE(modeOf(file), 0600);
    QCOMPARE(store->backupOfUnreadableStore().has_value(), copied);
    if (copied) {
        QCOMPARE(readFile(*store->backupOfUnreadableStore()), kDamaged);
        QCOMPARE(modeOf(*store->backupOfUnreadableStore()), 0600);
    }
    // Later writes keep the mode.
    iniSettings().setCloudId(QStringLiteral("c"));
    QCOMPARE(modeOf(file), 0600);
}

void TestSettingsFile::fileWithNothingToLoseIsNotCopied_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank lines") << QByteArray("\n \n\t\n");
    QTest::newRow("Orvalin's keys among others")
        << QByteArray("[General]\njiraEmail=me@example.com\nsomethingNewer=1\n");
}

void TestSettingsFile::fileWithNothingToLoseIsNotCopied()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Orvalin.conf"));
    QVERIFY(writeFile(file, content));
    IniDefaultsStore* store = installIniStore(file);
    iniSettings().setCloudId(QStringLiteral("c"));
    QCOMPARE(store->backupOfUnreadableStore(), std::nullopt);
    QCOMPARE(store->unreadableStoreLeftUnchanged(), std::nullopt);
    QCOMPARE(logMessages(), QStringList());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Orvalin.conf")});
}

void TestSettingsFile::aFileThatCannotBeWrittenIsWrittenOnceItCanBe_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only file") << QStringLiteral("file");
    QTest::newRow("read-only folder") << QStringLiteral("folder");
    QTest::newRow("full disk") << QStringLiteral("disk");
}

void TestSettingsFile::aFileThatCannotBeWrittenIsWrittenOnceItCanBe()
{
    using namespace std::chrono_literals;
    QFETCH(QString, cause);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath(QStringLiteral("Orvalin"));
    QVERIFY(QDir().mkpath(folder));
    // A small disk of its own, filled up below: a tmpfs mounted on the folder (root only).
    bool mounted = false;
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            runQuietly(QStringLiteral("umount"), {folder});
    });
    if (cause == QStringLiteral("disk")) {
        if (::geteuid() != 0 ||
            !runQuietly(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                  QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder}))
            QSKIP("a full disk needs a tmpfs of the test's own, which root may mount here");
        mounted = true;
    }
    const QString file = folder + QStringLiteral("/Orvalin.conf");
    QVERIFY(writeFile(file, "[General]\njiraEmail=old@example.com\n"));
    installIniStore(file);
    Settings& s = iniSettings();
    s.setWriteRetryInterval(20ms);
    QSignalSpy failed(&s, &Settings::writeFailed);

    const QString blocked = cause == QStringLiteral("file") ? file : folder;
    const QString filler = folder + QStringLiteral("/filler");
    bool readOnly = false;
    const auto writable = qScopeGuard([&] {
        if (readOnly)
            setReadOnly(blocked, false);
    });
    if (cause == QStringLiteral("disk")) {
        QFile fill(filler);
        QVERIFY(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    } else {
        readOnly = setReadOnly(blocked, true);
        if (!readOnly)
            QSKIP("this file system keeps no read-only attribute");
    }

    s.setEmail(QStringLiteral("new@example.com"));
    // Used for the session, and said: once in a notification's signal naming the file, and in the log.
    QCOMPARE(s.email(), QStringLiteral("new@example.com"));
    QVERIFY(s.writeFailing());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toString(), file);
    const QString reason = failed.first().at(1).toString();
    qInfo("%s: %s", qPrintable(cause), qPrintable(reason));
    QVERIFY2(cause != QStringLiteral("disk") || reason.startsWith(QStringLiteral("the disk is full")),
             qPrintable(reason));
    QVERIFY(logMessages().contains(QStringLiteral("app: settings could not be written to %1 (%2); they apply for "
                                                  "this session and are written once that is possible")
                                       .arg(file, reason)));
    QVERIFY(readFile(file).contains("old@example.com"));

    // Once the file can be written, the value reaches it without another change, and a restart finds it.
    if (cause == QStringLiteral("disk"))
        QVERIFY(QFile::remove(filler));
    else
        QVERIFY(setReadOnly(blocked, false));
    readOnly = false;
    QTRY_VERIFY(!s.writeFailing());
    QCOMPARE(logMessages().last(), QStringLiteral("app: settings written to ") + file);
    QVERIFY2(readFile(file).contains("jiraEmail=new@example.com"), readFile(file).constData());
    IniDefaultsStore restarted(file);
    QCOMPARE(Settings(restarted).email(), QStringLiteral("new@example.com"));
    g_ini.reset();
}

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], kPrintSettings) == 0)
        return printSettings(argc, argv);

    // QSettings fixes its configuration folder on first use: point it at a private one before anything runs.
    QTemporaryDir configHome;
    if (!configHome.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    QCoreApplication app(argc, argv);
    TestSettingsFile test(configHome.path());
    QTEST_SET_MAIN_SOURCE_PATH
    const int result = QTest::qExec(&test, argc, argv);
    g_ini.reset();
    return result;
}

#include "tst_settingsfile.moc"
