#pragma once

#include "calc/AjustesCalculo.h"

#include <QtGlobal>

// The pages' colours and designed sizes, named once. Colours are stored
// values (0x00BBGGRR, see storedColor); sizes are pixels of the 1920×1080
// design.
namespace desenho {

inline constexpr quint32 kCinza = 13421772;         // #CCCCCC: the window, the pages, the odd rows
inline constexpr quint32 kCinzaClaro = 14869218;    // #E2E2E2: the even rows
inline constexpr quint32 kAzulTopo = 13210401;      // #2193C9: the top bar and its title's fill
inline constexpr quint32 kAzulLinhaTopo = 11895838; // #1E84B5: the top bar's bottom line
// The column headings' bar as designed: its gradient from top to bottom.
inline constexpr quint32 kTitulosInicio = 14597308, kTitulosFim = 12615808;

inline constexpr int kAlturaTopo = 83;    // the top bar
inline constexpr int kAlturaTitulos = 45; // the column headings' bar, and the top bar's labels
inline constexpr int kTopoRotulos = 18;   // where the top bar's labels stand

// The two figures' headings (UTF-8), as designed and from afar, for the
// settings the figures on show were made with: the monthly one names the
// period it covers.
struct Titulos {
    const char* diario;
    const char* mensal;
};
inline Titulos titulos(const AjustesCalculo& calculo, bool distante)
{
    if (calculo.periodoMes)
        return {distante ? "Diário" : "Desempenho diário", distante ? "Mês" : "Desempenho do mês"};
    return {distante ? "Diário" : "Desempenho diário", distante ? "Mensal" : "Desempenho mensal"};
}

} // namespace desenho
