// The file list's start on a folder as a program of its own, for the
// whole-process benchmarks: reads the folder named on the command line in the
// user's order and makes the rows of its first page (names, sizes, dates), as
// the file browser does when it opens there; with "all" second it then puts
// the whole folder in order, as End does. Exit code 0 when the folder was
// read.
#include <cstddef>
#include <string>

#include "FileListing.h"
#include "FileWindow.h"
#include "HostDirectory.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  DirectoryListing listing;
  DirectoryFailure failure = DirectoryFailure::None;
  if (!listing.Read(argv[1], failure)) return 1;
  size_t chars = 0;
  for (size_t i = 0; i < static_cast<size_t>(FileRows) && i < listing.Count(); ++i) {
    const DirectoryListing::Row row = listing.At(i);
    const HostEntryDetails details = EntryDetails(listing.Dir(), row.name);
    chars += ShownName(row.name).size() + SizeText(details.size).size() +
             LocalDateTime(details.modified).size();
  }
  if (argc > 2 && std::string(argv[2]) == "all" && listing.Count() > 0) {
    chars += listing.At(listing.Count() - 1).name.size();
  }
  return chars == 0 && listing.Count() > 1 ? 3 : 0;
}
