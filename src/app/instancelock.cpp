#include "app/instancelock.h"

#include <QCryptographicHash>
#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace app {

InstanceLock::InstanceLock(QString name, QString folder) {
    // The folder's path is hashed so that any folder gives a name that fits.
    const QByteArray where = QDir(folder).absolutePath().toUtf8();
    address_ = name + QLatin1Char('/') +
               QString::fromLatin1(QCryptographicHash::hash(where, QCryptographicHash::Sha1).toHex().left(16));
}

InstanceLock::~InstanceLock() {
    if (socket_ >= 0) ::close(socket_);
}

InstanceLock::State InstanceLock::take() {
    if (socket_ >= 0) return State::Taken;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        failure_ = QString::fromLocal8Bit(std::strerror(errno));
        return State::Failed;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = address_.toUtf8();
    // An abstract name starts with a zero byte and lives only as long as
    // the socket bound to it.
    const size_t length = std::min(size_t(name.size()), sizeof addr.sun_path - 1);
    std::memcpy(addr.sun_path + 1, name.constData(), length);
    const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), size) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EADDRINUSE) return State::HeldByAnotherCopy;
        failure_ = QString::fromLocal8Bit(std::strerror(error));
        return State::Failed;
    }
    socket_ = fd;
    return State::Taken;
}

} // namespace app
