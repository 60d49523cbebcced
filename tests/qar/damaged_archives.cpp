// Writes damaged archives for the tools that read a user's archive to be run on: a good
// archive of a few entries of the interface archive (its label font and two pictures, so that
// the contact sheet gets as far as drawing), then copies of it cut short, with bits flipped in
// the header, the directory and an entry, with absurd numbers in the directory, with very many
// entries, and with directories of random text. The same corpus on every run.
// Usage: damaged-archives INTERFACE_QAR OUT_DIR
#include "archive_writer.h"
#include "core/random.h"
#include "resources/pack_archive.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const char* const goodEntries[] = {"c64font.fnt", "c64font_0.png", "cursor.png", "black.png"};

struct Entry {
    std::string name;
    StoredBlob blob;
};

struct GoodArchive {
    Bytes file;
    std::vector<Entry> entries;
    StoredBlob directory;
};

std::string outDir;
int written = 0;

bool write(const std::string& name, const Bytes& bytes) {
    std::ofstream file(outDir + "/" + name + ".qar", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ++written;
    return static_cast<bool>(file);
}

// An archive of the good one's entry blobs, in place, with another directory text.
Bytes withDirectory(const GoodArchive& good, const std::string& text) {
    ArchiveWriter writer;
    writer.bytes.assign(good.file.begin(), good.file.begin() + good.directory.offset);
    writer.finish(text);
    return writer.bytes;
}

// The good directory with each line's numbers rewritten.
std::string linesWith(const GoodArchive& good,
                      const std::function<std::string(const Entry&)>& line) {
    std::string text;
    for (const Entry& entry : good.entries) {
        text += line(entry);
    }
    return text;
}

std::string lineOf(const std::string& name, int64_t offset, int64_t stored, int64_t unpacked) {
    return name + ' ' + std::to_string(offset) + ' ' + std::to_string(stored) + ' ' +
           std::to_string(unpacked) + '\n';
}

std::string numbered(const char* prefix, int number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

// The largest unpacked size the reader accepts for a blob of this many stored bytes.
int64_t mostUnpacked(int32_t storedBytes) {
    return std::min<int64_t>(maxEntryBytes, maxInflateRatio * storedBytes);
}

// The entry with the largest stored blob, which the reader lets declare the most.
const Entry& largestEntry(const GoodArchive& good) {
    return *std::max_element(good.entries.begin(), good.entries.end(),
                             [](const Entry& a, const Entry& b) {
                                 return a.blob.compressedSize < b.blob.compressedSize;
                             });
}

bool writeCuts(const GoodArchive& good) {
    const int64_t size = static_cast<int64_t>(good.file.size());
    const Entry& first = good.entries.front();
    const int64_t cuts[] = {0,
                            20,
                            archiveHeaderBytes - 1,
                            archiveHeaderBytes,
                            first.blob.offset + first.blob.compressedSize / 2,
                            good.directory.offset,
                            good.directory.offset + good.directory.compressedSize / 2,
                            size - 1};
    bool ok = true;
    for (int64_t cut : cuts) {
        ok = ok && write("cut-at-" + std::to_string(cut),
                         Bytes(good.file.begin(), good.file.begin() + cut));
    }
    return ok;
}

bool writeFlips(const GoodArchive& good) {
    struct Flip {
        const char* name;
        int64_t at;
        uint8_t bits;
    };
    const Entry& largest = largestEntry(good);
    const int64_t directoryEnd = good.directory.offset + good.directory.compressedSize;
    const int64_t blobEnd = largest.blob.offset + largest.blob.compressedSize;
    const Flip flips[] = {
        {"header-offset", directoryOffsetField + 2, 0x40},
        {"header-offset-sign", directoryOffsetField + 3, 0x80},
        {"header-stored-size", directoryCompressedSizeField + 3, 0x7F},
        {"header-unpacked-size", directoryUncompressedSizeField + 2, 0xFF},
        {"header-unpacked-sign", directoryUncompressedSizeField + 3, 0x80},
        {"directory-zlib-header", good.directory.offset, 0x01},
        {"directory-middle", good.directory.offset + good.directory.compressedSize / 2, 0x10},
        {"directory-checksum", directoryEnd - 1, 0x01},
        {"entry-zlib-header", largest.blob.offset + 1, 0x20},
        {"entry-middle", largest.blob.offset + largest.blob.compressedSize / 2, 0x04},
        {"entry-checksum", blobEnd - 2, 0x80},
    };
    bool ok = true;
    for (const Flip& flip : flips) {
        Bytes bytes = good.file;
        bytes[static_cast<size_t>(flip.at)] ^= flip.bits;
        ok = ok && write(std::string("flip-") + flip.name, bytes);
    }
    return ok;
}

bool writeAbsurdNumbers(const GoodArchive& good) {
    const int64_t size = static_cast<int64_t>(good.file.size());
    struct Rewrite {
        const char* name;
        std::function<std::string(const Entry&)> line;
    };
    const Rewrite rewrites[] = {
        {"unpacked-2000000000",
         [](const Entry& e) {
             return lineOf(e.name, e.blob.offset, e.blob.compressedSize, 2000000000);
         }},
        {"unpacked-most-accepted",
         [](const Entry& e) {
             return lineOf(e.name, e.blob.offset, e.blob.compressedSize,
                           mostUnpacked(e.blob.compressedSize));
         }},
        {"unpacked-256-mib",
         [](const Entry& e) {
             return lineOf(e.name, e.blob.offset, e.blob.compressedSize, maxEntryBytes);
         }},
        {"unpacked-negative",
         [](const Entry& e) { return lineOf(e.name, e.blob.offset, e.blob.compressedSize, -1); }},
        {"unpacked-int-min",
         [](const Entry& e) {
             return lineOf(e.name, e.blob.offset, e.blob.compressedSize, INT32_MIN);
         }},
        {"stored-negative",
         [](const Entry& e) {
             return lineOf(e.name, e.blob.offset, -100, e.blob.uncompressedSize);
         }},
        {"stored-int-max",
         [](const Entry& e) {
             return lineOf(e.name, e.blob.offset, INT32_MAX, e.blob.uncompressedSize);
         }},
        {"stored-whole-file",
         [size](const Entry& e) {
             return lineOf(e.name, 0, size, mostUnpacked(static_cast<int32_t>(size)));
         }},
        {"offset-past-end",
         [size](const Entry& e) {
             return lineOf(e.name, size, e.blob.compressedSize, e.blob.uncompressedSize);
         }},
        {"offset-negative",
         [](const Entry& e) {
             return lineOf(e.name, -32, e.blob.compressedSize, e.blob.uncompressedSize);
         }},
        {"offset-int-max",
         [](const Entry& e) {
             return lineOf(e.name, INT32_MAX, e.blob.compressedSize, e.blob.uncompressedSize);
         }},
        {"numbers-beyond-32-bits",
         [](const Entry& e) {
             return e.name + " 99999999999 -99999999999 99999999999999999999\n";
         }},
        {"numbers-missing", [](const Entry& e) { return e.name + "\n"; }},
    };
    bool ok = true;
    for (const Rewrite& rewrite : rewrites) {
        ok = ok && write(std::string("directory-") + rewrite.name,
                         withDirectory(good, linesWith(good, rewrite.line)));
    }
    return ok;
}

// Many entries on one blob, each declaring the most the reader accepts for it (2 MB here): a
// tool that kept every entry's bytes would hold them all at once.
bool writeManyEntries(const GoodArchive& good) {
    const Entry& largest = largestEntry(good);
    std::string text;
    for (int i = 0; i < 600; ++i) {
        text += lineOf(numbered("entry", i), largest.blob.offset, largest.blob.compressedSize,
                       mostUnpacked(largest.blob.compressedSize));
    }
    bool ok = write("directory-600-entries-on-one-blob", withDirectory(good, text));
    // Very many names, each declaring no size, so that each is refused at once: the directory
    // must not take time that grows with the square of the count.
    const Entry& first = good.entries.front();
    text.clear();
    for (int i = 0; i < 200000; ++i) {
        text += lineOf(numbered("n", i), first.blob.offset, first.blob.compressedSize, -1);
    }
    return ok && write("directory-200000-entries", withDirectory(good, text));
}

bool writeRandomText(const GoodArchive& good) {
    const std::string alphabet = "0123456789 -\n\r\tabcxyz_.png\\/";
    bool ok = true;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        Random random{seed};
        std::string text;
        const int32_t length = 200 + random.next() % 4000;
        for (int32_t i = 0; i < length; ++i) {
            const int32_t pick = random.next();
            // Now and then any byte at all, zero included.
            text += pick % 16 == 0 ? static_cast<char>(pick >> 4)
                                   : alphabet[static_cast<size_t>(pick) % alphabet.size()];
        }
        ok = ok && write("directory-random-" + std::to_string(seed), withDirectory(good, text));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: damaged-archives INTERFACE_QAR OUT_DIR\n", stderr);
        return 2;
    }
    outDir = argv[2];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);

    PackArchive source;
    if (!source.open(argv[1])) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    GoodArchive good;
    ArchiveWriter writer;
    std::string text;
    for (const char* name : goodEntries) {
        ByteBuffer bytes;
        Entry entry{name, {}};
        if (!loadByName(source, name, bytes) ||
            !writer.addBlob(bytes.data.get(), static_cast<size_t>(bytes.lengthBytes), entry.blob)) {
            std::fprintf(stderr, "%s: %s does not load\n", argv[1], name);
            return 1;
        }
        text += directoryLine(name, entry.blob);
        good.entries.push_back(entry);
    }
    good.directory.offset = static_cast<int32_t>(writer.bytes.size());
    writer.finish(text);
    good.directory.compressedSize =
        static_cast<int32_t>(writer.bytes.size()) - good.directory.offset;
    good.directory.uncompressedSize = static_cast<int32_t>(text.size());
    good.file = writer.bytes;

    const bool ok = write("good", good.file) && writeCuts(good) && writeFlips(good) &&
                    writeAbsurdNumbers(good) && writeManyEntries(good) && writeRandomText(good);
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the corpus\n", outDir.c_str());
        return 1;
    }
    std::printf("%d archives in %s\n", written, outDir.c_str());
    return 0;
}
