/*
 * Copies a plain file, or the bytes a reader gives, into a target file, checking every write, the
 * fsync and the close, and turning any system error into db::Error with an engine code derived
 * from errno. Both copies truncate or create the target with mode 0644 and hold descriptors in Fd,
 * so they close on any throw. Each reports progress after every chunk, throws Cancelled when the
 * callback returns false, and ends with flushAndClose. copyFileChecked lets the kernel move the
 * bytes with copy_file_range, and falls back to read and write through a 4 MiB buffer when that
 * call is refused before any byte has moved.
 */
#include "db/filecopy.h"
#include "db/bytecopy.h"

#include "db/error.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace db {

namespace {

// Owns one descriptor; a negative value means nothing to close.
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
        // Cleared before closing so the destructor never closes the number a second time, even
        // when this close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The engine's code for a system error, so that the operator hears the
// reason (disk full, no permission) in words of the program's own.
int engineCodeOf(int error) {
    // Any errno not listed here becomes SQLITE_IOERR.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SQLITE_FULL;
    case EACCES:
    case EPERM:
        return SQLITE_PERM;
    case EROFS:
        return SQLITE_READONLY;
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
        return SQLITE_CANTOPEN;
    default:
        return SQLITE_IOERR;
    }
}

// The message reads "<what> <native path>：<system reason>", and both engine codes carry the same
// mapped value.
[[noreturn]] void failOn(const QString& what, const QString& path, int error) {
    throw Error(QStringLiteral("%1 %2：%3")
                    .arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error))),
                engineCodeOf(error), engineCodeOf(error));
}

void flushAndClose(Fd& target, const QString& to) {
    // A write can succeed into the cache and fail only when flushed, so fsync comes before close
    // and both are checked.
    if (::fsync(target.get()) != 0) failOn(QStringLiteral("无法写入文件"), to, errno);
    if (!target.close()) failOn(QStringLiteral("无法写入文件"), to, errno);
}

void writeAll(int fd, const char* data, qint64 size, const QString& to) {
    // write may accept fewer bytes than asked; the loop resumes at the first unwritten byte, and
    // EINTR retries the same remainder.
    for (qint64 written = 0; written < size;) {
        const ssize_t n = ::write(fd, data + written, std::size_t(size - written));
        if (n < 0) {
            if (errno == EINTR) continue;
            failOn(QStringLiteral("无法写入文件"), to, errno);
        }
        written += n;
    }
}

} // namespace

void copyFileChecked(const QString& from, const QString& to, const CopyProgress& progress) {
    // Opened without waiting, so a named pipe chosen by mistake cannot hang
    // the program; only a plain file is copied.
    Fd source(::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (source.get() < 0) failOn(QStringLiteral("无法读取文件"), from, errno);
    struct stat info {};
    if (::fstat(source.get(), &info) != 0) failOn(QStringLiteral("无法读取文件"), from, errno);
    // Checked on the opened descriptor, so the file tested is the one that is read.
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
            // Up to 32 MiB per call; the null offsets make it use and advance both files'
            // positions.
            got = ::copy_file_range(source.get(), nullptr, target.get(), nullptr, std::size_t(32) << 20, 0);
            // The switch to read and write happens only while done is 0; once the kernel has moved
            // bytes, any of these errors fails the copy.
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
            writeAll(target.get(), buffer.data(), got, to);
        }
        // Zero bytes means the source's end; the fallback has then passed writeAll an empty chunk,
        // which writes nothing.
        if (got == 0) break;
        done += got;
        if (progress && !progress(done, total)) throw Cancelled();
    }
    flushAndClose(target, to);
}

void copyBytesChecked(const ByteReader& read, qint64 size, const QString& to, const CopyProgress& progress) {
    Fd target(::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (target.get() < 0) failOn(QStringLiteral("无法写入文件"), to, errno);
    // Chunks of at most 8 MiB: a size of 20 MiB is read as 8, 8 and 4 MiB.
    std::vector<char> buffer(std::size_t(8) << 20);
    // A size of 0 runs no step, but the empty target is still flushed and closed.
    for (qint64 done = 0; done < size;) {
        const qint64 n = std::min<qint64>(qint64(buffer.size()), size - done);
        // The reader gets the buffer, the chunk length and the offset already copied.
        if (!read(buffer.data(), n, done)) throw Error(QStringLiteral("无法读取数据库文件"), SQLITE_IOERR, SQLITE_IOERR);
        writeAll(target.get(), buffer.data(), n, to);
        done += n;
        if (progress && !progress(done, size)) throw Cancelled();
    }
    flushAndClose(target, to);
}

} // namespace db
