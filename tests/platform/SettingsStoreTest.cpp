/*
 * Tests SettingsStore and the INI text functions. Values written through a store are flushed to a
 * file and then read back twice, once by a fresh SettingsStore and once by QSettings in IniFormat,
 * so both readers must agree on quoting and escaping. Further tests check four things: values
 * QSettings wrote survive a rewrite; Flush writes only after a change and only with owner
 * permissions; a FIFO or a full disk makes Flush fail and leaves the path as it was. The last test
 * gives ParseIniText malformed lines and checks that FormatIniText round-trips the values it kept.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSize>

#include "TestSupport.h"
#include "platform/IniText.h"
#include "platform/SettingsStore.h"

namespace kv {

// Text values as the tests compare them.
void PrintTo(const IniValue& v, std::ostream* os) { *os << (v.plain ? v.text.toStdString() : v.stored.toStdString()); }

namespace {

// QSettings reads these values as kKey + '/' + name, so the slashes and blanks in this section
// name must come out as its nested groups.
const QString kKey = "Software/Maker/Product 2002/Settings";

// Texts that need every kind of care on the way through the file.
const QString kAwkward[] = {
    "",
    "plain",
    " leading and trailing blanks ",
    "a, comma; semicolon = equals",
    "quote \" and backslash \\ and slash /",
    "@at first",
    "@@two ats",
    "line\nfeed\r\nand\ttab",
    QString("zero") + QChar(0) + "after",
    QString("bell\x07") + "1 then a hex digit",
    "\xc3\xa9t\xc3\xa9 \xe2\x82\xac",
    "{space}",
};

TEST(SettingsStore, EveryTextComesBackAsItWasAndQSettingsReadsItAlike) {
    test::TempFolder folder;
    const QString path = folder.Path("cfg/kvpool.ini");
    {
        SettingsStore store(path);
        int n = 0;
        // n++ runs once per text, so the names run from "Value 0" to "Value 11" in the order of
        // kAwkward.
        for (const QString& text : kAwkward) store.Write(kKey, QString("Value %1").arg(n++), text);
        // The read below shows that a slash in a key name comes back as an underscore, under
        // "Name_With Slash".
        store.Write("Top", "Name/With Slash", "x");
        // General is a section name that QSettings handles specially, so both readers below must
        // still find this value under General/Kept apart.
        store.Write("General", "Kept apart", "g");
        // The block ends the first store before the second one opens the same path.
        ASSERT_TRUE(store.Flush()) << store.ErrorText().toStdString();
    }
    SettingsStore again(path);
    EXPECT_TRUE(again.ReadOk());
    QSettings qt(path, QSettings::IniFormat);
    int n = 0;
    for (const QString& text : kAwkward) {
        const QString name = QString("Value %1").arg(n++);
        QString expected = text;
        while (expected.endsWith(' ')) expected.chop(1);  // stored without trailing blanks
        // The "default" argument shows up wherever a value went missing on the way through the
        // file.
        const QString read = again.Read(kKey, name, "default");
        // The store's Read stops at the first NUL. For "zero" + NUL + "after", indexOf gives 4 and
        // left(4) gives "zero"; where there is no NUL, left(-1) keeps the whole text.
        EXPECT_EQ(read, expected.left(expected.indexOf(QChar(0)) < 0 ? -1 : expected.indexOf(QChar(0))))
            << name.toStdString();
        // QSettings, unlike the store, returns the text including the NUL and what follows it.
        EXPECT_EQ(qt.value(kKey + '/' + name).toString(), expected) << name.toStdString();
    }
    EXPECT_EQ(again.Read("Top", "Name_With Slash"), "x");
    EXPECT_EQ(again.Read("General", "Kept apart"), "g");
    EXPECT_EQ(qt.value("General/Kept apart").toString(), "g");
    // A name that was never written gives back the default.
    EXPECT_EQ(again.Read(kKey, "missing", "default"), "default");
}

TEST(SettingsStore, ReadsWhatQSettingsWroteAndCarriesOtherValuesThrough) {
    test::TempFolder folder;
    const QString path = folder.Path("kvpool.ini");
    {
        QSettings qt(path, QSettings::IniFormat);
        qt.setValue(kKey + "/Text", "a = b");
        qt.setValue(kKey + "/Number", 42);
        qt.setValue(kKey + "/List", QStringList{"P", "B"});
        qt.setValue(kKey + "/Size", QSize(3, 4));
        qt.setValue(kKey + "/At", "@home");
        // Loose has no group, so it goes in QSettings' top-level section, which the store reads
        // with an empty section name.
        qt.setValue("Loose", "top level");
    }
    SettingsStore store(path);
    EXPECT_EQ(store.Read(kKey, "Text"), "a = b");
    // A number that QSettings wrote reads back from the store as its digits.
    EXPECT_EQ(store.Read(kKey, "Number"), "42");
    // The leading @ must come back as written, even though QSettings uses @ to mark typed values.
    EXPECT_EQ(store.Read(kKey, "At"), "@home");
    EXPECT_EQ(store.Read("", "Loose"), "top level");
    // A list or a typed value is not a text: it reads as the default but stays in the file.
    EXPECT_EQ(store.Read(kKey, "List", "d"), "d");
    EXPECT_EQ(store.Read(kKey, "Size", "d"), "d");
    // Contains finds the Size entry even though Read only gives the default for it.
    EXPECT_TRUE(store.Contains(kKey, "Size"));
    // Rewriting one text must leave the list, the size and the top-level value exactly as
    // QSettings encoded them.
    store.Write(kKey, "Text", "changed");
    ASSERT_TRUE(store.Flush());
    QSettings qt(path, QSettings::IniFormat);
    EXPECT_EQ(qt.value(kKey + "/Text").toString(), "changed");
    EXPECT_EQ(qt.value(kKey + "/Size").toSize(), QSize(3, 4));
    EXPECT_EQ(qt.value(kKey + "/List").toStringList(), (QStringList{"P", "B"}));
    EXPECT_EQ(qt.value("Loose").toString(), "top level");
}

TEST(SettingsStore, FileIsWrittenOnlyWhenAValueChangedAndOnlyForItsOwner) {
    test::TempFolder folder;
    const QString path = folder.Path("kvpool.ini");
    {
        SettingsStore store(path);
        // Flush with nothing written succeeds without creating the file.
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(QFile::exists(path)) << "nothing to write";
        store.Write(kKey, "VersionLetter", "a");
        ASSERT_TRUE(store.Flush());
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    // The flushed file gives no read or write access to group or others.
    EXPECT_FALSE(QFile::permissions(path) & others);
    // The file's inode is recorded, and an equal inode after the second Flush shows the file was
    // not replaced.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    {
        SettingsStore store(path);
        store.Write(kKey, "VersionLetter", "a");
        ASSERT_TRUE(store.Flush());
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the same value was written again";
}

TEST(SettingsStore, SomethingElseAtThePathIsReportedAndLeftAlone) {
    test::TempFolder folder;
    const QString fifo = folder.Path("fifo.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SettingsStore store(fifo);  // does not wait for a writer
    // The constructor reports the FIFO through ReadOk and ErrorText rather than blocking on it.
    EXPECT_FALSE(store.ReadOk());
    EXPECT_EQ(store.ErrorText(), "The settings file " + fifo + " is not a regular file.");
    store.Write(kKey, "Name", "value");
    // Flush refuses to write the value to anything other than a regular file.
    EXPECT_FALSE(store.Flush());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    // After the failed Flush, the path is still the FIFO that mkfifo made.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(SettingsStore, FullDiskKeepsTheOldFile) {
    test::SmallDisk disk(16);
    // The test is skipped wherever no small file system can be set up.
    if (!disk.IsValid()) GTEST_SKIP() << "no small file system: " << disk.Reason().toStdString();
    const QString path = disk.Path("kvpool.ini");
    {
        SettingsStore store(path);
        store.Write(kKey, "First Time", "N");
        ASSERT_TRUE(store.Flush());
    }
    const QByteArray before = test::ReadAll(path);
    SettingsStore store(path);
    store.Write(kKey, "Big", QString(20000, 'x'));
    // The Flush that runs out of space fails, and ErrorText begins with the path and then the
    // cause.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.ErrorText().startsWith("The settings file " + path + " could not be written: "));
    EXPECT_EQ(test::ReadAll(path), before);
    // The folder holds only kvpool.ini, so the failed Flush left no other entry behind.
    EXPECT_EQ(test::FolderEntries(disk.Path()), QStringList{"kvpool.ini"});
}

TEST(IniText, OddLinesAreSkippedAndNothingFails) {
    // Four lines are skipped: the one with no '=', the unclosed section, the empty key and the
    // comment. Only a, c, d and e are kept.
    const IniValues v = ParseIniText(
        "no equals sign\n"
        "[unclosed\n"
        "=no key\n"
        "; comment=1\n"
        "[Sec%20tion]\n"
        "a%2Fb=\"quoted\" ; trailing comment\n"
        "c = bare text with  inner  blanks   \n"
        "d=\\x41\\102\\n\n"
        "e=\"unterminated\n");
    // %20 decodes to a blank in the section name and %2F to a slash in the key; the quotes and the
    // trailing comment are dropped.
    EXPECT_EQ(v.value("Sec tion/a/b").text, "quoted");
    // A bare value loses its outer blanks but keeps its inner runs of blanks.
    EXPECT_EQ(v.value("Sec tion/c").text, "bare text with  inner  blanks");
    // \x41 is a hex escape and \102 an octal one, so the escapes yield "AB" followed by a newline.
    EXPECT_EQ(v.value("Sec tion/d").text, "AB\n");
    // A quote left open keeps the text up to the end of the line.
    EXPECT_EQ(v.value("Sec tion/e").text, "unterminated");
    EXPECT_EQ(v.size(), 4);
    // Formatting the kept values and parsing them again gives the same values back.
    EXPECT_EQ(ParseIniText(FormatIniText(v)), v);
}

}  // namespace

}  // namespace kv
