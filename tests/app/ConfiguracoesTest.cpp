// The list of settings against what the technician reads: the package's
// template and the README name every setting in its section and nothing
// else, and the version stands once.
#include "app/Configuracoes.h"
#include "app/IniFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <string_view>

namespace {

QString lerArquivo(const QString& relativo)
{
    QFile f(QStringLiteral(TOLVANEO_SOURCE_DIR "/") + relativo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativo.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The sections whose keys are sector codes.
QSet<QString> secoesPorSetor()
{
    QSet<QString> secoes;
    for (const Configuracao& c : configuracoes())
        if (c.leitura == Leitura::PorSetor)
            secoes.insert(QString::fromLatin1(c.secao).toLower());
    return secoes;
}

// "[secao] chave" of every key line, written or commented out, lower case;
// a section of sector codes as "[secao] *" when it has a line.
QSet<QString> chavesEscritas(const QString& texto)
{
    static const QRegularExpression secao(QStringLiteral("^\\[(\\w+)\\]\\s*$"));
    static const QRegularExpression chave(QStringLiteral("^;?([A-Za-z]+)="));
    static const QRegularExpression codigo(QStringLiteral("^;?(\\w+)="));
    QSet<QString> chaves;
    QString atual;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        if (const auto m = secao.match(linha); m.hasMatch())
            atual = m.captured(1).toLower();
        else if (secoesPorSetor().contains(atual) && codigo.match(linha).hasMatch())
            chaves.insert(QStringLiteral("[%1] *").arg(atual));
        else if (const auto k = chave.match(linha); k.hasMatch())
            chaves.insert(QStringLiteral("[%1] %2").arg(atual, k.captured(1).toLower()));
    }
    return chaves;
}

QSet<QString> chavesDaLista()
{
    QSet<QString> chaves;
    for (const Configuracao& c : configuracoes())
        chaves.insert(QStringLiteral("[%1] %2").arg(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave)).toLower());
    return chaves;
}

TEST(Configuracoes, TheTemplateAndTheReadmeNameEverySettingAndNoOther)
{
    const QString readme = lerArquivo(QStringLiteral("README.md"));
    const qsizetype inicio = readme.indexOf(QStringLiteral("```ini"), readme.indexOf(QStringLiteral("## Configuring a site")));
    ASSERT_GE(inicio, 0);
    const QString blocoReadme = readme.mid(inicio, readme.indexOf(QStringLiteral("```"), inicio + 6) - inicio);
    for (const auto& [nome, texto] : {std::pair{"packaging/Marvessa.ini", lerArquivo(QStringLiteral("packaging/Marvessa.ini"))},
                                      std::pair{"README.md", blocoReadme}}) {
        const QSet<QString> escritas = chavesEscritas(texto), lista = chavesDaLista();
        for (const QString& c : lista - escritas)
            ADD_FAILURE() << nome << " does not name " << c.toStdString();
        for (const QString& c : escritas - lista)
            ADD_FAILURE() << nome << " names " << c.toStdString() << ", which the program does not read";
    }
}

// The README's reload section says what each change calls for as the list
// does: the page settings in its first point, those of a run in its second
// (the password's three keys as "the user or password").
TEST(Configuracoes, TheReadmesReloadListFollowsWhatEachSettingCallsFor)
{
    const QString readme = lerArquivo(QStringLiteral("README.md"));
    const qsizetype secao = readme.indexOf(QStringLiteral("### Reading the settings again"));
    ASSERT_GE(secao, 0);
    const QStringList pontos = readme.mid(secao).split(QStringLiteral("\n- "));
    ASSERT_GE(pontos.size(), 3);
    const QString tela = pontos[1].simplified(), execucao = pontos[2].simplified();
    for (const Configuracao& c : configuracoes()) {
        const QString nome = c.leitura == Leitura::PorSetor ? QStringLiteral("`[%1]`").arg(QString::fromLatin1(c.secao))
                                                            : QStringLiteral("`%1`").arg(QString::fromLatin1(c.chave));
        if (c.chave == std::string_view("ACESSO"))
            continue; // read, never opened: nothing to say
        if (c.secao == std::string_view("Banco") && c.chave != std::string_view("Usuario")) {
            EXPECT_TRUE(execucao.contains(QStringLiteral("password"))) << c.chave;
            continue;
        }
        const bool naTela = tela.contains(nome), naExecucao = execucao.contains(nome) ||
                                                               (c.chave == std::string_view("Usuario") &&
                                                                execucao.contains(QStringLiteral("the user")));
        EXPECT_EQ(naTela, c.parte == ParteRecarga::Tela) << c.chave;
        EXPECT_EQ(naExecucao, c.parte != ParteRecarga::Tela) << c.chave;
    }
}

TEST(Configuracoes, EveryDefaultReadsAsItsKind)
{
    const IniFile vazio = IniFile::fromBytes({});
    QSet<QString> vistas;
    for (const Configuracao& c : configuracoes()) {
        // A key stands once in its section, and each name the reports give is
        // one setting's.
        const QString chave = QStringLiteral("[%1] %2").arg(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave)).toLower();
        EXPECT_FALSE(vistas.contains(chave)) << c.chave << " stands twice";
        EXPECT_FALSE(vistas.contains(nome(c.id).toLower())) << c.chave << "'s name stands twice";
        vistas.insert(chave);
        vistas.insert(nome(c.id).toLower());
        EXPECT_EQ(lerTexto(vazio, c.id), QString::fromUtf8(c.padrao));
        EXPECT_EQ(&configuracao(c.id), &c) << c.chave; // each id finds its own row
        if (c.leitura == Leitura::Inteiro) {
            EXPECT_TRUE(parseIniInteger(QString::fromUtf8(c.padrao))) << c.chave;
        }
        EXPECT_GT(std::strlen(c.significado), 10u) << c.chave;
    }
    EXPECT_EQ(lerInteiro(vazio, Ajuste::TempoTroca), 5);
    EXPECT_EQ(lerInteiro(IniFile::fromBytes("[tolvaneo]\ntempotroca=0x10\n"), Ajuste::TempoTroca), 16);
}

TEST(Configuracoes, ThePackageCarriesTheProgramsVersion)
{
    const QString v = versaoPrograma();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(v).hasMatch()) << v.toStdString();
    EXPECT_TRUE(lerArquivo(QStringLiteral("debian/changelog")).startsWith(QStringLiteral("tolvaneo (%1)").arg(v)));
    EXPECT_TRUE(lerArquivo(QStringLiteral("packaging/tolvaneo.1")).contains(QStringLiteral("\"tolvaneo %1\"").arg(v)));
}

} // namespace

// A setting read as one of its words (Periodo): on for any of them in any
// case and with blanks around, off for anything else; --check names the
// word for a text that is not one of them, and says nothing of an empty one.
TEST(Configuracoes, AWordSettingIsOnOnlyForItsWords)
{
    const struct {
        const char* escrito;
        bool ligado;
        const char* emUso; // nullptr: --check shows it as written
    } casos[] = {
        {"Mes", true, nullptr},      {"mês", true, nullptr},   {"  MÊS ", true, nullptr},
        {"", false, nullptr},        {"Mensal", false, "31 dias: só \"Mes\" muda o período"},
        {"S", false, "31 dias: só \"Mes\" muda o período"},
    };
    const Configuracao& c = configuracao(Ajuste::Periodo);
    ASSERT_EQ(c.leitura, Leitura::Palavra);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.escrito);
        const ValoresAjuste v = lerValores(IniFile::fromBytes(QByteArray("[Tolvaneo]\nPeriodo=") + caso.escrito + "\n"));
        EXPECT_EQ(v.valor<bool>(Ajuste::Periodo), caso.ligado);
        EXPECT_EQ(ajustesCalculo(v).periodoMes, caso.ligado);
        const std::optional<EmUso> u = valorEmUso(c, QString::fromUtf8(caso.escrito), v);
        if (caso.emUso)
            EXPECT_EQ(u ? (u->valor + QStringLiteral(": ") + u->motivo).toStdString() : std::string(), caso.emUso);
        else
            EXPECT_FALSE(u);
    }
}
