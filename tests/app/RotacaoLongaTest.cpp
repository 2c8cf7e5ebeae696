// A large site on one screen: --check times one rotation with the sectors
// and employees the run finds and warns when each sector comes back only
// after more than a quarter of an hour.
#include "tests/app/MesGerado.h"
#include "tests/common/FixtureDb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

TEST(RotacaoLonga, CheckWarnsWhenOneRotationOfSixtySectorsPassesAQuarterOfAnHour)
{
    FixtureDb db(mesDeSetores(60));
    QStringList codigos;
    for (int i = 1; i <= 60; ++i)
        codigos << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString setores = codigos.join(QLatin1Char(','));

    // The employees the screen would show: the rows of the run's table.
    const Saida relatorio = tolvaneo(db.path(), QStringLiteral("--report"), {}, setores);
    ASSERT_EQ(relatorio.status, 0) << relatorio.err.constData();
    const qsizetype funcionarios =
        QJsonDocument::fromJson(relatorio.out).object()[QStringLiteral("setor_func")].toArray().size();
    ASSERT_GT(funcionarios, 300);

    // The full layout, 3 rows a page, 10 s a page: past 15 minutes.
    const Saida longa = tolvaneo(db.path(), QStringLiteral("--check"), QStringLiteral("TempoTroca=10\n"), setores);
    const QString texto = QString::fromUtf8(longa.out);
    EXPECT_EQ(longa.status, 0) << texto.toStdString();
    const QRegularExpressionMatch aviso =
        QRegularExpression(QStringLiteral("Aviso: Uma rotação dura (\\d+),\\d minutos \\((\\d+) páginas de 10 s, com 60 "
                                          "setores e (\\d+) funcionários\\).*--dir"))
            .match(texto);
    ASSERT_TRUE(aviso.hasMatch()) << texto.toStdString();
    EXPECT_GT(aviso.captured(1).toInt(), 15);
    EXPECT_EQ(aviso.captured(3).toLongLong(), funcionarios);
    // Every sector shows at least one page, a third of its employees' rows
    // at most one page more.
    const int paginas = aviso.captured(2).toInt();
    EXPECT_GE(paginas, std::max<qsizetype>(60, funcionarios / 3));
    EXPECT_LE(paginas, funcionarios / 3 + 60);

    // Five seconds a page, the simplified layout with its 5 rows: the line
    // without the warning.
    const Saida curta = tolvaneo(db.path(), QStringLiteral("--check"),
                                 QStringLiteral("TempoTroca=5\nSimplificado=S\n"), setores);
    const QString texto2 = QString::fromUtf8(curta.out);
    EXPECT_EQ(curta.status, 0) << texto2.toStdString();
    EXPECT_TRUE(texto2.contains(QStringLiteral("Rotação: "))) << texto2.toStdString();
    EXPECT_FALSE(texto2.contains(QStringLiteral("Uma rotação dura"))) << texto2.toStdString();
}
