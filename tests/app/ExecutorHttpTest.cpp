// A player's runs against a publisher: new figures, the same ones (304),
// a key refused, a publisher gone, garbage and silence. The figures it had
// stay through every failure, and a failure is never a success.
#include "app/Configuracoes.h"
#include "app/ExecutorHttp.h"
#include "app/FigurasJson.h"
#include "app/IniFile.h"
#include "app/Publicador.h"
#include "data/DayNumber.h"
#include "tests/common/ClienteHttp.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {

// Both sectors carry the same daily figure, so one number tells which publication a player holds.
QByteArray documento(double diario)
{
    Figuras f;
    f.dia = daynum::fromDate(QDate(2026, 11, 5));
    for (const char* codigo : {"03", "11"}) {
        PaginaSetor p;
        p.codigo = QString::fromLatin1(codigo);
        p.nome = QStringLiteral("Setor ") + p.codigo;
        p.diario = diario;
        p.tendencia.resize(Figuras::kDiasTendencia);
        f.setores.push_back(p);
    }
    EstadoFiguras e;
    e.geradoEm = QDateTime::currentDateTime();
    return figurasJson(f, ValoresAjuste(), e);
}

// One run of the player, to its end.
bool rodar(ExecutorHttp& x)
{
    // Kept apart so that a run that never ended is not taken for one that failed.
    bool ok = false, fim = false;
    QEventLoop laco;
    // Connected before the run starts, as the signal may come while iniciar is still running. A
    // quit before exec is lost, which is why the loop is entered only if fim is still false.
    const auto c = QObject::connect(&x, &ExecutorGeracao::concluida, [&](bool r, const QString&) {
        ok = r;
        fim = true;
        laco.quit();
    });
    // Ends the wait after 10 s; with the loop as its context, the timer does nothing once the loop
    // is gone.
    QTimer::singleShot(10000, &laco, &QEventLoop::quit);
    x.iniciar();
    if (!fim)
        laco.exec();
    // The lambda holds references to this call's locals, and the same executor is run again by the
    // tests.
    QObject::disconnect(c);
    EXPECT_TRUE(fim) << "the run never ended";
    return ok;
}

ValoresAjuste setores(const char* lista)
{
    return lerValores(IniFile::fromBytes(QByteArray("[Tolvaneo]\nSetores=") + lista + "\n"));
}

// A null query leaves the address without "?".
QUrl url(int porta, const QString& consulta = {})
{
    QUrl u(QStringLiteral("http://127.0.0.1:%1/").arg(porta));
    u.setQuery(consulta);
    return u;
}

} // namespace

TEST(ExecutorHttp, NewFiguresThenTheSameOnesAskedWithTheirTag)
{
    Publicador p({}, {});
    p.publicarFiguras(documento(91.5), QDateTime::currentDateTime());
    ExecutorHttp x(url(p.porta()));
    ASSERT_TRUE(rodar(x)) << x.ultima().erro.toStdString();
    Figuras f = x.figuras(setores("11"));
    ASSERT_EQ(f.setores.size(), 1u); // the screen's own sectors among the publisher's
    EXPECT_EQ(f.setores[0].codigo, "11");
    EXPECT_EQ(f.setores[0].diario, 91.5);
    EXPECT_EQ(x.diaLeitura(), daynum::fromDate(QDate(2026, 11, 5)));

    // Nothing new was published, so the answer is a 304, and the run still counts as a success.
    ASSERT_TRUE(rodar(x));
    // Exactly one: the first run carried no tag and got the document. The newline in the text
    // keeps "1" from matching 10 or more.
    EXPECT_TRUE(clientehttp::pedir(p.porta(), "GET", "/metrics").corpo.contains("tolvaneo_http_respostas_total{codigo=\"304\"} 1\n"));
    // New content must stop matching the player's tag; another 304 would leave sector 11 at 91.5.
    p.publicarFiguras(documento(70), QDateTime::currentDateTime());
    ASSERT_TRUE(rodar(x));
    EXPECT_EQ(x.figuras(setores("03,11")).setores.at(1).diario, 70);
}

TEST(ExecutorHttp, EachFailureKeepsTheFiguresItHad)
{
    // Held by pointer so that the test can take the publisher away halfway through.
    auto publicador = std::make_unique<Publicador>(Publicador::Config{0, {}, QStringLiteral("k")}, QString());
    const int porta = publicador->porta();
    publicador->publicarFiguras(documento(91.5), QDateTime::currentDateTime());
    ExecutorHttp semChave(url(porta));
    EXPECT_FALSE(rodar(semChave));
    EXPECT_EQ(semChave.ultima().causa, CausaFalha::Senha);
    // A player that never had a good answer has no figures at all, not an empty set.
    EXPECT_EQ(semChave.publicadas(), nullptr);

    ExecutorHttp x(url(porta, QStringLiteral("chave=k")));
    // This run gives x the 91.5 that the two failures below must leave in place.
    ASSERT_TRUE(rodar(x)) << x.ultima().erro.toStdString();
    // Garbage where the figures were: refused whole.
    publicador->publicarFiguras("<html>502 Bad Gateway</html>", QDateTime::currentDateTime());
    EXPECT_FALSE(rodar(x));
    EXPECT_TRUE(x.ultima().erro.contains("não é um documento JSON")) << x.ultima().erro.toStdString();
    // The publisher gone.
    publicador.reset();
    EXPECT_FALSE(rodar(x));
    EXPECT_EQ(x.ultima().causa, CausaFalha::Conexao);
    ASSERT_NE(x.publicadas(), nullptr);
    EXPECT_EQ(x.figuras(setores("03")).setores.at(0).diario, 91.5);

    // A publisher that takes the connection and never answers.
    const int mudo = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so the system picks a free one and getsockname reads it back. Nobody calls
    // accept: the listen queue alone completes the connection, and only the answer is missing.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ::bind(mudo, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(mudo, 4);
    socklen_t n = sizeof a;
    ::getsockname(mudo, reinterpret_cast<sockaddr*>(&a), &n);
    ExecutorHttp calado(url(ntohs(a.sin_port)));
    // Far below the 10 s of rodar, so it is the player's own deadline that ends the run.
    calado.prazoMs = 300;
    EXPECT_FALSE(rodar(calado));
    EXPECT_EQ(calado.ultima().causa, CausaFalha::Conexao);
    ::close(mudo);
}
