#include "common/stored_paths.h"

#include <algorithm>
#include <filesystem>

#include "common/world.h"

namespace {

// The program folder with backslashes and without trailing separators.
std::string StoredMainDir(const std::string& mainDir) {
  std::string d = StoredSeparators(mainDir);
  while (!d.empty() && d.back() == '\\') d.pop_back();
  return d;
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

std::string MakeRelPath(const World& w, std::string& path) { return MakeRelPath(w.MainDir, path); }

std::string MakeAbsPath(const std::string& mainDir, std::string& path) {
  if (path.rfind(kStoredMarker, 0) != 0) return path;
  path = StoredMainDir(mainDir) + StoredSeparators(path.substr(2));
  return path;
}

std::string MakeAbsPath(const World& w, std::string& path) { return MakeAbsPath(w.MainDir, path); }

std::string NativePath(const std::string& mainDir, const std::string& path) {
  std::string p = path;
  MakeAbsPath(mainDir, p);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string NativePath(const World& w, const std::string& path) { return NativePath(w.MainDir, path); }

bool IsUnderMainDir(const World& w, const std::string& path) {
  namespace fs = std::filesystem;
  if (w.MainDir.empty() || path.empty()) return false;
  std::error_code ec;
  fs::path base = fs::absolute(fs::path(NativePath(w, w.MainDir)), ec).lexically_normal();
  if (ec) return false;
  if (!base.has_filename() && base.has_relative_path()) base = base.parent_path();  // "/a/b/" is "/a/b"
  const fs::path p = fs::absolute(fs::path(NativePath(w, path)), ec).lexically_normal();
  if (ec) return false;
  return std::mismatch(base.begin(), base.end(), p.begin(), p.end()).first == base.end();
}
