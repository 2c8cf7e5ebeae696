#include "data/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

SystemClock systemClock;
StderrMessageBoxes stderrBoxes;
const Clock* installedClock = nullptr;
MessageBoxes* installedBoxes = nullptr;
QString installedFolder;
std::mutex folderFdMutex;
int folderFd = -1;
bool folderIsLink = false; // the path led through a link when first opened
std::atomic<bool> terminate{false};

QString withSeparator(const QString& folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

} // namespace

qint64 Clock::monotonicMs() const
{
    static const QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return inicio.elapsed();
}

MsgResult StderrMessageBoxes::show(const QString& caption, const QString& text, MsgIcon, MsgButtons buttons)
{
    std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    std::fflush(stderr);
    return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
}

const Clock& clock()
{
    return installedClock ? *installedClock : systemClock;
}

void setClock(const Clock* c)
{
    installedClock = c;
}

MessageBoxes& messageBoxes()
{
    return installedBoxes ? *installedBoxes : stderrBoxes;
}

void setMessageBoxes(MessageBoxes* boxes)
{
    installedBoxes = boxes;
}

QString appFolder()
{
    if (!installedFolder.isEmpty())
        return installedFolder;
#ifdef TOLVANEO_DEFAULT_DIR
    // An installed package keeps its settings and files in a folder of its own.
    return withSeparator(QStringLiteral(TOLVANEO_DEFAULT_DIR));
#endif
    if (QCoreApplication::instance())
        return withSeparator(QCoreApplication::applicationDirPath());
    return withSeparator(QDir::currentPath());
}

void setAppFolder(const QString& folder)
{
    installedFolder = folder.isEmpty() ? QString() : withSeparator(folder);
    std::lock_guard lock(folderFdMutex);
    if (folderFd >= 0)
        ::close(std::exchange(folderFd, -1));
}

int appFolderFd()
{
    std::lock_guard lock(folderFdMutex);
    const QByteArray path = QFile::encodeName(appFolder());
    if (folderFd >= 0) {
        // A folder removed (and perhaps made again at the same path): the
        // path is opened again, as it was the first time, so that a link
        // put there now is not followed where none was.
        struct stat held {};
        if (::fstat(folderFd, &held) != 0 || held.st_nlink > 0)
            return folderFd;
        const int fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC | (folderIsLink ? 0 : O_NOFOLLOW));
        if (fd < 0)
            return folderFd; // not back yet: the writes fail, named, as before
        ::close(std::exchange(folderFd, fd));
        return folderFd;
    }
    struct stat st {};
    folderIsLink = ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
    folderFd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folderFd;
}

void requestTerminate()
{
    terminate = true;
}

bool terminateRequested()
{
    return terminate;
}

void clearTerminateRequest()
{
    terminate = false;
}

} // namespace platform
