/*
 * Sends organisms that enter the outgoing portal to an FTP server and brings others in, one
 * transfer at a time under the busy flag. ScanUploadPortal picks the robots and UploadOrganism
 * writes and stores each file; a successful upload may lead on to DownloadOrganism, which draws
 * one name from the server's list and hands it to FetchAndPlace. The user interface runs during
 * the waits, so the upload path looks again at the world, the robot's serial and the sharing
 * switch before it relies on them. Failed exchanges are counted in CountNetFailure, which turns
 * sharing off at the third in a row.
 */
#include "storage/organism_exchange.h"

#include <cctype>
#include <filesystem>

#include "common/rng.h"
#include "common/robot_table.h"
#include "storage/organism_file.h"
#include "storage/transfer_names.h"
#include "world/organisms.h"
#include "world/world_state.h"

namespace {

// Marks the exchange busy for as long as it lives.
struct Busy {
  // Must not be nested: the inner one's end would clear the flag while the outer transfer still
  // waits. Both transfers therefore test busy before they make one, and the destructor covers all
  // their early returns.
  explicit Busy(ExchangeState& ex) : ex_(ex) { ex_.busy = true; }
  ~Busy() { ex_.busy = false; }
  ExchangeState& ex_;
};

}  // namespace

std::string TransfersDir(const World& w) { return w.MainDir + "/Transfers"; }

void ApplyExchangeSettings(World& w, ExchangeState& ex, const ExchangeSettings& s) {
  ex.set = s;
  // The world's switch is -1 or 0, so it has to be compared with 0, never with 1.
  w.IntActive = s.IntActive ? -1 : 0;
  ex.IntDlInterval = s.IntDlInterval;
}

void LoadExchangeSettings(World& w, ExchangeState& ex) {
  ExchangeSettings s;
  ApplyIntSett(IntSettLoad(w.MainDir), s);
  ApplyExchangeSettings(w, ex, s);
}

void CountNetFailure(World& w, ExchangeState& ex, const std::string& what, FtpFailure kind, const std::string& why) {
  w.host.windows->AddLog(what + ": " + why);
  ex.NetFailures += 1;
  // The count already includes this failure, so two earlier ones and this one give 3 > 2. Testing
  // IntActive keeps the switch-off message from being logged again while the count goes on rising.
  if (ex.NetFailures > 2 && w.IntActive != 0) {
    w.IntActive = 0;
    // An empty reason belongs here as well, because the other branch writes to reason[0].
    if (IsConnectionFailure(kind) || why.empty()) {
      w.host.windows->AddLog("Server unreachable: turning off internet sharing");
    } else {
      std::string reason = why;
      reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
      w.host.windows->AddLog(reason + ": turning off internet sharing");
    }
  }
}

namespace {

void CountFailure(World& w, ExchangeState& ex, const char* what, const FtpConnection& ftp) {
  CountNetFailure(w, ex, what, ftp.Failure(), ftp.Error());
}

}  // namespace

void ScanUploadPortal(World& w, ExchangeState& ex) {
  if (ex.busy) return;
  // The robots in the square first: sending one removes its whole organism, which
  // may take the next node of the walk with it.
  std::vector<int16_t> found;
  const float right = w.OutPortX + w.PortSize;
  // Stopping at the first node too far right relies on the list being in order of x. With OutPortX
  // 1000 and PortSize 600, the last x accepted is 1480.
  for (int32_t nd = w.RobList.firstpos(120, w.OutPortX); nd != list::last && w.RobList.xpos(nd) + 120 <= right;
       nd = w.RobList.nextorder(nd)) {
    const int n = w.RobList.robn(nd);
    if (IsLiveRobot(w, n) && w.OutPortY < w.rob[n].y && w.rob[n].y < w.OutPortY + w.PortSize)
      found.push_back(static_cast<int16_t>(n));
  }
  const RestartWatch watch(w.Starts);
  for (int16_t n : found) {
    if (watch.Restarted()) return;  // a start while a transfer waited: another world now
    if (w.IntActive == 0) return;    // sharing went off (failures, the dialog, a console): no more tries
    if (!IsLiveRobot(w, n)) continue;  // went with an organism sent before it
    if (w.rob[n].isveg != 0 && ex.set.NoVegTransfer) {
      RemoveOrganism(w, n);
      continue;
    }
    // The slot number can pass to another robot while the transfer waits; the serial tells the two
    // apart, so a newcomer is not removed in place of the one sent.
    const int32_t serial = w.rob[n].serial;
    if (UploadOrganism(w, ex, n)) {
      // The robot may have been removed while the transfer waited.
      if (!watch.Restarted() && IsLiveRobot(w, n) && w.rob[n].serial == serial) RemoveOrganism(w, n);
      // Success asks for a pause of 10000 cycles and failure for 5000, counted from the cycle
      // reached after the wait. The pause does not end this loop: the other robots found are still
      // tried.
      ex.UlBlockedSince = w.CurSett.CycleCount;
      // UploadOrganism has returned and cleared busy, so the download is not skipped. The target
      // lies a third of the way into the portal: InPortX 300 and PortSize 600 give x = 500.
      if (ex.set.IntDlOnUpload && w.IntActive != 0)
        DownloadOrganism(w, ex, w.InPortX + w.PortSize / 3, w.InPortY + w.PortSize / 3);
      ex.UlWait = 10000;
    } else {
      ex.UlBlockedSince = w.CurSett.CycleCount;
      ex.UlWait = 5000;
    }
  }
}

// The result tells whether the file was stored, even if closing the connection failed afterwards.
// The portal scan removes the organism on true, so a false there would leave it both on the server
// and in this world.
bool UploadOrganism(World& w, ExchangeState& ex, int robot) {
  if (!IsLiveRobot(w, robot) || ex.busy) return false;
  if (w.rob[robot].isveg != 0 && ex.set.NoVegTransfer) return false;
  Busy busy(ex);
  const auto stamp = [&] {
    const OrgList members = OrganismOf(w, robot);
    int cells = 0;
    for (int i = 0; i < kMaxOrgMembers && members[i] > 0; ++i, ++cells) w.rob[members[i]].sender = ex.set.IntNick;
    return cells;
  };
  stamp();
  const RestartWatch watch(w.Starts);
  const int32_t serial = w.rob[robot].serial;

  FtpConnection ftp(w.host, ex.set.IntServer, ex.timeouts);
  if (!ftp.Open()) {
    CountFailure(w, ex, "Upload failed", ftp);
    return false;
  }
  // The connection was made while the user interface ran: the robot may be gone,
  // or its organism changed, so it is taken as it is now.
  if (watch.Restarted() || !IsLiveRobot(w, robot) || w.rob[robot].serial != serial) {
    if (!ftp.FtpClose()) CountFailure(w, ex, "Upload failed", ftp);
    return false;
  }
  // Members may have joined or left during the wait. The sender is part of each saved record and
  // the count goes into the file name, so both are renewed just before writing.
  const int cells = stamp();
  const std::string name = MakeTransferName(w, cells);
  const std::string path = TransfersDir(w) + "/" + name;
  std::error_code ec;
  std::filesystem::create_directories(TransfersDir(w), ec);
  std::string err;
  if (!WriteOrganismFile(w, path, robot, &err)) {
    w.host.windows->AddLog("Unable to upload organism");
    ftp.FtpClose();
    CountNetFailure(w, ex, "Upload failed", FtpFailure::Local, "cannot write the organism file: " + err);
    return false;
  }
  const bool stored = ftp.FtpPutFile(path, name);
  // Kept before FtpClose, which can fail for a reason of its own.
  const FtpFailure putFailure = ftp.Failure();
  const std::string putError = ftp.Error();
  // Transfers/ keeps what was sent, and only that.
  if (!stored) std::filesystem::remove(path, ec);
  const bool closed = ftp.FtpClose();
  // A refused file followed by a good close matches none of these branches, so a count of 2 stays
  // 2; a stored file would set it to 0.
  if (!stored && putFailure != FtpFailure::Refused)
    CountNetFailure(w, ex, "Upload failed", putFailure, putError);
  else if (!closed)
    CountFailure(w, ex, "Upload failed", ftp);  // stored all the same: the robot goes
  else if (stored)
    ex.NetFailures = 0;
  return stored;
}

bool DownloadOrganism(World& w, ExchangeState& ex, float x, float y) {
  if (ex.busy) return false;
  Busy busy(ex);
  FtpConnection ftp(w.host, ex.set.IntServer, ex.timeouts);
  std::string listing;
  if (!ftp.Open() || !ftp.FtpListDir(listing)) {
    CountFailure(w, ex, "Download failed", ftp);
    return false;
  }
  std::vector<std::string> names = ParseTransferList(listing, ex.set.MinCells);
  if (names.size() > 99) {
    // Only names that passed ParseTransferList can be deleted. The list is then fetched anew, so
    // the draw below does not rest on names just removed.
    PurgeOldTransfers(ftp, names);
    if (!ftp.FtpListDir(listing)) {  // also where a deletion that broke the connection is told
      CountFailure(w, ex, "Download failed", ftp);
      return false;
    }
    names = ParseTransferList(listing, ex.set.MinCells);
  }
  bool placed = false;
  bool refused = false;
  if (!names.empty()) {
    const int k = Random(w.rng, 1, static_cast<double>(names.size()));
    const std::string& name = names[static_cast<size_t>(k - 1)];
    placed = FetchAndPlace(w, ftp, name, x, y);
    // A broken connection or a local failure counts as a failed exchange. A refusal leaves the
    // count alone, while a file that arrived but would not load still lets a good close reset it.
    if (!placed && (ftp.Broken() || ftp.Failure() == FtpFailure::Local)) {
      const FtpFailure kind = ftp.Failure();
      const std::string why = ftp.Error();
      ftp.FtpClose();
      CountNetFailure(w, ex, "Download of " + name + " failed", kind, why);
      return false;
    }
    refused = !placed && ftp.Failure() == FtpFailure::Refused;
  }
  if (!ftp.FtpClose()) {
    CountFailure(w, ex, "Download failed", ftp);
    // An organism placed before the close failed is already in the world, so the caller must still
    // hear of it.
    return placed;
  }
  if (!refused) ex.NetFailures = 0;
  return placed;
}

bool FetchAndPlace(World& w, FtpConnection& ftp, const std::string& name, float x, float y) {
  // The name comes from the server and becomes part of a local path, so it is checked before any
  // use.
  if (!IsTransferName(name)) return false;
  std::error_code ec;
  std::filesystem::create_directories(TransfersDir(w), ec);
  const std::string path = TransfersDir(w) + "/" + name;
  if (!ftp.FtpGetFile(name, path)) {
    if (ftp.TooLarge()) w.host.windows->AddLog("Organism refused: " + name + ": " + ftp.Error());
    return false;
  }
  std::string err;
  OrgList loaded{};
  if (!ReadOrganismFile(w, path, x, y, &err, &loaded)) {
    w.host.windows->AddLog("Organism refused: " + err);
    return false;
  }
  // A file of 0 members loads without error and leaves loaded at zeros; without this test it would
  // be reported as placed.
  if (loaded[0] <= 0) {
    w.host.windows->AddLog("Organism refused: " + name + " holds no robot");
    return false;
  }
  return true;
}

bool PurgeOldTransfers(FtpConnection& ftp, const std::vector<std::string>& list) {
  bool all = true;
  for (const std::string& name : OldestTransfers(list)) {
    // The deletion stands before all in the expression, so one refused file does not keep the
    // later ones from being tried.
    all = ftp.FtpDeleteFile(name) && all;
    if (ftp.Broken()) return false;  // the rest would only fail at once
  }
  return all;
}
