/*
 * Turns the settings file into typed values, driven by the table kConfiguracoes. lerValores walks
 * the table and fills a ValoresAjuste, using a row's own reader where it has one and a general
 * rule for its kind otherwise. valorEmUso follows the same split to tell --check how a written
 * value differs from the one in use, so a change in how a setting is read needs the same change
 * there. The readers and their explanations for special settings come first, followed by the
 * general lookups the rest of the program calls.
 */
#include "app/Configuracoes.h"

#include "app/RegionalDate.h"
#include "data/DayNumber.h"
#include "data/Platform.h"
#include "data/TextLists.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#ifndef TOLVANEO_VERSION
#error "TOLVANEO_VERSION comes from the project's version"
#endif

namespace leituras {

// How the settings that are more than a switch, a whole number or a text
// are read, and what --check says of them.

ValorAjuste lerDia(const IniFile& ini, const Configuracao& c)
{
    return parseRegionalDateTime(lerTexto(ini, c), environmentTimeLocale());
}

// An empty result means there is nothing to explain. The month is written out in words, so that a
// day and month read in the wrong order are noticed at once. The time is added when it is not
// midnight, and the final false keeps this from counting as a warning.
std::optional<EmUso> diaEmUso(const QString& escrito, const ValoresAjuste& lidos)
{
    const std::optional<double>& dia = lidos.valor<std::optional<double>>(Ajuste::DataBase);
    if (!dia)
        return std::nullopt; // --check warns of it by itself
    // A date written year first is shown as read: the same value, no word.
    if (QRegularExpression(QStringLiteral("^\\s*\\d{4}")).match(escrito).hasMatch())
        return std::nullopt;
    const QDateTime lido = daynum::toDateTime(*dia);
    return EmUso{QLocale(QLocale::Portuguese, QLocale::Brazil).toString(lido.date(), QStringLiteral("d 'de' MMMM 'de' yyyy")) +
                     (lido.time() != QTime(0, 0) ? lido.time().toString(QStringLiteral(", HH:mm")) : QString()),
                 QStringLiteral("como a data é lida"), false};
}

// Seconds to milliseconds; an interval beyond the 32-bit range is held at
// its largest value.
ValorAjuste lerTempoTroca(const IniFile& ini, const Configuracao& c)
{
    // Multiplied in 64 bits, because 3000000 seconds make 3000000000 ms, beyond the 2147483647 an
    // int holds; the clamp then brings it back to that limit.
    const qint64 ms = qint64(lerInteiro(ini, c.id)) * 1000;
    return int(std::clamp<qint64>(ms, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::optional<EmUso> tempoTrocaEmUso(const QString& escrito, const ValoresAjuste&)
{
    const auto n = parseIniInteger(escrito);
    if (!n)
        return EmUso{QStringLiteral("%1 (padrão)").arg(QString::fromUtf8(configuracao(Ajuste::TempoTroca).padrao)),
                     QStringLiteral("não é um número inteiro")};
    if (*n <= 0)
        return EmUso{QStringLiteral("%1: as páginas não mudam").arg(*n), QStringLiteral("zero ou negativo")};
    // 2147483 seconds still fit, as 2147483000 ms; 2147484 do not. At that length, over 24 days,
    // the page in effect stays.
    if (qint64(*n) * 1000 > std::numeric_limits<std::int32_t>::max())
        return EmUso{QStringLiteral("as páginas não mudam"), QStringLiteral("mais de 2147483 segundos")};
    // Shows the number when the text is not its plain form, so the technician sees what was
    // understood.
    if (QString::number(*n) != escrito)
        return EmUso{QString::number(*n), QStringLiteral("segundos")};
    return std::nullopt;
}

ValorAjuste lerPorFuncionario(const IniFile& ini, const Configuracao& c)
{
    // Any number but zero turns it on, negative ones included.
    return lerInteiro(ini, c.id) != 0;
}

// The sector list, each code quoted: '01','02'.
ValorAjuste lerSetores(const IniFile& ini, const Configuracao& c)
{
    return quoteSqlList(splitCommaText(lerTexto(ini, c)));
}

std::optional<EmUso> setoresEmUso(const QString& escrito, const ValoresAjuste& lidos)
{
    const QString emUso = QString(lidos.valor<QString>(Ajuste::Setores)).remove(QLatin1Char('\''));
    // A NUL becomes a space so that what follows it stays in this comparison. In use the list ends
    // at the NUL, so the two differ and the lost sectors come to light.
    const QString normalizado = splitCommaText(QString(escrito).replace(QChar(0), QLatin1Char(' '))).join(QLatin1Char(','));
    if (emUso == normalizado)
        return std::nullopt;
    return EmUso{emUso.isEmpty() ? QStringLiteral("nenhum") : emUso,
                 escrito.contains(QChar(0)) ? QStringLiteral("um caractere NUL termina a lista")
                                            : QStringLiteral("como a lista é lida")};
}

std::optional<EmUso> minutosCompletoEmUso(const QString& escrito, const ValoresAjuste&)
{
    const auto n = parseIniInteger(escrito);
    const Configuracao& c = configuracao(Ajuste::MinutosCompleto);
    if (!n)
        return EmUso{QStringLiteral("%1 (padrão)").arg(QString::fromUtf8(c.padrao)), QStringLiteral("não é um número inteiro")};
    // Relies on the table giving this row a minimum: it is dereferenced without a test. lerInteiro
    // raises a lower number to the same minimum, which is the value shown.
    if (*n < *c.minimo)
        return EmUso{QString::number(*c.minimo), QStringLiteral("negativo: toda execução é completa")};
    return std::nullopt;
}

ValorAjuste lerMetaAjuste(const IniFile& ini, const Configuracao& c)
{
    return lerMeta(lerTexto(ini, c));
}

std::optional<EmUso> metaEmUso(const QString& escrito, const ValoresAjuste&)
{
    // An empty value is a valid way to have no target, so it gets no word.
    if (escrito.trimmed().isEmpty() || lerMeta(escrito))
        return std::nullopt;
    return EmUso{QStringLiteral("nenhuma (sem cores)"), QStringLiteral("não é um percentual acima de 0")};
}

// [Metas]: the keys whose value reads as a target; --check names the others.
ValorAjuste lerMetas(const IniFile& ini, const Configuracao& c)
{
    // A refused value is left out and not stored as zero: metaDoSetor then falls back on the
    // general target, and the listing of --check finds the refusal by the missing key.
    ValoresPorSetor metas;
    for (const auto& [codigo, escrito] : lerSecao(ini, c))
        if (const std::optional<double> m = lerMeta(escrito))
            metas.insert(codigo, *m);
    return metas;
}

// Porta: a TCP port, 1 to 65535; anything else publishes nothing.
std::optional<EmUso> portaEmUso(const QString& escrito, const ValoresAjuste& lidos)
{
    const auto n = parseIniInteger(escrito);
    if (!n)
        return EmUso{QStringLiteral("nenhuma (não publica)"), QStringLiteral("não é um número inteiro")};
    // Zero passes without a word: it is the plain way to publish nothing.
    if (*n < 0 || *n > 65535)
        return EmUso{QStringLiteral("nenhuma (não publica)"), QStringLiteral("uma porta vai de 1 a 65535")};
    (void)lidos;
    return std::nullopt;
}

ValorAjuste lerPorta(const IniFile& ini, const Configuracao& c)
{
    const int n = lerInteiro(ini, c.id);
    // A number too large, such as 70000, becomes 0, which the users of the port take as not
    // publishing.
    return n > 65535 ? 0 : n;
}

ValorAjuste lerContato(const IniFile& ini, const Configuracao& c)
{
    // Trims the ends and turns inner runs of white space into one space, so the contact fits on
    // one line.
    return lerTexto(ini, c).simplified();
}

ValorAjuste lerConsultasParalelasAjuste(const IniFile& ini, const Configuracao& c)
{
    return lerConsultasParalelas(lerTexto(ini, c));
}

std::optional<EmUso> consultasParalelasEmUso(const QString& escrito, const ValoresAjuste&)
{
    const QString t = escrito.trimmed().toUpper();
    if (t == QLatin1String("S") || t == QLatin1String("N") || t == QLatin1String("1"))
        return std::nullopt;
    return EmUso{QStringLiteral("N (uma de cada vez)"), QStringLiteral("só \"S\" lê as etiquetas ao lado")};
}


} // namespace leituras

QString caminhoConfiguracoes()
{
    // Joined without a separator, so appFolder must give the folder with its final slash.
    return platform::appFolder() + QLatin1String(kArquivoConfiguracoes);
}

std::optional<IniFile> lerArquivoConfiguracoes()
{
    // Tells a missing file, the empty result, from one that fails to load, so callers can word the
    // two differently.
    const QString caminho = caminhoConfiguracoes();
    if (!QFileInfo::exists(caminho))
        return std::nullopt;
    return IniFile::load(caminho);
}

std::optional<double> lerMeta(const QString& texto)
{
    bool ok = false;
    const double v = QString(texto).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0 || v > 10000)
        return std::nullopt;
    return v;
}

// Goes through the map one by one because its keys are codes as written, and with porValor both
// sides must first be normalised. If two keys come to the same code, the first in map order
// counts. Without a match the general Meta applies, which may itself be empty.
std::optional<double> metaDoSetor(const ValoresAjuste& ajustes, const QString& codigo, bool porValor)
{
    const QString chave = chaveCodigo(codigo, porValor);
    const ValoresPorSetor& metas = ajustes.valor<ValoresPorSetor>(Ajuste::Metas);
    for (auto it = metas.cbegin(); it != metas.cend(); ++it)
        if (chaveCodigo(it.key(), porValor).compare(chave, Qt::CaseInsensitive) == 0)
            return it.value();
    return ajustes.valor<std::optional<double>>(Ajuste::Meta);
}

std::vector<std::pair<QString, QString>> lerSecao(const IniFile& ini, const Configuracao& c)
{
    std::vector<std::pair<QString, QString>> out;
    // Lowered because ini.keys() gives names in lower case; a section name as the table writes it
    // would match nothing.
    const QString secao = QString::fromLatin1(c.secao).toLower();
    for (const auto& [s, chave] : ini.keys())
        if (s == secao)
            out.emplace_back(chave, ini.value(s, chave).value_or(QString()));
    return out;
}

bool lerConsultasParalelas(const QString& texto)
{
    return texto.trimmed().toUpper() == QLatin1String("S");
}

QString versaoPrograma()
{
    return QStringLiteral(TOLVANEO_VERSION);
}

std::span<const Configuracao> configuracoes()
{
    return kConfiguracoes;
}

const Configuracao& configuracao(Ajuste id)
{
    // The setting's number is its position, so the table's rows must keep the order of Ajuste. A
    // row out of place would make one setting read another's key.
    return kConfiguracoes[size_t(id)];
}

QString nome(Ajuste id)
{
    const Configuracao& c = configuracao(id);
    if (c.leitura == Leitura::PorSetor)
        return QString::fromLatin1(c.secao);
    // A key an earlier section has too ([Web] Chave after [Banco] Chave)
    // takes its section's name before it.
    for (const Configuracao& antes : configuracoes()) {
        // Compares addresses: the search ends at the setting's own row, so the first setting with
        // a key keeps the short name and a later one gets the section, as in Web.Chave.
        if (&antes == &c)
            break;
        if (QString::fromLatin1(antes.chave).compare(QString::fromLatin1(c.chave), Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1.%2").arg(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave));
    }
    return QString::fromLatin1(c.chave);
}

QString lerTexto(const IniFile& ini, Ajuste id)
{
    return lerTexto(ini, configuracao(id));
}

QString lerTexto(const IniFile& ini, const Configuracao& c)
{
    return ini.readString(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave), QString::fromUtf8(c.padrao));
}

// Reads an empty file object, so the settings hold their defaults without touching the disk.
ValoresAjuste::ValoresAjuste() : ValoresAjuste(lerValores(IniFile())) {}

// Makes one unset place per setting, for lerValores to fill. lerValores must start from this one:
// the default constructor calls lerValores, and the two would call each other without end.
ValoresAjuste::ValoresAjuste(Vazios) : valores_(configuracoes().size()) {}

namespace {

// A Palavra setting's text: one of its row's words, in any case.
bool ehPalavra(const Configuracao& c, const QString& texto)
{
    // The row's words are separated by a bar and blanks around the text are ignored: with a|b, " B
    // " matches.
    const QString t = texto.trimmed();
    for (const QString& p : QString::fromUtf8(c.palavras).split(QLatin1Char('|')))
        if (t.compare(p, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

ValoresAjuste lerValores(const IniFile& ini)
{
    ValoresAjuste v(ValoresAjuste::Vazios{});
    for (const Configuracao& c : configuracoes()) {
        // A reader of the row's own goes before the general rule of its kind.
        if (c.ler)
            v.definir(c.id, c.ler(ini, c));
        else if (c.leitura == Leitura::Palavra)
            v.definir(c.id, ehPalavra(c, lerTexto(ini, c)));
        else if (c.leitura == Leitura::SimNao)
            v.definir(c.id, lerTexto(ini, c) == QLatin1String("S"));
        else if (c.leitura == Leitura::Inteiro)
            v.definir(c.id, lerInteiro(ini, c.id));
        else
            v.definir(c.id, lerTexto(ini, c));
    }
    return v;
}

// Copies the switches whose row points at a member of AjustesCalculo. Such a row must hold a bool:
// with another type std::get throws.
AjustesCalculo ajustesCalculo(const ValoresAjuste& valores)
{
    AjustesCalculo a;
    for (const Configuracao& c : configuracoes())
        if (c.calculo)
            a.*c.calculo = std::get<bool>(valores[c.id]);
    return a;
}

// An empty result means the value is used as written. The row's own explanation comes first, as
// its own reader does in lerValores.
std::optional<EmUso> valorEmUso(const Configuracao& c, const QString& escrito, const ValoresAjuste& lidos)
{
    if (c.emUso)
        return c.emUso(escrito, lidos);
    if (c.leitura == Leitura::SimNao) {
        // Only "S" turns a switch on.
        if (escrito == QLatin1String("S") || escrito == QLatin1String("N"))
            return std::nullopt;
        return EmUso{QStringLiteral("N (%1)").arg(QString::fromUtf8(c.desligado)),
                     QStringLiteral("só \"S\" %1").arg(QString::fromUtf8(c.ligar))};
    }
    if (c.leitura == Leitura::Palavra) {
        if (escrito.trimmed().isEmpty() || ehPalavra(c, escrito))
            return std::nullopt;
        // Names the first of the row's words as the one to write, though the others work too.
        return EmUso{QString::fromUtf8(c.semValor ? c.semValor : c.padrao),
                     QStringLiteral("só \"%1\" %2")
                         .arg(QString::fromUtf8(c.palavras).section(QLatin1Char('|'), 0, 0), QString::fromUtf8(c.ligar))};
    }
    if (c.leitura == Leitura::Inteiro && !parseIniInteger(escrito))
        return EmUso{QStringLiteral("%1 (padrão)").arg(QString::fromUtf8(c.padrao)), QStringLiteral("não é um número inteiro")};
    return std::nullopt;
}

// A key that is absent or no number gives the row's default, or 0 when the default is no number
// either. The minimum is applied last, so it binds the default too: with a minimum of 0, -5 gives
// 0.
int lerInteiro(const IniFile& ini, Ajuste id)
{
    const Configuracao& c = configuracao(id);
    const int v = ini.readInteger(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave),
                                  parseIniInteger(QString::fromUtf8(c.padrao)).value_or(0));
    return c.minimo ? std::max(*c.minimo, v) : v;
}

// Empty when the file lacks the key, where lerTexto would give the default. Use it to tell a
// written value from an assumed one.
std::optional<QString> lerEscrito(const IniFile& ini, Ajuste id)
{
    const Configuracao& c = configuracao(id);
    return ini.value(QString::fromLatin1(c.secao), QString::fromLatin1(c.chave));
}
