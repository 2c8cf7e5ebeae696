/*
 * Reads the command line in two stages. The first two functions scan the raw arguments, so that
 * the kind of application object can be chosen before one exists; they report no errors. The full
 * parse comes after, needs that object, and ends the process with a message when a value is wrong.
 * It also settles the application folder, so it must run before anything reads the settings or
 * writes a file.
 */
#include "app/CommandLine.h"

#include "data/Platform.h"

#include <QCommandLineParser>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool hasOption(int argc, char** argv, const char* option)
{
    const size_t n = std::strlen(option);
    // Starts at 1 to pass over the program's name. The character after the match must end the
    // argument or be an equals sign: --report and --report=x are found, --reports is not.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], option, n) == 0 && (argv[i][n] == 0 || argv[i][n] == '='))
            return true;
    return false;
}

namespace {

// Takes "1366x768", with a small x and exactly two numbers. Either side may go from 100 to 16384,
// both included; "99x768" gives the empty size that callers treat as malformed.
QSize parseSize(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    bool okW = false, okH = false;
    QSize size;
    // With any other number of parts both flags stay false, so the test below refuses the text.
    if (parts.size() == 2)
        size = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
    if (!okW || !okH || size.width() < 100 || size.height() < 100 || size.width() > 16384 || size.height() > 16384)
        return {};
    return size;
}

} // namespace

// The first --size found decides. As the last argument, with no value after it, it is passed over
// and the result is the empty size.
QSize sizeArgument(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            return parseSize(QString::fromLocal8Bit(argv[i + 1]));
        if (std::strncmp(argv[i], "--size=", 7) == 0)
            return parseSize(QString::fromLocal8Bit(argv[i] + 7));
    }
    return {};
}

CommandLineOptions parseCommandLine(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shop-floor production efficiency indicator."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dirOption(QStringLiteral("dir"),
                                 QStringLiteral("Folder of Marvessa.ini and of the files the indicator writes "
                                                "(default: the executable's folder)."),
                                 QStringLiteral("DIR"));
    QCommandLineOption reportOption(QStringLiteral("report"),
                                    QStringLiteral("No window: start as usual, print the figures as JSON and exit."));
    QCommandLineOption ciclosOption(QStringLiteral("ciclos"),
                                    QStringLiteral("With --report: N generation runs as the display makes them (the "
                                                   "first full, then refreshes of the day as due); the tables of the "
                                                   "last, and what each run was."),
                                    QStringLiteral("N"));
    QCommandLineOption checkOption(QStringLiteral("check"),
                                   QStringLiteral("No window: check the settings and the database, print what was "
                                                  "found and exit (0: ready, 1: not)."));
    QCommandLineOption snapshotOption(QStringLiteral("snapshot"),
                                      QStringLiteral("No visible window: render one rotation to OUTDIR as PNG files "
                                                     "and pages.json, then exit."),
                                      QStringLiteral("OUTDIR"));
    QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size of --snapshot (default 1920x1080)."),
                                  QStringLiteral("WxH"), QStringLiteral("1920x1080"));
    QCommandLineOption serveOption(QStringLiteral("serve"),
                                   QStringLiteral("No window: run the indicator's cycle and publish its figures over "
                                                  "HTTP ([Web] Porta), for a server PC or an office."));
    parser.addOption(dirOption);
    parser.addOption(serveOption);
    parser.addOption(reportOption);
    parser.addOption(checkOption);
    parser.addOption(ciclosOption);
    parser.addOption(snapshotOption);
    parser.addOption(sizeOption);
    // Ends the process itself on an unknown option or a missing value, so the code below sees
    // well-formed options.
    parser.process(app);

    CommandLineOptions options;
    options.report = parser.isSet(reportOption);
    options.check = parser.isSet(checkOption);
    // Without the option ciclos stays 0. Words, zero and numbers above 100000 end the process with
    // status 2.
    if (parser.isSet(ciclosOption)) {
        bool ok = false;
        options.ciclos = parser.value(ciclosOption).toInt(&ok);
        if (!ok || options.ciclos < 1 || options.ciclos > 100000) {
            std::fprintf(stderr, "--ciclos takes a number of runs, 1 or more\n");
            std::exit(2);
        }
    }
    options.snapshot = parser.value(snapshotOption);
    options.size = parseSize(parser.value(sizeOption));
    // The default size parses, so an empty result comes from a value the user gave. It is refused
    // even when no snapshot was asked for.
    if (options.size.isEmpty()) {
        std::fprintf(stderr, "--size takes WxH, for instance 1366x768\n");
        std::exit(2);
    }
    if (parser.isSet(dirOption)) {
        // Made absolute at once: a relative folder would change its meaning if the current
        // directory changed. It is installed before appFolderFd opens the folder.
        options.dir = QDir(parser.value(dirOption)).absolutePath();
        platform::setAppFolder(options.dir);
    }
    // Held open from here on: the files the program writes go into this
    // folder, even if its path is later made to lead elsewhere.
    platform::appFolderFd();
    return options;
}
