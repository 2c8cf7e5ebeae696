/*
 * Runs the settings loader on small INI texts and compares the values that come out, from defaults
 * and parsing rules to files that are refused. Most cases go through load(), which puts the text
 * in an IniFolder, has a new TdmPrinc read it and copies the results into a plain Settings; cases
 * that need an exception, the log or another getter drive TdmPrinc themselves. The folder has to
 * exist before CarregarConfiguracoes runs. Clock and environment are inputs too: PlatformFakes
 * pins the day to kToday, and ScopedEnv sets the locale that decides whether a date reads day or
 * month first.
 */
#include "app/IniFile.h"
#include "app/RegionalDate.h"
#include "app/TdmPrinc.h"
#include "data/DayNumber.h"
#include "data/Log.h"
#include "tests/app/IniFixture.h"
#include "tests/common/Fakes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Copied values, so a test can check them after the TdmPrinc and its folder are gone.
struct Settings {
    // Day number with the time of day as its fraction: 14:30 adds 14.5 / 24.
    double dataIndicador;
    bool simplificado;
    // Milliseconds, while the key is written in seconds: TempoTroca=10 gives 10000.
    int tempoTroca;
    QString funcionarios;
    bool porFuncionario;
    // Already a quoted list: 03, 11 in the file stands here as '03','11'.
    QString setores;
    QString database;
    QString access;
    QString password;
};

Settings load(const QByteArray& ini)
{
    IniFolder folder(ini);
    TdmPrinc dm;
    dm.CarregarConfiguracoes();
    // Filled by position, so this order must follow the members of Settings; two swapped strings
    // would still compile.
    return {dm.DataIndicador(),
            dm.Simplificado(),
            dm.TempoTroca(),
            dm.Funcionarios(),
            dm.PorFuncionario(),
            dm.Setores(),
            dm.ConnectionParams().Database,
            dm.ConnectionParams().DatabaseAccess,
            dm.ConnectionParams().Password};
}

// A whole number is midnight, which lets the tests compare days exactly; 1 October 2026 is kToday
// - 35.
const double kToday = 46331.0; // 2026-11-05, the fake clock's day

} // namespace

TEST(Configuration, DefaultsWhenKeysAreAbsent)
{
    // Has to stand before load(), because a missing DataBase takes its day from the clock.
    PlatformFakes fakes;
    Settings s = load("[Tolvaneo]\n");
    EXPECT_EQ(s.dataIndicador, kToday);
    EXPECT_FALSE(s.simplificado);
    EXPECT_EQ(s.tempoTroca, 5000);
    EXPECT_EQ(s.funcionarios, "");
    EXPECT_TRUE(s.porFuncionario);
    EXPECT_EQ(s.setores, "");
    EXPECT_EQ(s.database, "");
    EXPECT_EQ(s.access, "");
    EXPECT_EQ(s.password, "plonqubir");
    // A missing key is an ordinary case: the default applies without a message to the user.
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

TEST(Configuration, ReadsEveryKeyOfAFullFile)
{
    PlatformFakes fakes;
    // Under a month-first locale 05/11/2026 would read as 11 May.
    ScopedEnv lang("LC_ALL", QByteArray("pt_BR.UTF-8"));
    Settings s = load("[Tolvaneo]\r\nDataBase = 05/11/2026 14:30\r\nSimplificado=S\r\nTempoTroca=10\r\n"
                      "Funcionarios= and (FUNCIONARIO IN ('001','002')\r\nAgruparFuncionario=0\r\nSetores=03, 11\r\n"
                      "[Paths]\r\nDB=fabrica:/dados/FABRICA.FDB\r\nACESSO=/dados/ACESSO.FDB\r\n[Banco]\r\nChave=3\r\n");
    EXPECT_DOUBLE_EQ(s.dataIndicador, kToday + 14.5 / 24);
    EXPECT_TRUE(s.simplificado);
    EXPECT_EQ(s.tempoTroca, 10000);
    // The blank after the equals sign is dropped; the rest passes through as typed, open
    // parenthesis included.
    EXPECT_EQ(s.funcionarios, "and (FUNCIONARIO IN ('001','002')");
    EXPECT_FALSE(s.porFuncionario);
    EXPECT_EQ(s.setores, "'03','11'");
    EXPECT_EQ(s.database, "fabrica:/dados/FABRICA.FDB");
    EXPECT_EQ(s.access, "/dados/ACESSO.FDB");
    EXPECT_EQ(s.password, "BravTu47");
}

// Each line is loaded alone under [Tolvaneo], so no case can lean on another key. A value that
// cannot be read falls back to the key's default and does not fail the load.
TEST(Configuration, ReadingRulesPerKey)
{
    PlatformFakes fakes;
    struct Case {
        QByteArray line;
        std::function<void(const Settings&)> check;
    };
    // Simplificado is on for a capital S alone. AgruparFuncionario is off only for a value of
    // zero, 0x0 included; N is no number and leaves the default, on. TempoTroca takes hexadecimal
    // and negative numbers, and 99999999 seconds, too many milliseconds for an int, stops at
    // 2147483647. Setores splits at commas and blanks, double quotes hold a code with a blank
    // together, an apostrophe is doubled for SQL, and nothing between two commas still counts as
    // an empty code.
    const Case cases[] = {
        {"Simplificado=s", [](const Settings& s) { EXPECT_FALSE(s.simplificado); }},
        {"Simplificado=Sim", [](const Settings& s) { EXPECT_FALSE(s.simplificado); }},
        {"Simplificado=SIM", [](const Settings& s) { EXPECT_FALSE(s.simplificado); }},
        {"AgruparFuncionario=0", [](const Settings& s) { EXPECT_FALSE(s.porFuncionario); }},
        {"AgruparFuncionario=2", [](const Settings& s) { EXPECT_TRUE(s.porFuncionario); }},
        {"AgruparFuncionario=-1", [](const Settings& s) { EXPECT_TRUE(s.porFuncionario); }},
        {"AgruparFuncionario=N", [](const Settings& s) { EXPECT_TRUE(s.porFuncionario); }},
        {"AgruparFuncionario=0x0", [](const Settings& s) { EXPECT_FALSE(s.porFuncionario); }},
        {"TempoTroca=0x0A", [](const Settings& s) { EXPECT_EQ(s.tempoTroca, 10000); }},
        {"TempoTroca=0X0a", [](const Settings& s) { EXPECT_EQ(s.tempoTroca, 10000); }},
        {"TempoTroca=ten", [](const Settings& s) { EXPECT_EQ(s.tempoTroca, 5000); }},
        {"TempoTroca=0x", [](const Settings& s) { EXPECT_EQ(s.tempoTroca, 5000); }},
        {"TempoTroca=0", [](const Settings& s) { EXPECT_EQ(s.tempoTroca, 0); }},
        {"TempoTroca=-3", [](const Settings& s) { EXPECT_EQ(s.tempoTroca, -3000); }},
        {"TempoTroca=99999999", [](const Settings& s) { EXPECT_EQ(s.tempoTroca, 2147483647); }},
        {"DataBase=", [](const Settings& s) { EXPECT_EQ(s.dataIndicador, kToday); }},
        {"DataBase=ontem", [](const Settings& s) { EXPECT_EQ(s.dataIndicador, kToday); }},
        {"DataBase=31/02/2026", [](const Settings& s) { EXPECT_EQ(s.dataIndicador, kToday); }},
        {"DataBase=01/10/2026", [](const Settings& s) { EXPECT_EQ(s.dataIndicador, kToday - 35); }},
        {"DataBase=01/10/26", [](const Settings& s) { EXPECT_EQ(s.dataIndicador, kToday - 35); }},
        {"DataBase=2026-10-01", [](const Settings& s) { EXPECT_EQ(s.dataIndicador, kToday - 35); }},
        {"Setores=01 05,\"12 A\"", [](const Settings& s) { EXPECT_EQ(s.setores, "'01','05','12 A'"); }},
        {"Setores=O'X", [](const Settings& s) { EXPECT_EQ(s.setores, "'O''X'"); }},
        {"Setores=03,,11", [](const Settings& s) { EXPECT_EQ(s.setores, "'03','','11'"); }},
        {"setores = 07 ", [](const Settings& s) { EXPECT_EQ(s.setores, "'07'"); }},
    };
    // Makes 01/10/2026 the first of October, 35 days before kToday, and not 10 January.
    ScopedEnv lang("LC_ALL", QByteArray("pt_BR.UTF-8"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        c.check(load("[Tolvaneo]\n" + c.line + "\n"));
    }
}

// Only names are folded. Values keep their case, so Simplificado still needs its capital S here.
TEST(Configuration, SectionAndKeyNamesIgnoreCase)
{
    PlatformFakes fakes;
    Settings s = load("[tolvaneo]\nsimplificado=S\ntempotroca=7\n[PATHS]\ndb=/x.fdb\n[banco]\nCHAVE=2\n");
    EXPECT_TRUE(s.simplificado);
    EXPECT_EQ(s.tempoTroca, 7000);
    EXPECT_EQ(s.database, "/x.fdb");
    EXPECT_EQ(s.password, "bravtu47");
}

// Text that is no number falls back to the default key, 1, while a number outside 1 to 3 fails the
// whole load.
TEST(Configuration, ChaveSelectsThePassword)
{
    PlatformFakes fakes;
    EXPECT_EQ(load("[Banco]\nChave=1\n").password, "plonqubir");
    EXPECT_EQ(load("[Banco]\nChave=2\n").password, "bravtu47");
    EXPECT_EQ(load("[Banco]\nChave=3\n").password, "BravTu47");
    EXPECT_EQ(load("[Banco]\nChave=abc\n").password, "plonqubir");
    for (QByteArray bad : {"0", "4", "-1"}) {
        // load() would lose the TdmPrinc when the exception passes through, and its state
        // afterwards is what the last two checks look at.
        IniFolder folder("[Tolvaneo]\nTempoTroca=9\n[Banco]\nChave=" + bad + "\n");
        TdmPrinc dm;
        try {
            dm.CarregarConfiguracoes();
            FAIL() << "Chave " << bad.constData() << " was accepted";
        } catch (const ErroConfiguracao& e) {
            EXPECT_STREQ(e.what(), "Falha ao carregar o arquivo de configurações.");
        }
        // Settings read before the failing step keep their new values.
        EXPECT_EQ(dm.TempoTroca(), 9000);
        // The password step did not finish, so the new object's empty password remains.
        EXPECT_EQ(dm.ConnectionParams().Password, "");
    }
}

// LC_ALL goes before LC_TIME, and LC_TIME before LANG; an empty variable counts as not set.
TEST(Configuration, RegionalDateOrderFollowsTheEnvironment)
{
    struct Case {
        const char* lcAll;
        const char* lcTime;
        const char* lang;
        QDate expected;
    };
    // 05/11/2026 is a real day in either order, so the result tells which was used: 5 November for
    // day first, 11 May for month first.
    const Case cases[] = {
        {"pt_BR.UTF-8", nullptr, nullptr, QDate(2026, 11, 5)},
        {"en_US.UTF-8", nullptr, nullptr, QDate(2026, 5, 11)},
        {nullptr, "pt_BR.UTF-8", "en_US.UTF-8", QDate(2026, 11, 5)},
        {nullptr, nullptr, "en_US", QDate(2026, 5, 11)},
        {"", "", "de_DE.UTF-8", QDate(2026, 11, 5)},
        // A PC without a desktop names no locale, or C: day first, the
        // order of the factories this serves.
        {"C.UTF-8", nullptr, nullptr, QDate(2026, 11, 5)},
        {nullptr, nullptr, "POSIX", QDate(2026, 11, 5)},
        {"", "", "", QDate(2026, 11, 5)},
        // A locale the machine may not have installed reads the same.
        {nullptr, nullptr, "pt_BR.UTF-8", QDate(2026, 11, 5)},
    };
    for (const auto& c : cases) {
        // Keeps no value apart from an empty string; the table tries both.
        auto opt = [](const char* v) { return v ? std::optional<QByteArray>(v) : std::nullopt; };
        // All three are given in every pass, so the locale of the machine running the test cannot
        // decide a case.
        ScopedEnv a("LC_ALL", opt(c.lcAll)), b("LC_TIME", opt(c.lcTime)), d("LANG", opt(c.lang));
        auto day = parseRegionalDateTime("05/11/2026", environmentTimeLocale());
        ASSERT_TRUE(day.has_value());
        EXPECT_EQ(daynum::toDate(*day), c.expected) << (c.lcAll ? c.lcAll : "") << (c.lang ? c.lang : "");
    }
}

TEST(Configuration, IniTextMayBeUtf8OrWindows1252)
{
    const QByteArray utf8 = "[Tolvaneo]\nFuncionarios=Jo\xC3\xA3o\n";
    // If the mark stayed in the text, the first line would not begin with a bracket and the
    // section would not be found.
    const QByteArray bom = "\xEF\xBB\xBF" + utf8;
    // E3 followed by a plain letter is not valid UTF-8, which is what tells the reader to take the
    // bytes as Windows-1252.
    const QByteArray win1252 = "[Tolvaneo]\nFuncionarios=Jo\xE3o\n";
    for (const QByteArray& bytes : {utf8, bom, win1252})
        EXPECT_EQ(IniFile::fromBytes(bytes).readString("tolvaneo", "funcionarios", {}), QStringLiteral("João"));
}

TEST(Configuration, TheReadmeExampleGivesTheValuesItsCommentsDescribe)
{
    QFile readme(QStringLiteral(TOLVANEO_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf("```ini\n");
    ASSERT_GE(start, 0);
    const qsizetype end = text.indexOf("```", start + 7);
    // Seven is the length of the opening fence with its line break, so the slice holds only the
    // lines between the fences.
    const QByteArray ini = text.mid(start + 7, end - start - 7).toUtf8();

    // The example writes its date with slashes and expects day first. It names its own day, so no
    // fake clock is needed.
    ScopedEnv locale("LC_ALL", QByteArray("pt_BR.UTF-8"));
    IniFolder folder(ini);
    TdmPrinc dm;
    dm.CarregarConfiguracoes();
    EXPECT_EQ(dm.DataIndicador(), 46331.0); // 5 November 2026
    EXPECT_TRUE(dm.DataFixa());
    EXPECT_TRUE(dm.Simplificado());
    EXPECT_EQ(dm.TempoTroca(), 5000);
    EXPECT_EQ(dm.Funcionarios(), "and (FUNCIONARIO IN ('001','002')");
    EXPECT_TRUE(dm.PorFuncionario());
    EXPECT_EQ(dm.Setores(), "'01','02','05'");
    EXPECT_EQ(dm.MinutosCompleto(), 30);
    EXPECT_EQ(dm.valor<int>(Ajuste::HorasMinimas), 16);
    EXPECT_TRUE(dm.valor<bool>(Ajuste::Periodo));
    EXPECT_EQ(dm.valor<ValoresPorSetor>(Ajuste::Metas), (ValoresPorSetor{{"02", 90}, {"05", 70}}));
    EXPECT_EQ(dm.ConnectionParams().Database, "server:/data/FACTORY.FDB");
    EXPECT_EQ(dm.ConnectionParams().DatabaseAccess, "");
    EXPECT_EQ(dm.ConnectionParams().Password, "plonqubir");
}

// All four files give the same day, kToday, so DataFixa alone tells a written date from the
// clock's.
TEST(Configuration, ReadingDayIsFixedOnlyWhenDataBaseReadsAsADay)
{
    PlatformFakes fakes;
    const std::pair<QByteArray, bool> cases[] = {
        {"[Tolvaneo]\nDataBase=2026-11-05\n", true},
        {"[Tolvaneo]\n", false},
        {"[Tolvaneo]\nDataBase=\n", false},
        {"[Tolvaneo]\nDataBase=amanhã\n", false},
    };
    for (const auto& [ini, fixa] : cases) {
        IniFolder folder(ini);
        TdmPrinc dm;
        dm.CarregarConfiguracoes();
        EXPECT_EQ(dm.DataFixa(), fixa) << ini.constData();
        EXPECT_EQ(dm.DataIndicador(), kToday) << ini.constData();
    }
}

TEST(Configuration, AnOversizedFileIsRefusedWithoutReadingItWhole)
{
    PlatformFakes fakes;
    QByteArray ini = "[Tolvaneo]\nSetores=01\n";
    // The padding alone reaches the limit and the lines before it push the file over. Semicolons
    // make it a comment, leaving size as the only ground for refusal.
    ini += QByteArray(IniFile::kMaxBytes, ';');
    IniFolder folder(ini);
    QStringList log;
    logfmt::setSink([&](const QString& l) { log << l; });
    TdmPrinc dm;
    EXPECT_THROW(dm.CarregarConfiguracoes(), ErroConfiguracao);
    // The sink holds a reference to the local log, so it must be removed before the test ends.
    logfmt::setSink({});
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("event=config-error")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("passa de 1 MB")) << log[0].toStdString();
}

// [Metas]: a sector's own target in place of Meta. A value that is no
// target leaves the sector on Meta; the codes match as the sectors' codes
// compare (with numeric codes, '3' is '03').
TEST(Configuration, ASectorsOwnTargetTakesMetasPlace)
{
    PlatformFakes fakes;
    // 70,5 reads with a decimal comma as 70.5. Neither muito nor -4 is a target, so 11 and 12 stay
    // on Meta's 85.
    IniFolder folder("[Tolvaneo]\nMeta=85\nSetores=03,07,11,AB\n"
                     "[Metas]\n03=90\n07=70,5\n11=muito\nab=60\n12=-4\n");
    TdmPrinc dm;
    dm.CarregarConfiguracoes();
    struct Case {
        const char* codigo;
        // True compares codes as numbers: 3 then finds the line for 03 and gets 90, while as text
        // it finds none and gets 85.
        bool porValor;
        std::optional<double> meta;
    };
    const Case cases[] = {
        {"03", false, 90}, {"07", false, 70.5}, {"11", false, 85}, {"AB", false, 60},
        {"12", false, 85}, {"05", false, 85},   {"3", false, 85},  {"3", true, 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(metaDoSetor(dm.Valores(), QString::fromLatin1(c.codigo), c.porValor), c.meta)
            << c.codigo << (c.porValor ? " by value" : "");
    // Lines without a usable target are not kept: 03, 07 and ab remain of the five.
    EXPECT_EQ(dm.Valores().valor<ValoresPorSetor>(Ajuste::Metas).size(), 3);

    // Without Meta, the sectors without a line of their own have no colours.
    IniFolder semMeta("[Tolvaneo]\nSetores=03,07\n[Metas]\n03=90\n");
    TdmPrinc outro;
    outro.CarregarConfiguracoes();
    EXPECT_EQ(metaDoSetor(outro.Valores(), QStringLiteral("03"), false), 90);
    EXPECT_EQ(metaDoSetor(outro.Valores(), QStringLiteral("07"), false), std::nullopt);
}
