/*
 * Checks the texts, paths and height worked out for a start window, and the test that decides
 * whether a folder can be opened. Both work on plain values and paths, so no window is needed.
 */
#include <core/MsgIniRules.h>

#include <StartupFormTexts.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(MsgIniRulesTest, ViewJoinsTheProgramFolderWithSlashes) {
    TFormMsgIniTexts texts;
    texts.caption = QStringLiteral("Sorvan");
    texts.programFolder = QStringLiteral("/opt/sorvan/");
    // The third text is left empty on purpose, to reach the built-in English one.
    texts.texts = {QStringLiteral("Getting started"), QStringLiteral("Load:"), QString(),
                   QStringLiteral("Open")};
    const TMsgIniView full = MsgIniView(texts, true);
    EXPECT_EQ(full.Caption, QStringLiteral("Sorvan - Getting started"));
    EXPECT_EQ(full.LispFile, QStringLiteral("/opt/sorvan/Sorvan.lsp"));
    EXPECT_EQ(full.ExamplesFolder, QStringLiteral("/opt/sorvan/Example/"));
    EXPECT_EQ(full.InfoLoad, QStringLiteral("Load:"));
    EXPECT_EQ(full.InfoExamples, QStringLiteral("Examples were installed in the following folder:"))
        << "an empty line keeps the English text";
    EXPECT_EQ(full.ClientHeight, 301);

    // The same folder without its closing slash must give the same path, with neither a missing
    // nor a doubled slash.
    texts.programFolder = QStringLiteral("/opt/sorvan");
    const TMsgIniView examples = MsgIniView(texts, false);
    EXPECT_FALSE(examples.ShowInstallPart);
    // Without the install part the window shrinks from 301 to 148.
    EXPECT_EQ(examples.ClientHeight, 148);
    EXPECT_EQ(examples.ExamplesFolder, QStringLiteral("/opt/sorvan/Example/"));
}

TEST(MsgIniRulesTest, OnlyAnExistingFolderIsOpened) {
    QTemporaryDir dir;
    EXPECT_TRUE(MsgIniFolderExists(dir.path()));
    EXPECT_FALSE(MsgIniFolderExists(dir.filePath(QStringLiteral("Example/"))));
    EXPECT_FALSE(MsgIniFolderExists(QString()));
    QFile file(dir.filePath(QStringLiteral("Example")));
    // Opening for writing creates the file, so the path now exists without being a folder.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(MsgIniFolderExists(file.fileName())) << "a file of that name is no folder";
}
