// Makes a folder refuse new files for the scope of a test. Permission bits do not stop root, so
// as root the folder becomes a read-only bind mount of itself inside a mount namespace private to
// this test process (nothing outside it sees the mount); as anyone else its write bits go.
// Ready() is false when neither is possible here; the test then skips.
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/FileUtils.h"

namespace kestel::testing {

class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(const std::string& path) : path_(path) {
    if (::geteuid() != 0) {
      chmodded_ = ::chmod(path.c_str(), 0555) == 0;
    } else if (::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0) {
      mounted_ = true;
      ::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
    }
    ready_ = (chmodded_ || mounted_) && !CanCreateFileIn(path);
  }
  ~ReadOnlyFolder() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    if (chmodded_) ::chmod(path_.c_str(), 0755);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Ready() const { return ready_; }

private:
  std::string path_;
  bool chmodded_ = false, mounted_ = false, ready_ = false;
};

}  // namespace kestel::testing
