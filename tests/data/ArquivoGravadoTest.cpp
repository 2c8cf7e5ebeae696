// Files the program keeps (status.json, trace files): whole or not at all,
// and nothing planted in their folder is followed.
#include "data/ArquivoGravado.h"
#include "data/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool escrever(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray conteudo(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A disk with room for `bytes` more bytes in any one file, as this process
// sees it: a write past it fails (EFBIG) as a full disk's does (ENOSPC).
class DiscoCheio {
public:
    // Lowers only the soft limit (rlim_cur). The hard limit stays as it was, so the destructor can
    // raise the soft one again without special rights. The limit covers the whole process, so an
    // object of this class should live just as long as the write under test.
    explicit DiscoCheio(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &antes_);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write
        // returns an error instead.
        sinal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cheio = antes_;
        cheio.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &cheio);
    }
    // The limit goes back before the signal handler, so no write can meet the low limit while
    // SIGXFSZ has its default action again.
    ~DiscoCheio()
    {
        ::setrlimit(RLIMIT_FSIZE, &antes_);
        std::signal(SIGXFSZ, sinal_);
    }

private:
    rlimit antes_{};
    void (*sinal_)(int) = nullptr;
};

} // namespace

// The second write needs 4096 bytes where 8 are allowed, so it must fail partway. The old text has
// to survive that, which it could not if the file were emptied and rewritten in place.
TEST(ArquivoGravado, AFullDiskKeepsTheOldFileWholeAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("status.json");
    ASSERT_TRUE(gravarArquivo(path, "{\"estado\": \"rotacao\"}\n").isEmpty());
    QString erro;
    {
        // The inner block ends the limit before the checks run, since their own output may go to a
        // file as well.
        DiscoCheio cheio(8);
        erro = gravarArquivo(path, QByteArray(4096, 'x'));
    }
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(conteudo(path), "{\"estado\": \"rotacao\"}\n");
    // No half-written copy is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"status.json"});
    // Room again: the next write goes through.
    EXPECT_TRUE(gravarArquivo(path, "{}\n").isEmpty());
    EXPECT_EQ(conteudo(path), "{}\n");
}

TEST(ArquivoGravado, WhatIsPlantedInTheFolderIsNeitherFollowedNorReplaced)
{
    QTemporaryDir dir;
    const QString alvo = dir.filePath("outro-arquivo");
    ASSERT_TRUE(escrever(alvo, "do usuário"));
    // plantar puts the obstacle at the given path and says whether that worked; erro is a fragment
    // the refusal must contain, so a write that fails for some other reason does not pass.
    struct Caso {
        const char* nome;
        std::function<bool(const QString&)> plantar;
        const char* erro;
    } casos[] = {
        {"a link to another file", [&](const QString& p) { return QFile::link(alvo, p); }, "link simbólico"},
        {"a link to a file not there yet",
         [&](const QString& p) { return QFile::link(dir.filePath("criado-fora"), p); }, "link simbólico"},
        {"a FIFO", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "não é um arquivo comum"},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, "não é um arquivo comum"},
    };
    // The names status0.json to status3.json keep the four obstacles side by side. Together with
    // outro-arquivo they are the five entries counted at the end.
    int i = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString path = dir.filePath(QStringLiteral("status%1.json").arg(i++));
        ASSERT_TRUE(c.plantar(path));
        const QString erro = gravarArquivo(path, "{}\n");
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.erro))) << erro.toStdString();
    }
    EXPECT_EQ(conteudo(alvo), "do usuário");
    // Opening a dangling link for writing with creation allowed would make its target, so the
    // target's absence shows the link was not followed.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("criado-fora")));
    // Nothing else was made in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot).size(), 5);
}

// A new file gets 0666 without the bits of umask 027, which is 0640. The old file's 0604 lets
// others read, a bit this umask would remove, so finding it afterwards proves the mode was carried
// over and not worked out afresh.
TEST(ArquivoGravado, ANewFileTakesTheUmaskAndAnOldOneKeepsItsMode)
{
    QTemporaryDir dir;
    const mode_t antes = ::umask(027);
    const QString novo = dir.filePath("status.json");
    const QString velho = dir.filePath("sqlProdSetor.sql");
    ASSERT_TRUE(gravarArquivo(velho, "1").isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(velho).constData(), 0604), 0);
    // Both results are kept and checked only after the umask is restored. The umask belongs to the
    // process, and a failing ASSERT here would return with 027 still set for later tests.
    const QString erroNovo = gravarArquivo(novo, "{}\n");
    const QString erroVelho = gravarArquivo(velho, "2");
    ::umask(antes);
    ASSERT_TRUE(erroNovo.isEmpty() && erroVelho.isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(novo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat(QFile::encodeName(velho).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

// Both names share one inode, so writing in place would change the program, and copying the old
// mode would pass on 04755. The write must leave a separate file with the ordinary mode: 0666
// without umask 022, which is 0644.
TEST(ArquivoGravado, ASecondNameOfASetuidProgramLendsTheFileNoModeBits)
{
    // A hard link to a set-user-ID program planted where status.json goes.
    QTemporaryDir dir;
    const QString programa = dir.filePath("programa");
    ASSERT_TRUE(escrever(programa, "#!/bin/sh\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(programa).constData(), 04755), 0);
    const QString path = dir.filePath("status.json");
    ASSERT_EQ(::link(QFile::encodeName(programa).constData(), QFile::encodeName(path).constData()), 0);
    const mode_t antes = ::umask(022);
    const QString erro = gravarArquivo(path, "{}\n");
    ::umask(antes);
    ASSERT_TRUE(erro.isEmpty()) << erro.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask 07777 takes in the set-user-ID, set-group-ID and sticky bits, which 0777 would
    // hide.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    // One link means the path no longer shares its inode with programa.
    EXPECT_EQ(st.st_nlink, 1u);
    // The program itself is untouched.
    ASSERT_EQ(::stat(QFile::encodeName(programa).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 04755u);
    EXPECT_EQ(conteudo(programa), "#!/bin/sh\n");
}

TEST(ArquivoGravado, TheApplicationFolderSwappedForALinkKeepsTheFilesInTheFolderOpened)
{
    // mv site site.old; ln -s elsewhere site, while the program runs.
    QTemporaryDir raiz;
    const QString site = raiz.filePath("site");
    const QString outra = raiz.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkdir(site) && QDir().mkdir(outra));
    // The folder has to be opened before the swap: a descriptor stays with the folder through a
    // rename, while the path "site" will lead to the link's target.
    platform::setAppFolder(site);
    ASSERT_GE(platform::appFolderFd(), 0);
    ASSERT_TRUE(gravarNaPastaAplicacao("status.json", "1").isEmpty());
    ASSERT_TRUE(QDir().rename(site, raiz.filePath("site.old")));
    ASSERT_TRUE(QFile::link(outra, site));

    // status.json exists from the first write and sqlProdSetor.sql does not, so both replacing and
    // creating are tried after the swap.
    for (const char* nome : {"status.json", "sqlProdSetor.sql"}) {
        SCOPED_TRACE(nome);
        const QString erro = gravarNaPastaAplicacao(QString::fromLatin1(nome), "2");
        EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        EXPECT_EQ(conteudo(raiz.filePath(QStringLiteral("site.old/%1").arg(QString::fromLatin1(nome)))), "2");
    }
    EXPECT_TRUE(QDir(outra).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
    // A name that would leave the folder is refused.
    EXPECT_FALSE(gravarNaPastaAplicacao("../fora", "x").isEmpty());
    EXPECT_FALSE(QFileInfo::exists(raiz.filePath("fora")));
    // The application folder is shared by the whole process; clearing it keeps later tests from
    // inheriting a folder that is about to be deleted.
    platform::setAppFolder({});
}
