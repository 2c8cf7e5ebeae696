#pragma once

#include <QString>
#include <QStringList>

struct Figuras;
class TdmPrinc;

// How long one rotation of the screen lasts with these figures and the
// settings' layout and page time, as a line for --check; empty when the
// pages do not turn or there is no sector. A rotation that keeps each sector
// off the wall for more than a quarter of an hour adds a warning to avisos.
QString descreverRotacao(const Figuras& figuras, const TdmPrinc& dm, QStringList& avisos);
