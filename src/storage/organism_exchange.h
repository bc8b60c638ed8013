// The organism exchange: a robot that enters the outgoing portal is sent with its
// whole organism to the FTP server and leaves the world; from time to time an
// organism that another user sent is fetched and placed at the incoming portal.
//
// Transfers wait for the server while the user interface keeps running (see
// ftp_transfer.h); the world is read and changed only on the calling thread,
// before and after the wait. An exchange asked for while another one waits is
// skipped. Everything that arrives is checked: names of our own pattern only, a
// capped size, and the organism reader refuses a damaged file.
//
// Failures: any step of a connection that fails (no connection, no answer within
// its limit, QUIT included, a cut) counts one failed exchange, and so do a listing
// too long to take and a local file that cannot be written; a server's refusal of
// one file (STOR, RETR, DELE) is logged and leaves the count as it is. An exchange
// that went through sets the count back to 0. The local Transfers folder holds
// only what was sent or received.
#pragma once
#include <string>
#include <vector>

#include "storage/ftp_transfer.h"
#include "storage/internet_settings.h"

struct World;
class FtpConnection;

// The exchange's state for the run of the program. Sharing on (IntActive), the
// download period, the portals, the upload closure and the failure count are in
// the world, which the cycle reads.
// Where the exchange stands in this run (the session's): its settings, the upload
// pause after a start or a jump of the cycle count, the download period and the
// failures so far. Its switch, IntActive, is the world's: the cycle's portals read it.
struct ExchangeState {
  ExchangeSettings set;
  FtpTimeouts timeouts;
  bool busy = false;           // a transfer waits for the server
  int32_t IntDlInterval = 0;   // cycles between two downloads
  int32_t UlWait = 10000;      // cycles an upload waits after a block
  int32_t UlBlockedSince = 1;  // the cycle uploads were blocked at; 0 when they may go
  int32_t NetFailures = 0;
};

// Takes settings into the exchange (and sharing on into the world).
void ApplyExchangeSettings(World& w, ExchangeState& ex, const ExchangeSettings& s);
// Reads the program folder's intsett.ini into the exchange, as the program does at start.
void LoadExchangeSettings(World& w, ExchangeState& ex);

// The main loop's step while uploads are open: every robot in the outgoing square
// is sent (a vegetable is only removed when vegetables are not to travel).
void ScanUploadPortal(World& w, ExchangeState& ex);
// Sends robot's organism; true when the server stored it.
bool UploadOrganism(World& w, ExchangeState& ex, int robot);
// Fetches one organism of another user and puts its first member's top-left at
// (x, y); true when an organism was placed.
bool DownloadOrganism(World& w, ExchangeState& ex, float x, float y);
// Fetches the named file over an open connection into the Transfers folder and
// loads it; false, with a log line, when it is too large or damaged. A failure of
// the transfer itself is the connection's (ftp.Failure()), for the caller to count.
bool FetchAndPlace(World& w, FtpConnection& ftp, const std::string& name, float x, float y);
// Deletes the oldest quarter of the listed names from the server; true when every
// deletion succeeded.
bool PurgeOldTransfers(FtpConnection& ftp, const std::vector<std::string>& list);
// One more failed exchange in a row: the log says what failed and why ("Download
// failed: no answer to LIST within 10 s"); the third in a row switches sharing off
// with "Server unreachable: turning off internet sharing" when the connection
// failed, or with the reason itself when it was something else (a listing too long
// to take, a local file that cannot be written).
void CountNetFailure(World& w, ExchangeState& ex, const std::string& what, FtpFailure kind, const std::string& why);

// The local folder of every file sent or received.
std::string TransfersDir(const World& w);
