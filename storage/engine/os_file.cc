// The POSIX file layer: one file descriptor per open file, locked with flock for exclusive use.
#include "storage/engine/os_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/engine/engine.h"

namespace korvelant::engine {

int MapErrno(int err, bool path_missing) {
  switch (err) {
    case 0:
      return kOk;
    case ENOENT:
      return path_missing ? kErrPathNotFound : kErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kErrPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrTooManyOpenFiles;
    case EBADF:
      return kErrInvalidHandle;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrInvalidAccess;
    case ENOSPC:
    case EDQUOT:
      return kErrShortWrite;
    default:
      return kErrOsOther;
  }
}

OsStatus OsFailure(uint16_t call, int err, bool path_missing) {
  OsStatus s;
  s.error = MapErrno(err, path_missing);
  if (s.error == kOk) s.error = kErrOsOther;  // a failure without errno is still a failure
  s.call = call;
  s.os_error = err;
  return s;
}

namespace {

// The directory part of a path ("." for a bare name).
std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// ENOENT means "file not found" only when the directory exists; else "path not found".
bool DirectoryMissing(const std::string& path) {
  struct stat st;
  return ::stat(DirectoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

class PosixFile : public OsFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);  // also drops the flock
  }

  OsStatus Read(uint64_t offset, uint8_t* data, size_t size, size_t& done) override {
    done = 0;
    if (fd_ < 0) return OsFailure(kOsCallRead, EBADF);
    while (done < size) {
      ssize_t n = ::pread(fd_, data + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return OsFailure(kOsCallRead, errno);
      }
      if (n == 0) break;  // end of file
      done += static_cast<size_t>(n);
    }
    return {};
  }

  OsStatus Write(uint64_t offset, const uint8_t* data, size_t size, size_t& done) override {
    done = 0;
    if (fd_ < 0) return OsFailure(kOsCallWrite, EBADF);
    while (done < size) {
      ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        return OsFailure(kOsCallWrite, errno);
      }
      if (n == 0) break;
      done += static_cast<size_t>(n);
    }
    return {};
  }

  OsStatus Size(uint64_t& size) override {
    struct stat st;
    if (fd_ < 0) return OsFailure(kOsCallSeekEnd, EBADF);
    if (::fstat(fd_, &st) != 0) return OsFailure(kOsCallSeekEnd, errno);
    size = static_cast<uint64_t>(st.st_size);
    return {};
  }

  OsStatus Truncate(uint64_t size) override {
    if (fd_ < 0) return OsFailure(kOsCallWrite, EBADF);
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return OsFailure(kOsCallWrite, errno);
    }
    return {};
  }

  OsStatus Sync() override {
    if (fd_ < 0) return OsFailure(kOsCallFlush, EBADF);
    while (::fdatasync(fd_) != 0) {
      if (errno != EINTR) return OsFailure(kOsCallFlush, errno);
    }
    return {};
  }

  OsStatus Close() override {
    if (fd_ < 0) return OsFailure(kOsCallClose, EBADF);
    int fd = fd_;
    fd_ = -1;
    // close() may report a delayed write error; the descriptor is gone either way.
    if (::close(fd) != 0 && errno != EINTR) return OsFailure(kOsCallClose, errno);
    return {};
  }

 private:
  int fd_;
};

class PosixLayer final : public OsFileSystem {
 public:
  OsStatus Open(const std::string& path, OsOpenMode mode, std::unique_ptr<OsFile>& file) override {
    file.reset();
    int flags = O_CLOEXEC;
    switch (mode) {
      case OsOpenMode::kExisting:
        flags |= O_RDWR;
        break;
      case OsOpenMode::kExistingReadOnly:
        flags |= O_RDONLY;
        break;
      case OsOpenMode::kCreate:
        flags |= O_RDWR | O_CREAT;
        break;
    }
    int fd;
    do {
      fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      int err = errno;
      return OsFailure(kOsCallOpen, err, err == ENOENT && DirectoryMissing(path));
    }
    // Exclusive use: a second open of the same file, from this process or another one, finds the
    // lock taken. The lock goes with the descriptor, so a crashed holder never leaves it behind.
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      int err = errno;
      ::close(fd);
      return OsFailure(kOsCallOpen, err == EWOULDBLOCK ? EWOULDBLOCK : err);
    }
    // Emptying an existing file only after the lock is ours, so that a file in use by someone
    // else is never cut.
    if (mode == OsOpenMode::kCreate && ::ftruncate(fd, 0) != 0) {
      int err = errno;
      ::close(fd);
      return OsFailure(kOsCallWrite, err);
    }
    file = std::make_unique<PosixFile>(fd);
    return {};
  }

  OsStatus Delete(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) {
      int err = errno;
      return OsFailure(kOsCallDelete, err, err == ENOENT && DirectoryMissing(path));
    }
    return {};
  }

  OsStatus Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) {
      int err = errno;
      return OsFailure(kOsCallRename, err, err == ENOENT && DirectoryMissing(from));
    }
    return {};
  }

  OsStatus Exists(const std::string& path, bool& exists) override {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
      exists = true;
      return {};
    }
    exists = false;
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return OsFailure(kOsCallAttributes, errno);
  }

  OsStatus SyncDirectoryOf(const std::string& path) override {
    int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return OsFailure(kOsCallFlush, errno, errno == ENOENT);
    int rc;
    do {
      rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    int err = errno;
    ::close(fd);
    // Some file systems cannot sync a directory; their entries are durable by other means.
    if (rc != 0 && err != EINVAL && err != EROFS) return OsFailure(kOsCallFlush, err);
    return {};
  }
};

}  // namespace

OsFileSystem* PosixFileSystem() {
  static PosixLayer fs;
  return &fs;
}

}  // namespace korvelant::engine
