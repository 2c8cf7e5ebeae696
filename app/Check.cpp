/*
 * Checks an installation from the settings file through to the figures the screen would show, and
 * prints a report with an exit status. The file is held twice: as written, in an IniFile, and as
 * used, in a TdmPrinc; the report sets one beside the other. Findings gather in three lists,
 * suggestions, warnings and failures, which the closing lambda prints at the end. The database
 * part starts once the settings have loaded and the database address reads well, and it needs the
 * column types before it can compare sector codes. It then makes a whole generation run, whose
 * outcome the last sections describe.
 */
#include "app/Check.h"

#include "app/Configuracoes.h"
#include "app/DescricaoErro.h"
#include "app/EnderecoBanco.h"
#include "app/DuracaoRotacao.h"
#include "app/Figuras.h"
#include "app/FiltroFuncionarios.h"
#include "app/IniFile.h"
#include "app/LeituraFontes.h"
#include "app/RegionalDate.h"
#include "app/TdmPrinc.h"
#include "calc/ChavesRepetidas.h"
#include "calc/LeitorFonte.h"
#include "calc/SourceStatements.h"
#include "calc/TabelasConsulta.h"
#include "calc/Calculo.h"
#include "calc/FormaConsultas.h"
#include "data/DatabaseError.h"
#include "data/DayNumber.h"
#include "data/FbAttachment.h"
#include "data/Platform.h"
#include "data/SqlConnection.h"
#include "data/SqlQuery.h"
#include "data/TextLists.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

namespace {

// Holds the stream by reference, so the stream must outlive it. The flush in the destructor covers
// all the returns of verificarConfiguracoes, the early ones included, without a flush at each.
class Out {
public:
    explicit Out(QTextStream& s) : s_(s) {}
    // Hands back the Out and not the stream, so a chained output stays on the wrapper to its end.
    template <typename T>
    Out& operator<<(const T& v)
    {
        s_ << v;
        return *this;
    }
    ~Out() { s_.flush(); }

private:
    QTextStream& s_;
};

// Text after a value that looks like a comment the reader kept.
bool looksLikeComment(const QString& value)
{
    // Needs white space before the mark: "10 ; dez" matches, "a;b" does not. The expression is
    // static, so it is compiled once and not for each setting.
    static const QRegularExpression re(QStringLiteral("\\s[;#]"));
    return re.match(value).hasMatch();
}

// A text for the terminal: control characters shown as \xNN, never sent.
QString legivel(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (QChar c : texto) {
        // Covers the C0 controls, DEL and the C1 range, which some terminals obey like escape
        // sequences. ESC, 0x1B, comes out as \x1b and a tab as \x09; two digits are enough, since
        // the highest value caught is 0x9F.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// A section of sector keys ([Metas]): each key as written and as used. A
// value that is no target leaves the sector on Meta; a sector that is not
// in Setores is never shown.
void listarPorSetor(Out& out, const IniFile& ini, const Configuracao& c, const ValoresAjuste& lidos,
                    QStringList& avisos)
{
    // Gets the keys from lerSecao, in the order the file object lists them, and whether each took
    // effect from the map lerMetas filled. Warnings go to the caller's list, to be printed after
    // all the settings.
    const QString secao = QString::fromLatin1(c.secao);
    const auto chaves = lerSecao(ini, c);
    if (chaves.empty())
        out << "  " << QString::fromUtf8(c.semValor).leftJustified(53) << "  (padrão)\n";
    // Setores is kept quoted for SQL, as '01','02'; without the quotes the list splits into the
    // plain codes 01 and 02 that the keys are compared with.
    const QStringList setores = splitCommaText(QString(lidos.valor<QString>(Ajuste::Setores)).remove(QLatin1Char('\'')));
    const ValoresPorSetor& emUso = lidos.valor<ValoresPorSetor>(c.id);
    for (const auto& [codigo, escrito] : chaves) {
        out << "  " << legivel(codigo).leftJustified(20) << " = " << legivel(escrito).leftJustified(30) << "  (arquivo)";
        // lerMetas leaves out a key whose value is no target, so being absent from the map is the
        // sign of a refused value. The sector then takes the general Meta, or has no colours when
        // that is not set either.
        if (!emUso.contains(codigo)) {
            const std::optional<double> geral = lidos.valor<std::optional<double>>(Ajuste::Meta);
            const QString valor = geral ? QStringLiteral("Meta (%1)").arg(*geral) : QStringLiteral("nenhuma (sem cores)");
            out << "  → " << valor << ": não é um percentual acima de 0";
            avisos << QStringLiteral("[%1] %2 (%3): não é um percentual acima de 0; o setor fica com %4.")
                          .arg(secao, legivel(codigo), legivel(escrito), valor);
        }
        out << "\n";
        // Written as Setores writes it: the screen finds it so whatever the
        // codes' type.
        const QString& chave = codigo;
        // Ignores case because the file object gives section and key names in lower case: a key a1
        // has to find the sector A1.
        const bool configurado = std::any_of(setores.cbegin(), setores.cend(), [&](const QString& s) {
            return s.compare(chave, Qt::CaseInsensitive) == 0;
        });
        if (!configurado)
            avisos << QStringLiteral("[%1] %2: o setor não está em Setores; a meta não aparece na tela.")
                          .arg(secao, legivel(codigo));
    }
}

// The date columns the statements (the production ones and the shift rows')
// select the period by, and whether an index starts with each: without one,
// a refresh of the day reads the whole table.
QStringList datasSemIndice(SqlConnection& con)
{
    QStringList avisos;
    for (const sourcesql::ColunaFonte& fonte : sourcesql::kColunas) {
        // Columns that do not choose the period are passed over: an index on them would not spare
        // the day's refresh from reading the whole table.
        if (!fonte.selecionaPeriodo())
            continue;
        const char *tabela = fonte.tabela, *coluna = fonte.coluna;
        // Through a view, the index that counts is the table's under it.
        const OrigemColuna o = origemColuna(con, QLatin1String(tabela), QLatin1String(coluna));
        const QString nome = QStringLiteral("%1.%2").arg(QLatin1String(tabela), QLatin1String(coluna));
        // A computed column has no table of its own to look up in the index catalogue, so the
        // technician is asked to look at the tables under the view, and the query below is
        // skipped.
        if (o.tabela.isEmpty()) {
            avisos << QStringLiteral("A coluna %1 é calculada pela visão %2, não lida de uma tabela: confira se as "
                                     "tabelas sob ela têm índice na data.")
                          .arg(nome, o.visao);
            continue;
        }
        // Counts active indices whose first segment is the date. Position 0 matters: an index on
        // (sector, date) cannot narrow a search by date alone. A null RDB$INDEX_INACTIVE counts as
        // active, hence the coalesce.
        SqlQuery q(&con);
        q.sql() = QStringList{QStringLiteral("select count(*) from RDB$INDICES i join RDB$INDEX_SEGMENTS s on "
                                             "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME where i.RDB$RELATION_NAME = '%1' and "
                                             "s.RDB$FIELD_NAME = '%2' and s.RDB$FIELD_POSITION = 0 and "
                                             "coalesce(i.RDB$INDEX_INACTIVE, 0) = 0")
                                  .arg(o.tabela, o.coluna)};
        q.open();
        // A zero count makes the warning carry a ready statement, built on the table and column
        // under a view and not on the names the production statements use, since a view cannot be
        // indexed.
        if (q.value(0).asInteger() == 0)
            avisos << QStringLiteral("A coluna %1%2 não tem índice: cada execução do dia lê a tabela inteira. "
                                     "Com um índice ela lê só o dia: create index IDX_%3 on %4 (%3);")
                          .arg(nome,
                               o.visao.isEmpty() ? QString()
                                                 : QStringLiteral(" (%1 é uma visão de %2)").arg(o.visao, o.tabela),
                               o.coluna, o.tabela);
        q.close();
    }
    return avisos;
}

// How the run sent its production and label statements, and why a
// statement went whole.
QString descreverForma(const Calculo& calc)
{
    // With the original statements there is nothing to say of tables joined in the program, so
    // this line stands alone and the form of the last run is not looked at.
    if (calc.ajustes().consultasOriginais)
        return QStringLiteral("Consultas de produção e de etiquetas: inteiras, como projetadas, com as subconsultas "
                              "no servidor (ConsultasOriginais=S)\n");
    // Describes the last run, so GerarCdsEficiencia must have been called on this calc before.
    const FormaConsultas& f = calc.UltimaFormaConsultas();
    QString texto;
    if (f.algumaEnxuta())
        texto = QStringLiteral("Setores, nomes dos funcionários e tempos dos produtos: lidos inteiros e ligados no "
                               "programa, comparados como o banco compara; os tempos dos produtos, se passam de "
                               "%1 linhas, só os dos produtos do período (ConsultasOriginais=S: as consultas "
                               "inteiras)\n")
                    .arg(TabelasConsulta::kTemposInteiros);
    if (!f.grupoEnxuto)
        texto += QStringLiteral("Tempo do produto no setor de agrupamento: pedido ao servidor para cada produto e "
                                "setor, comparado por ele\n");
    if (f.etiquetasNoPrograma)
        texto += QStringLiteral("Etiquetas unitárias: lidas uma a uma e agrupadas no programa, na ordem em que o "
                                "banco as agrupa\n");
    // The reasons come ready as sentences; each gets a line of its own after the general
    // description.
    for (const QString& m : f.motivos)
        texto += m + QLatin1Char('\n');
    return texto;
}

} // namespace

int runCheck(QCoreApplication&)
{
    // Static, so that the object whose address is handed to the platform is still there after this
    // function returns. It is installed before the check starts, so that a message raised while
    // the settings load already goes to it.
    static platform::StderrMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    QTextStream saida(stdout);
    return verificarConfiguracoes(saida);
}

// Returns 1 at once when the file is absent or unreadable, as nothing could be listed. After that
// a problem is noted in a list and the check goes on as far as it can, so one run shows the
// technician as many problems as possible.
int verificarConfiguracoes(QTextStream& texto)
{
    Out out(texto);
    const QString path = caminhoConfiguracoes();
    out << "Tolvaneo " << QCoreApplication::applicationVersion() << ": verificação das configurações\n";
    out << "Arquivo: " << legivel(path) << "\n\n";
    IniFile ini;
    try {
        // An empty optional means there is no file; a file that exists but cannot be loaded
        // throws. The two get different messages and the same status.
        const std::optional<IniFile> lido = lerArquivoConfiguracoes();
        if (!lido) {
            out << "FALHA: arquivo de configurações não encontrado.\n";
            return 1;
        }
        ini = *lido;
    } catch (const std::exception& e) {
        out << "FALHA: " << legivel(QString::fromUtf8(e.what())) << "\n";
        return 1;
    }

    // The settings as the program reads them, before anything is shown.
    TdmPrinc dm;
    // Code that reaches the module through the global finds this one during the check. The guard
    // below is declared after dm and so is destroyed before it: the global is null again before
    // the module goes, whichever return is taken.
    dmPrinc = &dm;
    // The module lives as long as the check: nothing may find it after.
    const std::unique_ptr<TdmPrinc*, void (*)(TdmPrinc**)> esquecer(&dmPrinc, [](TdmPrinc** p) { *p = nullptr; });
    QString falhaCarga;
    // A failed load does not end the check here. Its text is kept, the settings are still listed
    // as the file has them, and the failure is printed at the end, where the technician can see
    // the value that caused it.
    try {
        dm.CarregarConfiguracoes();
    } catch (const ErroConfiguracao& e) {
        falhaCarga = QString::fromUtf8(e.what()) + (e.detalhe().isEmpty() ? QString() : QStringLiteral(" ") + e.detalhe());
    } catch (const std::exception& e) {
        falhaCarga = QString::fromUtf8(e.what());
    }
    // Guards the later questions to dm about values in use: after a failed load they would not
    // stand for what the file says.
    const bool carregado = falhaCarga.isEmpty();

    QStringList avisos, falhas;
    // Taken from the file and not from dm, so the right password settings are listed even when the
    // load failed.
    const bool usuarioProprio = !lerTexto(ini, Ajuste::Usuario).isEmpty();
    QString secao;
    for (const Configuracao& s : configuracoes()) {
        const QString section = QString::fromLatin1(s.secao), key = QString::fromLatin1(s.chave);
        const Ajuste id = s.id;
        // A user of the site's own replaces the fixed passwords: "Chave" is
        // then not read at all.
        if (usuarioProprio && id == Ajuste::Chave)
            continue;
        // The reverse case: with no user of the site's own, the settings that say where its
        // password is have no part, and listing them would mislead.
        if (!usuarioProprio && (id == Ajuste::SenhaArquivo || id == Ajuste::SenhaCredencial))
            continue;
        // A heading is printed when the section changes from one row to the next, so the rows of a
        // section must stand together in the table; apart, the section would be headed twice.
        if (section != secao) {
            out << "[" << section << "]\n";
            secao = section;
        }
        // Such a row stands for a whole section whose keys are sector codes, so there is no single
        // key to look up below.
        if (s.leitura == Leitura::PorSetor) {
            listarPorSetor(out, ini, s, dm.Valores(), avisos);
            continue;
        }
        // Present but empty differs from absent: an empty value still counts as set by the file
        // and is marked so, while an absent one shows the row's text for no value or its default.
        const std::optional<QString> v = ini.value(section, key);
        // SenhaArquivo and SenhaCredencial name where the password is, never the password.
        QString shown = v ? *v : QString::fromUtf8(s.semValor ? s.semValor : s.padrao);
        // A secret: only whether the file sets it.
        if (s.leitura == Leitura::Segredo && v)
            shown = v->isEmpty() ? QString::fromUtf8(s.semValor) : QStringLiteral("(definida)");
        out << "  " << key.leftJustified(20) << " = " << legivel(shown).leftJustified(30)
            << (v ? "  (arquivo)" : "  (padrão)");
        // A default is by definition in use as shown, so the comparison is made just for values
        // the file sets.
        if (v && carregado) {
            // An empty result means the value is used as written. When aviso is false, as for a
            // date read normally, the arrow only explains the reading and no warning follows.
            if (const auto uso = valorEmUso(s, *v, dm.Valores())) {
                out << "  → " << legivel(uso->valor) << ": " << uso->motivo;
                if (uso->aviso)
                    avisos << QStringLiteral("\"%1\" (%2): o valor em uso é %3 (%4).")
                              .arg(key, legivel(*v), legivel(uso->valor), uso->motivo);
            }
        }
        out << "\n";
        // The warning names the key and leaves the value out, because the value may be a password
        // that contains a space and a #.
        if (v && looksLikeComment(*v))
            avisos << QStringLiteral("\"%1\": o texto depois do valor parece um comentário, e faz parte do valor; "
                                     "comentários ficam em linhas próprias.")
                          .arg(key);
    }
    // An empty date gets no warning. With a text that is no date, diaEmUso keeps silent in the
    // loop above, so this is the one place that tells of it.
    if (const auto d = lerEscrito(ini, Ajuste::DataBase);
        d && !d->isEmpty() && !parseRegionalDateTime(*d, environmentTimeLocale()))
        avisos << QStringLiteral("\"%1\" (%2) não é uma data: cada execução lê o dia em que roda.")
                      .arg(nome(Ajuste::DataBase), legivel(*d));
    // A text that is no number is left to valorEmUso, which reports the default. A number outside
    // the range, such as 4, has no password to go with it, so it is a failure and makes the status
    // 1.
    if (const auto c = lerEscrito(ini, Ajuste::Chave); c && !usuarioProprio) {
        const auto n = parseIniInteger(*c);
        if (n && (*n < 1 || *n > 3))
            falhas << QStringLiteral("\"%1\" (%2) fora de 1 a 3: nenhuma senha para ela.")
                          .arg(nome(Ajuste::Chave), legivel(*c));
    }
    // Turns true at the first key the program knows. If none is known, the section names or the
    // encoding are the likelier cause, and that gets a warning of its own.
    bool reconhecida = false;
    for (const auto& [section, key] : ini.keys()) {
        bool known = false;
        // The names are lowered to match the way the file object lists them. In a section of
        // sector keys any key is accepted, since the codes are the site's; listarPorSetor has
        // dealt with those.
        for (const Configuracao& s : configuracoes())
            known |= section == QString::fromLatin1(s.secao).toLower() &&
                     (s.leitura == Leitura::PorSetor || key == QString::fromLatin1(s.chave).toLower());
        reconhecida |= known;
        if (!known)
            avisos << QStringLiteral("Configuração desconhecida: [%1] %2.").arg(legivel(section), legivel(key));
    }
    // The publisher: an address it cannot listen on fails; employees' names
    // with their figures served beyond this PC without a key are personal
    // data in the open.
    if (carregado && dm.valor<int>(Ajuste::Porta) > 0) {
        // An empty address is no mistake: it means the whole network. It is neither IPv4 nor IPv6
        // nor local, so it passes the failure test and reaches the warning when there is no key.
        const QString endereco = dm.valor<QString>(Ajuste::Endereco).trimmed();
        const QByteArray ip = endereco.toLatin1();
        // Sized for an IPv6 address, 16 bytes, so it can hold the 4 of an IPv4 one too. What is
        // written there is not used: the return value 1 alone tells that the text is an address. A
        // host name such as localhost fails both tests.
        unsigned char buf[sizeof(in6_addr)];
        const bool v4 = inet_pton(AF_INET, ip.constData(), buf) == 1, v6 = inet_pton(AF_INET6, ip.constData(), buf) == 1;
        const bool local = (v4 && endereco.startsWith(QLatin1String("127."))) || (v6 && endereco == QLatin1String("::1"));
        if (!endereco.isEmpty() && !v4 && !v6)
            falhas << QStringLiteral("\"Endereco\" (%1) não é um endereço IP (como 127.0.0.1 ou 192.168.0.10): a tela "
                                     "não publica os números.")
                          .arg(legivel(endereco));
        else if (!local && dm.valor<QString>(Ajuste::ChaveWeb).isEmpty())
            avisos << QStringLiteral("[Web] publica na porta %1 para %2 sem Chave: os nomes dos funcionários com a sua "
                                     "eficiência são dados pessoais. Defina Chave, ou Endereco=127.0.0.1 para só este PC.")
                          .arg(dm.valor<int>(Ajuste::Porta))
                          .arg(endereco.isEmpty() ? QStringLiteral("toda a rede") : endereco);
    }
    // A screen on the floor is read from metres away: the pages for that,
    // unless the site chose otherwise.
    QStringList sugestoes;
    // Kept back when no setting was recognised: the file was then hardly read, and advice on one
    // option would distract from that.
    if (carregado && reconhecida && !dm.Distante())
        sugestoes << QStringLiteral("\"Distante\" está desligado: as letras das páginas são para ler de perto. Numa "
                                    "tela vista de mais de 2 m, use Distante=S.");
    if (!reconhecida)
        avisos << QStringLiteral("Nenhuma configuração reconhecida no arquivo: confira as seções ([Tolvaneo], [Paths], "
                                 "[Banco]) e a codificação (UTF-8 ou Windows-1252).");
    // The space tells the two kinds apart: an entry with one names a setting within its section,
    // where the first value counts; an entry without one names a section, whose copies are joined.
    for (const QString& r : ini.repetidos())
        avisos << (r.contains(QLatin1Char(' '))
                       ? QStringLiteral("%1 aparece mais de uma vez: vale a primeira.").arg(legivel(r))
                       : QStringLiteral("%1 aparece mais de uma vez: valem as configurações de todas as cópias "
                                        "(de uma configuração repetida, a primeira).")
                             .arg(legivel(r)));
    if (ini.bomSemUtf8())
        avisos << QStringLiteral("O arquivo começa com a marca de UTF-8 (BOM), mas tem bytes que não são UTF-8: "
                                 "os acentos são lidos como \"\uFFFD\". Grave-o em UTF-8, ou em Windows-1252 sem a marca.");

    // Captures the lists by reference, so it prints what was added up to the moment of the call.
    // Failures come last, nearest the prompt. The status is the caller's: this does not look at
    // falhas, so a caller that has added a failure must pass 1.
    auto terminar = [&](int status) {
        out << "\n";
        // A suggestion is no fault: the check stays OK.
        for (const QString& s : sugestoes)
            out << "Sugestão: " << s << "\n";
        for (const QString& a : avisos)
            out << "Aviso: " << a << "\n";
        for (const QString& f : falhas)
            out << "FALHA: " << f << "\n";
        // The OK line depends on the warnings alone, so suggestions do not turn it into "OK, com
        // avisos".
        if (status == 0)
            out << (avisos.isEmpty() ? "OK\n" : "OK, com avisos\n");
        return status;
    };
    // Goes no further with a module that did not load: the connection, the sectors and the filter
    // below all come from it.
    if (!carregado) {
        falhas << legivel(falhaCarga);
        return terminar(1);
    }
    if (dm.ConnectionParams().Database.isEmpty()) {
        falhas << QStringLiteral("nenhum banco de dados configurado: falta [Paths] DB.");
        return terminar(1);
    }
    // The address is parsed before any attempt to connect, so a malformed one is told as such and
    // not as a connection error.
    if (const QString erro = lerEnderecoBanco(dm.ConnectionParams().Database).erro; !erro.isEmpty()) {
        falhas << legivel(erro);
        return terminar(1);
    }
    // A file on this PC is opened by the embedded engine, whose lock files
    // need a folder this user may write.
    if (bancoNestePC(dm.ConnectionParams().Database)) {
        const QString lock = qEnvironmentVariable("FIREBIRD_LOCK");
        if (lock.isEmpty())
            avisos << QStringLiteral("\"DB\" é um arquivo neste PC: o Firebird embutido guarda suas travas na pasta "
                                     "FIREBIRD_LOCK, que não está definida (o padrão /tmp/firebird é do grupo "
                                     "firebird); o serviço usa /run/tolvaneo.");
    }
    // What the screen would refuse, with the screen's own words.
    if (dm.Setores().isEmpty())
        falhas << QStringLiteral("Nenhum setor configurado em \"Setores\".");
    // This failure and the one for an empty sector list do not stop the check: the database is
    // still tried, and the status becomes 1 at the last return.
    if (const QString erro = erroFiltroFuncionarios(dm.Funcionarios()); !erro.isEmpty())
        falhas << erro;

    const QStringList setores = splitCommaText(QString(dm.Setores()).remove(QLatin1Char('\'')));
    // Worked out once and used both for the record counts and for the run, so the two speak of the
    // same day even if midnight passes during the check.
    const double dia = dm.DataFixa() ? dm.DataIndicador() : daynum::fromDate(platform::clock().now().date());
    out << "\nDia de leitura: " << daynum::toDate(dia).toString(QStringLiteral("dd/MM/yyyy"))
        << (dm.DataFixa() ? "" : " (hoje)") << "\n";
    out << "Banco de dados: " << legivel(dm.ConnectionParams().Database) << " como "
        << (dm.ConnectionParams().User.isEmpty() ? QStringLiteral("SYSDBA") : legivel(dm.ConnectionParams().User))
        << "\n";
    out << (dm.ConsultasParalelas()
                ? "Consultas de produção: as etiquetas ao lado da produção e do corte, em duas conexões; o servidor "
                  "usa até dois núcleos por menos tempo, com um pouco mais de trabalho no total "
                  "(ConsultasParalelas=N: uma de cada vez, o menor trabalho)\n"
                : "Consultas de produção: uma de cada vez, numa conexão, o menor trabalho para o servidor "
                  "(ConsultasParalelas=S: as etiquetas ao lado, um pouco mais depressa, com até dois núcleos do "
                  "servidor)\n");

    dm.setGeracaoInicialAdiada(true);
    try {
        dm.sqlCon.open();
        // Read first after connecting: whether codes are numbers decides how setor compares them
        // and what calc is told below.
        const TiposFontes tipos = lerTiposFontes(dm.sqlCon);
        avisos << tipos.avisos;
        // Sector codes of a number column: the settings' '01' is the sector 1.
        auto setor = [&](const QString& codigo) {
            return chaveCodigo(codigo, tipos.setoresNumericos);
        };
        // A read of each source table as the configured user: a grant that
        // is missing fails here by name, not as a run's error on the screen.
        if (const QStringList negadas = tabelasSemLeitura(dm.sqlCon); !negadas.isEmpty()) {
            falhas << QStringLiteral("O usuário %1 não pode ler %2: sem permissão de leitura. Rode "
                                     "/usr/share/doc/tolvaneo/read-only-user.sql no banco, como SYSDBA, para "
                                     "dar as permissões.")
                          .arg(dm.ConnectionParams().User.isEmpty() ? QStringLiteral("SYSDBA")
                                                                    : legivel(dm.ConnectionParams().User),
                               negadas.join(QStringLiteral(", ")));
            return terminar(1);
        }
        const std::unique_ptr<Calculo> modulo = novoCalculo();
        Calculo& calc = *modulo;
        calc.setSQLCOnnection(&dm.sqlCon);
        // Set before calc runs its first query, so that its codes are compared in the same way as
        // the ones here.
        calc.setCodigosNumericos(tipos.setoresNumericos, tipos.funcionariosNumericos);
        SqlQuery nomes(&dm.sqlCon);
        nomes.sql() = sourcesql::kNomesSetores;
        nomes.open();
        // Keyed by the normalised code, so a setting '01' finds the row 1 when the column is a
        // number. If two rows come to the same key, the later name stays. From here to the end of
        // the block this variable hides the function nome(Ajuste).
        QMap<QString, QString> nome;
        for (; !nomes.eof(); nomes.next())
            nome[setor(nomes.value(0).asText())] = nomes.value(1).asText();
        nomes.close();
        avisos << datasSemIndice(dm.sqlCon);
        QStringList absurdos;
        // Added up and not assigned, because codes that differ as text may share one key: with a
        // number column, 3 records under "01" and 2 under "1" would give 5. The same call fills
        // absurdos, which is therefore read after the loop.
        QMap<QString, qint64> registros;
        for (const auto& [codigo, n] : calc.RegistrosDoDia(dia, absurdos).asKeyValueRange())
            registros[setor(codigo)] += n;
        // Limits the warnings that name a record, so a day full of bad data does not bury the rest
        // of the report. With 5 records above the limit, a single further line says that 5 more
        // exist.
        const qsizetype n = Calculo::kAbsurdosNomeados;
        for (const QString& a : absurdos.mid(0, n))
            avisos << QStringLiteral("Registro impossível no dia (contado como está): %1.").arg(legivel(a));
        if (absurdos.size() > n)
            avisos << QStringLiteral("Mais %1 registros impossíveis no dia.").arg(absurdos.size() - n);
        // Printed this late because it stands for more than the connection: by now the types, the
        // permissions and the day's records have been read without an exception.
        out << "Conexão: ok\n";
        out << "Conjunto de caracteres do banco: " << legivel(conjuntoDoBanco(dm.sqlCon))
            << " (a conexão usa " << fb::Attachment::kCharset << "; o servidor converte os textos)\n";
        for (const QString& v : fontesEmVisoes(dm.sqlCon))
            out << "Lida por uma visão: " << legivel(v) << "\n";
        out << "\nSetores configurados:\n";
        qint64 doDia = 0;
        QStringList ausentes;
        for (const QString& s : setores) {
            // Counted before the name is looked for, so a sector with no row in SETOR still adds
            // its records. value gives 0 for a code without records and does not insert it. The
            // total is just compared with zero, so a code listed twice does no harm.
            doDia += registros.value(setor(s));
            if (!nome.contains(setor(s))) {
                out << "  " << legivel(s).leftJustified(4) << "(sem linha em SETOR)\n";
                ausentes << legivel(s);
                continue;
            }
            out << "  " << legivel(s).leftJustified(4) << legivel(nome[setor(s)]).leftJustified(40) << " "
                << registros.value(setor(s)) << " registros no dia\n";
        }
        // When all the configured sectors are missing the screen would have nothing to show, which
        // is a failure. When some exist, the screen still works and each missing one gets a
        // warning.
        if (!setores.isEmpty() && ausentes.size() == setores.size())
            falhas << QStringLiteral("Nenhum dos setores configurados existe na tabela SETOR (%1): a tela mostraria "
                                     "\"%2\".")
                          .arg(ausentes.join(QStringLiteral(", ")), QString::fromUtf8(kSemIndicadores));
        else
            for (const QString& s : ausentes)
                avisos << QStringLiteral("O setor \"%1\" não existe na tabela SETOR.").arg(s);
        // Left out when all sectors are missing, since the failure above already explains the lack
        // of figures.
        if (!setores.isEmpty() && ausentes.size() < setores.size() && doDia == 0)
            avisos << QStringLiteral("Nenhum setor configurado tem registros em %1: confira DataBase e Setores.")
                          .arg(daynum::toDate(dia).toString(QStringLiteral("dd/MM/yyyy")));
        // The run the screen makes, for the pages it would turn.
        dm.configurarCalculo(calc);
        // The date has to be set before the run, and the run made before descreverForma and
        // lerFiguras, which read its results from calc.
        calc.setDataLeitura(dia);
        calc.GerarCdsEficiencia();
        out << descreverForma(calc);
        const Figuras figuras = lerFiguras(calc, dm.Valores());
        if (const QString r = descreverRotacao(figuras, dm, avisos); !r.isEmpty())
            out << "\n" << r << "\n";
        // Who the pages leave off for too few shift hours, sector by sector.
        if (const int horas = dm.valor<int>(Ajuste::HorasMinimas); horas > 0) {
            out << "\nFora das páginas, com menos de " << horas << " h de expediente no período (seguem no setor):\n";
            for (const PaginaSetor& s : figuras.setores)
                out << "  " << legivel(s.codigo) << " " << legivel(s.nome) << ": " << s.deixados
                    << (s.deixados == 1 ? " funcionário\n" : " funcionários\n");
        }
    } catch (const std::exception& e) {
        // The cause as the screen gives it, and the client's whole message;
        // a key held twice is named first.
        std::optional<fb::DatabaseError> nomeado;
        // Naming the repeated key takes further queries, so it is tried just when the failure left
        // the connection open. The optional lives outside the test because erro below refers to
        // the object in it.
        if (dm.sqlCon.connected())
            nomeado = comChavesNomeadas(e, dm.sqlCon);
        // A reference, not a copy: copying to std::exception would cut the object down to its base
        // and lose its message.
        const std::exception& erro = nomeado ? *nomeado : e;
        // Line breaks are replaced before legivel sees the text, which would otherwise show them
        // as \x0a. A message of two lines, a and b, prints as "a / b".
        falhas << QStringLiteral("%1: %2").arg(descreverErro(causaDe(erro)).titulo,
                                               legivel(QString::fromUtf8(erro.what()).replace(QLatin1Char('\n'), QStringLiteral(" / "))));
        return terminar(1);
    }
    // Reached with the database answering, yet the failures noted along the way, such as an empty
    // sector list or a bad web address, still make the status 1.
    return terminar(falhas.isEmpty() ? 0 : 1);
}
