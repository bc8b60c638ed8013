#include "common/atomic_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace fs = std::filesystem;
using testsupport::FileSizeLimit;
using testsupport::TempDir;

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a missing file and an empty one look the same here.
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// What happens while the next save flushes its file to disk (once).
std::function<void()> duringFlush;

// The temporary files in a folder, by name.
std::vector<std::string> TempFiles(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().find(".tmp-") != std::string::npos) names.push_back(e.path().string());
  return names;
}

// A process number that no process has any more.
pid_t DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

}  // namespace

// The saves flush through this: a flush is where a save waits longest, so that is
// where another program gets its chance to swap the file.
extern "C" int fsync(int fd) {
  using Real = int (*)(int);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
  if (duringFlush) {
    const std::function<void()> act = std::move(duringFlush);
    duringFlush = nullptr;
    act();
  }
  return real(fd);
}

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneWhole) {
  TempDir dir;
  const std::string target = dir.file("world.sim");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(target, "first", &error)) << error;
  EXPECT_EQ(Slurp(target), "first");

  // A mode set by hand, so that the check below can tell it from a default such as 0644 or 0600.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomic(target, std::string(100000, 'x'), &error)) << error;
  EXPECT_EQ(Slurp(target), std::string(100000, 'x'));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);  // the replaced file's permissions are kept
  EXPECT_FALSE(dir.HasTempFiles());

  // A very long name still leaves room for the temporary file's suffix.
  const std::string longName = dir.file(std::string(250, 'n'));
  // Common Linux file systems end a name at 255 bytes, so 250 leaves only five for anything
  // appended.
  EXPECT_TRUE(WriteFileAtomic(longName, "long", &error)) << error;
  EXPECT_EQ(Slurp(longName), "long");

  // In pieces.
  AtomicFileWriter w;
  ASSERT_TRUE(w.Open(target, &error)) << error;
  EXPECT_TRUE(w.Write("ab"));
  EXPECT_TRUE(w.Write("cd"));
  EXPECT_EQ(Slurp(target), std::string(100000, 'x'));  // nothing shows before the commit
  ASSERT_TRUE(w.Commit(&error)) << error;
  EXPECT_EQ(Slurp(target), "abcd");
  EXPECT_FALSE(dir.HasTempFiles());
}

TEST(AtomicFile, APlantedLinkNeverLetsASaveWriteThroughIt) {
  TempDir dir;
  dir.write("victim.txt", "precious");
  const std::string victim = dir.file("victim.txt");
  const std::string target = dir.file("world.sim");
  dir.write("world.sim", "old");
  // At the name every save once used for its temporary file.
  fs::create_symlink(victim, target + ".tmp");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(target, "new", &error)) << error;
  EXPECT_EQ(Slurp(target), "new");
  // Had the save written through the planted link, the victim would now hold "new"; had it renamed
  // that link over the target, world.sim would itself be a link.
  EXPECT_EQ(Slurp(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(target + ".tmp"));
  EXPECT_FALSE(fs::is_symlink(target));

  // At the target itself: refused, the link and what it points to left alone.
  const std::string linked = dir.file("linked.sim");
  fs::create_symlink(victim, linked);
  EXPECT_FALSE(WriteFileAtomic(linked, "new", &error));
  EXPECT_NE(error.find("link"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_EQ(Slurp(victim), "precious");
}

// The temporary file swapped for a link (or for another file) while it is flushed
// is never renamed over the target: the save fails and all is left as it was.
TEST(AtomicFile, ATemporaryFileSwappedDuringTheFlushIsNotRenamedOverTheTarget) {
  struct Case {
    const char* name;
    bool link;
  } cases[] = {{"a link", true}, {"another file", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("victim.txt", "precious");
    dir.write("world.sim", "old");
    const std::string target = dir.file("world.sim");
    std::string planted;
    duringFlush = [&] {
      const std::vector<std::string> temps = TempFiles(dir);
      ASSERT_EQ(temps.size(), 1u);
      planted = temps[0];
      ASSERT_EQ(::unlink(planted.c_str()), 0);
      if (c.link) fs::create_symlink(dir.file("victim.txt"), planted);
      else dir.write(fs::path(planted).filename().string(), "planted");
    };
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(target, "new", &error));
    EXPECT_FALSE(duringFlush);
    EXPECT_NE(error.find("changed by another program"), std::string::npos) << error;
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Slurp(target), "old");
    EXPECT_EQ(Slurp(dir.file("victim.txt")), "precious");
    EXPECT_EQ(fs::is_symlink(planted), c.link);  // what was planted is not ours to remove
  }
  duringFlush = nullptr;
}

// A save killed part way leaves its temporary file; the next save of the same
// target removes those of processes that are gone, and nothing else.
TEST(AtomicFile, TheNextSaveRemovesTemporaryFilesOfProcessesThatAreGone) {
  TempDir dir;
  dir.write("victim.txt", "precious");
  const std::string dead = std::to_string(DeadPid());
  const std::string live = std::to_string(::getpid());
  const std::string parent = std::to_string(::getppid());
  const std::vector<std::string> stale = {".world.sim.tmp-" + dead + "-0-123456", ".world.sim.tmp-" + dead + "-17-9"};
  const std::vector<std::string> kept = {
      ".world.sim.tmp-" + live + "-0-1",        ".world.sim.tmp-" + parent + "-3-4",  // processes that live
      ".other.sim.tmp-" + dead + "-0-1",        ".world.sim2.tmp-" + dead + "-0-1",   // other targets
      "world.sim.tmp-" + dead + "-0-1",         ".world.sim.tmp-" + dead + "-0",      // not the pattern
      ".world.sim.tmp-" + dead + "-0-1.bak",    ".world.sim.tmp-" + dead + "-0-1-2",
      ".world.sim.tmp-x" + dead + "-0-1",       ".world.sim.tmp--" + dead + "-0-1",
      ".world.sim.tmp-0-0-1",                   ".world.sim.tmp-99999999999999999999-0-1",
      "world.sim.tmp",                          ".world.sim.tmp",
  };
  for (const std::string& n : stale) dir.write(n, "half a world");
  for (const std::string& n : kept) dir.write(n, "someone else's");
  // Neither a link nor a folder of the pattern is a file a save left.
  const std::string link = ".world.sim.tmp-" + dead + "-1-1", folder = ".world.sim.tmp-" + dead + "-2-2";
  fs::create_symlink(dir.file("victim.txt"), dir.file(link));
  fs::create_directory(dir.file(folder));

  std::string error;
  ASSERT_TRUE(WriteFileAtomic(dir.file("world.sim"), "new", &error)) << error;
  EXPECT_EQ(Slurp(dir.file("world.sim")), "new");
  for (const std::string& n : stale) EXPECT_FALSE(fs::exists(fs::symlink_status(dir.file(n)))) << n;
  for (const std::string& n : kept) EXPECT_EQ(Slurp(dir.file(n)), "someone else's") << n;
  EXPECT_TRUE(fs::is_symlink(dir.file(link)));
  EXPECT_TRUE(fs::is_directory(dir.file(folder)));
  EXPECT_EQ(Slurp(dir.file("victim.txt")), "precious");
}

TEST(AtomicFile, TargetsThatAreNotRegularFilesAreRefusedAndLeftAlone) {
  TempDir dir;
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir.file("folder"));
  struct Case {
    std::string target;
    fs::file_type type;
  };
  // A rename can put a regular file in place of a fifo or, with enough rights, a device node, so
  // success of the rename alone would not protect these targets.
  for (const Case& c : {Case{fifo, fs::file_type::fifo}, Case{dir.file("folder"), fs::file_type::directory},
                        Case{"/dev/null", fs::file_type::character}}) {
    SCOPED_TRACE(c.target);
    std::string error;
    // Starts at -1 so that the 0 expected below proves the call stored a value: a refusal because
    // of the file's type carries no errno.
    int e = -1;
    EXPECT_FALSE(WriteFileAtomic(c.target, "data", &error, &e));
    EXPECT_NE(error.find("not replaced"), std::string::npos) << error;
    EXPECT_EQ(e, 0);
    // symlink_status looks at the name itself without following a link, so a target swapped for
    // something else would show.
    EXPECT_EQ(fs::symlink_status(c.target).type(), c.type);
  }
  EXPECT_FALSE(dir.HasTempFiles());
  EXPECT_FALSE(fs::exists("/dev/.null.tmp"));

  std::string error;
  EXPECT_FALSE(WriteFileAtomic("", "data", &error));
  EXPECT_FALSE(WriteFileAtomic(dir.file("no such folder/x.sim"), "data", &error));
  EXPECT_NE(error.find("cannot be created"), std::string::npos) << error;
}

// A file made read-only is not replaced by a save, though its folder would allow
// the rename: the save fails and the file keeps what it held.
TEST(AtomicFile, AReadOnlyFileIsRefusedAndKept) {
  TempDir dir;
  const std::string kept = dir.file("keep.sim");
  ASSERT_TRUE(WriteFileAtomic(kept, "the user's world", nullptr));
  fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(kept, "something else", &error));
  EXPECT_NE(error.find("write-protected"), std::string::npos) << error;
  EXPECT_EQ(Slurp(kept), "the user's world");
  EXPECT_FALSE(dir.HasTempFiles());
  // The same call succeeds once the write bit is back, which shows that the permission alone
  // caused the refusal.
  fs::permissions(kept, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(WriteFileAtomic(kept, "something else", &error)) << error;
  EXPECT_EQ(Slurp(kept), "something else");
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  const std::string target = dir.file("big.sim");
  dir.write("big.sim", "the old file");
  std::string error;
  int e = 0;
  {
    // 5000 bytes do not fit under a limit of 1000, so the save fails while writing, after the
    // target was accepted; EFBIG is the errno for passing a file size limit.
    FileSizeLimit limit(1000);
    EXPECT_FALSE(WriteFileAtomic(target, std::string(5000, 'z'), &error, &e));
  }
  EXPECT_EQ(e, EFBIG);
  EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
  EXPECT_EQ(Slurp(target), "the old file");
  EXPECT_FALSE(dir.HasTempFiles());

  // A writer dropped without a commit changes nothing either.
  {
    AtomicFileWriter w;
    ASSERT_TRUE(w.Open(target, &error));
    // The block ends without Commit, so cleaning up is left to the writer's destructor.
    w.Write("half");
  }
  EXPECT_EQ(Slurp(target), "the old file");
  EXPECT_FALSE(dir.HasTempFiles());
}

TEST(AtomicFile, KilledDuringASaveLeavesTheOldOrTheNewFileNeverAPart) {
  TempDir dir;
  const std::string target = dir.file("world.sim");
  const std::string a(3 << 20, 'a'), b(3 << 20, 'b');
  ASSERT_TRUE(WriteFileAtomic(target, a, nullptr));
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) WriteFileAtomic(target, i % 2 ? a : b, nullptr);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string got = Slurp(target);
    EXPECT_TRUE(got == a || got == b) << "a file of " << got.size() << " bytes";
  }
  // What the killed saves left goes with the next save.
  ASSERT_TRUE(WriteFileAtomic(target, a, nullptr));
  EXPECT_FALSE(dir.HasTempFiles());
}

TEST(AtomicFile, AppendingOpensOnlyARegularFile) {
  TempDir dir;
  dir.write("rec.csv", "header\n");
  std::string why;
  int e = -1;
  std::FILE* f = OpenRegularForAppend(dir.file("rec.csv"), &why, &e);
  ASSERT_NE(f, nullptr) << why;
  std::fputs("row\n", f);
  std::fclose(f);
  EXPECT_EQ(Slurp(dir.file("rec.csv")), "header\nrow\n");

  const std::string fifo = dir.file("pipe");
  // Nothing reads this fifo, so a plain blocking open for writing would wait forever.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(dir.file("rec.csv"), dir.file("link.csv"));
  for (const std::string& bad : {fifo, dir.file("link.csv"), std::string("/dev/null")}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(OpenRegularForAppend(bad, &why, &e), nullptr);  // and does not block on the fifo
    EXPECT_EQ(e, 0);
  }
  // Here the open itself fails and its errno is handed on, unlike the 0 of the refusals above.
  EXPECT_EQ(OpenRegularForAppend(dir.file("missing.csv"), &why, &e), nullptr);
  EXPECT_EQ(e, ENOENT);
  EXPECT_EQ(Slurp(dir.file("rec.csv")), "header\nrow\n");
}
