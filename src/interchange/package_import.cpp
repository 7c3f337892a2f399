/*
 * Runs a package import from documentation to closed database. readAndWritePackage resets the
 * result and hands it to one PackageImportRun, whose run reads the documentation and then calls
 * buildDatabase. That creates the database under its passing name, lets PackageParts write each
 * listed part from the zip or folder source, and closes it. The documentation record gathers
 * changes all along the way and is copied to the result only on success. After a failure,
 * databaseMade tells the caller whether a passing file is left to remove.
 */
#include "interchange/package_import.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/message_boxes.h"
#include "core/number_text.h"
#include "core/system_path.h"
#include "core/text.h"
#include "interchange/package_documentation.h"
#include "interchange/package_import_rules.h"
#include "interchange/package_parts.h"
#include "interchange/package_source.h"
#include "store/base_io.h"
#include "store/database_replacement.h"
#include "store/sync_at_close.h"

namespace vurn {
namespace {

constexpr std::size_t kImportLogSize = 2000;
constexpr std::size_t kUntakenNamed = 5;  // data files not imported that the box names
constexpr std::size_t kHeldBlocks = 2048;  // written blocks of the new database held before they go out (1 MB)

// The import in its order: the documentation read and walked, the new database made under its
// passing name, each part's data file written into it, the database closed.
class PackageImportRun {
public:
    // The arguments are kept as references, so they must outlive the run, and settings.store must
    // not be null.
    PackageImportRun(const PackageImportSettings& settings, PackageImportHost& host, const PackageChoice& choice,
                     ImportedPackage& made)
        : settings_(settings), choice_(choice), host_(host), made_(made), store_(*settings.store) {}

    bool run() {
        if (!readPackageDocumentation(settings_, host_, choice_, zip_, made_, doc_) || !buildDatabase()) return false;
        // Source and remark are filled in only now, because the parts change the last file read
        // and add to the log. Position 0 means the form has no such field.
        if (doc_.sourcePosition > 0) doc_.values.at(doc_.sourcePosition) = sourceDescription_.substr(0, 260);
        if (doc_.remarkPosition > 0) doc_.values.at(doc_.remarkPosition) = doc_.importLog.substr(0, kImportLogSize);
        made_.documentation = doc_.values;
        made_.newProfiles = doc_.newProfiles;
        return true;
    }

private:
    std::string passingName() const { return made_.importNumber + std::string(kImportPassingSuffix); }

    // The source is made at first use, since the zip, its documentation member and the folder are
    // known only after the documentation is read. Later calls return the same object, so the
    // untaken files are asked of the source the parts were read from.
    PackageSource& source() {
        if (choice_.zip) {
            if (!zipSource_) {
                zipSource_.emplace(zip_);
                zipSource_->take(doc_.member);
            }
            return *zipSource_;
        }
        if (!folderSource_) folderSource_.emplace(made_.packageFolder);
        return *folderSource_;
    }

    bool buildDatabase() {
        std::vector<ImportedPartName> names;
        const CheckedParts checked = CHECKIMPORT(doc_.partText, names);
        if (checked.translated && doc_.partListPosition > 0) doc_.values.at(doc_.partListPosition) = checked.list;
        // Must precede createDatabase, which gets these values. The package's own number stays in
        // doc_.packageNumber, by which the parts are still looked up.
        doc_.values.at(1) = made_.importNumber;
        sourceDescription_ = doc_.sourceDescription;
        // The open base is closed before the store's file system is exchanged below.
        if (store_.database.isOpen) closeBase(store_);
        std::error_code error;
        // Clears a passing file left by an earlier import. The error code keeps a failed removal
        // from throwing, and its value is not looked at.
        std::filesystem::remove(systemPath(made_.passingPath()), error);
        SyncAtCloseFileSystem syncAtClose(*store_.fileSystem, kHeldBlocks);
        // Declared after syncAtClose, so on each return the swap is destroyed before the file
        // system it refers to.
        const FileSystemSwap swap(store_, syncAtClose);
        // The new transcription lies beside its package; the data folder follows it there.
        std::string period;
        const NewTranscription made =
            host_.createDatabase(made_.packageFolder, passingName(), made_.importNumber, doc_.values, period);
        if (made == NewTranscription::NotCreated) {
            WARN("Jeg kan ikke oprette en ny database \"" + std::string(trim(sourceDescription_)) + "\"");
            return false;
        }
        // Set before the group 1 check, because the file already exists in that case and the
        // caller must know to remove it.
        made_.databaseMade = true;
        if (made == NewTranscription::GroupOneNotWritten) return false;
        PackagePartsSetting setting{doc_.packageNumber, period, choice_.zip, {}, doc_.values};
        for (const ZipEntry& entry : zip_.entries()) setting.memberNames.push_back(entry.name);
        PackageParts parts(settings_, host_, made_, source(), std::move(setting));
        for (const ImportedPartName& name : names) {
            const bool imported = parts.importPart(name, doc_.importLog);
            // A part that read no file leaves the earlier description in place.
            if (!parts.lastFile().empty()) sourceDescription_ = parts.lastFile();
            if (!imported) return false;
        }
        // Asked only after the last part, when what remains was named by none of them. It warns
        // but does not stop the import.
        const std::vector<std::string> left = source().untaken();
        if (!left.empty()) {
            // The first few by name: a package of thousands of stray files gets a box that fits the screen.
            std::string list;
            for (std::size_t k = 0; k < std::min(left.size(), kUntakenNamed); ++k) list += "\r" + left[k];
            // With 7 files left, five are named and the line counts the other 2.
            if (left.size() > kUntakenNamed) list += "\r... og " + decimal(static_cast<long long>(left.size() - kUntakenNamed)) + " filer mere";
            WARN("Pakken indeholder datafiler, som dokumentationens liste over dele ikke n\xE6vner, og som ikke er importeret:" + list);
        }
        // Closing comes while the swap is still in force, so the data is synced here, and a
        // failure makes the whole import fail.
        const bool closed = closeBase(store_);
        if (!closed) WARN("Den nye database " + made_.passingPath() + " kunne ikke skrives f\xE6rdig - importen opgives");
        // The warning above has told the user, so the caller need not; an earlier true is kept.
        made_.reported = made_.reported || !closed;
        return closed;
    }

    const PackageImportSettings& settings_;
    const PackageChoice& choice_;
    PackageImportHost& host_;
    ImportedPackage& made_;            // what the import made so far, for the window half
    StoreState& store_;
    // Declared before zipSource_, which is built on it and so is destroyed first.
    ZipPackage zip_;
    PackageDocumentation doc_;
    std::optional<ZipSource> zipSource_;
    std::optional<FolderSource> folderSource_;
    std::string sourceDescription_;    // the file read last: the documentation, then each data file
};

}  // namespace

// Folder and number are joined without a separator, so packageFolder must end with one.
std::string ImportedPackage::passingPath() const { return packageFolder + importNumber + std::string(kImportPassingSuffix) + ".vdb"; }

std::string ImportedPackage::finalPath() const { return packageFolder + importNumber + ".vdb"; }

bool readAndWritePackage(const PackageImportSettings& settings, PackageImportHost& host, const PackageChoice& choice,
                         ImportedPackage& made) {
    // Clears what an earlier import left in the caller's object, so databaseMade speaks of this
    // run alone.
    made = ImportedPackage{};
    PackageImportRun run(settings, host, choice, made);
    return run.run();
}

}  // namespace vurn
