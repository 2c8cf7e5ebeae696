#pragma once

#include "calc/AcumulacaoTempos.h"
#include "calc/BaseDoDia.h"
#include "calc/Calculo.h"
#include "calc/CalcTypes.h"
#include "calc/FormaConsultas.h"
#include "calc/TabelasConsulta.h"
#include "calc/LinhasEficiencia.h"
#include "calc/RegraExpediente.h"
#include "calc/SourceStatements.h"
#include "calc/TCalcExpediente.h"
#include "calc/TPeriodoProducao.h"
#include "data/SqlQuery.h"
#include "data/WorkTable.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <cstring>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class SqlConnection;
class BuscaParalela;
struct RegistroFonte;
class RegistrosGuardados;

// Binds a fetched working table to the statement whose rows it copies.
struct TDataSetProvider {
    SqlQuery* DataSet = nullptr;
};

// The calculation module: the statements that read the factory database,
// the working tables the calculation fills, and the settings a caller sets
// before asking for a calculation.
class TdmMarvessa final : public Calculo {
public:
    TdmMarvessa();
    ~TdmMarvessa() override;
    TdmMarvessa(const TdmMarvessa&) = delete;
    TdmMarvessa& operator=(const TdmMarvessa&) = delete;

    // Statements.
    SqlQuery sqlProdSetor, sqlCorteSetor, sqlCodCxUnitSetor;
    SqlQuery sqlProdExped, sqlOperacaoSetor, sqlSetorAg, sqlProdTempo;
    SqlQuery sqlAux;

    // Providers and fetched tables.
    TDataSetProvider dspProdExped, dspOperacaoSetor, dspSetorAg, dspProdTempo;
    WorkTable cdsProdExped, cdsOperacaoSetor, cdsSetorAg, cdsProdTempo;

    // Built tables and their fields; each field is declared, with the typed
    // row's member that holds it, in CamposCalculados.h.
    WorkTable cdsTempoSetor;
    WorkField *cdsTempoSetorDATA, *cdsTempoSetorSETOR, *cdsTempoSetorFUNCIONARIO, *cdsTempoSetorNOME_FUNCIONARIO,
        *cdsTempoSetorTEMPO_TOT, *cdsTempoSetorTEMPO_TOT_HE, *cdsTempoSetorMINUTOS_EXPEDIENTE,
        *cdsTempoSetorMINUTOS_EXTRAS, *cdsTempoSetorMINUTOS_INATIVO, *cdsTempoSetorQTDE_FUNCIONARIOS,
        *cdsTempoSetorQTDE_FUNCIONARIOS_HE, *cdsTempoSetorPERC_EFICIENCIA, *cdsTempoSetorNOME_SETOR,
        *cdsTempoSetorORDEM_SETOR, *cdsTempoSetorQTDE_FICHAS;

    WorkTable cdsSetores;
    WorkField *cdsSetoresCOD, *cdsSetoresNOME, *cdsSetoresORDEM, *cdsSetoresMEDIA_EFICIENCIA,
        *cdsSetoresMEDIA_EFICIENCIA_MES, *cdsSetoresSOMA_EFICIENCIA, *cdsSetoresSOMA_EFICIENCIA_MES,
        *cdsSetoresQTDE_EFICIENCIA, *cdsSetoresQTDE_EFICIENCIA_MES;

    WorkTable cdsSetorFunc;
    WorkField *cdsSetorFuncSETOR, *cdsSetorFuncFUNCIONARIO, *cdsSetorFuncNOME_FUNCIONARIO,
        *cdsSetorFuncMEDIA_EFICIENCIA, *cdsSetorFuncMEDIA_EFICIENCIA_MES, *cdsSetorFuncSOMA_EFICIENCIA,
        *cdsSetorFuncSOMA_EFICIENCIA_MES, *cdsSetorFuncQTDE_EFICIENCIA, *cdsSetorFuncQTDE_EFICIENCIA_MES;


    // Properties.
    double DataLeitura() const override { return FDataLeitura; }
    void setDataLeitura(double v) override { FDataLeitura = v; }
    double DataInicial() const { return FDataInicial; }
    void setDataInicial(double v) { FDataInicial = v; }
    double DataFinal() const { return FDataFinal; }
    void setDataFinal(double v) { FDataFinal = v; }
    // Whether a run reads its unit labels beside the other two sources, on
    // an attachment of its own: the server on two of its cores for a shorter
    // time, at some more work in all (two attachments reading at once
    // contend for its cache). Off (the default): one after another, on the
    // run's connection alone, the least work for the server. The tables are
    // the same either way.
    void setConsultasParalelas(bool v) { FAjustes.consultasParalelas = v; }
    bool ConsultasParalelas() const { return FAjustes.consultasParalelas; }
    // Whether a run sends the production and label statements whole, their
    // sub-selects answered by the server (off by default). Off: where the
    // keys compare in memory as the database compares them, the look-up
    // tables are read whole once and joined in memory, for the same rows.
    void setConsultasOriginais(bool v) { FAjustes.consultasOriginais = v; }
    bool ConsultasOriginais() const { return FAjustes.consultasOriginais; }
    // The form the last run sent its statements in, and why not the lighter one.
    const FormaConsultas& UltimaFormaConsultas() const override { return FUltimaForma; }
    // For tests: runs on the fetching thread of each source read beside the
    // run (1, 2) after its first record, with that source's connection.
    void setAoBuscar(std::function<void(int fonte, SqlConnection&)> f) override { FAoBuscar = std::move(f); }
    // Whether the statements' texts are written to their files (on by default).
    void setGravarConsultas(bool v) override { FArquivosConsulta.setAtivo(v); }
    // Source records the last generation run read.
    std::int64_t RegistrosLidos() const override { return FRegistrosLidos; }
    // Records of the last run that registroAbsurdo (Calculo.h) named.
    std::int64_t RegistrosAbsurdos() const { return FRegistrosAbsurdos; }

    // Readable from another thread while a run goes on: the kind of the run
    // (1 full, 0 a refresh of the day, -1 none started), the records read so
    // far, and a count that moves whenever the run makes progress (a record
    // read or a row computed): a count that stands still means a server that
    // does not answer.
    int ExecucaoCompleta() const override { return FExecucaoCompleta.load(std::memory_order_relaxed); }
    // Before a run is handed to another thread: none of it has started.
    void MarcarSemExecucao() override
    {
        FExecucaoCompleta.store(-1, std::memory_order_relaxed);
        FProgressoLeitura.store(0, std::memory_order_relaxed);
    }
    std::int64_t ProgressoLeitura() const override { return FProgressoLeitura.load(std::memory_order_relaxed); }
    std::int64_t Atividade() const override { return FAtividade.load(std::memory_order_relaxed); }
    // The products whose times the last run read from PRODUTO_TEMPO, in
    // the order it read them.
    const QStringList& ProdutosLidos() const { return FProdutosLidos; }
    bool ExpedienteProducaoPorFunc() const { return FAjustes.porFuncionario; }
    void setExpedienteProducaoPorFunc(bool v) { FAjustes.porFuncionario = v; }
    const AjustesCalculo& ajustes() const override { return FAjustes; }
    void configurar(const AjustesCalculo& a) override { FAjustes = a; }
    // Whether the database holds the sector and the employee codes in
    // numeric columns: the page filters then compare them by value, as the
    // database compares such a column ('01' finds the sector 1).
    void setCodigosNumericos(bool setor, bool funcionario) override;
    bool SetoresNumericos() const override { return FSetoresNumericos; }
    bool FuncionariosNumericos() const override { return FFuncionariosNumericos; }
    SqlConnection* SQLCOnnection() const override { return FSQLConnection; }
    // Stores the connection and moves every statement of the module to it.
    void setSQLCOnnection(SqlConnection* Value) override;
    const TProgressoEvento& ProgressEvent() const { return FProgressEvent; }
    void setProgressEvent(TProgressoEvento v) override { FProgressEvent = std::move(v); }
    const TFiltroApenasExceto& ApenasExcetoFuncionarios() const { return FApenasExcetoFuncionarios; }
    void setApenasExcetoFuncionarios(const TFiltroApenasExceto& v) { FApenasExcetoFuncionarios = v; }
    const TFiltroApenasExceto& ApenasExcetoSetor() const { return FApenasExcetoSetor; }
    void setApenasExcetoSetor(const TFiltroApenasExceto& v) { FApenasExcetoSetor = v; }
    const QString& ExcetoSetoresProducao() const { return FExcetoSetoresProducao; }
    void setExcetoSetoresProducao(const QString& v) { FExcetoSetoresProducao = v; }
    TPeriodoProducao* PeriodoProducao() const { return FPeriodoProducao.get(); }
    const QString& CodOperacaoTrocaFicha() const { return FCodOperacaoTrocaFicha; }

    // The generation run: makes the day-sector-employee rows (LinhasTempo)
    // and fills cdsSetores and cdsSetorFunc for the period.
    void GerarCdsEficiencia() override;
    // A refresh run: the reading day read again from the database, the days
    // before it kept from the last full run of the same reading day. Only
    // when TemBaseDia(DataLeitura()) holds. When a look-up those days used
    // has changed since (ExecucaoCompleta() then says so), it runs full.
    void AtualizarDiaEficiencia() override;
    // What the last run left, row by row, in the tables' order (their
    // visible rows).
    std::vector<LinhaSetor> LinhasSetores() override;
    std::vector<LinhaSetorFuncionario> LinhasSetorFuncionario() override;
    // Each sector's figure of each day of the period, by sector, then day.
    std::vector<LinhaSetorDia> LinhasSetorDia() const override;
    // The last run's day-sector-employee rows, in the table's order: a
    // number or a shared text each, not a row of table cells. cdsTempoSetor
    // holds them only when asked: TabelaTempoSetor() fills it (a run empties
    // it) and stands on its first row, and PercorrerTempoSetor() shows them
    // in it one at a time.
    const std::vector<LinhaTempo>& LinhasTempo() const override { return FTempos; }
    WorkTable& TabelaTempoSetor() override;
    void PercorrerTempoSetor(const std::function<void(const WorkTable&)>& cadaLinha) override;
    // Whether the last full run left the days before this reading day.
    bool TemBaseDia(double dia) const override { return FBase.temPara(dia); }
    void DescartarBaseDia() override;
    QStringList CodigosSetores() override;
    WorkTable& TabelaSetores() override { return cdsSetores; }
    WorkTable& TabelaSetorFunc() override { return cdsSetorFunc; }
    QMap<QString, qint64> RegistrosDoDia(double dia, QStringList& absurdos) override;

    // Statement builders and lookups.
    void AbrirSqlProdSetor();
    void AbrirSqlCorteSetor();
    void AbrirSqlCodCxUnitSetor();
    // The statement's text, parameters and trace file, without running it.
    void MontarSqlProdSetor();
    void MontarSqlCorteSetor();
    void MontarSqlCodCxUnitSetor();
    void AbrirCdsProdExped();
    void AbrirCdsSetorAg();
    void AbrirCdsProdTempo(const QString& Lista);
    QString getProdTempoDecimal();
    QString ProdTempoDecimal() { return getProdTempoDecimal(); }
    double ConverterTempoProduto(double Tempo);
    double getTempoTrocaFicha(const QString& Setor);
    double getTempoProdutoSetor(const QString& Produto, const QString& Setor);

    // Accumulation.
    void ProcessarProducao();
    void ProcessarProdutoSetor();
    void ProcessarCorteSetor();
    void ProcessarEtiquetasUnitarias();
    // Leaves out of the shift table the rows whose values cannot be a shift.
    void RemoverExpedientesDanificados();
    // Whether the current shift row of cdsProdExped is damaged; a damaged
    // row is logged (once).
    bool ExpedienteDanificado();
    bool TemExpediente(const QString& Setor, const QString& Funcionario, double Data);
    void AdicionarTempoSetor(const QString& Setor, const QString& NomeSetor, double Data, std::int32_t Ordem,
                             const QString& Funcionario, const QString& NomeFuncionario, double Qtde, double Tempo,
                             const QString& HoraSaida);
    static std::int32_t DiferencaMinutos(const QString& HoraInicial, const QString& HoraFinal);
    static std::int32_t TextoParaInteiro(const QString& Texto);

    // Percentages and means.
    void CalcularEficiencia();
    void AcumularSetor(const QString& Setor, const QString& NomeSetor, std::int32_t Ordem, double Data,
                       double Eficiencia);
    void AcumularSetorFuncionario(const QString& Setor, const QString& Funcionario, const QString& NomeFuncionario,
                                  double Data, double Eficiencia);

    // Empties a built table's visible rows, or creates it empty when closed;
    // emptying cdsTempoSetor drops the run's rows (LinhasTempo) too.
    void LimparCds(WorkTable& Tabela);
    // Resets the efficiency tables and reopens the operation times.
    void PrepararCdsEficiencia();


    void DataModuleCreate();
    void DataModuleDestroy();

    struct SourceStage;
    // The columns each source stage (0, 1, 2) reads, by their role.
    static const ColunasFonte& colunasDoEstagio(int i);

private:
    static const SourceStage& estagio(int i);
    // The source statement's trace file (0, 1, 2).
    void gravarConsulta(int fonte);
    // The three sources' statements built and started: the production one
    // runs at once on the run's connection, the unit labels beside it when
    // side by side; the others run on the connection when their stage comes.
    void AbrirFontes();
    // The name fields keep the room of the source columns the names come
    // from (the sectors' and the employees' names), as the open production
    // statement declares them.
    void TamanhosDosNomes();
    // A source fetched beside the run that has failed fails the run, now.
    void VerificarBuscas();
    struct ShiftFields {
        WorkField *data, *setor, *funcionario;
        WorkField *inicio, *fim, *almoco, *inicioHe, *fimHe, *inativo, *qtde, *qtdeHe;
    };
    void declareFields();
    FiltrosFonte filtrosFonte() const;
    void setPeriodParams(SqlQuery& q) const;
    void processStage(SqlQuery& q, const SourceStage& stage);
    void LerCorte();
    bool EhDiaria(double Data) const;
    // The shift row's fields of cdsProdExped, resolved once per opening.
    const ShiftFields& shiftFields();

    // What one generation run holds, made at its start and dropped at its
    // end: the accumulation of the day-sector-employee rows (while the
    // stages read), and what the run asks of the database at most once.
    struct Execucao {
        std::unique_ptr<AcumulacaoTempos> acumulacao;
        // Each product's time in a grouping sector, as the server found it.
        QHash<std::pair<QString, QString>, std::optional<double>> temposPar;
        QSet<QString> produtosPedidos;
        // A full run's products of the days before the reading day.
        std::unique_ptr<QSet<QString>> produtosAnteriores;
        QString impressaoInicio;
        QHash<QString, double> temposTroca;                    // each sector's ticket-change time
        QHash<QString, std::optional<QString>> gruposSetor;    // each sector's grouping sector
        // The look-up tables, when a statement goes without its sub-selects;
        // the fetches beside the run read them until they end (below).
        FormaConsultas forma;
        std::unique_ptr<TabelasConsulta> consultas;
        // The sources fetched beside the run, by stage (none for the first).
        std::unique_ptr<BuscaParalela> buscas[3];
        // The sources read one after another on the run's connection are
        // opened when their stage comes: a statement that groups its rows
        // sorts them all as it opens, and the server's sort memory need not
        // stand beside the records of the stage before.
        bool abrirNaVez[3] = {};
        // The labels read one by one on the run's connection and grouped
        // here: the server sorts none of them.
        bool etiquetasNoPrograma = false;
        // The cutting records, read whole before the others (below).
        std::unique_ptr<RegistrosGuardados> corte;
    };
    // The run's form of the statements, and the look-up tables it needs. A
    // refresh run sends the form of the full run before it; the tables are
    // read anew each run.
    void PrepararConsultas(bool completa);
    const TabelasConsulta* consultasDoEstagio(int estagio) const;
    std::unique_ptr<Execucao> FRun;
    AcumulacaoTempos* acumulacao() const { return FRun ? FRun->acumulacao.get() : nullptr; }
    // The run's accumulation, with the period's shift rows read into it a row
    // at a time (the table of them is never whole in memory).
    void IniciarAcumulacao();
    // The run's rows, as the table keeps them; in a refresh run, merged with
    // the days kept from the last full run.
    void GravarAcumulacao(bool completa);
    // A row's texts cut to the table's field sizes, as the table keeps them.
    LinhaTempo comoNaTabela(LinhaTempo l) const;
    // A row appended to cdsTempoSetor.
    void gravarLinha(const LinhaTempo& l);
    // The percentages of the typed rows, and the sector and sector-employee
    // means made from them.
    void CalcularEficienciaLinhas();
    // Empties a table as LimparCds does, and nothing else.
    void esvaziar(WorkTable& Tabela);
    static regra::Turno turno(const ShiftFields& pe);
    // The shift row's fields, resolved once per opening of cdsProdExped.
    std::unique_ptr<ShiftFields> FShiftFields;

    double FDataLeitura = 0;
    double FDataInicial = 0;
    double FDataFinal = 0;
    AjustesCalculo FAjustes;
    bool FSetoresNumericos = false;
    bool FFuncionariosNumericos = false;
    std::int64_t FRegistrosLidos = 0;
    std::int64_t FRegistrosAbsurdos = 0;
    std::atomic<int> FExecucaoCompleta{-1};
    std::atomic<std::int64_t> FProgressoLeitura{0};
    std::atomic<std::int64_t> FAtividade{0};
    QStringList FProdutosLidos;
    // Each sector's figure of each day, as the last calculation made them.
    std::vector<LinhaSetorDia> FSetorDia;
    ArquivosConsulta FArquivosConsulta; // the statements' trace files
    QSet<QString> FLinhasAvisadas; // damaged shift rows already logged
    // Who was there on the reading day, by sector and employee as the day
    // table keeps their codes: those with a record, and the shift rows with
    // staff (an empty employee: the sector's row).
    QSet<std::pair<QString, QString>> FPresentesNoDia;
    void marcarPresente(const QString& setor, const QString& funcionario);
    bool presenteNoDia(const QString& setor, const QString& funcionario) const;
    // The last run's rows; whether cdsTempoSetor holds them too.
    std::vector<LinhaTempo> FTempos;
    bool FTemposNaTabela = false;
    // What a refresh run keeps of the last full run.
    BaseDoDia FBase;
    void devolverMemoriaLivre() const;
    void Gerar(bool completa);
    void Executar(bool completa);
    SqlConnection* FSQLConnection = nullptr;
    FormaConsultas FUltimaForma;
    bool FFormaLida = false; // FUltimaForma read from the database by a full run
    bool FTemposDoPeriodo = false; // the last full run found the product times too many to read whole
    std::function<void(int, SqlConnection&)> FAoBuscar;
    TProgressoEvento FProgressEvent;
    TFiltroApenasExceto FApenasExcetoFuncionarios;
    TFiltroApenasExceto FApenasExcetoSetor;
    QString FExcetoSetoresProducao;
    QString FProdTempoDecimal;
    QString FCodOperacaoTrocaFicha;
    std::unique_ptr<TPeriodoProducao> FPeriodoProducao;
};

extern TdmMarvessa* dmMarvessa;

