/*
 * Gives each test its own database by copying an empty template file rather than running the
 * schema again. The constructor gets the template for its character set from templatePath, copies
 * it into the object's temporary folder, widens the copy's permissions and then hands the test's
 * SQL to exec. SQL runs through runIsql in a separate process, and a script that fails throws
 * std::runtime_error out of the constructor.
 */
#include "tests/common/FixtureDb.h"

#include "tests/common/Isql.h"

#include <QDir>
#include <QFile>

#include <map>
#include <mutex>
#include <stdexcept>

namespace {

QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return QString::fromUtf8(f.readAll());
}

// The empty schema is built once per test process and default character
// set, and copied for each fixture.
QString templatePath(const QString& conjunto)
{
    static QTemporaryDir dir;
    static std::map<QString, QString> paths;
    static std::mutex mutex;
    // Held while the template is built too, so a second caller waits for the finished file instead
    // of creating the same one.
    std::lock_guard lock(mutex);
    auto it = paths.find(conjunto);
    if (it != paths.end())
        return it->second;
    const QString path = dir.filePath(QStringLiteral("template-%1.fdb").arg(conjunto));
    QString script = QStringLiteral("create database %1 user 'SYSDBA' default character set %2;\n")
                         .arg(sqlQuoted(path), conjunto) +
                     readFile(QStringLiteral(TOLVANEO_FIXTURES_DIR "/schema.sql"));
    runIsql({}, script);
    // Recorded only once the script has succeeded: runIsql throws on failure, so no path to a
    // failed template is handed out.
    paths.emplace(conjunto, path);
    return path;
}

} // namespace

FixtureDb::FixtureDb(const QString& sql, const QString& conjunto)
{
    folder_ = dir_.path();
    path_ = dir_.filePath(QStringLiteral("factory.fdb"));
    if (!QFile::copy(templatePath(conjunto), path_))
        throw std::runtime_error("cannot copy the fixture database");
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                     QFile::ReadOther | QFile::WriteOther);
    if (!sql.isEmpty())
        exec(sql);
}

void FixtureDb::exec(const QString& sql) const
{
    // The commit stands on a line of its own, so a trailing -- comment in the test's SQL cannot
    // swallow it. The last statement must bring its own semicolon.
    runIsql(path_, sql + QStringLiteral("\ncommit;"));
}

QString semChavesPrimarias()
{
    return QStringLiteral(R"(set term ^ ;
execute block as
  declare t varchar(63);
  declare c varchar(63);
begin
  for select trim(RDB$RELATION_NAME), trim(RDB$CONSTRAINT_NAME) from RDB$RELATION_CONSTRAINTS
      where RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'
        and RDB$RELATION_NAME in ('SETOR', 'TABELA', 'PRODUTO_TEMPO', 'PRODUCAO_OPERACAO_SETOR') into t, c do
    execute statement 'alter table ' || t || ' drop constraint ' || c;
end^
set term ; ^
commit;
)");
}
