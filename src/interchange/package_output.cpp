/*
 * Writes a package either as one zip archive or as a folder of single files, and lets nothing
 * appear under a final name before commit. Both outputs work on temporary files and follow the
 * same order: open, then beginFile, writeLine and endFile for one file at a time, then commit.
 * Their destructors call abandon, so an output dropped halfway removes its temporary files.
 * firstFreeNumberedName stands apart and finds an unused name beside a given one.
 */
#include "interchange/package_output.h"

#include <minizip/zip.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>

#include "core/file_exists.h"
#include "core/replace_file.h"
#include "core/system_path.h"
#include "core/text.h"

namespace vurn {
namespace {

constexpr std::size_t kWriteChunk = 1 << 16;
constexpr int kMaxNumberedNames = 100;

// errno is reported, so callers set it to 0 before a library call that may fail without setting
// it; 5 then takes the place of a leftover value from an earlier call.
Status writeError(const std::string& what, const std::string& path) {
    return Status::ioError(errno != 0 ? errno : 5, what + " " + path + ": " + std::strerror(errno != 0 ? errno : 5));
}

// The file's bytes reach the disk before it takes its final name.
Status flushToDisk(const std::string& path) {
    // minizip has closed its own handle by now; the file is opened again only to get a descriptor,
    // and fsync writes out the file's data whichever descriptor wrote them.
    const int fd = ::open(systemPath(path).c_str(), O_RDONLY);
    if (fd < 0) return writeError("Kan ikke \xE5" "bne", path);
    const int synced = ::fsync(fd);
    ::close(fd);
    if (synced != 0) return writeError("Kan ikke skrive", path);
    return Status::okStatus();
}

void removeQuietly(const std::string& path) {
    // With an error code a failed removal throws nothing, which matters because abandon runs in
    // destructors.
    std::error_code ignored;
    std::filesystem::remove(systemPath(path), ignored);
}

class ZipOutput : public PackageOutput {
public:
    // temporary_ is computed from path_, so path_ must stay declared before it: members are
    // initialised in order of declaration.
    ZipOutput(std::string path, const ExportTime& time)
        : path_(std::move(path)), temporary_(temporaryPathFor(path_)), time_(time) {}
    ~ZipOutput() override { abandon(); }

    Status open() override {
        errno = 0;
        zip_ = zipOpen(systemPath(temporary_).c_str(), APPEND_STATUS_CREATE);
        if (zip_ == nullptr) return writeError("Kan ikke oprette", temporary_);
        return Status::okStatus();
    }

    Status beginFile(const std::string& name) override {
        if (zip_ == nullptr || memberOpen_) return Status::invalidArgument("Zip-filen er ikke klar til " + name);
        zip_fileinfo info{};
        info.tmz_date.tm_year = static_cast<uInt>(time_.year);
        info.tmz_date.tm_mon = static_cast<uInt>(time_.month - 1);  // minizip counts months from 0
        info.tmz_date.tm_mday = static_cast<uInt>(time_.day);
        info.tmz_date.tm_hour = static_cast<uInt>(time_.hour);
        info.tmz_date.tm_min = static_cast<uInt>(time_.minute);
        errno = 0;
        if (zipOpenNewFileInZip(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK) {
            return writeError("Kan ikke inds\xE6tte " + name + " i", temporary_);
        }
        memberOpen_ = true;
        return Status::okStatus();
    }

    Status writeLine(std::string_view line) override {
        if (!memberOpen_) return Status::invalidArgument("Intet medlem er \xE5" "bent i " + temporary_);
        pending_ += line;
        pending_ += "\r\n";
        // Lines are gathered until 65536 bytes are pending, so a write fault may show only at a
        // later line or in endFile.
        return pending_.size() >= kWriteChunk ? flushPending() : Status::okStatus();
    }

    Status endFile() override {
        Status s = flushPending();
        memberOpen_ = false;
        errno = 0;
        // The member is closed even when the flush failed, and the first fault is the one
        // returned.
        if (zipCloseFileInZip(zip_) != ZIP_OK && s.ok()) s = writeError("Kan ikke skrive", temporary_);
        return s;
    }

    Status commit(const std::string& comment) override {
        if (zip_ == nullptr || memberOpen_) return Status::invalidArgument("Zip-filen er ikke afsluttet");
        errno = 0;
        const int closed = zipClose(zip_, comment.c_str());
        // The handle is gone whether or not zipClose succeeded; left set, abandon would close it a
        // second time.
        zip_ = nullptr;
        if (closed != ZIP_OK) return writeError("Kan ikke skrive", temporary_);
        Status s = flushToDisk(temporary_);
        if (s.ok()) s = replaceWithTemporary(temporary_, path_);
        if (s.ok()) committed_ = true;
        return s;
    }

    void abandon() override {
        if (committed_) return;
        if (zip_ != nullptr) {
            if (memberOpen_) zipCloseFileInZip(zip_);
            zipClose(zip_, nullptr);
            zip_ = nullptr;
        }
        memberOpen_ = false;
        removeQuietly(temporary_);
    }

private:
    Status flushPending() {
        if (pending_.empty()) return Status::okStatus();
        errno = 0;
        const int written = zipWriteInFileInZip(zip_, pending_.data(), static_cast<unsigned>(pending_.size()));
        // Cleared after a failure too, so the same bytes are not written twice.
        pending_.clear();
        return written == ZIP_OK ? Status::okStatus() : writeError("Kan ikke skrive", temporary_);
    }

    std::string path_;
    std::string temporary_;
    ExportTime time_;
    zipFile zip_ = nullptr;
    bool memberOpen_ = false;
    bool committed_ = false;
    std::string pending_;
};

class SingleFilesOutput : public PackageOutput {
public:
    explicit SingleFilesOutput(std::string folder) : folder_(std::move(folder)) {}
    ~SingleFilesOutput() override { abandon(); }

    Status open() override { return Status::okStatus(); }

    Status beginFile(const std::string& name) override {
        if (file_ != nullptr) return Status::invalidArgument("Filen " + current_ + " er ikke afsluttet");
        // The folder is joined as it stands, so it has to end with its separator.
        current_ = folder_ + name;
        const std::string temporary = temporaryPathFor(current_);
        errno = 0;
        file_ = std::fopen(systemPath(temporary).c_str(), "wb");
        if (file_ == nullptr) return writeError("Kan ikke oprette", temporary);
        written_.push_back(current_);
        return Status::okStatus();
    }

    Status writeLine(std::string_view line) override {
        if (file_ == nullptr) return Status::invalidArgument("Ingen fil er \xE5" "ben");
        errno = 0;
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fwrite("\r\n", 1, 2, file_) != 2) {
            return writeError("Kan ikke skrive", temporaryPathFor(current_));
        }
        return Status::okStatus();
    }

    Status endFile() override {
        if (file_ == nullptr) return Status::invalidArgument("Ingen fil er \xE5" "ben");
        errno = 0;
        // fflush must come first: it hands the stdio buffer to the system, and fsync can only
        // write out what the system has. fclose runs whatever the result, so the handle is
        // released.
        const bool flushed = std::fflush(file_) == 0 && ::fsync(fileno(file_)) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed || !closed) return writeError("Kan ikke skrive", temporaryPathFor(current_));
        return Status::okStatus();
    }

    Status commit(const std::string&) override {
        if (file_ != nullptr) return Status::invalidArgument("Filen " + current_ + " er ikke afsluttet");
        // A name leaves the list only after its replacement. If the second of three fails, the
        // first is already in place and the other two stay listed for abandon or another commit.
        while (!written_.empty()) {
            const std::string path = written_.front();
            Status s = replaceWithTemporary(temporaryPathFor(path), path);
            if (!s.ok()) return s;
            written_.erase(written_.begin());
        }
        return Status::okStatus();
    }

    void abandon() override {
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
        // After a full commit the list is empty, so the destructor's call removes nothing.
        for (const std::string& path : written_) removeQuietly(temporaryPathFor(path));
        written_.clear();
    }

private:
    std::string folder_;
    std::string current_;                // the final name of the file being written
    std::FILE* file_ = nullptr;          // its temporary file, while it is written
    std::vector<std::string> written_;   // final names whose temporary files exist, in order
};

}  // namespace

std::unique_ptr<PackageOutput> PackageOutput::zip(const std::string& path, const ExportTime& time) {
    return std::make_unique<ZipOutput>(path, time);
}

std::unique_ptr<PackageOutput> PackageOutput::singleFiles(const std::string& folder) {
    return std::make_unique<SingleFilesOutput>(folder);
}

std::string firstFreeNumberedName(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = target.find_last_of('.');
    // A dot in a folder name is no extension: in "/a.b/K1234" the dot at 2 lies before the name's
    // start at 5, so the number goes at the end, "/a.b/K1234(1)".
    if (dot == std::string::npos || dot < nameStart) dot = target.size();
    const std::string stem = target.substr(0, dot);
    const std::string extension = target.substr(dot);
    for (int k = 1; k <= kMaxNumberedNames; ++k) {
        const std::string candidate = stem + "(" + decimal(k) + ")" + extension;
        if (!fileExists(candidate)) return candidate;
    }
    // All numbers from 1 to 100 are taken; the caller gets an empty name and has to check for it.
    return {};
}

}  // namespace vurn
