#pragma once
// The three file dialogs. The caller gives the name to propose (a folder, ending with "/" or
// naming one: the dialog opens there with no name proposed), a title and a filter text
// ("Datafil (xxxx.csv)|*.csv|Andre filer|*.*||"); the chosen path comes back in name, or a
// blank name when the user cancelled. Paths are never cut: a chosen path longer than the
// caller's room (maxLength, 260 in every caller) is reported and comes back blank.
//
//   std::string name = "eksport.zip";
//   SAVE_FILEW_O(frame, name, "Eksportér indtastning", "Gem eksporten som (xxxx.zip)|*.zip||");
//   if (isBlank(name)) return;   // no choice
#include <cstddef>
#include <string>

#include "platform/window_handles.h"

namespace vurn {

constexpr std::size_t kPathLength = 260;

// A file to open.
void FIND_FILEW(WindowHandle owner, std::string& name, const std::string& title, const std::string& filter,
                std::size_t maxLength = kPathLength);
// A file to save: asks before overwriting and adds the default extension ("vdb", no dot) to a
// typed name that has none.
void SAVE_FILEW_EXT(WindowHandle owner, std::string& name, const std::string& title, const std::string& filter,
                    const std::string& defaultExtension, std::size_t maxLength = kPathLength);
// A file to save, without the question and without a default extension.
void SAVE_FILEW_O(WindowHandle owner, std::string& name, const std::string& title, const std::string& filter,
                  std::size_t maxLength = kPathLength);

}  // namespace vurn
