/*
 * Wraps stdio and POSIX calls so that each failure raises FileError naming the path. Writes go to
 * a mkstemp file beside the target and reach it only through rename, so a failure before that
 * leaves the old file whole. Case-blind matching decodes both names as UTF-8, folds each character
 * with FoldCase and compares them in step.
 */
#include "common/FileUtils.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Error.h"

namespace kestel {

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  // errno is read before anything else runs, while it still holds fopen's cause.
  if (!f) throw FileError(path, std::string("cannot open: ") + std::strerror(errno));
  std::vector<uint8_t> bytes;
  // Sized once from the file's length (a map unit of large layers is megabytes), read on to the
  // real end in case the file grew meanwhile.
  struct stat st {};
  const bool known = ::fstat(::fileno(f), &st) == 0;
  if (known && S_ISDIR(st.st_mode)) {  // opens, but every read fails
    std::fclose(f);
    throw FileError(path, "read error: this is a folder, not a file");
  }
  // This only reserves space; a reported size of 0 or a failed fstat still reads the whole file,
  // just with regrowth.
  if (known && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  const bool failed = std::ferror(f);
  // Saved before fclose, which may set errno itself.
  const int cause = errno;
  std::fclose(f);
  if (failed) throw FileError(path, std::string("read error: ") + std::strerror(cause));
  return bytes;
}

void WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, TWriteSync sync) {
  // mkstemp fills in the XXXXXX in place; a name beside the target keeps the rename within one
  // file system.
  std::string tmp = path + ".tmpXXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) throw FileError(path, std::string("cannot create: ") + std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      throw FileError(path, std::string("write failed: ") + std::strerror(e));
    }
    done += static_cast<size_t>(w);
  }
  // With Lazy the fsync is skipped and only close's result is checked; close can report a delayed
  // write error, so it counts as a write failure.
  if ((sync == TWriteSync::Durable && ::fsync(fd) != 0) || ::close(fd) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    throw FileError(path, std::string("write failed: ") + std::strerror(e));
  }
  ::chmod(tmp.c_str(), 0644);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(tmp.c_str());
    throw FileError(path, std::string("cannot replace: ") + std::strerror(e));
  }
}

std::string UserCacheFolder() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return IncludeDelimiter(xdg);
  if (const char* home = std::getenv("HOME"); home && *home) return IncludeDelimiter(home) + ".cache/";
  return "";
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CanCreateFileIn(const std::string& folder) {
  std::string probe = IncludeDelimiter(folder.empty() ? "." : folder) + ".kestel-probe-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string IncludeDelimiter(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + '/';
}

namespace {

// The next character of a UTF-8 name; a byte that starts no valid sequence stands for itself
// (kept apart from every character by an offset), so such names still match exactly.
char32_t NextChar(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t b = byte(i);
  // The lead byte gives the length: 0xE3 (1110 0011) has b >> 4 == 14, so 3; a stray 0x80 gives 0.
  int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + static_cast<size_t>(length) > s.size()) {
    ++i;
    // 0x110000 lies above every Unicode code point, so a stray byte never equals a decoded
    // character, only the same stray byte.
    return 0x110000 + b;
  }
  // The lead byte keeps its low 7 - length bits: for length 3 the mask is 0x7F >> 3 = 0x0F.
  char32_t c = length == 1 ? b : b & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return 0x110000 + b;
    }
    c = c << 6 | (byte(i + static_cast<size_t>(k)) & 0x3F);
  }
  i += static_cast<size_t>(length);
  return c;
}

// One pair of a capital and its small letter every two code points from `first` to `last`.
struct TCasePairs {
  char32_t first, last;
};
// Each range starts on its capital: 0x100 is a capital, 0x101 its small letter, and so on up to
// 0x12F.
constexpr TCasePairs kCasePairs[] = {
    {0x100, 0x12F}, {0x132, 0x137}, {0x14A, 0x177}, {0x1A0, 0x1A1}, {0x1AF, 0x1B0},
    {0x460, 0x481}, {0x48A, 0x4BF}, {0x4D0, 0x4FF}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};

}  // namespace

char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  // 0xC0..0xDE are Latin-1 capitals whose small letters sit 32 higher; 0xD7, the multiplication
  // sign, has none.
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  if (c == 0x178) return 0xFF;
  if (c == 0x130 || c == 0x131) return 'i';  // Turkish dotted capital and dotless small i
  // In these two ranges the capitals are the odd code points: 0x139 folds to 0x13A.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 ? c + 1 : c;
  for (const TCasePairs& p : kCasePairs)
    if (c >= p.first && c <= p.last) return (c - p.first) % 2 == 0 ? c + 1 : c;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3AB) return c + 32;
  if (c == 0x3C2) return 0x3C3;  // final sigma
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;  // full-width Latin
  return c;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (FoldCase(NextChar(a, i)) != FoldCase(NextChar(b, j))) return false;
  return i == a.size() && j == b.size();
}

std::optional<std::string> FindNoCase(const std::string& folder, const std::string& name) {
  const std::string dir = folder.empty() ? std::string("./") : IncludeDelimiter(folder);
  if (FileExists(dir + name) || DirectoryExists(dir + name)) return dir + name;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  // readdir's order decides which of several case-blind matches is returned; the first one found
  // wins.
  while (dirent* e = ::readdir(d)) {
    if (SameNameNoCase(e->d_name, name)) {
      found = dir + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace kestel
