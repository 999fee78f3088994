// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/FileAccess.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gfx/GraphicsSystem.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "support/ErrorLog.h"
#include "support/TempFolder.h"

namespace {

// Container files, plain file loading and the memory pool behind it are tested here. Write passes
// a payload through WriteCryptFile and returns the raw bytes on disk, which tests measure, or
// damage and put back before ReadCryptFile reads them. A container holds a magic, filler, header
// words, the payload in groups of four bytes from offset 45, one checksum byte and more filler.
// Failures are reported by a return value and by messages in a process-wide log, which TakeErrors
// hands over and empties.
class FileAccessTest : public ::testing::Test {
  protected:
    // Filler and base words come from this generator, so a fixed seed makes each run produce the
    // same files.
    FileAccessTest() { plat::srand(1234); }
    // Loaded files still in the pool are freed here, and the shared log is emptied so that no
    // message reaches the next test.
    ~FileAccessTest() override {
        files.PoolFreeAll();
        TakeErrors();
    }

    std::string Write(const std::string& payload, const char* name = "box.dat") {
        EXPECT_EQ(files.WriteCryptFile(name, payload.data(), static_cast<int32_t>(payload.size())),
                  1);
        return folder.Read(name);
    }

    // Declared before files, so the folder is there first and goes last.
    TempFolder folder;
    FileAccess files;
};

TEST_F(FileAccessTest, ContainerSizes) {
    // The size is 79 bytes plus the payload rounded up to whole groups: 5 bytes take 8, giving 87,
    // and 324 are whole already, giving 403.
    for (auto [n, size] : {std::pair{0, 79}, {1, 83}, {4, 83}, {5, 87}, {324, 403}, {656, 735}}) {
        SCOPED_TRACE(n);
        std::string bytes = Write(std::string(static_cast<size_t>(n), 'x'));
        EXPECT_EQ(bytes.size(), static_cast<size_t>(size));
        EXPECT_EQ(container::ContainerSize(n), size);
        EXPECT_EQ(bytes.substr(0, 4), "QXCR");
    }
}

TEST_F(FileAccessTest, ChecksumOfAbcAndOfZeros) {
    uint8_t c = 0;
    std::vector<uint8_t> steps;
    for (char b : std::string("abc"))
        steps.push_back(c = container::FoldChecksum(c, uint8_t(b)));
    EXPECT_EQ(steps, (std::vector<uint8_t>{0x0B, 0x6B, 0x76}));
    // "abc" fills one padded group, so the checksum sits at 45 + 4. It equals the fold of the
    // three payload bytes alone. Nine bytes take three groups, which puts it at 45 + 12.
    EXPECT_EQ(static_cast<uint8_t>(Write("abc")[45 + 4]), 0x76);
    EXPECT_EQ(static_cast<uint8_t>(Write(std::string(9, '\0'))[45 + 12]), 0);
    EXPECT_EQ(static_cast<uint8_t>(Write("")[45]), 0);
}

TEST_F(FileAccessTest, RoundTripWithEveryExpectedLength) {
    const std::string payload = "Taldrin high scores";  // 19 bytes: a partial last group
    std::string first = Write(payload);
    std::string second = Write(payload);
    EXPECT_NE(first, second);  // new base word and filler every time

    struct Case {
        int32_t expected;
        size_t filled;
    };
    // The expected length limits what is written: 7 gives 7 bytes. Asking for 30 gives 20, because
    // the 19 stored bytes are padded to five groups; the twentieth is padding and its value is not
    // compared. What lies beyond must stay '#'.
    for (Case c : {Case{19, 19}, Case{7, 7}, Case{30, 20}}) {
        SCOPED_TRACE(c.expected);
        std::string out(40, '#');
        ASSERT_EQ(files.ReadCryptFile("box.dat", out.data(), c.expected), 1);
        EXPECT_EQ(out.substr(0, std::min(c.filled, payload.size())),
                  payload.substr(0, std::min(c.filled, payload.size())));
        EXPECT_EQ(out.substr(c.filled), std::string(40 - c.filled, '#'));
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(FileAccessTest, DamagedContainers) {
    const std::string good = Write("0123456789");  // 3 groups, 91 bytes
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    std::string badPayload = good;
    // Offset 45 is the first payload byte, while 10 and 90 below lie in the leading and trailing
    // filler.
    badPayload[45] ^= 1;
    std::string badFiller = good;
    badFiller[10] ^= 0xFF;
    badFiller[90] ^= 0xFF;
    // The digit in a message tells which read ran short. The checksum is at offset 57, so 57 bytes
    // stop just before it and 58 include it; a file that ends there still reads well, as the
    // trailing filler is not needed.
    const Case cases[] = {
        {"empty", "", "Fehler beim lesen von box.dat 1!\n"},
        {"not a container", "QXCX" + good.substr(4), "box.dat ist kein Cryptfile !\n"},
        {"cut in the filler", good.substr(0, 20), "Fehler beim lesen von box.dat 2!\n"},
        {"cut in header word 2", good.substr(0, 43), "Fehler beim lesen von box.dat 3!\n"},
        {"cut in the groups", good.substr(0, 50), "Fehler beim lesen von box.dat 4!\n"},
        {"cut after the groups", good.substr(0, 57), "Fehler beim lesen von box.dat !\n"},
        {"payload changed", badPayload, "Cheksumerror in box.dat !\n"},
        {"filler changed", badFiller, ""},
        {"ends after the checksum", good.substr(0, 58), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("box.dat", c.bytes);
        std::string out(10, '#');
        int ok = files.ReadCryptFile("box.dat", out.data(), 10);
        std::vector<std::string> errors = TakeErrors();
        if (c.message.empty()) {
            EXPECT_EQ(ok, 1);
            EXPECT_EQ(out, "0123456789");
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(ok, 0);
            EXPECT_EQ(errors, std::vector<std::string>{c.message});
        }
        if (std::string(c.what) == "not a container") {
            EXPECT_EQ(out, std::string(10, '#'));  // nothing written before the check
        }
    }
}

TEST_F(FileAccessTest, HugeClaimedLengthFailsWithoutWritingPastTheBuffer) {
    std::string bytes = Write("abcd");
    // Header word 2 decodes to the length; flip its top bits to claim ~2 GiB.
    bytes[44] ^= 0x7F;
    folder.Write("box.dat", bytes);
    char out[4];
    // Only one group is in the file, so the read fails at the groups whatever length the header
    // claims, and the buffer has room for just that group.
    EXPECT_EQ(files.ReadCryptFile("box.dat", out, 4), 0);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Fehler beim lesen von box.dat 4!\n"});
}

TEST_F(FileAccessTest, MissingFiles) {
    char out[4];
    EXPECT_EQ(files.ReadCryptFile("nothing", out, 4), 0);
    EXPECT_EQ(files.LoadFile("nothing"), nullptr);
    // The two readers word the message differently: only ReadCryptFile puts " !" before the line
    // end.
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Kann nothing nicht oeffnen !\n",
                                                      "Kann nothing nicht oeffnen\n"}));
}

TEST_F(FileAccessTest, LoadFileHoldsExactlyTheBytes) {
    folder.Write("empty", "");
    // The length is given because the zero byte would otherwise end the string.
    folder.Write("five", std::string("ab\0cd", 5));
    uint8_t* empty = files.LoadFile("empty");
    // An empty file gives a valid pointer with size 0, so null always means failure.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(files.PoolSize(empty), 0u);
    uint8_t* five = files.LoadFile("five");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(five), files.PoolSize(five)),
              std::string("ab\0cd", 5));
    EXPECT_EQ(files.PoolFree(five), 1);
    EXPECT_EQ(files.PoolFree(empty), 1);
}

TEST_F(FileAccessTest, LoadFileTakesNoFileLargerThanItsLimit) {
    // Sparse: no room on the disk, and no buffer of that size is made.
    folder.Write("huge.spr", "");
    // truncate extends the file to one byte over the limit without writing data.
    ASSERT_EQ(::truncate(folder.File("huge.spr").c_str(), kMaxLoadFile + 1), 0);
    EXPECT_EQ(files.LoadFile("huge.spr"), nullptr);
    EXPECT_EQ(TakeErrors(),
              std::vector<std::string>{"Kann Speicher nicht allocieren (huge.spr)\n"});
}

TEST_F(FileAccessTest, AFailedWriteKeepsTheOldFile) {
    Write("old table", "scores");
    // The raw bytes are compared later, not the decoded table: a rewrite of the same table would
    // differ in its filler.
    const std::string before = folder.Read("scores");
    // A folder in the way of the temporary file makes the write fail at once.
    ASSERT_EQ(::mkdir(folder.File("scores.tmp").c_str(), 0755), 0);
    EXPECT_EQ(files.WriteCryptFile("scores", "new table", 9), 0);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{"Kann scores nicht oeffnen !\n"});
    EXPECT_EQ(folder.Read("scores"), before);
    ::rmdir(folder.File("scores.tmp").c_str());

    EXPECT_EQ(files.WriteCryptFile("scores", "new table", 9), 1);
    // The new table is written under the .tmp name and then takes the place of the old file, so
    // nothing may remain there.
    EXPECT_FALSE(folder.Exists("scores.tmp"));
    char out[9];
    ASSERT_EQ(files.ReadCryptFile("scores", out, 9), 1);
    EXPECT_EQ(std::string(out, 9), "new table");
}

TEST_F(FileAccessTest, LinksAtTheWrittenNamesAreNotFollowed) {
    folder.Write("outside", "not the game's");
    folder.Write("outside2", "not the game's either");
    // One link waits at the temporary name and one at the final name. Writing through either would
    // change a file outside.
    ASSERT_EQ(::symlink(folder.File("outside").c_str(), folder.File("scores.tmp").c_str()), 0);
    ASSERT_EQ(::symlink(folder.File("outside2").c_str(), folder.File("scores").c_str()), 0);
    EXPECT_EQ(files.WriteCryptFile("scores", "table", 5), 1);
    EXPECT_EQ(folder.Read("outside"), "not the game's");
    EXPECT_EQ(folder.Read("outside2"), "not the game's either");
    struct stat st;
    // lstat looks at the name itself, so this shows that the link was replaced by a real file.
    ASSERT_EQ(::lstat(folder.File("scores").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    char out[5];
    ASSERT_EQ(files.ReadCryptFile("scores", out, 5), 1);
    EXPECT_EQ(std::string(out, 5), "table");
}

TEST_F(FileAccessTest, WrittenFilesTakeTheUsersUmask) {
    for (mode_t mask : {mode_t{002}, mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        // The mask belongs to the whole process, so it is put back right after the writes, before
        // an ASSERT can leave the test.
        const mode_t old = ::umask(mask);
        Write("table", "scores");
        LogError("x");
        WriteErrorFile();
        ::umask(old);
        // Both files are removed after their check, since a file that already exists would keep
        // the mode of the previous mask. The masks give 0664, 0644 and 0600.
        for (const char* name : {"scores", "ERROR.TXT"}) {
            struct stat st;
            ASSERT_EQ(::stat(folder.File(name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << name;
            ::unlink(folder.File(name).c_str());
        }
    }
}

TEST_F(FileAccessTest, AFolderWhereAFileIsExpectedCannotBeOpened) {
    // Opening a folder for reading can succeed on Linux and fail only at the first read, so the
    // loaders have to notice it themselves. "pic" comes before the folders inside it.
    for (const char* name : {"box", "pic", "pic/a.pcx", "pic/f.fnt"})
        ASSERT_EQ(::mkdir(folder.File(name).c_str(), 0755), 0) << name;
    char out[4];
    EXPECT_EQ(files.ReadCryptFile("box", out, 4), 0);
    EXPECT_EQ(files.LoadFile("box"), nullptr);
    GraphicsSystem g;
    // Picture and font names use backslashes; they reach the folder pic, while the messages keep
    // the name as it was given.
    EXPECT_EQ(g.OpenPicture("pic\\a.pcx", kDepth16), nullptr);
    EXPECT_EQ(g.LoadFont("pic\\f.fnt"), nullptr);
    EXPECT_EQ(TakeErrors(),
              (std::vector<std::string>{"Kann box nicht oeffnen !\n", "Kann box nicht oeffnen\n",
                                        "Kann pic\\a.pcx nicht oeffnen\n",
                                        "Kann pic\\f.fnt nicht oeffnen\n"}));
}

// A save killed after any of its write calls leaves the old table or the new one,
// whole, never a file that fails to read.
TEST_F(FileAccessTest, ASaveKilledAfterAnyWriteLeavesAReadableFile) {
    // Each table is filled with one letter of its own, so a mix of old and new would show.
    const std::string before(324, 'o'), after(324, 'n');
    int kills = 0;
    // Each pass allows one write more, until a save gets through. The limit of 100 only keeps the
    // loop from running on for ever.
    for (int writes = 1; writes < 100; ++writes) {
        SCOPED_TRACE(writes);
        Write(before, "scores");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The write limit is set in the child alone, so the parent's own writes are not counted.
        // _exit skips destructors, which would otherwise delete the folder the parent still uses.
        if (child == 0) {
            plat::KillAfterWrites(writes);
            ::_exit(files.WriteCryptFile("scores", after.data(), 324) == 1 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        std::string got(324, '\0');
        // Checked after a kill as well as after a finished save, since the file has to be readable
        // either way.
        ASSERT_EQ(files.ReadCryptFile("scores", got.data(), 324), 1);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
            // Even after the last write the old table is still in place, as the new one has not
            // yet taken its name.
            EXPECT_EQ(got, before);
            // Limits 1 to 5 end in a kill, one for each block written; with 6 the save finishes
            // and the loop ends.
            ++kills;
            continue;
        }
        // The save got through before the count ran out.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(got, after);
        break;
    }
    // Written in blocks: magic, leading filler, header words, the groups with their
    // checksum, trailing filler.
    EXPECT_EQ(kills, 5);
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
