/*
 * Checks the translation between paths as they are stored, with backslashes and the marker "&#"
 * for the program folder, and paths as the running system opens them. MakeRelPath puts the marker
 * in and MakeAbsPath takes it out, both changing the caller's string; NativePath turns a stored
 * path into one to open. IsUnderMainDir decides whether a path stays inside the program folder,
 * and its last test needs real folders and links on disk. The other tests work on text alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/stored_paths.h"
#include "support/test_support.h"

TEST(StoredPaths, ExtractDirAndFileName) {
  struct Case {
    std::string path, dir, name;
  };
  // The text splits at the last slash of either kind, and that slash goes to neither half: "C:\a\"
  // gives "C:\a" and an empty name.
  const Case cases[] = {
      {"C:\\a\\b.txt", "C:\\a", "b.txt"},
      {"b.txt", "", "b.txt"},
      {"", "", ""},
      {"C:\\a\\", "C:\\a", ""},
      {"/home/u/robots/alga.txt", "/home/u/robots", "alga.txt"},  // a path from a file dialog
      {"&#\\robots\\alga.txt", "&#\\robots", "alga.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractDir(c.path), c.dir) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
  }
}

TEST(StoredPaths, RelAndAbsRewriteTheCallersText) {
  const std::string main = "C:\\prog";
  std::string p = "C:\\prog\\robots";
  // The result comes back twice, as the return value and in p itself, so a caller that needs the
  // old text must copy it first.
  EXPECT_EQ(MakeRelPath(main, p), "&#\\robots");
  EXPECT_EQ(p, "&#\\robots");
  EXPECT_EQ(MakeAbsPath(main, p), "C:\\prog\\robots");
  EXPECT_EQ(p, "C:\\prog\\robots");

  // The folder has to match whole and in the same case: "C:\prog2" merely begins with the same
  // letters, and "c:\PROG" differs in case. Text without the marker is left alone by MakeAbsPath
  // too.
  for (std::string other : {"D:\\other", "C:\\prog2\\robots", "c:\\PROG\\robots", "robots"}) {
    const std::string before = other;
    MakeRelPath(main, other);
    EXPECT_EQ(other, before) << "not inside the program folder";
    MakeAbsPath(main, other);
    EXPECT_EQ(other, before);
  }
  std::string self = "C:\\prog";
  EXPECT_EQ(MakeRelPath(main, self), "&#");
  EXPECT_EQ(MakeAbsPath(main, self), "C:\\prog");
}

TEST(StoredPaths, ProgramFolderNamesAreMatchedAsPlainText) {
  // These names contain characters that a wildcard match would treat as special, and "#" is also
  // half of the marker.
  for (const std::string main : {"C:\\my#prog", "C:\\a[1]", "C:\\what?", "C:\\x*y"}) {
    std::string p = main + "\\robots\\alga.txt";
    EXPECT_EQ(MakeRelPath(main, p), "&#\\robots\\alga.txt") << main;
    EXPECT_EQ(MakeAbsPath(main, p), main + "\\robots\\alga.txt");
  }
}

TEST(StoredPaths, NativeFolderMovesWithTheMarker) {
  // A folder chosen in a dialog on this system is stored with backslashes ...
  std::string chosen = "/opt/tolvek/robots/algae";
  // The slash at the end of the program folder must not be doubled or lost in the stored form.
  EXPECT_EQ(MakeRelPath("/opt/tolvek/", chosen), "&#\\robots\\algae");
  // ... and opens under whatever the program folder is now.
  EXPECT_EQ(NativePath("/home/u/tv", chosen), "/home/u/tv/robots/algae");
  EXPECT_EQ(NativePath("/home/u/tv", chosen + "\\alga.txt"), "/home/u/tv/robots/algae/alga.txt");
  // Native paths and stored paths outside the program folder pass through.
  EXPECT_EQ(NativePath("/home/u/tv", "/tmp/x.set"), "/tmp/x.set");
  EXPECT_EQ(NativePath("/home/u/tv", "\\tmp\\x.set"), "/tmp/x.set");
  // A full path that an earlier expansion left in a record is recognised again.
  std::string expanded = "/home/u/tv/robots";
  MakeAbsPath("/home/u/tv", expanded);
  EXPECT_EQ(MakeRelPath("/home/u/tv", expanded), "&#\\robots");
}

TEST(StoredPaths, InsideTheProgramFolder) {
  auto w = testsupport::MakeWorld();
  w->MainDir = "/opt/tolvek";
  EXPECT_TRUE(IsUnderMainDir(w->MainDir, "&#\\database\\rec.txt"));
  EXPECT_TRUE(IsUnderMainDir(w->MainDir, "/opt/tolvek/database/rec.txt"));
  // The two ".." steps climb from /opt/tolvek to the root, so the marker at the front proves
  // nothing by itself.
  EXPECT_FALSE(IsUnderMainDir(w->MainDir, "&#\\..\\..\\etc\\passwd"));
  EXPECT_FALSE(IsUnderMainDir(w->MainDir, "/opt/tolvek2/x.txt"));
  EXPECT_FALSE(IsUnderMainDir(w->MainDir, "C:\\Windows\\x.txt"));
  EXPECT_FALSE(IsUnderMainDir(w->MainDir, ""));
}

TEST(StoredPaths, LinksAreFollowedBeforeTheFolderIsCompared) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  fs::create_directories(dir.path() / "prog/database");
  fs::create_directories(dir.path() / "elsewhere");
  fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "prog/out");
  fs::create_directory_symlink(dir.path() / "prog/database", dir.path() / "prog/db");
  // The target x.csv is never created. A link to a missing file must still be followed, since
  // writing through it would create the file outside.
  fs::create_symlink(dir.path() / "elsewhere/x.csv", dir.path() / "prog/database/leak.csv");
  fs::create_directory_symlink(dir.path() / "prog", dir.path() / "proglink");
  // This link points at itself, so it can never be resolved; such a path has to count as outside.
  fs::create_symlink(dir.path() / "prog/loop", dir.path() / "prog/loop");
  auto w = testsupport::MakeWorld();
  struct Case {
    std::string mainDir, path;
    bool inside;
  };
  const std::string d = dir.path().string();
  // In "out\..\rec.csv" the link leads to elsewhere, and ".." from there is the temporary folder,
  // outside prog; shortening the text first would wrongly give prog/rec.csv. The folder "new" does
  // not exist, yet its path counts as inside. With proglink the program folder is itself a link,
  // so both sides have to be resolved before they are compared.
  for (const Case& c : {Case{d + "/prog", "&#\\out\\rec.csv", false},
                        Case{d + "/prog", "&#\\database\\leak.csv", false},
                        Case{d + "/prog", "&#\\out\\..\\rec.csv", false},  // .. of the link's target
                        Case{d + "/prog", "&#\\loop\\rec.csv", false},
                        Case{d + "/prog", "&#\\db\\rec.csv", true},
                        Case{d + "/prog", "&#\\database\\new\\rec.csv", true},
                        Case{d + "/proglink", "&#\\database\\rec.csv", true},
                        Case{d + "/proglink", d + "/prog/database/rec.csv", true}}) {
    SCOPED_TRACE(c.mainDir + " " + c.path);
    w->MainDir = c.mainDir;
    EXPECT_EQ(IsUnderMainDir(w->MainDir, c.path), c.inside);
  }
}
