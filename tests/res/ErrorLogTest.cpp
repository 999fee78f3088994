#include <gtest/gtest.h>

#include "res/EngineObject.h"
#include "support/TempFolder.h"

namespace {

TEST(ErrorLog, FileBytesAreEachMessageThenCrLf) {
    TempFolder folder;
    LogError("Kann %s nicht oeffnen !\n", "scores");
    LogError("Unknown Global Menu");
    WriteErrorFile();
    EXPECT_EQ(folder.Read("ERROR.TXT"),
              std::string("Kann scores nicht oeffnen !\n\r\nUnknown Global Menu\r\n"));
    EXPECT_EQ(ErrorCount(), 0);
}

TEST(ErrorLog, OneMessageGivesThirtyBytes) {
    TempFolder folder;
    LogError("Kann %s nicht oeffnen !\n", "scores");
    WriteErrorFile();
    std::string bytes = folder.Read("ERROR.TXT");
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
    ASSERT_TRUE(folder.Exists("ERROR.TXT"));
    EXPECT_EQ(folder.Read("ERROR.TXT"), "");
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
    EXPECT_EQ(std::string(ErrorText(0)).size(), 1023u);
    WriteErrorFile();
}

}  // namespace
