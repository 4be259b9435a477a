// DOS paths, names and files on the host, and the text helpers.
#include "Dos.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CodePage.h"
#include "Fixture.h"
#include "Strings.h"

namespace {

namespace fs = std::filesystem;

// Each test lays out a few host files, calls the DOS-side functions under test and checks the
// outcome from the host's side. The directory root is what the shell sees as C:\TARVO, and
// tempRoot + "/C" is drive C: itself. Extra drives come from TARVO_DRIVE_ variables, which belong
// to the whole process, so a test that sets one unsets it at its end. Current drive, current
// directory and mapped files are state that lasts between calls, so the order of steps within a
// test matters.
class DosTest : public ShellTest {
 protected:
  bool WithTemplate() const override { return false; }
};

TEST_F(DosTest, PathsMapThroughDrivesAndMatchWithoutCase) {
  WriteText("Data/Config/Tarvo.cfg", "x");
  WriteText("data/config/tarvo.cfg", "y");  // a second spelling on a case-sensitive disk
  WriteText("DATA2/file.TXT", "z");
  // D: is the same directory as C:\TARVO, so both spellings must lead to one host file.
  setenv("TARVO_DRIVE_D", root.c_str(), 1);
  struct Case {
    std::string dos;
    std::string host;
  };
  // DATA matches both Data and data without regard to case. "D" (0x44) sorts before "d" (0x64), so
  // Data is taken. Parts that do not exist keep the caller's spelling: in d:data2\new.txt the
  // directory becomes DATA2 as on disk, while new.txt stays as typed.
  const Case cases[] = {
      // Exact names win; else the first case-insensitive match in sorted order.
      {"C:\\TARVO\\Data\\Config\\Tarvo.cfg", root + "/Data/Config/Tarvo.cfg"},
      {"C:\\TARVO\\DATA\\CONFIG\\TARVO.CFG", root + "/Data/Config/Tarvo.cfg"},
      {"c:/tarvo//data2\\FILE.txt", root + "/DATA2/file.TXT"},
      {"D:\\DATA2\\FILE.TXT", root + "/DATA2/file.TXT"},
      {"d:data2\\new.txt", root + "/DATA2/new.txt"},
      {"C:\\TARVO\\NEW\\Dir\\X.TXT", root + "/NEW/Dir/X.TXT"},
      {"C:\\TARVO\\DATA2\\..\\data2\\.\\file.txt", root + "/DATA2/file.TXT"},
      {root + "/DATA2/FILE.TXT", root + "/DATA2/file.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.dos).value_or("?"), c.host) << c.dos;
  // A letter with no directory behind it gives no path at all, rather than a path on some other
  // drive.
  EXPECT_FALSE(HostPath("Q:\\X").has_value());
  unsetenv("TARVO_DRIVE_D");
}

TEST_F(DosTest, HostPathsNameTheirDosPathOnTheClosestDrive) {
  WriteText("GAMES/Keen/KEEN.EXE", "x");
  setenv("TARVO_DRIVE_D", Host("GAMES").c_str(), 1);
  // E: lies inside D: and is spelled with ".." and a final slash, so its directory has to be put
  // into plain form before it can be compared with a file's path.
  setenv("TARVO_DRIVE_E", (Host("GAMES") + "/../GAMES/Keen/").c_str(), 1);
  struct Case {
    std::string host;
    char preferred;
    const char* dos;  // "" for none
  };
  // KEEN.EXE lies on C:, D: and E:, and the drive with the deepest directory, E:, gives the
  // shortest path. A preferred drive wins if the file is on it; Q: is not mapped, so that case
  // falls back to E:. The directory above all drives and a file that does not exist have no DOS
  // path.
  const Case cases[] = {
      {Host("GAMES/Keen/KEEN.EXE"), 0, "E:\\KEEN.EXE"},
      {Host("GAMES/Keen/KEEN.EXE"), 'D', "D:\\Keen\\KEEN.EXE"},
      {Host("GAMES/Keen/KEEN.EXE"), 'Q', "E:\\KEEN.EXE"},
      {Host("GAMES/Keen/./") + "../Keen", 0, "E:\\"},
      {Host("GAMES"), 0, "D:\\"},
      {tempRoot + "/C", 0, "C:\\"},
      {tempRoot, 0, ""},
      {root, 0, "C:\\TARVO"},
      {Host("GAMES/MISSING.EXE"), 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DosPathOf(c.host, c.preferred).value_or(""), c.dos) << c.host;
  }
  unsetenv("TARVO_DRIVE_D");
  unsetenv("TARVO_DRIVE_E");
}

TEST_F(DosTest, DotDotAtTheRootOfADriveStaysThere) {
  const std::string drive = tempRoot + "/D";
  fs::create_directories(drive + "/A/B");
  std::ofstream(drive + "/A/B/file.txt") << "x";
  setenv("TARVO_DRIVE_D", (drive + "/").c_str(), 1);
  struct Case {
    std::string dos;
    std::string host;
  };
  // A ".." at the root is dropped, so the first case ends in etc/passwd below the drive's
  // directory and not in the host's /etc. In the second, the first ".." undoes A, the next two
  // change nothing, and A\B\FILE.TXT is then followed from the root.
  const Case cases[] = {
      {"D:\\..\\..\\etc\\passwd", drive + "/etc/passwd"},
      {"D:\\A\\..\\..\\..\\A\\B\\FILE.TXT", drive + "/A/B/file.txt"},
      {"D:..\\x", drive + "/x"},
      {"D:\\A\\B\\..\\..", drive},
      {"/../..", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.dos).value_or("?"), c.host) << c.dos;
  // From a current directory below the root, ".." climbs to the root and no
  // further.
  ASSERT_TRUE(ChangeDrive('D'));
  ASSERT_TRUE(ChangeDir("\\A\\B"));
  // From \A\B two of the four ".." reach the root and the other two have no effect, so x is looked
  // for directly in the drive's directory.
  EXPECT_EQ(HostPath("..\\..\\..\\..\\x").value_or("?"), drive + "/x");
  EXPECT_EQ(HostPath("\\..\\x").value_or("?"), drive + "/x");
  EXPECT_TRUE(ChangeDir("..\\..\\.."));
  EXPECT_EQ(CurrentHostDir(), drive);
  // The current drive is D: by now; it is put back before the variable that maps D: goes.
  ResetDosState();
  unsetenv("TARVO_DRIVE_D");
}

TEST_F(DosTest, CurrentDriveAndDirectoryResolveRelativePaths) {
  WriteText("GAMES/GAME.EXE", "x");
  EXPECT_TRUE(ChangeDrive('c'));
  EXPECT_FALSE(ChangeDrive('Q'));
  EXPECT_TRUE(ChangeDir("C:\\tarvo\\games"));
  // The directory was asked for as "games" but is reported as the disk spells it.
  EXPECT_EQ(CurrentHostDir(), root + "/GAMES");
  EXPECT_EQ(FileLength("game.exe"), 1);
  EXPECT_TRUE(ChangeDir(".."));
  // The ".." above moved up to C:\TARVO, so the same file now needs its folder in front.
  EXPECT_EQ(FileLength("GAMES\\GAME.EXE"), 1);
  EXPECT_TRUE(ChangeDir("\\"));
  EXPECT_EQ(CurrentHostDir(), tempRoot + "/C");
  EXPECT_FALSE(ChangeDir("C:\\NOWHERE"));
  // A failed change leaves the current directory where it was.
  EXPECT_EQ(CurrentHostDir(), tempRoot + "/C");
}

TEST_F(DosTest, WildcardsMatchBaseAndExtensionSeparately) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A name is split at its last dot: REPORT.2024.TXT has the extension TXT, where a split at the
  // first dot would give 2024.TXT and no match. README has an empty extension, which "*" accepts,
  // but TMP is all base and so fails "*.TMP". A pattern without a dot does not demand a name
  // without one, as "*" takes a.b. Each "?" needs a character, so "*?" refuses the empty name.
  const Case cases[] = {
      {"*.BIF", "logo.bif", true},
      {"*.BIF", "logo.bifx", false},
      {"*.TMP", "RUNSTAT.TMP", true},
      {"*.TMP", "TMP", false},
      {"*.*", "README", true},
      {"*", "a.b", true},
      {"?.DAT", "A.DAT", true},
      {"?.DAT", "AB.DAT", false},
      {"DESK*.INT", "desktop.int", true},
      {"*.TXT", "REPORT.2024.TXT", true},
      {"A*B*C", "aXbYc", true},
      {"A*B*C", "aXbYcZ", false},
      {"*?", "", false},
      {"**?*", "x", true},
      {"*x*", "abc", false},
      // Many "*" against a long name that almost matches: decided at once.
      {"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b",
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(DosTest, NamesAreCodePage437InsideAndUtf8OnTheHost) {
  // Host names: "Käyttöohje/Ääni.txt" and "日本.txt" in UTF-8; in the shell
  // the first is "K\x84ytt\x94ohje\\\x8E\x84ni.txt", the second cannot be named.
  const std::string dir = root + "/K\xC3\xA4ytt\xC3\xB6ohje";
  fs::create_directories(dir);
  std::ofstream(dir + "/\xC3\x84\xC3\xA4ni.txt") << "sound";
  std::ofstream(dir + "/\xE6\x97\xA5\xE6\x9C\xAC.txt") << "day";
  const std::string shellDir = "C:\\TARVO\\K\x84ytt\x94ohje";
  const std::string shellFile = shellDir + "\\\x8E\x84ni.txt";
  EXPECT_EQ(HostPath(shellFile).value_or("?"), dir + "/\xC3\x84\xC3\xA4ni.txt");
  // Only the ASCII letters differ in case here; the bytes \x84, \x94 and \x8E are the same as on
  // disk, as they are not folded.
  EXPECT_EQ(HostPath("c:\\tarvo\\K\x84YTT\x94OHJE\\\x8E\x84NI.TXT").value_or("?"),
            dir + "/\xC3\x84\xC3\xA4ni.txt")
      << "ASCII letters match without regard to case";
  EXPECT_EQ(ReadFile(shellFile).value_or("?"), "sound");
  EXPECT_EQ(DosPathOf(dir + "/\xC3\x84\xC3\xA4ni.txt").value_or("?"), shellFile);
  // Code page 437 has no such characters, so there is no DOS path to give, and the listing below
  // leaves the file out.
  EXPECT_FALSE(DosPathOf(dir + "/\xE6\x97\xA5\xE6\x9C\xAC.txt").has_value());
  EXPECT_EQ(ListFiles(shellDir + "\\*.TXT"), std::vector<std::string>{"\x8E\x84ni.txt"});
  EXPECT_TRUE(WriteFile(shellDir + "\\\x99L.TXT", "new"));
  // \x99 is Ö in code page 437, which is U+00D6, or C3 96 in UTF-8.
  EXPECT_TRUE(fs::exists(dir + "/\xC3\x96L.TXT"));
  // The three are Ääni.txt, ÖL.TXT and the file that ListFiles left out: deletion by pattern also
  // takes files the shell cannot name.
  EXPECT_EQ(DeleteFiles(shellDir + "\\*.*"), 3);

  // An install directory that the code page cannot hold stays host text.
  const std::string install = tempRoot +
                              "/\xC5\x81\xC3\xB3"
                              "d\xC5\xBA";
  fs::create_directories(install);
  std::ofstream(install + "/\xC3\x84\xC3\xA4ni.txt") << "sound";
  // The path below mixes two encodings: the part equal to this variable is UTF-8 and is kept byte
  // for byte, and only what follows is converted from the code page. Converting the whole would
  // garble the directory's name.
  setenv("TARVO100", install.c_str(), 1);
  EXPECT_EQ(HostPath(install + "\\\x8E\x84ni.txt").value_or("?"),
            install + "/\xC3\x84\xC3\xA4ni.txt");
  // The same holds for a path inside a longer text such as a command line. Here only characters
  // are converted, and the backslash stays.
  EXPECT_EQ(HostText("cat " + install + "\\\x8E\x84ni.txt"),
            "cat " + install + "\\\xC3\x84\xC3\xA4ni.txt");
}

TEST_F(DosTest, DeleteAndListByPattern) {
  for (const char* f : {"b.bif", "A.BIF", "c.Bif", "d.txt"})
    WriteText(std::string("IMG/") + f, "x");
  // A directory whose name fits the pattern must be neither listed nor deleted.
  fs::create_directories(Host("IMG/dir.bif"));
  EXPECT_EQ(ListFiles("C:\\TARVO\\IMG\\*.BIF"),
            (std::vector<std::string>{"A.BIF", "b.bif", "c.Bif"}));
  EXPECT_EQ(DeleteFiles("C:\\TARVO\\img\\*.bif"), 3);
  EXPECT_EQ(ListFiles("C:\\TARVO\\IMG\\*.*"), std::vector<std::string>{"d.txt"});
  EXPECT_TRUE(fs::is_directory(Host("IMG/dir.bif")));
  // A directory that does not exist counts as nothing deleted.
  EXPECT_EQ(DeleteFiles("C:\\TARVO\\NONE\\*.*"), 0);
}

TEST_F(DosTest, TextLinesAndReplacement) {
  // CR LF, LF and CR each end a line, and CR LF ends one line, not two.
  EXPECT_EQ(SplitTextLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // The last line end closes a line and does not open another, so this gives two lines and not
  // three. JoinTextLines puts a line end after each line, which makes it the inverse.
  EXPECT_EQ(SplitTextLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(JoinTextLines({"a", ""}), "a\r\n\r\n");
  WriteText("Keep.CFG", "old");
  EXPECT_TRUE(ReplaceFile("C:\\TARVO\\KEEP.CFG", "new"));
  // The file is found without regard to case and keeps the spelling it has on disk.
  EXPECT_EQ(ReadText("Keep.CFG"), "new");
  EXPECT_FALSE(Exists("Keep.CFG.new"));
  // A replacement that cannot be written leaves the old file as it was.
  EXPECT_FALSE(ReplaceFile("C:\\TARVO\\NODIR\\X.CFG", "new"));
  // The new name is given without a path, and the file stays in its directory.
  EXPECT_TRUE(RenameFile("C:\\TARVO\\KEEP.CFG", "OTHER.CFG"));
  EXPECT_EQ(ReadText("OTHER.CFG"), "new");
}

TEST_F(DosTest, StaleTemporariesAreThoseNoRunningReplacementCanOwn) {
  // A child that has ended and been waited for leaves an id that belongs to no process. Without
  // the wait it would remain a zombie, and its id would still count as in use. The parent of the
  // test serves as a running process other than this one.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone), alive = std::to_string(getppid());
  const std::string mine = std::to_string(getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  // A stale name needs something before the id, an id of digits only and then ".tmp". So "12a" and
  // the name that begins with the dot are left alone, as is the file whose id belongs to a running
  // process.
  const Case cases[] = {
      {"TARVO.CFG." + dead + ".tmp", true},
      {"TARVO.CFG." + mine + ".tmp", true},  // an earlier process with this id
      {"TARVO.CFG." + alive + ".tmp", false},
      {"TARVO.TMP", false},
      {"TARVO.CFG.tmp", false},
      {"TARVO.CFG.12a.tmp", false},
      {"." + dead + ".tmp", false},
      {"TARVO.CFG", false},
  };
  for (const Case& c : cases) WriteText("CFG/" + c.name, "x");
  fs::create_directories(Host("CFG/DIR." + dead + ".tmp"));
  EXPECT_EQ(RemoveStaleTemporaries("C:\\TARVO\\CFG\\"), 2);
  for (const Case& c : cases) EXPECT_EQ(Exists("CFG/" + c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(Host("CFG/DIR." + dead + ".tmp")));
}

TEST_F(DosTest, ReadFileTakesRegularFilesWhole) {
  for (const size_t size : {size_t{0}, size_t{5}, size_t{200'000}}) {
    std::string bytes(size, '\0');
    // Since i * 7 alone repeats every 256 bytes, i / 251 is added: byte 0 is 0 and byte 256 is 1.
    // A block read twice or put in the wrong place therefore shows.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    WriteText("FILE.BIN", bytes);
    // An empty file gives an empty string, which differs from the nullopt of a file that cannot be
    // read.
    EXPECT_EQ(ReadFile("C:\\TARVO\\file.bin"), bytes) << size;
  }
  EXPECT_EQ(ReadFile("C:\\TARVO\\NONE.BIN"), std::nullopt);
  fs::create_directories(Host("DIR"));
  EXPECT_EQ(ReadFile("C:\\TARVO\\DIR"), std::nullopt);
  // A FIFO with no writer is refused, not waited on.
  ASSERT_EQ(mkfifo(Host("PIPE").c_str(), 0600), 0);
  EXPECT_EQ(ReadFile("C:\\TARVO\\PIPE"), std::nullopt);
}

TEST_F(DosTest, AMappedPieceHoldsTheFilesBytesUpToItsEnd) {
  struct Case {
    int64_t size;    // of the file
    int64_t offset;  // where the piece starts
    int64_t asked;   // the length asked for
  };
  constexpr int64_t MB = int64_t{1} << 20;
  const Case cases[] = {{1000, 0, 1000},           {1000, 999, 10},
                        {8 * MB + 123, 0, 9 * MB}, {8 * MB, 3 * MB + 5, 4 * MB},
                        {8 * MB, 5 * MB, 4 * MB},  {8 * MB, 9 * MB, MB},
                        {8 * MB, 8 * MB, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " from " << c.offset);
    std::string bytes(static_cast<size_t>(c.size), '\0');
    // The term i / 4093 makes bytes one 4096-byte page apart differ, as byte 0 is 0 and byte 4096
    // is 1, so a piece that is off by a page is noticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + i / 4093);
    WriteText("BIG.BIN", bytes);
    InputFile file("C:\\TARVO\\BIG.BIN");
    ASSERT_TRUE(file.IsOpen());
    const MappedBytes piece = file.Map(c.offset, c.asked);
    // 4 MB asked for at 5 MB of an 8 MB file give 3 MB. At 9 MB the difference is -1 MB, which
    // becomes 0 and must give an empty piece.
    const int64_t expected = std::clamp<int64_t>(c.size - c.offset, 0, c.asked);
    EXPECT_EQ(piece.Empty(), expected == 0);
    if (expected == 0) continue;
    // The piece reports the offset asked for even where that is not on a page boundary, as with
    // 999 or 3 MB + 5.
    EXPECT_EQ(piece.Offset(), c.offset);
    ASSERT_EQ(piece.Length(), expected);
    EXPECT_EQ(std::string(piece.Data(), static_cast<size_t>(expected)),
              bytes.substr(static_cast<size_t>(c.offset), static_cast<size_t>(expected)));
  }
  EXPECT_FALSE(InputFile("C:\\TARVO\\NONE.BIN").IsOpen());
}

TEST_F(DosTest, AMappedFileThatBecomesShorterReadsAsZerosUnderTheGuard) {
  constexpr size_t Size = size_t{1} << 20;
  const std::string bytes(Size, 'x');
  WriteText("SHRINKS.BIN", bytes);
  InputFile file("C:\\TARVO\\SHRINKS.BIN");
  const MappedBytes piece = file.Map(0, static_cast<int64_t>(Size));
  ASSERT_EQ(piece.Length(), static_cast<int64_t>(Size));
  // One byte in 512 is enough to touch each page of the mapping.
  auto sum = [&] {
    size_t total = 0;
    for (size_t i = 0; i < Size; i += 512) total += static_cast<unsigned char>(piece.Data()[i]);
    return total;
  };
  size_t whole = 0;
  EXPECT_TRUE(ReadGuarded(piece, [&] { whole = sum(); }));
  EXPECT_EQ(whole, Size / 512 * 'x');
  // Pages wholly past the new end can no longer be read from the file, and touching one raises
  // SIGBUS.
  std::filesystem::resize_file(Host("SHRINKS.BIN"), Size / 4);
  size_t shorter = 0;
  // The callback still runs to its end; the false result alone tells that some of what it read was
  // not the file's. Of 2048 samples the first 512 lie in the file, so the sum is 512 * 'x'.
  EXPECT_FALSE(ReadGuarded(piece, [&] { shorter = sum(); }));
  EXPECT_EQ(shorter, Size / 4 / 512 * 'x') << "the bytes past the end read as zeros";
  // Outside the guard a fault past the end is not hidden.
  const pid_t child = fork();
  // The fault is expected to end the process, so it happens in a child.
  if (child == 0) {
    MappedBytes again = file.Map(0, static_cast<int64_t>(Size / 4));
    std::filesystem::resize_file(Host("SHRINKS.BIN"), 0);
    // Being volatile, c keeps the read from being optimised away. The byte lies at 128 KB of a
    // file that now has none.
    volatile char c = again.Data()[Size / 8];
    // Exit code 0 means the old byte was read and 2 that another value, such as zero, came in its
    // place. The parent accepts neither.
    _exit(c == 'x' ? 0 : 2);
  }
  // The child ends by the fault (or by a sanitizer's report of it), not
  // with the byte it read nor with a zero in its place.
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 2))
      << status;
}

TEST_F(DosTest, AMappingGuardedForLifeReadsAndWritesZerosPastTheNewEndOnAnyThread) {
  constexpr size_t Size = size_t{1} << 20;
  WriteText("KEPT.BIN", std::string(Size, 'k'));
  InputFile file("C:\\TARVO\\KEPT.BIN");
  // Copy on write gives memory that can be written without changing the file.
  MappedBytes kept = file.Map(0, static_cast<int64_t>(Size), MapAccess::CopyOnWrite);
  ASSERT_NE(kept.Writable(), nullptr);
  ASSERT_TRUE(kept.Populate());
  ASSERT_TRUE(kept.GuardForLife());
  // Written bytes are the process's own: the file keeps its own.
  kept.Writable()[10] = 'w';
  EXPECT_EQ(ReadText("KEPT.BIN"), std::string(Size, 'k'));
  std::filesystem::resize_file(Host("KEPT.BIN"), Size / 2);
  size_t ks = 0, zeros = 0;
  std::thread reader([&] {
    // One byte is read from each of 256 pages: 128 lie in the half that is left and 128 past it.
    // The + 100 keeps clear of the "w" written at byte 10. No ReadGuarded surrounds these reads,
    // since the guard belongs to the mapping.
    for (size_t i = 0; i < Size; i += 4096) {
      const char c = kept.Data()[i + 100];
      ks += c == 'k';
      zeros += c == '\0';
    }
    kept.Writable()[Size - 1] = 'e';
  });
  // The counters are plain variables, so they may be read only after the thread has ended.
  reader.join();
  EXPECT_EQ(ks, Size / 2 / 4096);
  EXPECT_EQ(zeros, Size / 2 / 4096);
  EXPECT_EQ(kept.Data()[Size - 1], 'e');
  // A mapping read only keeps reading the file as it is.
  EXPECT_EQ(MappedBytes().Writable(), nullptr);
  EXPECT_EQ(file.Map(0, 16).Writable(), nullptr);
}

TEST(StringsTest, TrimmingAndCase) {
  struct Case {
    const char* text;
    const char* right;
    const char* both;
  };
  // Without a second argument only blanks are trimmed, so tabs stay.
  const Case cases[] = {{"", "", ""},
                        {"   ", "", ""},
                        {"  a b  ", "  a b", "a b"},
                        {"a", "a", "a"},
                        {"\ta\t", "\ta\t", "\ta\t"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TrimRight(c.text), c.right) << '"' << c.text << '"';
    EXPECT_EQ(Trim(c.text), c.both) << '"' << c.text << '"';
  }
  EXPECT_EQ(Trim(" \tkey up\t ", " \t"), "key up");
  // Only ASCII letters change case.
  EXPECT_EQ(ToLower("AbZ@[\xC4"), "abz@[\xC4");
  EXPECT_EQ(ToUpper("azA`{\xE4"), "AZA`{\xE4");
}

// A stamp names the content only once both file times lie further back than a
// write could leave them unchanged; the files' own stamps follow the file.
TEST_F(DosTest, FileStampsSettleAndFollowTheFile) {
  constexpr int64_t oneSecond = 1'000'000'000;
  const int64_t now = 1'800'000'000 * oneSecond;
  struct Case {
    int64_t modified, changed;
    bool settled;
  };
  // Both times must lie more than FileTimeSettle back: exactly that far is not enough, and neither
  // is one old time beside a recent one. A time in the future is not settled either.
  const Case cases[] = {
      {now - 3 * oneSecond, now - 3 * oneSecond, true},
      {now - 3 * oneSecond, now - 1 * oneSecond, false},
      {now - 1 * oneSecond, now - 3 * oneSecond, false},
      {now - FileTimeSettle, now - FileTimeSettle, false},
      {now, now, false},
      {now + oneSecond, now - 3 * oneSecond, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimesSettled(c.modified, c.changed, now), c.settled)
        << (now - c.modified) << " " << (now - c.changed);
  }

  EXPECT_FALSE(StampFile("C:\\TARVO\\ICON.BIF"));
  EXPECT_FALSE(StampFile("C:\\TARVO"));
  WriteText("Icon.bif", "abc");
  const std::optional<FileStamp> first = StampFile("C:\\TARVO\\ICON.BIF");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->host, Host("Icon.bif"));
  EXPECT_EQ(first->length, 3);
  EXPECT_FALSE(first->settled) << "written just now";
  WriteText("Other.bif", "abcd");
  // The path stays the same but another file is now behind it. The lengths 3 and 4 differ, so the
  // stamps do even if the file times are equal.
  fs::rename(Host("Other.bif"), Host("Icon.bif"));
  const std::optional<FileStamp> renamed = StampFile("C:\\TARVO\\ICON.BIF");
  ASSERT_TRUE(renamed);
  EXPECT_NE(*first, *renamed);
  EXPECT_EQ(renamed->length, 4);
}

TEST(CodePageTest, EveryByteGoesToUtf8AndBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    // A round trip for all 256 values shows that no two bytes share a character.
    EXPECT_EQ(Cp437Byte(Cp437Character(static_cast<uint8_t>(b))), b) << b;
    all += static_cast<char>(b);
  }
  EXPECT_EQ(Cp437FromUtf8(Utf8FromCp437(all)), all);
  EXPECT_EQ(Utf8FromCp437("K\x84ytt\x94ohje \xC9\xCD\xBB"),
            "K\xC3\xA4ytt\xC3\xB6ohje \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
}

TEST(CodePageTest, TextThatIsNotUtf8OrLacksACharacterIsNotConverted) {
  struct Case {
    const char* what;
    std::string text;
  };
  // One character that cannot be converted refuses the whole text: é has a place in the code page,
  // but the euro sign has none. C0 AF is a two-byte form of "/", which a lax decoder would turn
  // into a path separator.
  const Case cases[] = {
      {"a character outside the code page", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"Chinese", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"a stray continuation byte", "a\x80"},
      {"a cut sequence", "a\xC3"},
      {"an overlong form", "\xC0\xAF"},
      {"a surrogate", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
  };
  for (const Case& c : cases) EXPECT_FALSE(Cp437FromUtf8(c.text).has_value()) << c.what;
  // Typing keeps the characters the code page has and drops the others.
  EXPECT_EQ(Cp437Typed("a\xC3\xA4\xE2\x82\xAC\x01\x7f"
                       "b"),
            "a\x84"
            "b");
  // Dropping is for characters that were decoded; bytes that are not UTF-8 refuse the whole input.
  EXPECT_FALSE(Cp437Typed("a\xFF").has_value());
}

}  // namespace
