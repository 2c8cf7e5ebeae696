// Reading the settings again: what changed, and what each change calls for.
#include "app/Configuracoes.h"
#include "app/MudancasConfiguracao.h"
#include "app/TdmPrinc.h"
#include "tests/app/IniFixture.h"
#include "tests/common/Fakes.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The cases replace pieces of this text byte for byte. A piece that is not found here leaves the
// file as it was, so a change to these lines must be carried into the cases.
const QByteArray kBase = "[Tolvaneo]\nDataBase=05/11/2026\nSimplificado=S\nTempoTroca=5\nSetores=01,02\nMeta=85\n"
                         "[Paths]\nDB=/dados/fabrica.fdb\n[Banco]\nChave=1\n";

// The base file with one line replaced (or, with an empty de, added).
QByteArray com(const QByteArray& de, const QByteArray& para)
{
    QByteArray ini = kBase;
    // The added lines go in just before [Paths], and so belong to [Tolvaneo] unless they open a
    // section of their own, as the [Metas] case does.
    if (de.isEmpty())
        return ini.replace("[Paths]", para + "\n[Paths]");
    return ini.replace(de, para);
}

// Each call writes over the folder's one settings file and reads it into a new module. Two results
// can be compared only because each holds what it read, not the file.
std::unique_ptr<TdmPrinc> ler(const IniFolder& pasta, const QByteArray& ini)
{
    pasta.write(ini);
    auto dm = std::make_unique<TdmPrinc>();
    dm->RecarregarConfiguracoes();
    return dm;
}

} // namespace

TEST(Recarga, EachSettingIsComparedAsItIsReadAndSaysWhatItCallsFor)
{
    // Declared first so that the fakes are in place before any module is made and outlive them
    // all.
    PlatformFakes fakes;
    IniFolder pasta;
    const auto antes = ler(pasta, kBase);
    struct Caso {
        QByteArray de, para;
        // Compared with its order, which is the comparison's and not the file's: Relogio written
        // before Resumo is still expected as Resumo, Relogio.
        QStringList chaves;
        // What the change calls for: the pages shown anew, the figures generated again, the
        // database connected again. In these cases a change of connection also asks for new
        // figures.
        bool exibicao, geracao, conexao;
    };
    // Values are compared after reading: 0x5 is 5, 85,0 is 85, and 2026-11-05 is 05/11/2026. The
    // order of the sectors does count, so 02,01 is a change from 01,02. A changed Chave is named
    // senha.
    const Caso casos[] = {
        // Written differently, read the same: no change.
        {"TempoTroca=5", "TempoTroca=0x5", {}, false, false, false},
        {"Setores=01,02", "Setores= 01 02", {}, false, false, false},
        {"Meta=85", "Meta=85,0", {}, false, false, false},
        {"DataBase=05/11/2026", "DataBase=2026-11-05", {}, false, false, false},
        // The pages.
        {"TempoTroca=5", "TempoTroca=30", {"TempoTroca"}, true, false, false},
        {"Meta=85", "Meta=90", {"Meta"}, true, false, false},
        {"Simplificado=S", "Simplificado=N", {"Simplificado"}, true, false, false},
        {"", "Relogio=S\nResumo=S", {"Resumo", "Relogio"}, true, false, false},
        // The figures.
        {"Setores=01,02", "Setores=02,01", {"Setores"}, false, true, false},
        {"", "Funcionarios=and FUNCIONARIO <> '9'", {"Funcionarios"}, false, true, false},
        {"DataBase=05/11/2026", "DataBase=", {"DataBase"}, false, true, false},
        {"", "MinutosCompleto=0\nAgruparFuncionario=0", {"AgruparFuncionario", "MinutosCompleto"}, false, true, false},
        // The connection.
        {"DB=/dados/fabrica.fdb", "DB=servidor:/dados/fabrica.fdb", {"DB"}, false, true, true},
        {"Chave=1", "Chave=2", {"senha"}, false, true, true},
        // Both kinds at once.
        {"Setores=01,02\nMeta=85", "Setores=03\nMeta=70", {"Setores", "Meta"}, true, true, false},
    };
    for (const Caso& c : casos) {
        const auto depois = ler(pasta, com(c.de, c.para));
        // antes is never altered, so each case is measured against the base file and not against
        // the case before it.
        const MudancasConfiguracao m = compararConfiguracoes(*antes, *depois);
        EXPECT_EQ(m.chaves, c.chaves) << c.para.toStdString();
        EXPECT_EQ(m.exibicao, c.exibicao) << c.para.toStdString();
        EXPECT_EQ(m.geracao, c.geracao) << c.para.toStdString();
        EXPECT_EQ(m.conexao, c.conexao) << c.para.toStdString();
    }
}

// Every setting of the list, changed alone: the reload names it, calls for
// what the list says, and once applied (the pages' part at once, the run's
// before the next run) the settings in force are those read. A setting
// added to the list without a case here fails.
TEST(Recarga, EverySettingChangedAloneIsNamedAndApplied)
{
    PlatformFakes fakes;
    IniFolder pasta;
    QTemporaryDir senhas;
    QFile senha(senhas.filePath("senha"));
    ASSERT_TRUE(senha.open(QIODevice::WriteOnly));
    senha.write("outra\n");
    // Closed before any case runs, so that the password is in the file when the settings that
    // point to it are read.
    senha.close();
    const struct {
        const char* chave;
        QByteArray de, para;
        // It may differ from chave: Chave and SenhaArquivo are both reported as senha. An empty
        // name means that no change is expected.
        const char* nomeada; // as the reload names it
    } casos[] = {
        {"DataBase", "DataBase=05/11/2026", "DataBase=06/11/2026", "DataBase"},
        {"Simplificado", "Simplificado=S", "Simplificado=N", "Simplificado"},
        {"TempoTroca", "TempoTroca=5", "TempoTroca=9", "TempoTroca"},
        {"Funcionarios", "", "Funcionarios= and FUNCIONARIO <> '9'", "Funcionarios"},
        {"AgruparFuncionario", "", "AgruparFuncionario=0", "AgruparFuncionario"},
        {"Setores", "Setores=01,02", "Setores=03", "Setores"},
        {"MinutosCompleto", "", "MinutosCompleto=5", "MinutosCompleto"},
        {"Resumo", "", "Resumo=S", "Resumo"},
        {"Relogio", "", "Relogio=S", "Relogio"},
        {"Meta", "Meta=85", "Meta=70", "Meta"},
        {"Tendencia", "", "Tendencia=S", "Tendencia"},
        {"Distante", "", "Distante=S", "Distante"},
        {"Contato", "", "Contato=TI — ramal 214", "Contato"},
        {"HorasMinimas", "", "HorasMinimas=16", "HorasMinimas"},
        {"Periodo", "", "Periodo=Mes", "Periodo"},
        {"Metas", "", "[Metas]\n03=90", "Metas"},
        {"DB", "DB=/dados/fabrica.fdb", "DB=/dados/outra.fdb", "DB"},
        {"ACESSO", "DB=/dados/fabrica.fdb", "DB=/dados/fabrica.fdb\nACESSO=/dados/acesso.fdb", "ACESSO"},
        {"Chave", "Chave=1", "Chave=3", "senha"},
        {"Usuario", "Chave=1", "Chave=1\nUsuario=LEITOR\nSenhaArquivo=" + senha.fileName().toUtf8(), "Usuario"},
        {"SenhaArquivo", "Chave=1", "Chave=1\nUsuario=SYSDBA\nSenhaArquivo=" + senha.fileName().toUtf8(), "senha"},
        {"SenhaCredencial", "Chave=1", "Chave=1\nSenhaCredencial=outra", ""},
        {"ConsultasParalelas", "Chave=1", "Chave=1\nConsultasParalelas=S", "ConsultasParalelas"},
        {"ConsultasOriginais", "Chave=1", "Chave=1\nConsultasOriginais=S", "ConsultasOriginais"},
        {"Porta", "Chave=1", "Chave=1\n[Web]\nPorta=8080", "Porta"},
        {"Endereco", "Chave=1", "Chave=1\n[Web]\nEndereco=127.0.0.1", "Endereco"},
        {"Web.Chave", "Chave=1", "Chave=1\n[Web]\nChave=segredo", "Web.Chave"},
    };
    // Gathers the settings that have a case, to be held against the program's own list at the end.
    QSet<QString> cobertas;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave);
        cobertas.insert(QString::fromLatin1(c.chave));
        // Read anew for each case, because applying the changes below alters it.
        const auto emUso = ler(pasta, kBase);
        const auto lido = ler(pasta, com(c.de, c.para));
        const MudancasConfiguracao m = compararConfiguracoes(*emUso, *lido);
        // SenhaCredencial counts only without SenhaArquivo and with Usuario,
        // through the service's credential: here nothing changes.
        if (!*c.nomeada) {
            EXPECT_TRUE(m.chaves.isEmpty());
            // With nothing changed there is nothing to apply, but the setting already counts as
            // covered.
            continue;
        }
        EXPECT_TRUE(m.chaves.contains(QString::fromLatin1(c.nomeada))) << m.chaves.join(',').toStdString();
        ParteRecarga parte{};
        // The part is taken from the program's list and not written in the case, so the flags
        // below are checked against what the list declares.
        for (const Configuracao& k : configuracoes())
            if (nome(k.id) == QString::fromLatin1(c.chave))
                parte = k.parte;
        // A setting of the pages calls for the pages alone; any other calls for a run, and one of
        // the connection for both a run and a new connection. DB, for instance, gives false, true,
        // true.
        EXPECT_EQ(m.exibicao, parte == ParteRecarga::Tela);
        EXPECT_EQ(m.geracao, parte != ParteRecarga::Tela);
        EXPECT_EQ(m.conexao, parte == ParteRecarga::Conexao);
        // The pages' part is taken on whatever changed, the run's part only when a run is called
        // for. A setting that neither of the two copied would still differ in the comparison that
        // follows.
        emUso->assumirExibicao(*lido);
        if (m.geracao)
            emUso->assumirGeracao(*lido);
        EXPECT_TRUE(compararConfiguracoes(*emUso, *lido).chaves.isEmpty())
            << compararConfiguracoes(*emUso, *lido).chaves.join(',').toStdString();
    }
    // The check runs from the list to the cases, so a setting added to the list is reported by
    // name until it has a case above.
    for (const Configuracao& c : configuracoes())
        EXPECT_TRUE(cobertas.contains(nome(c.id))) << c.chave << " has no case here";
}

TEST(Recarga, TheCurrentDayIsTheSameSettingOnAnyDay)
{
    PlatformFakes fakes;
    IniFolder pasta;
    // An empty DataBase stands for the current day.
    const QByteArray ini = com("DataBase=05/11/2026", "DataBase=");
    const auto ontem = ler(pasta, ini);
    // The clock moves between the two readings of the same file. What is compared must therefore
    // be the setting as written and not the day it came to, or each midnight would look like a
    // change.
    fakes.clock.set(QDateTime(QDate(2026, 11, 6), QTime(0, 5)));
    EXPECT_TRUE(compararConfiguracoes(*ontem, *ler(pasta, ini)).chaves.isEmpty());
}

TEST(Recarga, AFileThatCannotBeReadFailsWithoutABoxOrAnEnd)
{
    PlatformFakes fakes;
    IniFolder pasta;
    TdmPrinc dm;
    // The first failure is a missing file; the second, below, is a file that is there but holds a
    // Chave that is refused.
    QFile::remove(pasta.path() + "/Marvessa.ini");
    EXPECT_THROW(dm.RecarregarConfiguracoes(), std::runtime_error);
    pasta.write(com("Chave=1", "Chave=7"));
    EXPECT_THROW(dm.RecarregarConfiguracoes(), std::runtime_error);
    // The failure reaches the caller only as an exception: no message box was shown and no end of
    // the program asked for, so a running program can go on with the settings it has.
    EXPECT_TRUE(fakes.boxes.shown.empty());
    EXPECT_FALSE(platform::terminateRequested());
}
