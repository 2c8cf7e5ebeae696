#pragma once

#include "app/IniFile.h"
#include "calc/AjustesCalculo.h"

#include <QMap>
#include <QString>

#include <optional>
#include <span>
#include <variant>
#include <vector>

// The settings file, in the application folder.
inline constexpr char kArquivoConfiguracoes[] = "Marvessa.ini";
QString caminhoConfiguracoes();
// The settings file as the program reads it: nullopt when there is none;
// fails with std::runtime_error when it cannot be read. The one place that
// reads it, for the indicator and for --check alike.
std::optional<IniFile> lerArquivoConfiguracoes();

// What the screen, --report and the log say of settings with no database.
inline constexpr char kSemBanco[] = "Nenhum banco de dados configurado: falta [Paths] DB.";

// The program's version, as the build gives it.
QString versaoPrograma();

// How a setting's text is read.
enum class Leitura {
    Texto,   // as written
    Inteiro, // decimal, or hexadecimal after "0x"; the default when not a number
    SimNao,  // "S" is yes, anything else no
    Palavra, // yes when it is one of the row's words (any case), anything else no
    Segredo, // a text as written that --check and --report never show, only whether it is set
    Data,    // a regional short date, optionally with a time
    Lista,   // codes separated by commas or blanks
    PorSetor, // a section of its own: a key per sector code, each with its value
};

// What a change of a setting read again calls for.
enum class ParteRecarga {
    Tela,     // the pages are made again; the figures stay
    Execucao, // a run follows, with the figures it changes
    Conexao,  // the next run attaches again (the database or its credentials)
};

// The settings, by id: declared with their rows in app/ListaAjustes.h.
enum class Ajuste : int;

// A value per sector, by the code as the settings write it.
using ValoresPorSetor = QMap<QString, double>;

// A setting's value as the program uses it: a switch, a whole number, a
// text, a number that may be missing (the target, the reading day), or a
// value per sector.
using ValorAjuste = std::variant<bool, int, QString, std::optional<double>, ValoresPorSetor>;

// Every setting's value in use, by its id.
class ValoresAjuste {
public:
    // Each setting's value as a file without it gives it.
    ValoresAjuste();
    // No value yet (the reading's start).
    struct Vazios {};
    explicit ValoresAjuste(Vazios);
    template <typename T>
    const T& valor(Ajuste id) const { return std::get<T>(valores_.at(size_t(id))); }
    const ValorAjuste& operator[](Ajuste id) const { return valores_.at(size_t(id)); }
    void definir(Ajuste id, ValorAjuste v) { valores_.at(size_t(id)) = std::move(v); }

private:
    std::vector<ValorAjuste> valores_;
};

// What --check shows of a value the program uses other than as written:
// the value in use and why (aviso: a warning too; false: the same value,
// shown as it is read).
struct EmUso {
    QString valor, motivo;
    bool aviso = true;
};

// One setting of the file: where it stands, what the program takes when it
// is missing, how it is read, what a change of it calls for and what it
// means. A setting read PorSetor is a section of its own ([secao], chave
// "*"): each key a sector's code, each value read as the setting's
// bounds say. The one list of them: the loading, the reload, --check, the
// package's template and the README follow it.
struct Configuracao {
    Ajuste id;
    const char* secao;
    const char* chave;
    const char* padrao;     // the text taken when the key is missing
    const char* semValor;   // how --check shows a missing key; nullptr: padrao
    Leitura leitura;
    ParteRecarga parte;
    const char* significado; // in Portuguese, for the technician
    std::optional<int> minimo = {}; // a whole number below it reads as it
    // The value in use, from the file; nullptr: as leitura says (SimNao: a
    // switch on "S", Inteiro: a whole number, the rest: the text).
    ValorAjuste (*ler)(const IniFile& ini, const Configuracao& c) = nullptr;
    // What --check says of a written value the program uses otherwise;
    // nullptr: as leitura says (SimNao: "N (desligado)", only "S" turning
    // it on; Inteiro: the default when not a number).
    std::optional<EmUso> (*emUso)(const QString& escrito, const ValoresAjuste& lidos) = nullptr;
    // A switch: what it is off ("sem visão geral") and what "S" does ("liga
    // a visão geral"), for --check.
    const char* desligado = nullptr;
    const char* ligar = nullptr;
    // Whether the display reads it: a reload gives it to the pages at once;
    // the others only between runs.
    bool naTela = false;
    // The member of the calculation's settings its value (a switch) feeds.
    bool AjustesCalculo::*calculo = nullptr;
    // Palavra: the words that turn it on, separated by '|', the first the
    // one --check names ("só \"Mes\" muda o período", with ligar).
    const char* palavras = nullptr;
};

// The settings' values in use as the file gives them.
ValoresAjuste lerValores(const IniFile& ini);
// What the calculation is given of them: each member from the row that
// names it.
AjustesCalculo ajustesCalculo(const ValoresAjuste& valores);
// What --check says of the written value of a setting, when the program
// uses another.
std::optional<EmUso> valorEmUso(const Configuracao& c, const QString& escrito, const ValoresAjuste& lidos);

std::span<const Configuracao> configuracoes();
const Configuracao& configuracao(Ajuste id);
// The setting's key as the file writes it (a section of sector keys: the
// section's name), for messages and the reports.
QString nome(Ajuste id);

// Reads the "Meta" setting: a percentage above 0 (at most 10000), with a
// point or a comma before decimals; nullopt when empty or not such a number.
std::optional<double> lerMeta(const QString& texto);
// A sector's target: its own in [Metas], else Meta. porValor: the sector
// codes are numbers ('3' is '03').
std::optional<double> metaDoSetor(const ValoresAjuste& ajustes, const QString& codigo, bool porValor);
// The keys of a PorSetor setting (lower case: codes match without regard to
// case) with their values as written, in the order of the keys.
std::vector<std::pair<QString, QString>> lerSecao(const IniFile& ini, const Configuracao& c);
// ConsultasParalelas: "S" reads the unit labels beside the other sources;
// anything else ("N", "1") one source at a time.
bool lerConsultasParalelas(const QString& texto);

// A setting's value as the file gives it, or its default.
QString lerTexto(const IniFile& ini, Ajuste id);
QString lerTexto(const IniFile& ini, const Configuracao& c);
int lerInteiro(const IniFile& ini, Ajuste id);
// A setting's value as the file gives it; nullopt when the file has none.
std::optional<QString> lerEscrito(const IniFile& ini, Ajuste id);

// The settings list itself.
#include "app/ListaAjustes.h"
