// The window's figures served over HTTP as the screen shows them: what a
// player or the office page reads, its state when the database is gone,
// and the publisher following a reload.
#include "tests/common/ClienteHttp.h"
#include "tests/display/UnattendedFixture.h"

#include "display/Publicacao.h"
#include "display/Recarga.h"

#include <QJsonArray>

using namespace unattended;
using namespace clientehttp;

namespace {

QJsonObject json(const Resposta& r)
{
    return QJsonDocument::fromJson(r.corpo).object();
}

} // namespace

TEST_F(Unattended, ThePublisherServesTheScreensFiguresAndSaysWhenTheyAreOld)
{
    captureLog();
    const int porta = portaLivre();
    start("03,11", QStringLiteral("DataBase=05/11/2026\n"),
          QStringLiteral("[Web]\nPorta=%1\nEndereco=127.0.0.1\n").arg(porta));
    // A window opens no port until it is the indicator's (not a rotation
    // rendered to pictures).
    EXPECT_FALSE(Conexao(porta).conectada());
    window->publicacao().ativar(dm->Valores());
    ASSERT_EQ(logLines("web-listening").size(), 1);
    // The window's first figures came before publishing was on: the next
    // run's are published.
    EXPECT_EQ(pedir(porta, "GET", "/figuras.json").status, 503);
    finishCycle();

    const Resposta primeira = pedir(porta, "GET", "/figuras.json");
    ASSERT_EQ(primeira.status, 200) << primeira.cabecalho.toStdString();
    const QJsonObject f = json(primeira);
    EXPECT_EQ(f["dia_leitura"].toString(), "2026-11-05");
    EXPECT_TRUE(f["gerado_em"].toString().startsWith("2026-12-01T09:00:00")) << f["gerado_em"].toString().toStdString();
    EXPECT_EQ(f["sequencia"].toInt(), 1);
    EXPECT_FALSE(f["dados_antigos"].toBool());
    EXPECT_TRUE(f["motivo"].isNull());
    // The pages as the screen has them, and the tables as --report has them.
    const QJsonArray paginas = f["paginas"].toArray();
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(paginas[0]["codigo"].toString(), "03");
    EXPECT_EQ(paginas[0]["nome"].toString(), "Costura");
    EXPECT_DOUBLE_EQ(paginas[0]["diario"].toDouble(), 50);
    ASSERT_EQ(paginas[0]["funcionarios"].toArray().size(), 1);
    EXPECT_EQ(paginas[0]["funcionarios"][0]["funcionario"].toString(), "001");
    EXPECT_EQ(paginas[0]["tendencia"].toArray().size(), 31);
    ASSERT_EQ(f["setores"].toArray().size(), 2);
    EXPECT_EQ(f["setores"][0]["COD"].toString(), "03");
    EXPECT_DOUBLE_EQ(f["setores"][0]["MEDIA_EFICIENCIA"].toDouble(), 50);
    EXPECT_EQ(f["setor_func"].toArray().size(), 2);
    EXPECT_EQ(json(pedir(porta, "GET", "/status.json")), status());

    // The database goes: the same figures, marked old with the screen's
    // reason, under a new tag.
    server.stop();
    finishCycle();
    const Resposta antiga = pedir(porta, "GET", "/figuras.json", "If-None-Match: " + primeira.campo("ETag") + "\r\n");
    ASSERT_EQ(antiga.status, 200);
    EXPECT_TRUE(json(antiga)["dados_antigos"].toBool());
    EXPECT_EQ(json(antiga)["motivo"].toString().toStdString(), "sem conexão com o banco de dados");
    EXPECT_EQ(json(antiga)["sequencia"].toInt(), 1);
    EXPECT_EQ(json(antiga)["paginas"].toArray(), paginas);
    EXPECT_EQ(json(pedir(porta, "GET", "/status.json")), status());
    EXPECT_TRUE(pedir(porta, "GET", "/metrics").corpo.contains("tolvaneo_falhas_total{causa=\"conexao\"} 1\n"));
    // Nothing new: 304.
    EXPECT_EQ(pedir(porta, "GET", "/figuras.json", "If-None-Match: " + antiga.campo("ETag") + "\r\n").status, 304);
}

TEST_F(Unattended, AReloadMovesOrStopsThePublisher)
{
    captureLog();
    const int porta = portaLivre();
    int outra = portaLivre();
    while (outra == porta)
        outra = portaLivre();
    start("03,11", QStringLiteral("DataBase=05/11/2026\n"), QStringLiteral("[Web]\nPorta=%1\n").arg(porta));
    window->publicacao().ativar(dm->Valores());
    finishCycle();
    ASSERT_EQ(pedir(porta, "GET", "/figuras.json").status, 200);
    Recarga recarga(*dm, *worker, *window);
    auto recarregar = [&](const QString& web) {
        folder->write(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSimplificado=S\nTempoTroca=3600\nSetores=03,11\n"
                                     "[Paths]\nDB=%1\n%2")
                          .arg(server.url(db.path()), web)
                          .toUtf8());
        recarga.recarregar();
    };
    recarregar(QStringLiteral("[Web]\nPorta=%1\nChave=k\n").arg(outra));
    EXPECT_FALSE(Conexao(porta).conectada());
    EXPECT_EQ(pedir(outra, "GET", "/figuras.json").status, 401);
    EXPECT_EQ(pedir(outra, "GET", "/figuras.json?chave=k").status, 200);
    recarregar({});
    EXPECT_FALSE(Conexao(outra).conectada());
    EXPECT_EQ(window->publicacao().publicador(), nullptr);
    EXPECT_EQ(logLines("web-stopped").size(), 1);
}
