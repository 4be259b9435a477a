// The offer to map a drive: when a file's folder keeps its path out of a field
// (a link's 50 characters, a character the code page lacks), a folder on its
// way can become a drive, through which the rest of the path fits.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The folder to map as drive letter for the file or folder at hostPath (a
// final "/" names the folder itself) so that fits() holds: of the folders on
// the way to the file's folder, the one nearest the root (below the home
// folder's parents when the file lies in the home folder, and never "/") for
// which fits() holds while it is mapped, so that one drive serves as many of
// its files as it can. Nothing when none does. The table in force is the same
// afterwards.
std::optional<std::string> FolderToMap(const std::string& hostPath, char letter,
                                       const std::function<bool()>& fits);

enum class DriveOffer {
  Mapped,      // the user said Yes and the drive is in the table
  Declined,    // the user said No: nothing changed
  Impossible,  // no letter is free, no folder helps or the table cannot be
               // written: error tells why, nothing changed
};
// The heading and the message of the question that offers the host folder as
// drive letter.
inline constexpr const char* DriveOfferHeading = "Map a drive";
std::string DriveOfferMessage(char letter, const std::string& folder);
// Asks the user whether the folder FolderToMap finds should become the first
// free drive from D:, and on Yes saves it in the drive table.
DriveOffer OfferDriveFor(const std::string& hostPath, const std::function<bool()>& fits,
                         std::string& error);
