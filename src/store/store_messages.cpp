/*
 * Builds the Danish texts the store shows about its files, blocks and posts, and decides which
 * failures reach the user. The text functions return a string and display nothing, while the block
 * and header functions wrap their wording in a Corruption status that travels up as an ordinary
 * result. reportFailure is where such a status becomes a box, and showNotices puts up finished
 * texts as they are. Danish letters are written as single-byte hex escapes, so these strings are
 * not UTF-8.
 */
#include "store/store_messages.h"

#include <cerrno>
#include <cstring>

#include "core/io_status.h"
#include "core/message_boxes.h"
#include "core/text.h"
#include "store/block_file.h"
#include "store/block_format.h"

namespace vurn {

// Takes errno values and the store's own kFileInUseStatus in one switch, so that constant must
// differ from every errno listed here or the switch will not compile. The result is a clause
// without a full stop, because unsavedMessage puts it in the middle of a sentence.
std::string fileErrorText(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "der er ikke skriveadgang til filen eller mappen (skrivebeskyttet)";
        case EROFS:
            return "disken er skrivebeskyttet";
        case ENOSPC:
            return "disken er fuld";
        case EFBIG:
            return "filen kan ikke blive st\xF8rre p\xE5 dette drev";
        case EDQUOT:
            return "din plads p\xE5 disken er brugt op";
        case ENOENT:
            return "mappen findes ikke";
        case EIO:
            return "disken svarer med en l\xE6se- eller skrivefejl";
        case kFileInUseStatus:
            return "filen er i brug af et andet program";
        default:
            // An unlisted code keeps its number beside the system's own wording, which is in the
            // language of the C library and not necessarily Danish.
            return "systemfejl " + decimal(error) + " (" + std::strerror(error) + ")";
    }
}

// An empty holder drops the parentheses altogether. The consequence is the caller's full sentence,
// placed after the \r as given.
std::string fileInUseMessage(std::string_view path, std::string_view holder, std::string_view consequence) {
    const std::string who = holder.empty() ? std::string() : " (" + std::string(holder) + ")";
    return "Databasen " + std::string(trimRight(path)) + " er i brug af et andet program" + who + ".\r" +
           std::string(consequence);
}

std::string unsavedMessage(std::string_view path, bool open, bool readOnly, std::string_view holder, int error) {
    // The first condition that fits wins: not open, then writable, then read-only with a known
    // holder, then plain read-only. error therefore counts only for an open, writable file; with
    // open and readOnly both true and holder "A", the reason is "filen er i brug af et andet
    // program (A)" whatever error holds. The literal is split after \xE5 because a hex escape
    // takes in every hex digit that follows, and the b of "bnes" is one.
    const std::string why = !open                 ? std::string("databasen kunne ikke \xE5" "bnes")
                            : !readOnly           ? fileErrorText(error)
                            : !holder.empty()     ? fileErrorText(kFileInUseStatus) + " (" + std::string(holder) + ")"
                                                  : std::string("filen er kun \xE5" "bnet til l\xE6sning");
    return "Jeg kan ikke gemme i " + std::string(trimRight(path)) + ": " + why + ".\rPosten er ikke gemt.";
}

std::string wrongCensusQuestion(std::string_view censusCode, std::string_view groupId) {
    return "Forkert t\xE6llingstype: \"" + std::string(trimRight(censusCode)) + "\" jeg forventer \"" +
           std::string(trimRight(groupId)) + "\" skal jeg fors\xF8ge at reparere?";
}

std::string censusNotRepairedMessage(std::string_view named, std::string_view expected) {
    return "T\xE6llingstypen er ikke repareret: dokumentationens folket\xE6lling er \"" + std::string(trimRight(named)) +
           "\", ikke \"" + std::string(trimRight(expected)) + "\" - ret dokumentationen";
}

std::string linkCutMessage(std::string_view groupTitle) {
    return "Forbindelse afbrudt til " + std::string(trimRight(groupTitle)) + " p\xE5 grund af fejl - kontroller";
}

std::string crossReferenceFixedMessage(std::string_view groupTitle) {
    return "Krydsreference rettet - check " + std::string(trimRight(groupTitle));
}

// The new number appears twice and the old one between: oldLast 120 and newLast 100 give "kun 100
// hele blokke", "blok 120" and "sat til 100".
std::string lastLoweredMessage(std::int32_t oldLast, std::int32_t newLast) {
    return std::string(message::kDamagePrefix) + "filen har kun " + decimal(newLast) + " hele blokke, men hovedblokken n\xE6vner blok " +
           decimal(oldLast) + "; sidste blok er sat til " + decimal(newLast);
}

std::string lastRaisedMessage(std::int32_t oldLast, std::int32_t newLast) {
    return std::string(message::kDamagePrefix) + "hovedblokken n\xE6vner blok " + decimal(oldLast) +
           " som sidste, men filen bruger " + decimal(newLast) + " blokke; sidste blok er sat til " + decimal(newLast);
}

// Carries kDamagePrefix itself, as the two texts above do, since showNotices adds nothing to what
// it shows.
std::string partCountRepairedMessage(std::int32_t stored, std::int32_t parts) {
    return std::string(message::kDamagePrefix) + "hovedblokken n\xE6vner " + decimal(stored) +
           " dele, men filen har delhoveder for skemaets " + decimal(parts) + "; antallet er rettet";
}

std::string postTooLongMessage(std::int32_t packedLength) {
    return "Posten er for lang - den fylder " + decimal(packedLength) + " tegn, men h\xF8jst " + decimal(kPostTextSize) +
           " tegn kan gemmes. Posten er ikke gemt";
}

std::string backupFailedMessage(int error) {
    return "Problemer med sikkerhedskopien - LastError= " + decimal(error);
}

// Only a count of 1 takes the singular: 1 gives "dens ene post er", 3 gives "dens 3 poster er",
// and 0 also takes the plural.
std::string partNotConvertedMessage(std::string_view partId, std::int32_t postCount, std::string_view keptCopy) {
    const std::string posts = postCount == 1 ? "dens ene post er" : "dens " + decimal(postCount) + " poster er";
    return "Delen \"" + std::string(trimRight(partId)) + "\" passer ikke til skemaet - " + posts +
           " ikke overf\xF8rt, men findes stadig i " + std::string(keptCopy);
}

// The text has no damage prefix and no routine name, because reportFailure adds both; putting the
// prefix here would show it twice.
Status blockOutsideFile(std::int32_t block) {
    return Status::corruption("henvisning til blok " + decimal(block) + " uden for databasen");
}

Status blockIsNoPost(std::int32_t block) {
    return Status::corruption("henvisning til blok " + decimal(block) + ", som ikke er en post");
}

Status chainLoops(std::int32_t block) {
    return Status::corruption("k\xE6" "den l\xF8" "ber i ring ved blok " + decimal(block));
}

Status damagedHeader(std::int32_t nParts, std::int32_t last) {
    return Status::corruption("hovedblokken er \xF8" "delagt (antal dele " + decimal(nParts) + ", sidste blok " +
                              decimal(last) + ")");
}

Status loopingStatus() { return Status::corruption(std::string(message::kLoopingReadData)); }

// Recognises the status by its exact text, so a caller that rewords or extends the message of
// loopingStatus turns it into ordinary damage for reportFailure.
bool isLooping(const Status& status) {
    return status.kind() == Status::Kind::Corruption && status.message() == message::kLoopingReadData;
}

// reportIo silences I/O errors only; corruption is shown even when it is false.
void reportFailure(const Status& status, int unitNumber, std::string_view routine, bool reportIo) {
    switch (status.kind()) {
        case Status::Kind::Ok:
        case Status::Kind::Cancelled:
            return;
        case Status::Kind::IoError:
            if (reportIo) IOSTAT_ERROR(unitNumber, status.ioStatus(), routine);
            return;
        case Status::Kind::Corruption:
            // The looping text is shown bare, without damage prefix or routine name, so this test
            // must come before the general warning.
            if (isLooping(status)) {
                WARN(status.message());
                return;
            }
            WARN(std::string(message::kDamagePrefix) + status.message() + " (i " + std::string(routine) + ")");
            return;
        default:
            // Other kinds are shown only if they carry a text, which avoids an empty box.
            if (!status.message().empty()) WARN(status.message());
            return;
    }
}

void showNotices(const Notices& notices) {
    for (const std::string& text : notices) WARN(text);
}

}  // namespace vurn
