#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file that the program keeps up to date (a statement's trace
// file, status.json): written beside it, checked to the last byte (a full
// disk fails here, and the old file stays), and renamed over it, so that no
// reader sees it empty or cut. What stands at the path and is not a regular
// file (a planted symbolic link, a FIFO) is refused, never followed. A file
// left by another user is replaced, as the folder allows; in a folder that
// refuses new files, a file that this user may write is rewritten in place.
// A new file is rw-r--r-- less the umask; one that replaces another keeps
// at most the read and write bits of what stood there. Answers the error
// text, or an empty text once written.
//
// The name is made, written and renamed relative to the folder given as an
// open descriptor: what the folder's path leads to afterwards (the folder
// moved away and a link put in its place) does not matter.
QString gravarArquivoEm(int pasta, const QString& nome, const QByteArray& bytes);
// The same in the folder of a path, opened for this one write.
QString gravarArquivo(const QString& path, const QByteArray& bytes);
// The same in the application's folder as the program opened it at start
// (platform::appFolderFd()).
QString gravarNaPastaAplicacao(const QString& nome, const QByteArray& bytes);
