#include "storage/database.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "common/atomic_file.h"
#include "common/stored_paths.h"
#include "world/world_state.h"
#include "storage/pending_work.h"
#include "dna/sysvar_table.h"
#include "storage/program_folders.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

void AppendNum(std::string& out, int64_t v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

bool NeedsQuotes(const std::string& s) { return s.find_first_of(",\"\r\n") != std::string::npos; }

bool StartsLikeFormula(const std::string& s) {
  return !s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@');
}

void AppendCsvText(std::string& out, const std::string& s) {
  const bool quote = NeedsQuotes(s);
  if (quote) out += '"';
  if (StartsLikeFormula(s)) out += '\'';
  if (!quote) {
    out += s;
    return;
  }
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Command words 1..24; the recording file writes those from addstore on with one
// leading blank, the snapshot with two.
constexpr const char* kCmdWords[cmd::kCount + 1] = {
    "",       "store",     "",       "add",       "sub",      "mult", "div", "rnd", "inc",
    "dec",    "angle",     "dist",   "addstore",  "substore", "divstore", "multstore",
    "mod",    "ceil",      "floor",  "sqr",       "^",        "sgn",  "abs", "dup", "pyth"};
constexpr const char* kCondWords[cnd::kCount + 1] = {"",     "  <",  "  >",   "  =",  "  !=", "  %=",
                                                     "  !%=", "  ~=", "  !~=", "  >=", "  <="};
constexpr const char* kLogicRec[5] = {"", "and", " or", " xor", "not"};
constexpr const char* kLogicSnap[5] = {"", " and", " or", " xor", " not"};

void AppendGenes(const World& w, const Dna& dna, bool snapshot, std::string& out) {
  // Each gene's tokens go straight into the row; a gene that never reaches its stop
  // is cut off again.
  size_t geneStart = out.size();
  for (size_t p = 1; p < dna.size(); ++p) {
    const DnaUnit u = dna[p];
    if (u == kEndUnit) break;
    switch (u.kind) {
      case dk::number: {
        const bool beforeStore = p + 1 < dna.size() && dna[p + 1].kind == dk::command && dna[p + 1].value == cmd::store;
        if (beforeStore) {
          out += "  ";
          out += SysvarText(w, u.value);
        } else {
          out += u.value >= 0 ? "  " : " ";
          AppendNum(out, u.value);
        }
        break;
      }
      case dk::memread:
        out += "  *";
        out += SysvarText(w, u.value);
        break;
      case dk::command:
        if (u.value >= 1 && u.value <= cmd::kCount && u.value != cmd::nop) {
          out += (u.value >= cmd::addstore && !snapshot) ? " " : "  ";
          out += kCmdWords[u.value];
        }
        break;
      case dk::condition:
        if (u.value >= 1 && u.value <= cnd::kCount) out += kCondWords[u.value];
        break;
      case dk::flow:
        if (u.value == flw::cond) {
          out += "cond";
        } else if (u.value == flw::start) {
          out += " start";
        } else if (u.value == flw::stop) {
          out += " stop,";
          geneStart = out.size();
        }
        break;
      case dk::logic:
        if (u.value >= 1 && u.value <= 4) out += (snapshot ? kLogicSnap : kLogicRec)[u.value];
        break;
      default:
        break;
    }
  }
  out.resize(geneStart);
}

// The system's error number as the messages show it.
int ErrorNumber() { return errno != 0 ? errno : EIO; }

bool HeldByAnother(int e) { return e == EBUSY || e == ETXTBSY; }

// Stops a recording that cannot go on, after one message.
void StopRecording(World& w, Recording& rec, const std::string& message) {
  DbClose(w, rec);
  w.CurSett.RecOn = 0;
  w.host.dialogs->ShowMessage(message, "", MsgIcon::Warning);
}

// A recording file that arrives in a settings or simulation file lies in the
// database folder: rows appended to a robot's DNA, a saved world or the names
// file would spoil them. The user's own choice may lie anywhere.
bool RecFileAllowed(const World& w, const Recording& rec, const std::string& path) {
  if (InProgramDataFolder(w, "database", path)) return true;
  return !rec.RecFileChosen.empty() && NativePath(w.MainDir, rec.RecFileChosen) == NativePath(w.MainDir, path);
}

}  // namespace

const std::string& DbHeaderLine() {
  static const std::string header = [] {
    std::string h =
        "Rob id,Parent id,Founder name,Generation,Birth cycle,Age,Mutations,New mutations,Dna length,"
        "Offspring number,Total pop,Vegs pop,Robs pop,kills";
    for (int n = 1; n <= 100; ++n) {
      h += ",gene";
      AppendNum(h, n);
    }
    h += "end ";
    return h;
  }();
  return header;
}

std::string NumText(int64_t number) {
  std::string s;
  AppendNum(s, number);
  return s;
}

std::string CsvText(const std::string& text) {
  std::string s;
  AppendCsvText(s, text);
  return s;
}

void AppendDbRow(const World& w, int slot, bool snapshot, std::string& out) {
  if (slot < 1 || slot > kMaxRobs) return;
  const RobotRec& r = w.rob[slot];
  const auto field = [&out](int64_t v) {
    AppendNum(out, v);
    out += ',';
  };
  field(r.serial);
  field(r.parentserial);
  AppendCsvText(out, r.specfile);
  out += ',';
  field(r.generation);
  field(r.borncycle);
  field(r.age);
  field(r.mutcount);
  field(r.newmuts);
  field(r.dnasize);
  field(r.sons);
  field(w.ObjCount);
  field(w.VegCount);
  field(w.AnimalCount);
  field(r.killcount);
  AppendGenes(w, r.dna, snapshot, out);
  out += "end";
  out += kLineEnd;
}

bool DbWriteHeader(World& w, const std::string& path, std::string* err) {
  const std::string native = NativePath(w.MainDir, path);
  struct stat st {};
  // A new (or empty) file gets its header line as a whole file; rows are then
  // added to the end of it.
  if (::lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) return true;
  std::string why;
  if (WriteFileAtomic(native, DbHeaderLine() + kLineEnd, &why)) return true;
  if (err) *err = why;
  return false;
}

bool DbOpen(World& w, Recording& rec, const std::string& path, std::string* err) {
  if (rec.DbFile) DbClose(w, rec);
  const std::string native = NativePath(w.MainDir, path);
  std::string why;
  std::FILE* f = OpenRegularForAppend(native, &why, nullptr);
  if (!f) {
    if (err) *err = why;
    return false;
  }
  rec.DbFile = std::shared_ptr<std::FILE>(f, [](std::FILE* p) { std::fclose(p); });
  rec.DbFilePath = native;
  w.host.windows->DBOptsEnable(false);
  return true;
}

void DbClose(World& w, Recording& rec) {
  if (!rec.DbFile) return;
  rec.DbFile.reset();
  rec.DbFilePath.clear();
  w.host.windows->DBOptsEnable(true);
}

void DbCloseOnQuit(Recording& rec) {
  if (!rec.DbFile) return;
  std::fflush(rec.DbFile.get());
  rec.DbFile.reset();
  rec.DbFilePath.clear();
}

void DbRecordRobot(World& w, Recording& rec, int slot) {
  if (!rec.DbFile || slot < 1 || slot > kMaxRobs) return;
  std::string& row = rec.DbRowText;
  row.clear();
  AppendDbRow(w, slot, false, row);
  std::FILE* f = rec.DbFile.get();
  errno = 0;
  // Each row goes to the file at once, past the stream's buffer, so the rows are
  // there for a reader while the run goes on, and a row that does not fit whole
  // (a full disk) is taken back: the records never end in half a row.
  const int fd = ::fileno(f);
  struct stat st {};
  const bool sized = std::fflush(f) == 0 && ::fstat(fd, &st) == 0;
  size_t done = 0;
  while (sized && done < row.size()) {
    const ssize_t n = ::write(fd, row.data() + done, row.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (sized && done == row.size()) return;
  const int e = ErrorNumber();
  if (sized && done > 0) (void)::ftruncate(fd, st.st_size);
  StopRecording(w, rec, HeldByAnother(e) ? std::string("The Database file is already open in another program")
                                    : "File error  " + NumText(e));
}

void DbStartRecording(World& w, Recording& rec) {
  DbClose(w, rec);  // a file the previous run left open
  if (w.CurSett.RecOn == 0) return;
  const std::string& path = w.CurSett.RecFile;
  if (path.empty()) {
    StopRecording(w, rec, "No database file is named: recording is off.");
    return;
  }
  // The name may come from a settings or simulation file, which must not make the
  // program write outside its own folder.
  if (!RecFileAllowed(w, rec, path)) {
    StopRecording(w, rec, "The database file " + path + " is outside the database folder: recording is off.");
    return;
  }
  std::string err;
  if (!DbWriteHeader(w, path, &err) || !DbOpen(w, rec, path, &err))
    StopRecording(w, rec, "Cannot open the database file " + path + " (" + err + "): recording is off.");
}

void DbUserChoseRecFile(Recording& rec, const std::string& path) { rec.RecFileChosen = path; }

std::string SnapshotAskName(World& w, Recording& rec) {
  const std::string chosen = w.host.dialogs->ChooseSaveFile("Select a name for your snapshot file.",
                                                    NativePath(w.MainDir, w.MainDir) + "/database",
                                                    "Snapshot Database (*.snp)|*.snp");
  if (!chosen.empty()) rec.SnapPath = chosen;
  return chosen;
}

bool WriteSnapshot(World& w, const std::string& path) {
  const std::string target = NativePath(w.MainDir, path);
  std::string text = DbHeaderLine() + kLineEnd;
  for (int i = 1; i <= kMaxRobs; ++i) {
    const RobotRec& r = w.rob[i];
    if (r.inuse == 0 || (r.isveg != 0 && w.CurSett.RecSkipVegs != 0)) continue;
    AppendDbRow(w, i, true, text);
  }
  int e = 0;
  std::string why;
  if (WriteFileAtomic(target, text, &why, &e)) return true;
  w.host.dialogs->ShowMessage(HeldByAnother(e) ? std::string("That file is already open in another program")
                      : e != 0 ? "File error " + NumText(e)
                                               : "File error: " + why,
                      "", MsgIcon::Warning);
  return false;
}

void TakeSnapshot(World& w, Recording& rec) {
  const std::string path = SnapshotAskName(w, rec);
  if (path.empty()) return;
  if (WriteSnapshot(w, path)) w.host.dialogs->ShowMessage("Saved snapshot successfully.", "", MsgIcon::Info);
}

void RequestSnapshot(Recording& rec, PendingWork& pending) {
  QueuePendingWork(pending, "snapshot", [&rec](World& world) { TakeSnapshot(world, rec); });
}
