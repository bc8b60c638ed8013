#include "common/stored_paths.h"

#include <algorithm>
#include <filesystem>


namespace {

// The program folder with backslashes and without trailing separators.
std::string StoredMainDir(const std::string& mainDir) {
  std::string d = StoredSeparators(mainDir);
  while (!d.empty() && d.back() == '\\') d.pop_back();
  return d;
}

// The path the system would reach: each name looked at in turn from the root, every
// link followed (a dangling one too, since creating a file through it would land at
// its target), and ".." taken from where the links led. False past 40 links.
bool ResolveLinks(const std::filesystem::path& path, std::filesystem::path& out, int& hops) {
  namespace fs = std::filesystem;
  fs::path at = path.root_path();
  for (const fs::path& part : path.relative_path()) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at.parent_path();
      continue;
    }
    fs::path next = at / part;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(next, ec))) {
      if (++hops > 40) return false;
      const fs::path target = fs::read_symlink(next, ec);
      if (ec) return false;
      if (!ResolveLinks(target.is_absolute() ? target : at / target, next, hops)) return false;
    }
    at = next;
  }
  out = at;
  return true;
}

}  // namespace

std::string ExtractDir(const std::string& path) {
  // Native paths from the file dialogs carry '/', stored ones '\': both separate.
  const auto p = path.find_last_of("\\/");
  if (p == std::string::npos) return {};
  return path.substr(0, p);
}

std::string ExtractFileName(const std::string& path) {
  const auto p = path.find_last_of("\\/");
  if (p == std::string::npos) return path;
  return path.substr(p + 1);
}

std::string StoredSeparators(const std::string& path) {
  std::string s = path;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string MakeRelPath(const std::string& mainDir, std::string& path) {
  if (mainDir.empty() || path.rfind(kStoredMarker, 0) == 0) return path;
  const std::string dir = StoredMainDir(mainDir);
  const std::string p = StoredSeparators(path);
  // Only a whole folder name matches: C:\prog2 is not inside C:\prog.
  if (p.compare(0, dir.size(), dir) == 0 && (p.size() == dir.size() || p[dir.size()] == '\\'))
    path = kStoredMarker + p.substr(dir.size());
  return path;
}

std::string MakeAbsPath(const std::string& mainDir, std::string& path) {
  if (path.rfind(kStoredMarker, 0) != 0) return path;
  path = StoredMainDir(mainDir) + StoredSeparators(path.substr(2));
  return path;
}

std::string NativePath(const std::string& mainDir, const std::string& path) {
  std::string p = path;
  MakeAbsPath(mainDir, p);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

bool IsUnderMainDir(const std::string& mainDir, const std::string& path) {
  namespace fs = std::filesystem;
  if (mainDir.empty() || path.empty()) return false;
  // Compared as the system will open them: every link that exists is followed, so
  // a link inside the folder cannot lead a file out of it.
  auto resolved = [](const std::string& native, fs::path& out) {
    std::error_code ec;
    const fs::path abs = fs::absolute(fs::path(native), ec);
    int hops = 0;
    return !ec && ResolveLinks(abs, out, hops);
  };
  fs::path base, p;
  if (!resolved(NativePath(mainDir, mainDir), base) || !resolved(NativePath(mainDir, path), p)) return false;
  if (!base.has_filename() && base.has_relative_path()) base = base.parent_path();  // "/a/b/" is "/a/b"
  return std::mismatch(base.begin(), base.end(), p.begin(), p.end()).first == base.end();
}
