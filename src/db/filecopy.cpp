#include "db/filecopy.h"

#include "db/error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace db {

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now so that a failing close (delayed write errors on some file
    // systems) is seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

[[noreturn]] void failOn(const QString& what, const QString& path, int error) {
    throw Error(QStringLiteral("%1 %2：%3")
                    .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))));
}

} // namespace

void copyFileChecked(const QString& from, const QString& to, const CopyProgress& progress) {
    // Opened without waiting, so a named pipe chosen by mistake cannot hang
    // the program; only a plain file is copied.
    Fd source(::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (source.get() < 0) failOn(QStringLiteral("无法读取文件"), from, errno);
    struct stat info {};
    if (::fstat(source.get(), &info) != 0) failOn(QStringLiteral("无法读取文件"), from, errno);
    if (!S_ISREG(info.st_mode))
        throw Error(QStringLiteral("“%1”不是普通文件").arg(QDir::toNativeSeparators(from)));
    ::posix_fadvise(source.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    Fd target(::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (target.get() < 0) failOn(QStringLiteral("无法写入文件"), to, errno);

    const qint64 total = info.st_size;
    qint64 done = 0;
    // The kernel copies between the files itself (no trip through this
    // process's memory); where it cannot, the bytes are read and written.
    bool inKernel = true;
    std::vector<char> buffer;
    for (;;) {
        ssize_t got = -1;
        if (inKernel) {
            got = ::copy_file_range(source.get(), nullptr, target.get(), nullptr, std::size_t(32) << 20, 0);
            if (got < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) &&
                done == 0) {
                inKernel = false;
                continue;
            }
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) failOn(QStringLiteral("无法写入文件"), to, errno);
        } else {
            if (buffer.empty()) buffer.resize(std::size_t(4) << 20);
            got = ::read(source.get(), buffer.data(), buffer.size());
            if (got < 0) {
                if (errno == EINTR) continue;
                failOn(QStringLiteral("无法读取文件"), from, errno);
            }
            for (ssize_t written = 0; written < got;) {
                const ssize_t n = ::write(target.get(), buffer.data() + written, std::size_t(got - written));
                if (n < 0) {
                    if (errno == EINTR) continue;
                    failOn(QStringLiteral("无法写入文件"), to, errno);
                }
                written += n;
            }
        }
        if (got == 0) break;
        done += got;
        if (progress && !progress(done, total)) throw Cancelled();
    }
    if (::fsync(target.get()) != 0) failOn(QStringLiteral("无法写入文件"), to, errno);
    if (!target.close()) failOn(QStringLiteral("无法写入文件"), to, errno);
}

} // namespace db
