#pragma once

#include "app/Figuras.h"
#include "app/FigurasJson.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

// A publisher's /figuras.json as a screen takes it: the figures of its
// pages, their state, each page's target and --report's tables.
struct FigurasPublicadas {
    Figuras figuras;
    EstadoFiguras estado;
    QMap<QString, std::optional<double>> metas; // by the page's code
};

// Reads the document; nullopt with erro saying what is wrong for anything
// that is not such a document (a player never shows a half-read one).
std::optional<FigurasPublicadas> lerFigurasPublicadas(const QByteArray& json, QString& erro);
