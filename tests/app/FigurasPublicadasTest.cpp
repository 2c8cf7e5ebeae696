// A publisher's figures as a screen reads them back: every field a page
// draws comes back as it went, and anything that is not such a document is
// refused whole, with what is wrong.
#include "app/Configuracoes.h"
#include "app/FigurasJson.h"
#include "app/FigurasPublicadas.h"
#include "app/IniFile.h"
#include "data/DayNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Figures picked to show a loss on the way: accented names, a fraction, an absent employee, and
// sector 20, which exists but has no page, so the list of sectors cannot be rebuilt from the
// pages.
Figuras exemplo()
{
    Figuras f;
    f.dia = daynum::fromDate(QDate(2026, 11, 5));
    f.calculo.periodoMes = true;
    f.setoresExistentes = {QStringLiteral("03"), QStringLiteral("11"), QStringLiteral("20")};
    for (const auto& [codigo, nome] : {std::pair{"03", "Costura"}, std::pair{"11", "Montagem e Expedição"}}) {
        PaginaSetor p;
        p.codigo = QString::fromLatin1(codigo);
        p.nome = QString::fromUtf8(nome);
        p.ordem = p.codigo.toInt();
        p.diario = 91.25;
        // A third has no exact decimal form; it comes back equal only if enough digits are written
        // (17 are enough for any double).
        p.mensal = 1.0 / 3;
        p.deixados = 2;
        p.tendencia.resize(Figuras::kDiasTendencia);
        // Only the last day gets a value; the others stay as resize made them, so a shifted or
        // shortened trend would show.
        p.tendencia.back() = 77.5;
        LinhaSetorFuncionario presente;
        presente.setor = p.codigo;
        presente.funcionario = QStringLiteral("001");
        presente.nomeFuncionario = QStringLiteral("José Araújo");
        presente.mediaEficiencia = 104.4;
        presente.mediaEficienciaMes = 99.9;
        // The copy keeps the month's 99.9 and loses only the day's figure, so the two must travel
        // independently.
        LinhaSetorFuncionario ausente = presente;
        ausente.funcionario = QStringLiteral("002");
        // Empty, not 0: the reader must keep "no figure" apart from a figure of zero.
        ausente.mediaEficiencia.reset();
        ausente.ausenteNoDia = true;
        p.funcionarios = {presente, ausente};
        f.setores.push_back(p);
    }
    return f;
}

} // namespace

TEST(FigurasPublicadas, WhatThePagesDrawComesBackAsItWent)
{
    const Figuras f = exemplo();
    // Sector 03 has a goal of its own, 90; sector 11 has none and falls back to the general 85.
    // Both come back by sector code below.
    const ValoresAjuste ajustes = lerValores(IniFile::fromBytes("[Tolvaneo]\nMeta=85\n[Metas]\n03=90\n"));
    EstadoFiguras estado;
    // A fixed offset makes the instant, 12:30 UTC, independent of the machine's time zone.
    estado.geradoEm = QDateTime(QDate(2026, 11, 5), QTime(9, 30), QTimeZone(-3 * 3600));
    estado.sequencia = 7;
    estado.cicloSegundos = 96;
    estado.dadosAntigos = true;
    estado.motivo = QStringLiteral("sem conexão com o banco de dados");
    QString erro;
    const auto lido = lerFigurasPublicadas(figurasJson(f, ajustes, estado), erro);
    // Stops the test here on failure, as the lines below dereference the result.
    ASSERT_TRUE(lido) << erro.toStdString();
    EXPECT_EQ(lido->figuras.dia, f.dia);
    EXPECT_TRUE(lido->figuras.calculo.periodoMes);
    EXPECT_EQ(lido->figuras.setoresExistentes, f.setoresExistentes);
    EXPECT_EQ(lido->estado.geradoEm, estado.geradoEm);
    EXPECT_EQ(lido->estado.sequencia, 7);
    EXPECT_EQ(lido->estado.cicloSegundos, 96);
    EXPECT_TRUE(lido->estado.dadosAntigos);
    EXPECT_EQ(lido->estado.motivo, estado.motivo);
    EXPECT_EQ(lido->metas.value(QStringLiteral("03")), 90);
    EXPECT_EQ(lido->metas.value(QStringLiteral("11")), 85);
    // Checked before the loop, which indexes both lists up to 2.
    ASSERT_EQ(lido->figuras.setores.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const PaginaSetor &a = f.setores[i], &b = lido->figuras.setores[i];
        EXPECT_EQ(b.codigo, a.codigo);
        EXPECT_EQ(b.nome, a.nome);
        EXPECT_EQ(b.ordem, a.ordem);
        EXPECT_EQ(b.diario, a.diario); // to the last bit
        EXPECT_EQ(b.mensal, a.mensal);
        EXPECT_EQ(b.deixados, a.deixados);
        EXPECT_EQ(b.tendencia, a.tendencia);
        ASSERT_EQ(b.funcionarios.size(), 2u);
        for (size_t j = 0; j < 2; ++j) {
            EXPECT_EQ(b.funcionarios[j].setor, a.funcionarios[j].setor);
            EXPECT_EQ(b.funcionarios[j].funcionario, a.funcionarios[j].funcionario);
            EXPECT_EQ(b.funcionarios[j].nomeFuncionario, a.funcionarios[j].nomeFuncionario);
            // Comparing the optionals covers both cases: 104.4 for the first employee, and empty
            // equal only to empty for the second.
            EXPECT_EQ(b.funcionarios[j].mediaEficiencia, a.funcionarios[j].mediaEficiencia);
            EXPECT_EQ(b.funcionarios[j].mediaEficienciaMes, a.funcionarios[j].mediaEficienciaMes);
            EXPECT_EQ(b.funcionarios[j].ausenteNoDia, a.funcionarios[j].ausenteNoDia);
        }
    }
}

TEST(FigurasPublicadas, AnythingElseIsRefusedWhole)
{
    EstadoFiguras estado;
    estado.geradoEm = QDateTime::currentDateTime();
    // The sound document from which the damaged ones are made. It must be read first, so that each
    // refusal below comes from its damage alone.
    const QByteArray bom = figurasJson(exemplo(), ValoresAjuste(), estado);
    QString erro;
    ASSERT_TRUE(lerFigurasPublicadas(bom, erro)) << erro.toStdString();
    QJsonObject semPaginas = QJsonDocument::fromJson(bom).object();
    semPaginas.remove(QStringLiteral("paginas"));
    QJsonObject diaErrado = QJsonDocument::fromJson(bom).object();
    // A field that is there but unreadable is reported in the same words as a missing one.
    diaErrado[QStringLiteral("dia_leitura")] = QStringLiteral("ontem");
    QJsonObject paginaErrada = QJsonDocument::fromJson(bom).object();
    // The code is the number 3 where text is expected; it is refused, not converted to "3".
    paginaErrada[QStringLiteral("paginas")] = QJsonArray{QJsonObject{{QStringLiteral("codigo"), 3}}};
    // "[1,2]" is valid JSON but not an object, and gets the same answer as garbage. "{}" lacks
    // every field and is told of "dia_leitura". The last row relies on figurasJson writing no
    // blank after the colon and on a sequence of 0: if the replacement found nothing, the document
    // would stay good and the row would fail.
    const struct {
        QByteArray json;
        const char* erro;
    } casos[] = {
        {"", "não é um documento JSON"},
        {"<html>502 Bad Gateway</html>", "não é um documento JSON"},
        {"[1,2]", "não é um documento JSON"},
        {bom.left(bom.size() / 2), "não é um documento JSON"},
        {"{}", "sem \"dia_leitura\""},
        {QJsonDocument(semPaginas).toJson(), "sem \"paginas\""},
        {QJsonDocument(diaErrado).toJson(), "sem \"dia_leitura\""},
        {QJsonDocument(paginaErrada).toJson(), "sem \"codigo\""},
        {QByteArray(bom).replace("\"sequencia\":0", "\"sequencia\":\"x\""), "sem \"sequencia\""},
    };
    for (const auto& c : casos) {
        // The first 60 bytes are enough to tell the rows apart without printing whole documents.
        SCOPED_TRACE(c.json.left(60).toStdString());
        // A message left by the row before could otherwise satisfy the check.
        erro.clear();
        EXPECT_FALSE(lerFigurasPublicadas(c.json, erro));
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.erro))) << erro.toStdString();
    }
}
