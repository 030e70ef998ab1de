#include "database/demo/database_file.h"

#include "database/schema/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace morva::demo {

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A new empty file beside the target, under a name no other run uses; removed unless kept.
class PartFile {
public:
    explicit PartFile(const QString& target)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            m_path = QString("%1.%2.part").arg(target).arg(QRandomGenerator::system()->generate(), 8, 16, QChar('0'));
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
            if (errno != EEXIST)
                fail("cannot create a file beside " + target + ": " + systemError());
        }
        fail("cannot find a free temporary name beside " + target);
    }
    ~PartFile()
    {
        if (!m_kept)
            ::unlink(QFile::encodeName(m_path).constData());
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    const QString& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

// While alive, Ctrl+C, a hang-up or a plain kill removes the partial file before the process
// ends as it would have; only signals that cannot be caught leave it behind. Signals the
// process handles or ignores itself (nohup) are left alone.
class RemovedOnSignal {
public:
    explicit RemovedOnSignal(const QString& path)
    {
        const QByteArray encoded = QFile::encodeName(path);
        if (size_t(encoded.size()) >= sizeof s_path)
            return;
        std::memcpy(s_path, encoded.constData(), size_t(encoded.size()) + 1);
        struct sigaction remove {};
        remove.sa_handler = handler;
        sigemptyset(&remove.sa_mask);
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            ::sigaction(kSignals[i], nullptr, &m_previous[i]);
            m_installed[i] = m_previous[i].sa_handler == SIG_DFL && ::sigaction(kSignals[i], &remove, nullptr) == 0;
        }
    }
    ~RemovedOnSignal()
    {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            if (m_installed[i])
                ::sigaction(kSignals[i], &m_previous[i], nullptr);
    }
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

    static void handler(int signal)
    {
        ::unlink(s_path);
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }

    static inline char s_path[4096];
    struct sigaction m_previous[std::size(kSignals)] {};
    bool m_installed[std::size(kSignals)] {};
};

// One thread builds the file: no locking of the connection on each call.
class Connection {
public:
    explicit Connection(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            const QString message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            sqlite3_close(m_db);
            fail("cannot open " + path + ": " + message);
        }
    }
    ~Connection() { sqlite3_close(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// The build runs without SQLite's syncs; one fsync makes the file durable before it gets the
// target's name, and one of the folder makes the rename durable.
void sync(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString error = systemError();
        if (fd >= 0)
            ::close(fd);
        fail("cannot write " + path + " to disk: " + error);
    }
    ::close(fd);
}

// While held, no other process has the file open, and one that tries to open it waits until
// it is released (a write lease of Linux). A process that has it open is refused: replacing
// the file under it would send its writes to the unlinked file, and its journal to the new one.
class SoleOpener {
public:
    explicit SoleOpener(const QString& path)
    {
        // The kernel signals the lease holder when someone waits to open; the default action of
        // SIGIO would end the process.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGIO, &ignore, &m_previous);
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) {
            restore();
            fail("cannot open " + path + ": " + systemError());
        }
        if (::fcntl(m_fd, F_SETLEASE, F_WRLCK) != 0) {
            const int error = errno;
            restore();
            if (error == EAGAIN)
                fail(path + " is in use by another program; close it there and try again");
            errno = error;
            fail("cannot make sure that no other program has " + path + " open (" + systemError() +
                 "); remove it by hand when no program uses it");
        }
    }
    ~SoleOpener()
    {
        ::fcntl(m_fd, F_SETLEASE, F_UNLCK);
        restore();
    }
    SoleOpener(const SoleOpener&) = delete;
    SoleOpener& operator=(const SoleOpener&) = delete;

private:
    void restore()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        ::sigaction(SIGIO, &m_previous, nullptr);
    }

    int m_fd = -1;
    struct sigaction m_previous {};
};

// SQLite opens these by the database's name and rolls a hot journal into whatever file has
// that name now.
void removeCompanions(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString companion = path + suffix;
        if (::unlink(QFile::encodeName(companion).constData()) != 0 && errno != ENOENT)
            fail("cannot remove the stale " + companion + ": " + systemError());
    }
}

// rename() that fails when the target exists, also when it appeared after our check.
bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link is just as atomic.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

void install(const QString& part, const QString& path, Existing existing)
{
    const QByteArray from = QFile::encodeName(part);
    const QByteArray to = QFile::encodeName(path);
    struct stat old {};
    if (::lstat(to.constData(), &old) != 0) {
        removeCompanions(path);
        if (!renameNoReplace(from, to))
            fail(errno == EEXIST ? path + " already exists" : "cannot create " + path + ": " + systemError());
        return;
    }
    if (existing == Existing::Refuse)
        fail(path + " already exists");
    if (!S_ISREG(old.st_mode))
        fail(path + " is not a regular file");
    const SoleOpener sole(path);
    removeCompanions(path);
    ::chmod(from.constData(), old.st_mode & 07777);
    if (::rename(from.constData(), to.constData()) != 0)
        fail("cannot replace " + path + ": " + systemError());
}

} // namespace

void writeDatabaseFile(const QString& path, Existing existing, const std::function<void(sqlite3*)>& fill)
{
    // Fail before the build, not after it; install() checks again.
    const QFileInfo target(path);
    if (existing == Existing::Refuse && target.exists())
        fail(path + " already exists");
    if (existing == Existing::Replace && target.isFile() && !target.isSymLink()) {
        const SoleOpener notInUse(path);
    }
    PartFile part(path);
    const RemovedOnSignal removedOnSignal(part.path());
    {
        Connection c(part.path());
        // Nothing to protect while the file is still under its temporary name.
        schema::exec(c.get(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA foreign_keys = ON");
        fill(c.get());
    }
    sync(part.path());
    install(part.path(), path, existing);
    part.keep();
    sync(QFileInfo(path).absolutePath());
}

} // namespace morva::demo
