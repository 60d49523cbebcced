#include "qar.h"

#include "archive_writer.h"
#include "resources/pack_archive.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int statusSuccess = 0;
constexpr int statusFailure = 1;
constexpr int statusUsage = 2;

// The longest entry name the directory format allows.
constexpr size_t maxNameBytes = 263;

constexpr const char* usageText =
    "usage: qar pack ARCHIVE [NAME=]FILE...\n"
    "       qar list ARCHIVE\n"
    "       qar extract ARCHIVE [NAME...] [-C DIR]\n"
    "       qar verify ARCHIVE\n"
    "\n"
    "  pack     writes ARCHIVE from the files, each under its base name or under NAME\n"
    "  list     prints each entry: name, offset, stored size, unpacked size\n"
    "  extract  writes the named entries (all without names) as files into DIR (default .)\n"
    "  verify   checks that every entry unpacks completely to its size with a good checksum\n"
    "\n"
    "Names are bare file names of at most 263 bytes without blanks. To play your own music,\n"
    "pack six .ogg files under the track names into music.qar, for example\n"
    "  qar pack music.qar 01_Laser_Orchard.ogg=mysong.ogg ...\n";

int usageError(std::ostream& err, const std::string& problem) {
    err << "qar: " << problem << '\n' << usageText;
    return statusUsage;
}

enum class FileRead { whole, cannotRead, tooLarge };

// Reads the file whole, refusing one of more than limitBytes before it is held in memory: a
// regular file by its size, anything else (a device, a pipe) once more than that has come. The
// file is reached through its stream alone, by the name as given, like every file qar writes:
// on Windows a path object would convert the name differently and miss the file.
FileRead readFileUpTo(const std::string& path, size_t limitBytes, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return FileRead::cannotRead;
    }
    // A regular file tells its size by a seek to its end; a pipe cannot seek, and a device
    // such as /dev/zero answers 0.
    file.seekg(0, std::ios::end);
    const std::streamoff sizeBytes = file.tellg();
    file.clear();
    file.seekg(0, std::ios::beg);
    file.clear();
    if (sizeBytes > 0 && static_cast<uintmax_t>(sizeBytes) > limitBytes) {
        return FileRead::tooLarge;
    }
    std::vector<char> chunk(64 * 1024);
    bytes.clear();
    if (sizeBytes > 0) {
        bytes.reserve(static_cast<size_t>(sizeBytes));
    }
    while (bytes.size() <= limitBytes) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (sizeBytes <= 0 && file.gcount() > 0 && bytes.capacity() < limitBytes) {
            // Room for all that may come from a file of no known size, reserved once: growing
            // past the limit by doubling would briefly hold twice as much.
            bytes.reserve(limitBytes + chunk.size());
        }
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + file.gcount());
        if (!file) {
            break;
        }
    }
    if (file.bad()) {
        return FileRead::cannotRead;
    }
    return bytes.size() > limitBytes ? FileRead::tooLarge : FileRead::whole;
}

// Files are read and written by their names as given (narrow strings), so that a name reaches
// the system the same way whichever way it is used; on Windows a path object would convert it
// differently from the file streams' narrow names.
bool writeWholeFile(const std::string& path, const uint8_t* data, size_t lengthBytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(lengthBytes));
    file.close();
    return !file.fail();
}

// What makes a name unusable as an entry name, or nullptr. The directory is blank-separated,
// and the reader looks '/' up as '\', so names are bare file names.
const char* nameProblem(const std::string& name) {
    if (name.empty()) {
        return "the entry name is empty";
    }
    if (name.size() > maxNameBytes) {
        return "the entry name is longer than 263 bytes";
    }
    if (name.find_first_of(" \t\n\v\f\r") != std::string::npos) {
        return "the entry name has a blank";
    }
    if (name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
        return "the entry name is not a bare file name";
    }
    return nullptr;
}

// One FILE argument: a path that names a file is packed under its base name; otherwise
// NAME=PATH chooses the name.
void splitFileArgument(const std::string& argument, std::string& name, std::string& path) {
    size_t equals = argument.find('=');
    std::error_code error;
    if (equals == std::string::npos || fs::is_regular_file(argument, error)) {
        path = argument;
        name = fs::path(argument).filename().string();
    } else {
        name = argument.substr(0, equals);
        path = argument.substr(equals + 1);
    }
}

int pack(const std::string& archivePath, const std::vector<std::string>& files, std::ostream& err) {
    ArchiveWriter writer;
    std::string directoryText;
    std::vector<WString> names;
    for (const std::string& argument : files) {
        std::string name, path;
        splitFileArgument(argument, name, path);
        if (const char* problem = nameProblem(name)) {
            err << argument << ": " << problem << '\n';
            return statusFailure;
        }
        WString key(name.c_str());
        for (const WString& seen : names) {
            if (seen == key) {
                err << argument << ": the entry name " << name << " is given twice\n";
                return statusFailure;
            }
        }
        names.push_back(key);

        std::vector<uint8_t> bytes;
        switch (readFileUpTo(path, static_cast<size_t>(maxEntryBytes), bytes)) {
        case FileRead::whole:
            break;
        case FileRead::cannotRead:
            err << path << ": cannot read\n";
            return statusFailure;
        case FileRead::tooLarge:
            err << path << ": larger than 256 MiB, the most an entry may hold\n";
            return statusFailure;
        }
        StoredBlob blob;
        if (!writer.addBlob(bytes.data(), bytes.size(), blob)) {
            err << archivePath << ": would be larger than 2 GiB\n";
            return statusFailure;
        }
        directoryText += directoryLine(name, blob);
    }
    if (!writer.finish(directoryText)) {
        err << archivePath << ": would be larger than 2 GiB\n";
        return statusFailure;
    }

    // Written beside the target and renamed, so that an archive is never left half written.
    const std::string temporary = archivePath + ".partial";
    std::error_code error;
    if (writeWholeFile(temporary, writer.bytes.data(), writer.bytes.size())) {
        fs::rename(temporary, archivePath, error);
        if (!error) {
            return statusSuccess;
        }
    }
    fs::remove(temporary, error);
    err << archivePath << ": cannot write\n";
    return statusFailure;
}

bool openArchive(PackArchive& archive, const std::string& archivePath, std::ostream& err) {
    std::error_code error;
    if (!archive.open(archivePath.c_str())) {
        err << archivePath << ": cannot open\n";
        return false;
    }
    if (fs::file_size(archivePath, error) < static_cast<uintmax_t>(archiveHeaderBytes)) {
        err << archivePath << ": too short to be an archive\n";
        return false;
    }
    const PackEntry& directory = archive.directoryEntry;
    if (directory.compressedSize != 0 && directory.stream != StreamState::Complete) {
        err << archivePath << ": the directory is damaged, or this is not an archive\n";
        return false;
    }
    return true;
}

std::vector<std::string> entryNames(const PackArchive& archive) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < archive.directory.count(); ++i) {
        names.push_back(utf8Of(archive.directory.pairs[i].key));
    }
    return names;
}

// One line on a bad entry, written at once: a damaged directory may name a great many, and
// the error stream is unbuffered.
void reportEntry(std::ostream& err, const std::string& archivePath, const std::string& name,
                 const std::string& problem) {
    err << archivePath + ": " + name + ": " + problem + '\n';
}

// Unpacks one entry through the reader, which checks its sizes and place against the file
// before it allocates anything, and checks that it unpacked completely to its declared size.
// The entry with its bytes, or nullptr with the reason in `problem`.
PackEntry* unpackIntact(PackArchive& archive, const std::string& name, std::string& problem) {
    if (name.find('/') != std::string::npos) {
        problem = "has a '/' in its name, which the reader looks up as '\\'";
        return nullptr;
    }
    const int32_t declaredBytes = archive.entry(name.c_str()).uncompressedSize;
    PackEntry* entry = archive.unpack(name.c_str());
    if (entry == nullptr) {
        problem = "is damaged: its place or sizes do not fit the file";
        return nullptr;
    }
    switch (entry->stream) {
    case StreamState::Complete:
        break;
    case StreamState::Overflowing:
        problem = "holds more than its declared " + std::to_string(declaredBytes) + " bytes";
        return nullptr;
    case StreamState::Damaged:
    case StreamState::NotInflated:
        problem = "is damaged: its data does not unpack or its checksum is wrong";
        return nullptr;
    }
    if (entry->uncompressedSize != declaredBytes) {
        problem = "holds " + std::to_string(entry->uncompressedSize) + " bytes, not the declared " +
                  std::to_string(declaredBytes);
        return nullptr;
    }
    return entry;
}

// Drops an entry's cached bytes once they are checked or written, so that a run holds one
// entry's at a time, however many entries share a large blob.
void forgetBytes(PackArchive& archive, const std::string& name) {
    if (archive.contains(name.c_str())) {
        PackEntry& entry = archive.entry(name.c_str());
        entry.compressedData.reset();
        entry.data.reset();
    }
}

int list(const std::string& archivePath, std::ostream& out, std::ostream& err) {
    PackArchive archive;
    if (!openArchive(archive, archivePath, err)) {
        return statusFailure;
    }
    for (int32_t i = 0; i < archive.directory.count(); ++i) {
        const auto& pair = archive.directory.pairs[i];
        out << utf8Of(pair.key) << ' ' << pair.value.offset << ' ' << pair.value.compressedSize
            << ' ' << pair.value.uncompressedSize << '\n';
    }
    return statusSuccess;
}

int extract(const std::string& archivePath, std::vector<std::string> names,
            const std::string& targetDirectory, std::ostream& err) {
    PackArchive archive;
    if (!openArchive(archive, archivePath, err)) {
        return statusFailure;
    }
    if (names.empty()) {
        names = entryNames(archive);
    }
    std::error_code error;
    fs::create_directories(targetDirectory, error);
    int status = statusSuccess;
    for (const std::string& name : names) {
        std::string problem;
        if (!archive.contains(name.c_str())) {
            problem = "no such entry";
        } else if (const char* nameFault = nameProblem(name)) {
            problem = std::string("cannot be written as a file: ") + nameFault;
        } else if (const PackEntry* entry = unpackIntact(archive, name, problem)) {
            const std::string target = (fs::path(targetDirectory) / name).string();
            if (!writeWholeFile(target, entry->data.get(),
                                static_cast<size_t>(entry->uncompressedSize))) {
                err << target << ": cannot write\n";
                status = statusFailure;
            }
            forgetBytes(archive, name);
            continue;
        }
        forgetBytes(archive, name);
        reportEntry(err, archivePath, name, problem);
        status = statusFailure;
    }
    return status;
}

int verify(const std::string& archivePath, std::ostream& out, std::ostream& err) {
    PackArchive archive;
    if (!openArchive(archive, archivePath, err)) {
        return statusFailure;
    }
    int badEntries = 0;
    const std::vector<std::string> names = entryNames(archive);
    for (const std::string& name : names) {
        std::string problem;
        if (unpackIntact(archive, name, problem) == nullptr) {
            reportEntry(err, archivePath, name, problem);
            ++badEntries;
        }
        forgetBytes(archive, name);
    }
    if (badEntries > 0) {
        return statusFailure;
    }
    out << archivePath << ": " << names.size() << " entries, all intact\n";
    return statusSuccess;
}

} // namespace

int runQar(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            out << usageText;
            return statusSuccess;
        }
    }
    if (arguments.size() < 2) {
        return usageError(err, arguments.empty() ? "no command" : "no archive named");
    }
    const std::string& command = arguments[0];
    const std::string& archivePath = arguments[1];
    std::vector<std::string> rest(arguments.begin() + 2, arguments.end());

    if (command == "pack") {
        return pack(archivePath, rest, err);
    }
    if (command == "list" || command == "verify") {
        if (!rest.empty()) {
            return usageError(err, command + " takes only the archive");
        }
        return command == "list" ? list(archivePath, out, err) : verify(archivePath, out, err);
    }
    if (command == "extract") {
        std::vector<std::string> names;
        std::string targetDirectory = ".";
        for (size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] != "-C") {
                names.push_back(rest[i]);
            } else if (i + 1 < rest.size()) {
                targetDirectory = rest[++i];
            } else {
                return usageError(err, "-C needs a directory");
            }
        }
        return extract(archivePath, names, targetDirectory, err);
    }
    return usageError(err, "unknown command " + command);
}
