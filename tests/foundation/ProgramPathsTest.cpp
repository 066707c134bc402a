/*
 * Checks that program files resolve beside the executable by default, and in a temporary folder
 * for as long as a TempProgramFolder lives.
 */
#include "ProgramPaths.h"
#include "TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

TEST(ProgramPaths, DefaultsToTheExecutableFolder) {
    EXPECT_EQ(ProgramPaths::programFolder(), QCoreApplication::applicationDirPath());
}

TEST(ProgramPaths, TempFolderRedirectsProgramFiles) {
    QString folder;
    {
        TempProgramFolder temp;
        folder = temp.path();
        EXPECT_EQ(ProgramPaths::programFile("Sorvan.ini"), QDir(folder).filePath("Sorvan.ini"));
        ASSERT_TRUE(ProgramPaths::enterProgramFolder());
        // The current folder comes back with links resolved, so the canonical path is compared.
        EXPECT_EQ(QDir::currentPath(), QDir(folder).canonicalPath());
    }
    EXPECT_NE(ProgramPaths::programFolder(), folder);
}
