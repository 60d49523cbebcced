/*
 * Runs the `qar` command-line tool in-process: `runQar` receives an argv built from strings and
 * writes into string streams, and each run is judged by its status. The tests expect 0 for
 * success, 1 for failure and 2 for a usage error. `QarTest` gives each test a temporary directory,
 * an archive path inside it, and helpers that write input files. `DamagedArchiveTest` builds its
 * archive by hand with `ArchiveWriter`, so its directory can list entries that `pack` would never
 * write. Together they cover the pack, list, extract and verify round trip, entry-name rules,
 * usage errors, archives that cannot be opened, and how damaged entries are reported.
 */
#include "qar.h"

#include "archive_writer.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct QarRun {
    int status;
    std::string out;
    std::string err;
};

// `argv[0]` is the program name. The `c_str()` pointers stay valid because `arguments` outlives
// the `runQar` call.
QarRun qar(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv{"qar"};
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    std::ostringstream out, err;
    int status = runQar(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

// Counts only newline characters, so a last line without a trailing newline is not counted. It is
// used to check that an error came out as exactly one line.
size_t lineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class QarTest : public testing::Test {
  protected:
    TempDir dir;
    // Initialised after `dir` because members are built in declaration order; moving `archive`
    // above `dir` would call `dir.file` on an unbuilt object.
    std::string archive = dir.file("test.qar");

    // Creates the parent directories first, so names such as "in/noise.bin" work. Returns the full
    // path for use as a `pack` argument.
    std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::create_directories(fs::path(dir.file(name)).parent_path());
        writeFileBytes(dir.file(name), bytes);
        return dir.file(name);
    }
    std::string file(const std::string& name, const std::string& text) {
        return file(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
};

TEST_F(QarTest, PackListExtractGivesBackTheSameFiles) {
    std::vector<uint8_t> noise(200000);
    uint32_t state = 7;
    for (uint8_t& byte : noise) {
        // A linear congruential step modulo 2^32 with seed 7, keeping the top byte. This gives the
        // same 200000 hard-to-compress bytes on every run.
        state = state * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(state >> 24);
    }
    // The files are incompressible noise, 4 MiB of zeros (4 << 20 = 4194304 bytes), an empty file,
    // and a non-ASCII UTF-8 name with CRLF content. The name literal is split because a hex escape
    // would otherwise swallow the following 'e'.
    const std::vector<std::string> files = {
        file("in/noise.bin", noise),
        file("in/zeros.bin", std::vector<uint8_t>(4 << 20, 0)),
        file("in/empty.txt", ""),
        file("in/gr\xC3\xBC\xC3\x9F"
             "e.txt",
             "h\xC3\xA4llo\r\n"),
    };
    ASSERT_EQ(qar({"pack", archive, files[0], files[1], files[2], files[3]}).status, 0);

    QarRun listed = qar({"list", archive});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::istringstream lines(listed.out);
    for (const std::string& original : files) {
        std::string name;
        int64_t offset = 0, storedBytes = 0, unpackedBytes = 0;
        // Each listed line reads name, offset, stored size, unpacked size, in pack order. Offsets
        // of at least 32 leave room for the header, and even the empty file stores more than zero
        // bytes.
        lines >> name >> offset >> storedBytes >> unpackedBytes;
        EXPECT_EQ(name, fs::path(original).filename().string());
        EXPECT_GE(offset, 32);
        EXPECT_GT(storedBytes, 0);
        EXPECT_EQ(unpackedBytes, static_cast<int64_t>(readFileBytes(original).size())) << name;
    }
    EXPECT_EQ(lineCount(listed.out), files.size());

    // `-C` makes extract write into the given directory, using each entry's bare name.
    QarRun extracted = qar({"extract", archive, "-C", dir.file("out")});
    ASSERT_EQ(extracted.status, 0) << extracted.err;
    for (const std::string& original : files) {
        std::string copy = dir.file("out/" + fs::path(original).filename().string());
        EXPECT_EQ(readFileBytes(copy), readFileBytes(original)) << copy;
    }
    EXPECT_EQ(qar({"verify", archive}).status, 0);

    // The same files give the same archive, byte for byte.
    ASSERT_EQ(qar({"pack", dir.file("again.qar"), files[0], files[1], files[2], files[3]}).status,
              0);
    // Packing twice must give identical bytes, so packing must not depend on anything beyond the
    // files' names and contents.
    EXPECT_EQ(readFileBytes(dir.file("again.qar")), readFileBytes(archive));
}

TEST_F(QarTest, NameEqualsPathChoosesTheEntryName) {
    const std::string song = file("my song.ogg", "OggS...");
    ASSERT_EQ(qar({"pack", archive, "01_Laser_Orchard.ogg=" + song}).status, 0);
    ASSERT_EQ(qar({"extract", archive, "01_Laser_Orchard.ogg", "-C", dir.file("out")}).status, 0);
    EXPECT_EQ(readFileBytes(dir.file("out/01_Laser_Orchard.ogg")), readFileBytes(song));
}

TEST_F(QarTest, PackRefusesNamesTheDirectoryCannotHold) {
    const std::string content = file("content.txt", "text");
    file("a=b.txt", "a file whose name has an equals sign");
    struct Case {
        std::vector<std::string> files;
        const char* message;
    };
    // Each case must fail with status 1 and exactly one error line naming the fault, and must
    // leave no archive file behind. A name of 264 bytes is too long, while the 263-byte name below
    // fits.
    const Case cases[] = {
        {{"with blank.txt=" + content}, "has a blank"},
        {{"tab\there=" + content}, "has a blank"},
        {{std::string(264, 'n') + "=" + content}, "longer than 263 bytes"},
        {{"=" + content}, "is empty"},
        {{"fonts/c64font.fnt=" + content}, "not a bare file name"},
        {{"fonts\\c64font.fnt=" + content}, "not a bare file name"},
        {{content, "content.txt=" + content}, "given twice"},
        {{dir.file("missing.txt")}, "missing.txt: cannot read"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"pack", archive};
        arguments.insert(arguments.end(), c.files.begin(), c.files.end());
        QarRun run = qar(arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        EXPECT_FALSE(fs::exists(archive)) << c.message;
    }
    // The longest name fits; a path that names a file is a path, equals sign and all.
    const std::string longest(263, 'n');
    EXPECT_EQ(qar({"pack", archive, longest + "=" + content, dir.file("a=b.txt")}).status, 0);
    const std::string listed = qar({"list", archive}).out;
    // `rfind(x, 0) == 0` is a prefix test: the first entry has the longest name and sits at offset
    // 32.
    EXPECT_EQ(listed.rfind(longest + " 32 ", 0), 0u) << listed;
    // The leading newline makes the match start a line, so it cannot hit the tail of another name.
    EXPECT_NE(listed.find("\na=b.txt "), std::string::npos) << listed;
}

TEST_F(QarTest, CommandLinesThatMakeNoSenseAreUsageErrors) {
    // Each line is a usage error with status 2: no command, pack without an archive, an unknown
    // command, an extra argument to list or verify, and `-C` without a directory. `--help` instead
    // succeeds and prints its text on standard output.
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"pack"},
        {"shrink", archive},
        {"list", archive, "extra"},
        {"verify", archive, "extra"},
        {"extract", archive, "-C"},
    };
    for (const std::vector<std::string>& line : lines) {
        QarRun run = qar(line);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(line);
        EXPECT_NE(run.err.find("usage: qar"), std::string::npos);
    }
    QarRun help = qar({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("qar extract ARCHIVE [NAME...] [-C DIR]"), std::string::npos);
}

TEST_F(QarTest, ArchivesThatCannotBeOpenedAreFailures) {
    file("short.qar", "QAR");
    file("text.qar", std::string(100, 'x'));
    // A missing file, a 3-byte file and 100 bytes of text must each fail for all three commands,
    // with one error line that starts with the archive's path.
    for (const char* name : {"missing.qar", "short.qar", "text.qar"}) {
        for (const char* command : {"list", "verify", "extract"}) {
            QarRun run = qar({command, dir.file(name)});
            EXPECT_EQ(run.status, 1) << command << ' ' << name;
            EXPECT_EQ(run.err.rfind(dir.file(name) + ": ", 0), 0u) << run.err;
            EXPECT_EQ(lineCount(run.err), 1u) << run.err;
        }
    }
}

// An archive with one good entry and one entry for each way an entry can be bad.
class DamagedArchiveTest : public QarTest {
  protected:
    // Two copies of the same 23-byte content are stored; the second's last byte is flipped. The
    // directory then lists entries with too small or too large an unpacked size, an offset of 1 <<
    // 30, an unpacked size of 2000000000 or -5, and the names ".." and "sub\dir.txt".
    void SetUp() override {
        const std::string content = "the content of an entry";
        ArchiveWriter writer;
        StoredBlob blob, broken;
        ASSERT_TRUE(
            writer.addBlob(reinterpret_cast<const uint8_t*>(content.data()), content.size(), blob));
        ASSERT_TRUE(writer.addBlob(reinterpret_cast<const uint8_t*>(content.data()), content.size(),
                                   broken));
        writer.bytes[broken.offset + broken.compressedSize - 1] ^= 0xFF; // its Adler-32
        // Keeps the source blob's stored size and replaces only the offset and the declared
        // unpacked size.
        auto with = [](const StoredBlob& from, int32_t offset, int32_t unpacked) {
            return StoredBlob{offset, from.compressedSize, unpacked};
        };
        ASSERT_TRUE(
            writer.finish(directoryLine("good.txt", blob) +
                          directoryLine("longer.txt", with(blob, blob.offset, 10)) +
                          directoryLine("shorter.txt", with(blob, blob.offset, 100)) +
                          directoryLine("checksum.txt", broken) +
                          directoryLine("outside.txt", with(blob, 1 << 30, blob.uncompressedSize)) +
                          directoryLine("huge.txt", with(blob, blob.offset, 2000000000)) +
                          directoryLine("negative.txt", with(blob, blob.offset, -5)) +
                          directoryLine("..", blob) + "sub\\dir.txt " +
                          std::to_string(blob.offset) + ' ' + std::to_string(blob.compressedSize) +
                          ' ' + std::to_string(blob.uncompressedSize) + '\n'));
        writeFileBytes(archive, writer.bytes);
    }
};

TEST_F(DamagedArchiveTest, VerifyReportsEachBadEntry) {
    QarRun run = qar({"verify", archive});
    EXPECT_EQ(run.status, 1);
    for (const char* line :
         {": longer.txt: holds more than its declared 10 bytes\n",
          ": shorter.txt: holds 23 bytes, not the declared 100\n", ": checksum.txt: is damaged",
          ": outside.txt: is damaged: its place or sizes do not fit the file\n",
          ": huge.txt: is damaged: its place or sizes do not fit the file\n",
          ": negative.txt: is damaged: its place or sizes do not fit the file\n"}) {
        EXPECT_NE(run.err.find(archive + line), std::string::npos) << line << " in " << run.err;
    }
    // Six lines: verify reports only the six damaged entries and says nothing of the ".." and
    // "sub\dir.txt" names.
    EXPECT_EQ(lineCount(run.err), 6u) << run.err;
}

TEST_F(DamagedArchiveTest, ExtractWritesOnlyIntactEntriesWithPlainNames) {
    const std::string out = dir.file("deep/out");
    QarRun run = qar({"extract", archive, "-C", out});
    EXPECT_EQ(run.status, 1);
    // Eight lines: the six damaged entries plus the two names that are not plain. Extract also
    // creates the missing nested output directory.
    EXPECT_EQ(lineCount(run.err), 8u) << run.err;
    std::vector<std::string> written;
    for (const auto& item : fs::recursive_directory_iterator(dir.file("deep"))) {
        written.push_back(fs::relative(item.path(), dir.file("deep")).generic_string());
    }
    // Only `good.txt` is written, and nothing appears elsewhere under "deep", so ".." wrote
    // nothing outside the output directory.
    EXPECT_EQ(written, (std::vector<std::string>{"out", "out/good.txt"}));
    // Asking for a name the archive does not hold is a failure, not a silent success.
    EXPECT_EQ(qar({"extract", archive, "absent.txt", "-C", out}).status, 1);
}

} // namespace
