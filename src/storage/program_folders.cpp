#include "storage/program_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/stored_paths.h"
#include "world/world_state.h"

bool InProgramDataFolder(const World& w, const std::string& folder, const std::string& path) {
  namespace fs = std::filesystem;
  // First the program folder itself, which follows links with care; then the data
  // folder inside it.
  if (folder.empty() || !IsUnderMainDir(w.MainDir, path)) return false;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(fs::path(NativePath(w.MainDir, w.MainDir)) / folder, ec);
  if (ec) return false;
  const fs::path p = fs::weakly_canonical(fs::absolute(fs::path(NativePath(w.MainDir, path)), ec), ec);
  if (ec) return false;
  const auto [b, q] = std::mismatch(base.begin(), base.end(), p.begin(), p.end());
  return b == base.end() && q != p.end();
}
