#pragma once

#include "app/Configuracoes.h"
#include "data/SqlConnection.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

struct TConnectionParams {
    QString DatabaseAccess;
    QString Database;
    QString Password;
    // A user of the site's choosing ([Banco] Usuario=); empty: SYSDBA.
    QString User;
    bool Loaded = false;
};

// Whether a "DB" setting names a file on this PC (opened by the embedded
// engine) rather than host:path on a server; the server's part otherwise.
bool bancoNestePC(const QString& database);
QString servidorDoBanco(const QString& database);

// The failure of the configuration load; its text is always the same.
class ErroConfiguracao : public std::runtime_error {
public:
    // The system's one text; the failure that led to it beside it.
    explicit ErroConfiguracao(QString detalhe = {});
    const QString& detalhe() const { return detalhe_; }

private:
    QString detalhe_;
};

class IniFile;
class TCriteriaDataSet;
class Calculo;

// The main data module: owns the two database connections and holds the
// settings read from "Marvessa.ini".
class TdmPrinc {
public:
    TdmPrinc();
    ~TdmPrinc();
    TdmPrinc(const TdmPrinc&) = delete;
    TdmPrinc& operator=(const TdmPrinc&) = delete;

    SqlConnection sqlCon;
    SqlConnection sqlConAcesso;

    // Handlers, in the order the start runs them.
    void DataModuleCreate();
    void DataModuleDestroy();
    void sqlConBeforeConnect();
    void sqlConAcessoBeforeConnect();
    void sqlConAfterConnect();

    void CarregarConfiguracoes();
    // Reads the settings file again into this module, as a reload does: a
    // missing file or one that cannot be used throws, and nothing is shown
    // or logged.
    void RecarregarConfiguracoes();
    // The settings of a module that read the file again, in two parts:
    // those the display and the cycle read (layout, page time, target,
    // clock, overview, sectors, employee filter), and those a run reads (the
    // connection, the reading day, the grouping, the minutes between full
    // runs), to be taken only while no run goes on.
    void assumirExibicao(const TdmPrinc& lido);
    void assumirGeracao(const TdmPrinc& lido);
    // Refreshes every listed dataset: keep its row, close, merge its
    // criteria again, open, return to the row. Empty entries are skipped; a
    // failure ends the refresh.
    void AtualizarContasCobranca();
    std::vector<TCriteriaDataSet*>& ContasCobranca() { return *FContasCobranca; }
    QString DecryptSTR(const QByteArray& InString, std::int32_t StartKey, std::int32_t MultKey,
                       std::int32_t AddKey) const;

    // Properties.
    const TConnectionParams& ConnectionParams() const { return FConnectionParams; }
    void setConnectionParams(const TConnectionParams& v) { FConnectionParams = v; }
    const QString& Versao() const { return FVersao; }
    void setVersao(const QString& v) { FVersao = v; }
    double DataIndicador() const { return FDataIndicador; }
    // True when "DataBase" gave a day; otherwise each run reads the current day.
    bool DataFixa() const { return FDataFixa; }
    // Each setting's value in use, by its id; the accessors below name the
    // ones much used.
    const ValoresAjuste& Valores() const { return FValores; }
    template <typename T>
    const T& valor(Ajuste id) const { return FValores.valor<T>(id); }
    bool Simplificado() const { return valor<bool>(Ajuste::Simplificado); }
    // The time of day in the top bar.
    bool Relogio() const { return valor<bool>(Ajuste::Relogio); }
    // An overview page of every sector at the start of each rotation.
    bool Resumo() const { return valor<bool>(Ajuste::Resumo); }
    // The target percentage the pages' figures are drawn against; none: no colours.
    std::optional<double> Meta() const { return valor<std::optional<double>>(Ajuste::Meta); }
    // Whether the pages draw each sector's 31 days as bars.
    bool Tendencia() const { return valor<bool>(Ajuste::Tendencia); }
    // The pages laid out to be read from across the floor.
    bool Distante() const { return valor<bool>(Ajuste::Distante); }
    // Who the screen names when it needs a person; empty: nobody named.
    const QString& Contato() const { return valor<QString>(Ajuste::Contato); }
    // The page time, in milliseconds.
    std::int32_t TempoTroca() const { return valor<int>(Ajuste::TempoTroca); }
    // The sector list, each code quoted, joined by commas.
    const QString& Setores() const { return valor<QString>(Ajuste::Setores); }
    const QString& Funcionarios() const { return valor<QString>(Ajuste::Funcionarios); }
    // Minutes between full runs; refresh runs of the reading day between
    // them (0: every run is full).
    int MinutosCompleto() const { return valor<int>(Ajuste::MinutosCompleto); }
    bool PorFuncionario() const { return valor<bool>(Ajuste::AgruparFuncionario); }
    bool ConsultasParalelas() const { return valor<bool>(Ajuste::ConsultasParalelas); }
    bool ConsultasOriginais() const { return valor<bool>(Ajuste::ConsultasOriginais); }
    // The one way the settings reach a calculation module: the reading
    // day, how shift time is booked, and how the statements are sent.
    void configurarCalculo(Calculo& calc) const;
    const QString& PathOcor() const { return FPathOcor; }
    // When set, the after-connect handler creates the calculation module
    // without running the first generation (a worker runs it).
    void setGeracaoInicialAdiada(bool v) { FGeracaoInicialAdiada = v; }
    // With true, DataModuleCreate reads the settings and puts them into the
    // connection's parameters without attaching: the window attaches
    // through its worker, with the screen up.
    void setConexaoAdiada(bool v) { FConexaoAdiada = v; }

    // The connections' design parameter list.
    static QStringList designParams();

private:
    void lerConfiguracoes(const IniFile& ini);
    void prepararConexao(SqlConnection& conexao, QString TConnectionParams::*caminho);

    // The calculation module, created by the after-connect handler; it
    // lives until the end of the program.
    std::unique_ptr<Calculo> FdmMarvessa;
    std::unique_ptr<std::vector<TCriteriaDataSet*>> FContasCobranca;
    TConnectionParams FConnectionParams;
    QString FVersao;
    QString FPathOcor;
    double FDataIndicador = 0;
    bool FDataFixa = false;
    ValoresAjuste FValores;
    bool FGeracaoInicialAdiada = false;
    bool FConexaoAdiada = false;
};

extern TdmPrinc* dmPrinc;

// Creates the main data module and runs its creation handler; a failure is
// reported in the application's error box and the module still exists.
// ok, when given, tells whether the creation handler ran to its end.
std::unique_ptr<TdmPrinc> CreateDmPrinc(bool* ok = nullptr);
