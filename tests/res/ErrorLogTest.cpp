// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include "res/EngineObject.h"
#include "support/TempFolder.h"

namespace {

// Messages from LogError gather in memory until WriteErrorFile appends them to ERROR.TXT and
// empties the list; constructing an EngineObject deletes the file left by an earlier run. The list
// is shared by the whole process, so each test writes it out before it ends, or its messages would
// turn up in the next one. A TempFolder is made first in each test, and the log file lands in it.
TEST(ErrorLog, FileBytesAreEachMessageThenCrLf) {
    TempFolder folder;
    LogError("Kann %s nicht oeffnen !\n", "scores");
    LogError("Unknown Global Menu");
    WriteErrorFile();
    // The line end in a message's own text is kept, and CR LF follows it all the same.
    EXPECT_EQ(folder.Read("ERROR.TXT"),
              std::string("Kann scores nicht oeffnen !\n\r\nUnknown Global Menu\r\n"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST(ErrorLog, OneMessageGivesThirtyBytes) {
    TempFolder folder;
    LogError("Kann %s nicht oeffnen !\n", "scores");
    WriteErrorFile();
    std::string bytes = folder.Read("ERROR.TXT");
    // The text with its own line feed is 28 bytes and CR LF makes 30, so the last three start at
    // 27.
    ASSERT_EQ(bytes.size(), 30u);
    EXPECT_EQ(bytes.substr(27), "\n\r\n");
}

TEST(ErrorLog, EmptyRunLeavesEmptyFileAndConstructionDeletesTheOldOne) {
    TempFolder folder;
    folder.Write("ERROR.TXT", "left from an earlier run\r\n");
    {
        EngineObject root;
        EXPECT_FALSE(folder.Exists("ERROR.TXT"));
    }
    WriteErrorFile();
    // Writing with no messages still creates the file.
    ASSERT_TRUE(folder.Exists("ERROR.TXT"));
    EXPECT_EQ(folder.Read("ERROR.TXT"), "");
}

TEST(ErrorLog, OnlyTheExactNameIsDeletedAndWritten) {
    TempFolder folder;
    folder.Write("error.txt", "the player's notes");
    folder.Write("Error.Txt", "more notes");
    folder.Write("ERROR.TXT", "old log");
    { EngineObject root; }
    EXPECT_FALSE(folder.Exists("ERROR.TXT"));
    LogError("new");
    WriteErrorFile();
    EXPECT_EQ(folder.Read("ERROR.TXT"), "new\r\n");
    EXPECT_EQ(folder.Read("error.txt"), "the player's notes");
    EXPECT_EQ(folder.Read("Error.Txt"), "more notes");
}

TEST(ErrorLog, ALinkAtTheLogIsNotFollowed) {
    TempFolder folder;
    folder.Write("elsewhere", "keep");
    ASSERT_EQ(::symlink(folder.File("elsewhere").c_str(), folder.File("ERROR.TXT").c_str()), 0);
    LogError("message");
    WriteErrorFile();
    EXPECT_EQ(folder.Read("elsewhere"), "keep");
    // The message is dropped from the list even though it could not be written.
    EXPECT_EQ(ErrorCount(), 0);
    // Start-up removes the link itself, not what it points at.
    { EngineObject root; }
    EXPECT_TRUE(folder.Exists("elsewhere"));
    // access follows links and the target still exists, so a failure here means the link itself is
    // gone.
    EXPECT_EQ(::access(folder.File("ERROR.TXT").c_str(), F_OK), -1);
}

TEST(ErrorLog, AppendsToAFileWrittenInTheSameRun) {
    TempFolder folder;
    LogError("first");
    WriteErrorFile();
    LogError("second");
    WriteErrorFile();
    EXPECT_EQ(folder.Read("ERROR.TXT"), "first\r\nsecond\r\n");
}

TEST(ErrorLog, LongMessagesAreCutAt1023Characters) {
    TempFolder folder;
    std::string longText(3000, 'x');
    LogError("%s", longText.c_str());
    ASSERT_EQ(ErrorCount(), 1);
    // The rest is dropped, not carried into a second message.
    EXPECT_EQ(std::string(ErrorText(0)).size(), 1023u);
    WriteErrorFile();
}

}  // namespace
