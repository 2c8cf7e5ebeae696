/*
 * Generates demo months as text for a test database and runs the program on such a database, so
 * that tests can compare its output between settings. A test takes a month, may alter it with SQL
 * such as retipar builds, runs tolvaneo on it and reduces the result with tabelas. The generator's
 * last day and the ini's DataBase are both 5 November 2026 and must change together.
 */
#include "tests/app/MesGerado.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

Saida tolvaneo(const QString& db, const QString& opcao, const QString& mais, const QString& setores)
{
    // The extra text sits between [Tolvaneo] and [Paths], so it may add keys or open sections, and
    // must end with a newline. The three values are replaced in one pass, so a "%1" inside them
    // stays as it is.
    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSetores=%3\n%2[Paths]\nDB=%1\n")
                         .arg(db, mais, setores)
                         .toUtf8());
    QProcess p;
    QStringList args{opcao};
    if (opcao == QLatin1String("--snapshot"))
        args << folder.path() + QStringLiteral("/fotos");
    p.start(TOLVANEO_EXE, args << "--dir" << folder.path());
    EXPECT_TRUE(p.waitForFinished(300000));
    Saida s{p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    if (opcao == QLatin1String("--snapshot")) {
        // Read before returning, as the folder is deleted with its object.
        QFile paginas(folder.path() + QStringLiteral("/fotos/pages.json"));
        paginas.open(QIODevice::ReadOnly);
        s.out = paginas.readAll();
    }
    return s;
}

QByteArray tabelas(const Saida& s)
{
    // Output that is not JSON gives three empty arrays, equal for any two failed runs, so check
    // the status or the size first.
    const QJsonObject out = QJsonDocument::fromJson(s.out).object();
    QByteArray t;
    for (const char* nome : {"tempo_setor", "setores", "setor_func"})
        t += QJsonDocument(out[nome].toArray()).toJson(QJsonDocument::Indented);
    return t;
}

QString retipar(const char* tabela, const char* coluna, int posicao, const char* tipo, const QString& valor)
{
    // Each change is committed before the next statement uses it. The new column takes the old
    // one's name and place; without valor it copies the old values.
    return QStringLiteral("alter table %1 add NOVA %3;\ncommit;\nupdate %1 set NOVA = %4;\ncommit;\n"
                          "alter table %1 drop %2;\ncommit;\nalter table %1 alter NOVA to %2;\n"
                          "alter table %1 alter %2 position %5;\ncommit;\n")
        .arg(QLatin1String(tabela), QLatin1String(coluna), QLatin1String(tipo),
             valor.isEmpty() ? QLatin1String(coluna) : valor)
        .arg(posicao);
}

namespace {

QString gerar(const QStringList& mais)
{
    QProcess gen;
    gen.start(TOLVANEO_DEMO_DB, QStringList{"--end", "2026-11-05", "--now", "15:40"} + mais);
    gen.waitForFinished(60000);
    return QString::fromUtf8(gen.readAllStandardOutput());
}

} // namespace

QString mesDeSetores(int setores)
{
    return gerar({"--sectors", QString::number(setores)});
}

QString mes(bool agrupada)
{
    // Both months are generated once per process, at the first call, whichever is asked for.
    static const QString simples = gerar({"--sectors", "3"});
    static const QString comGrupo = gerar({"--sectors", "6", "--harder"});
    return agrupada ? comGrupo : simples;
}
