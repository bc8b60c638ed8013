// Paths as the program's files carry them, and back to paths of this system.
//
// Program paths (a species' folder, a database file, a league copy) are kept with
// the backslash between names, as the settings and league files store them, and
// a path under the program folder is stored as the marker "&#" followed by the
// rest, so a program folder can move. A program path becomes a path of the host
// file system only when a file is opened (NativePath).
#pragma once
#include <string>

inline constexpr const char* kStoredMarker = "&#";

// The folder part: the text before the last separator ("" when there is none).
std::string ExtractDir(const std::string& path);
// The name part: the text after the last separator (the whole path when there is none).
std::string ExtractFileName(const std::string& path);

// Stored form: a path under the program folder becomes "&#" and the rest.
// Rewrites the caller's variable and returns the new value.
std::string MakeRelPath(const std::string& mainDir, std::string& path);
// Full form: "&#" becomes the program folder. Rewrites and returns.
std::string MakeAbsPath(const std::string& mainDir, std::string& path);

// Every '/' turned into the backslash that stored paths use.
std::string StoredSeparators(const std::string& path);
// A program path (stored, full, or already native) as a path of this system:
// the marker expanded and every backslash turned into '/'.
std::string NativePath(const std::string& mainDir, const std::string& path);

// Whether a path lies inside the program folder (after expanding the marker and
// following every link of both that exists, then "." and ".."). A path read from a file may only make the
// program write where this holds.
bool IsUnderMainDir(const std::string& mainDir, const std::string& path);
